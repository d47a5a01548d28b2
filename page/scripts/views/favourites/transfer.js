// The favourites to a file and back: a browser's storage is easily lost, and a file takes them to
// another browser. A file read back in is outside input: only entries that are pictures beneath
// the Desktop are taken, a file with none is refused, and a replace can be undone until the page
// is left. The pictures' turns go with the favourites, both ways.

import { favView } from "./state.js";
import { groupKept, showGroups } from "./render.js";
import { $, el, nextTask } from "../../core/dom.js";
import { dialogKeys } from "../../core/keys.js";
import { favouriteList, replaceFavourites } from "../../model/favourites.js";
import { findDesktop } from "../../model/desktop.js";
import { FAVOURITES, favouritesText, leftOutText, parseFavouritesFile, planImport, undoReplace } from "../../logic/favourites.js";
import { nf, plural } from "../../logic/counts.js";
import { rotationsOfFile, withRotations } from "../../logic/rotation.js";
import { importRotations, rotationList } from "../../model/rotations.js";

const favsSaid = $("favs-said"), favFile = $("favs-file"), favDlg = $("favs-dlg"), undoBtn = $("favs-undo");

// What a replace took away, for its Undo: { before, brought, turns, name }.
let undone = null;

// Keeps list as the favourites and draws them: a large file is read, kept, put in order and
// drawn in tasks of their own, none of them long.
async function keep(list) {
  favView.quiet = true;
  try { replaceFavourites(list); } finally { favView.quiet = false; }
  await nextTask();
  if (!favView.on) return;
  const grouped = groupKept();
  await nextTask();
  if (favView.on) showGroups(grouped);
}

export function showUndo() {
  undoBtn.hidden = !undone;
  if (undone) undoBtn.title = "Bring back the " + plural(undone.before.length, "favourite", "favourites") + " kept before “" + undone.name + "” replaced them";
}

$("favs-export").addEventListener("click", () => {
  const list = favouriteList();
  const a = el("a");
  a.href = URL.createObjectURL(new Blob([withRotations(favouritesText(list, true), rotationList())], { type: "application/json" }));
  const d = new Date(), two = (n) => String(n).padStart(2, "0");
  a.download = "gallery-favourites-" + d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + ".json";
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // Kept a while: some browsers read the file after the click has returned.
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  favsSaid.textContent = plural(list.length, "favourite", "favourites") + " exported to “" + a.download + "”.";
});

$("favs-import").addEventListener("click", () => favFile.click());
favFile.addEventListener("change", async () => {
  const file = favFile.files && favFile.files[0];
  favFile.value = "";
  if (!file) return;
  const failed = (why) => { favsSaid.textContent = "“" + file.name + "” can't be imported. " + why; };
  if (file.size > FAVOURITES.bytes) return failed("It is too large to be a favourites file.");
  let text;
  try { text = await file.text(); } catch (e) { return failed("It could not be read."); }
  // Entries are held against the Desktop's own path where the service can tell it.
  const read = parseFavouritesFile(text, await findDesktop());
  if (!read.ok) return failed(read.error);
  const turns = rotationsOfFile(text).turns;
  await nextTask();
  const mine = favouriteList(), plan = planImport(mine, read.favourites);
  const left = leftOutText(read), leftText = left ? " Left out: " + left + "." : "";
  if (!plan.ask) {
    importRotations(turns, "add");
    keep(plan.add.list);
    favsSaid.textContent = (plan.add.added ? "Imported " + plural(plan.add.added, "new favourite", "new favourites") + " from “" + file.name + "”."
      : "“" + file.name + "” holds no favourites that are not here already.") + leftText;
    return;
  }
  const full = plan.add.over ? " The gallery keeps at most " + nf.format(FAVOURITES.most) + ", so adding takes " +
    (plan.add.added ? nf.format(plan.add.added) + " of the new ones." : "none of them.") : "";
  $("favs-dlg-text").textContent = "“" + file.name + "” holds " + plural(read.favourites.length, "favourite", "favourites") +
    ", " + (plan.fresh ? nf.format(plan.fresh) : "none") + " of them new here. This browser keeps " +
    plural(mine.length, "favourite", "favourites") + "." + full + leftText;
  $("favs-add").disabled = plan.add.added === 0;
  $("favs-replace").title = "Keep the file's " + plural(plan.replace.list.length, "favourite", "favourites") + " in place of these; Undo brings these back";
  favDlg.onclose = () => {
    if (favDlg.returnValue === "add") {
      importRotations(turns, "add");
      keep(plan.add.list);
      favsSaid.textContent = "Imported " + plural(plan.add.added, "new favourite", "new favourites") + " from “" + file.name + "”.";
    } else if (favDlg.returnValue === "replace") {
      undone = { before: mine, brought: plan.replace.list, turns: rotationList(), name: file.name };
      importRotations(turns, "replace");
      keep(plan.replace.list);
      favsSaid.textContent = "Favourites replaced by the " + nf.format(plan.replace.list.length) + " of “" + file.name + "”.";
      showUndo();
    }
  };
  favDlg.returnValue = "";
  favDlg.showModal();
  $(plan.add.added ? "favs-add" : "favs-cancel").focus();
});
$("favs-add").addEventListener("click", () => favDlg.close("add"));
$("favs-replace").addEventListener("click", () => favDlg.close("replace"));
$("favs-cancel").addEventListener("click", () => favDlg.close(""));
// The page's keys are not the dialog's.
dialogKeys(favDlg);

undoBtn.addEventListener("click", () => {
  if (!undone) return;
  const { before, brought, turns, name } = undone;
  undone = null;
  importRotations(turns, "replace");
  keep(undoReplace(before, brought, favouriteList()));
  showUndo();
  favsSaid.textContent = "The " + plural(before.length, "favourite", "favourites") + " kept before “" + name + "” replaced them are back.";
  $("favs-import").focus();
});
