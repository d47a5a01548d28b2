// Talking to the gallery service: one connection per request, on this computer's port 6789.

import { requestFor } from "../logic/requests.js";

const SERVICE_URL = "ws://localhost:6789/";

// The reply is one text message; a connection that closes without one means the folder cannot
// be shown ("refused"); one that never opens means no service ("down"). onSocket receives the
// socket of a request that others may close (a crawl's); without it the request is the
// folder's own, which closeFolderRequest ends. url names another address of the service. A
// folder whose path no request can carry is refused without asking.
let liveSocket = null;
export function askService(relPath, onSocket, url = SERVICE_URL) {
  const request = requestFor(relPath);
  if (request === null) return Promise.resolve({ status: "refused" });
  return new Promise((resolve) => {
    let ws, opened = false, reply = null, settled = false;
    const done = (r) => { if (!settled) { settled = true; clearTimeout(guard); resolve(r); } };
    const guard = setTimeout(() => { if (!opened) { try { ws.close(); } catch (e) {} done({ status: "down" }); } }, 8000);
    try { ws = new WebSocket(url); } catch (e) { done({ status: "down" }); return; }
    if (onSocket) onSocket(ws); else liveSocket = ws;
    ws.onopen = () => { opened = true; ws.send(request); };
    ws.onmessage = (ev) => { if (reply === null) reply = ev.data; };
    ws.onerror = () => {};
    ws.onclose = () => {
      if (liveSocket === ws) liveSocket = null;
      if (!opened) return done({ status: "down" });
      if (reply === null || typeof reply !== "string") return done({ status: "refused" });
      let doc;
      try { doc = JSON.parse(reply); } catch (e) { return done({ status: "refused" }); }
      if (!Array.isArray(doc)) return done({ status: "refused" });
      done({ status: "ok", entries: doc });
    };
  });
}

// Ends the folder's request in flight, if any: a newer one replaces it.
export function closeFolderRequest() {
  if (liveSocket) { try { liveSocket.close(); } catch (e) {} }
}
