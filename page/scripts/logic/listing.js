// A listing from the service, split into the folders and the pictures the page shows.
// Provides: readListing.
// Uses: nothing.

// Each entry keeps its place in the listing (`order`, for the disk order) and its name in lower
// case (`low`, for the filter). A folder named like a picture is listed by the service twice,
// once as a folder and once as a picture; only the folder is kept. Entries without a name are
// left out.
function readListing(entries) {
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
    if (folderPaths.has(e.fullpath)) continue;
    images.push({ name: e.name, fullpath: String(e.fullpath), order: order++ });
  }
  for (const x of folders) x.low = x.name.toLocaleLowerCase();
  for (const x of images) x.low = x.name.toLocaleLowerCase();
  return { folders, images };
}
