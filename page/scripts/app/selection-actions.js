// What the selection's bar asks of the viewer: the viewer over the pictures picked alone, in
// the view's order, or their slideshow. The address is the view's own for each picture, so the
// view keeps the viewer in step with it as it does over all its pictures.

import { isSelected } from "../model/selection.js";
import { selectionView } from "../parts/selection.js";
import { viewerAsked } from "../parts/selection-bar.js";
import { openViewer, startSlideshow } from "../viewer/index.js";

viewerAsked.on(({ slideshow }) => {
  const v = selectionView();
  if (!v) return;
  const list = v.source.items().filter((x) => isSelected(v.idOf(x)));
  if (!list.length) return;
  const { hashOf, folderOf, reveal } = v.source;
  openViewer({ items: () => list, hashOf, folderOf, reveal }, 0, true);
  if (slideshow) startSlideshow();
});
