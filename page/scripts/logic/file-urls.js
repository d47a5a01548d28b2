// file: URLs for the native paths the service lists, on Linux and on Windows.

import { encodePart } from "./url-parts.js";

// /home/ann/Desktop/a b.jpg        -> file:///home/ann/Desktop/a%20b.jpg
// C:\Users\ann\Desktop\a.jpg       -> file:///C:/Users/ann/Desktop/a.jpg
// \\server\share\Desktop\a.jpg     -> file://server/share/Desktop/a.jpg
// Desktop\a.jpg (relative)         -> resolved against base, the address of this page
export function fileUrl(p, base = location.href) {
  let s = String(p);
  if (s.startsWith("\\\\?\\UNC\\")) s = "\\\\" + s.slice(8);
  else if (s.startsWith("\\\\?\\") || s.startsWith("\\\\.\\")) s = s.slice(4);
  const windows = /^[A-Za-z]:[\\/]/.test(s) || /^[\\/]{2}[^\\/]/.test(s) && s.includes("\\") ||
    (!s.startsWith("/") && s.includes("\\"));
  if (windows) s = s.replace(/\\/g, "/");
  const enc = (rest) => rest.split("/").map(encodePart).join("/");
  let m;
  if ((m = /^([A-Za-z]):(\/.*)$/.exec(s))) return "file:///" + m[1] + ":" + enc(m[2]);
  if (windows && (m = /^\/\/([^/]+)(\/.*)?$/.exec(s))) return "file://" + encodePart(m[1]) + enc(m[2] || "/");
  if (s.startsWith("/")) return "file://" + enc(s);
  try { return new URL(enc(s), base).href; } catch (e) { return enc(s); }
}
