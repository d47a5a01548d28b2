// Starts the page: the page's keys, what the selection asks of the viewer, the path helpers for
// the browser console, then the view the address names.

import "./page-keys.js";
import "./selection-actions.js";
import { route } from "./router.js";
import { fileUrl } from "../logic/file-urls.js";
import { parseHash, hashFor } from "../logic/routes.js";

window.gallery = Object.freeze({ fileUrl, parseHash, hashFor });

route(true);
