// A listing from the service, split into the folders and the pictures the page shows, and the
// tests on names behind it.

// The service takes an entry for a picture when its full path holds one of these, so every
// entry inside a folder named like Scans.jpg comes as one; the page shows an entry as a
// picture only when its own name holds one (case-sensitive, as the service's test).
const PICTURE_PATTERNS = [".jpg", ".PNG", ".JPEG", ".JPG", ".png", ".jpeg"];
export const looksLikePicture = (name) => PICTURE_PATTERNS.some((p) => name.includes(p));

// Names starting with a dot are hidden files on Linux and macOS (and "._x.jpg" the companions
// macOS leaves on other disks). The service lists them; the page decides.
export const isHiddenName = (name) => name.startsWith(".");
// The entries of list the page shows: hidden ones only when `showHidden`.
export const withoutHidden = (list, showHidden) => (showHidden ? list : list.filter((x) => !isHiddenName(x.name)));

// The preview a folder card shows: the service's choice, or null for none. While hidden files
// are hidden, a preview whose own name is hidden (.thumb.jpg) is none: the folder would open
// as empty of what it showed. preview: the path of a picture inside the folder, or null.
export function previewShown(preview, showHidden) {
  if (!preview || showHidden) return preview || null;
  const name = preview.slice(Math.max(preview.lastIndexOf("/"), preview.lastIndexOf("\\")) + 1);
  return name.startsWith(".") ? null : preview;
}

// Each entry keeps its place in the listing (`order`, for the disk order) and its name in lower
// case (`low`, for the filter). A folder named like a picture is listed by the service twice,
// once as a folder and once as a picture; only the folder is kept. Entries without a name, and
// pictures whose own name looks like none, are left out.
export function readListing(entries) {
  const folders = [], images = [], folderPaths = new Set();
  let order = 0;
  for (const e of entries) {
    if (!e || typeof e.name !== "string") continue;
    if (e.type === "folder") {
      folderPaths.add(e.fullpath);
      folders.push({ name: e.name, fullpath: String(e.fullpath), preview: e.preview && e.preview !== "none" ? String(e.preview) : null, order: order++ });
    }
  }
  for (const e of entries) {
    if (!e || typeof e.name !== "string" || e.type !== "image") continue;
    if (folderPaths.has(e.fullpath) || !looksLikePicture(e.name)) continue;
    images.push({ name: e.name, fullpath: String(e.fullpath), order: order++ });
  }
  for (const x of folders) x.low = x.name.toLocaleLowerCase();
  for (const x of images) x.low = x.name.toLocaleLowerCase();
  return { folders, images };
}
