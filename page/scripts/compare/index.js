// The comparison of pictures side by side as the page uses it: kept in step with the address
// by the router. Its gestures and keys are set up with it.

import "./gestures.js";
import "./keys.js";

export { syncCompare } from "./compare.js";
