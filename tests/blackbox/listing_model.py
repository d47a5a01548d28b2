"""What the listing document of a folder must be, worked out independently of the program."""

import json
import os

# A name is a picture, and can be a subfolder's preview, when it holds one of these, letters
# compared case-sensitively.
PICTURE_PATTERNS = (".jpg", ".PNG", ".JPEG", ".JPG", ".png", ".jpeg")


def join(folder, name, sep="/"):
    return folder + name if folder.endswith(("/", sep)) or not folder else folder + sep + name


def subfolder_names(folder, unreadable):
    """The names in a subfolder, or None when the program cannot read it."""
    if folder in unreadable:
        return None
    try:
        return os.listdir(folder)
    except OSError:
        return None


def expected_document(path, sep="/", local=lambda path: path, order=lambda names: names,
                      unreadable=()):
    """The exact text of the listing document of `path` (a str, as it stands in the reply).

    `sep` is the separator the program joins with; `local` turns a path of the reply into one
    this process can list (a Windows program's Z:\\tmp\\x is /tmp/x here); `order` puts the
    names of a folder in the order the program's system lists them; `unreadable` holds the
    local paths of subfolders the program may not read, though this process can."""
    entries = []
    for name in order(os.listdir(local(path))):
        fullpath = join(path, name, sep)
        if os.path.isdir(local(fullpath)):
            # A subfolder that cannot be read has no preview, and the listing goes on.
            preview = "none"
            for inner in order(subfolder_names(local(fullpath), unreadable) or []):
                if any(pattern in inner for pattern in PICTURE_PATTERNS):
                    preview = join(fullpath, inner, sep)
                    break
            entries.append({"type": "folder", "name": name, "path": path,
                            "fullpath": fullpath, "preview": preview})
        if any(pattern in fullpath for pattern in PICTURE_PATTERNS):
            entries.append({"type": "image", "name": name, "path": path,
                            "fullpath": fullpath, "preview": "none"})
    return json.dumps(entries, ensure_ascii=True, separators=(", ", ": "))
