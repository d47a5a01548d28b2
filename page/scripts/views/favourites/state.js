// The favourites view's state: the favourites shown, by folder, and what their folders said.

// on: the view is shown; groups: one a folder, { key, folder, items, active, status, gone } (status
// null until the folder has answered, then "ok", "refused" or "down"; gone: how many of its
// favourites it no longer holds); items: every favourite shown, in that order, each { name,
// fullpath, segs, rel, fav, gi, i, gone, there }; there: those their folders hold, which the
// viewer steps through once every folder has answered (null until then); shown: the paths of
// items; checking: the run asking the folders; quiet: the view itself is changing what is kept;
// drawn: how many times the favourites have been drawn.
export const favView = { on: false, groups: [], items: [], there: null, shown: new Set(), checking: null, quiet: false, drawn: 0 };
