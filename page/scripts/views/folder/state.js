// The folder view's state: the folder shown (or being opened) and its listing, and what of it
// the sort and the filter show.

export const state = {
  segs: [],            // folder shown (or being opened)
  loadedKey: null,     // folder whose listing is on screen
  folders: [], images: [],
  shownFolders: [], shownImages: [],
  seq: 0, attempt: 0, retryTimer: 0,
};
