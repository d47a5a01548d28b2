// Starts the page: the path helpers for the browser console, then the folder in the address.
// Provides: window.gallery (fileUrl, parseHash, hashFor).
// Uses: fileUrl (logic/file-urls.js), parseHash, hashFor (logic/routes.js), showState
//   (messages.js), route (navigation.js).

window.gallery = Object.freeze({ fileUrl, parseHash, hashFor });

showState("connecting");
route(true);
