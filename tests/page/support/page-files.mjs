// What the page's tests hand it and take from it as files and sockets: a file chosen in the
// favourites' import, the file behind a download link, and every WebSocket the page makes.

// What the page downloads: the file behind the link it clicks, read in the page.
export async function exported(page, click) {
  await page.evaluate(() => {
    window.__exported = new Promise((resolve) => document.addEventListener("click", (e) => {
      const a = e.target.closest && e.target.closest("a[download]");
      if (a) fetch(a.href).then((r) => r.text()).then((text) => resolve({ name: a.download, text }));
    }, true));
  });
  await click();
  return page.evaluate(() => window.__exported);
}

// Chooses a file in the import's file picker, as a person would.
export const importFile = (page, name, text) => page.evaluate(([name, text]) => {
  const input = document.getElementById("favs-file"), dt = new DataTransfer();
  dt.items.add(new File([text], name, { type: "application/json" }));
  input.files = dt.files;
  input.dispatchEvent(new Event("change", { bubbles: true }));
}, [name, text]);

// An init script that notes each WebSocket the page makes (window.__sockets: its address and
// whether it opened) and the most in flight at once, in all and to one address
// (window.__inFlight).
export const RECORD_SOCKETS = () => {
  const Real = window.WebSocket;
  window.__sockets = [];
  window.__inFlight = { now: 0, most: 0, byUrl: {}, mostByUrl: 0 };
  window.WebSocket = function (url, ...rest) {
    const ws = new Real(url, ...rest), s = { url, opened: false }, f = window.__inFlight;
    window.__sockets.push(s);
    f.now++; f.most = Math.max(f.most, f.now);
    f.byUrl[url] = (f.byUrl[url] || 0) + 1; f.mostByUrl = Math.max(f.mostByUrl, f.byUrl[url]);
    ws.addEventListener("open", () => { s.opened = true; });
    ws.addEventListener("close", () => { f.now--; f.byUrl[url]--; });
    return ws;
  };
  window.WebSocket.prototype = Real.prototype;
};
