"""What the listing document of a folder must be, worked out independently of the program."""

import json
import os

PREVIEW_PATTERNS = (".jpg", ".PNG", ".JPEG", ".JPG", ".png", ".jpeg")
PICTURE_PATTERNS = (".jpg", ".PNG", ".jpeg", ".png")


def join(folder, name, sep="/"):
    return folder + name if folder.endswith(("/", sep)) or not folder else folder + sep + name


def expected_document(path, sep="/", local=lambda path: path, order=lambda names: names):
    """The exact text of the listing document of `path` (a str, as it stands in the reply).

    `sep` is the separator the program joins with; `local` turns a path of the reply into one
    this process can list (a Windows program's Z:\\tmp\\x is /tmp/x here); `order` puts the
    names of a folder in the order the program's system lists them."""
    entries = []
    for name in order(os.listdir(local(path))):
        fullpath = join(path, name, sep)
        if os.path.isdir(local(fullpath)):
            preview = "none"
            for inner in order(os.listdir(local(fullpath))):
                if any(pattern in inner for pattern in PREVIEW_PATTERNS):
                    preview = join(fullpath, inner, sep)
                    break
            entries.append({"type": "folder", "name": name, "path": path,
                            "fullpath": fullpath, "preview": preview})
        if any(pattern in fullpath for pattern in PICTURE_PATTERNS):
            entries.append({"type": "image", "name": name, "path": path,
                            "fullpath": fullpath, "preview": "none"})
    return json.dumps(entries, ensure_ascii=True, separators=(", ", ": "))
