// The viewer as the views use it: opened over a view's pictures, kept in step with the address,
// closed. Its buttons, gestures and keys are set up with it.

import "./toolbar.js";
import "./gestures.js";
import "./keys.js";
import "./favourite.js";
import "./rotate.js";

export { openViewer, closeViewer, isViewerOpen, viewerItem, viewerListGrew } from "./viewer.js";
export { startSlideshow } from "./slideshow.js";
