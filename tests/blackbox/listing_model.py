"""What the listing document of a folder must be, worked out independently of the program."""

import json
import os

PREVIEW_PATTERNS = (".jpg", ".PNG", ".JPEG", ".JPG", ".png", ".jpeg")
PICTURE_PATTERNS = (".jpg", ".PNG", ".jpeg", ".png")


def join(folder, name):
    return folder + name if folder.endswith("/") or not folder else folder + "/" + name


def expected_document(path):
    """The exact text of the listing document of `path` (a str, as it stands in the reply)."""
    entries = []
    for name in os.listdir(path):
        fullpath = join(path, name)
        if os.path.isdir(fullpath):
            preview = "none"
            for inner in os.listdir(fullpath):
                if any(pattern in inner for pattern in PREVIEW_PATTERNS):
                    preview = join(fullpath, inner)
                    break
            entries.append({"type": "folder", "name": name, "path": path,
                            "fullpath": fullpath, "preview": preview})
        if any(pattern in fullpath for pattern in PICTURE_PATTERNS):
            entries.append({"type": "image", "name": name, "path": path,
                            "fullpath": fullpath, "preview": "none"})
    return json.dumps(entries, ensure_ascii=True, separators=(", ", ": "))
