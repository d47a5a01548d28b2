"""Reads what a Windows shortcut (.lnk) points at: python3 shell_link.py file.lnk prints one
JSON object with the target, the working folder, the arguments and the icon location.

A shortcut is a Shell Link file: a fixed header, optional blocks named by flags in the header,
then counted strings. Only the parts a Start-menu shortcut made by an installer uses are read."""

import json
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO = 0x01, 0x02
STRINGS = [(0x04, "name"), (0x08, "relative_path"), (0x10, "working_folder"),
           (0x20, "arguments"), (0x40, "icon_location")]
IS_UNICODE = 0x80
LOCAL_BASE_PATH = 0x01


def c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("latin-1")


def read(data):
    header_size, = struct.unpack_from("<I", data, 0)
    assert header_size == 0x4C, "not a shell link"
    flags, = struct.unpack_from("<I", data, 20)
    icon_index, = struct.unpack_from("<i", data, 56)
    offset = header_size
    link = {"target": None, "icon_index": icon_index}
    if flags & HAS_ID_LIST:
        size, = struct.unpack_from("<H", data, offset)
        offset += 2 + size
    if flags & HAS_LINK_INFO:
        size, header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", data, offset)
        if info_flags & LOCAL_BASE_PATH:
            if header >= 0x24:
                base_wide, suffix_wide = struct.unpack_from("<2I", data, offset + 28)
                target = (c_string(data, offset + base_wide, True)
                          + c_string(data, offset + suffix_wide, True))
            else:
                target = c_string(data, offset + base, False) + c_string(data, offset + suffix, False)
            link["target"] = target
        offset += size
    wide = bool(flags & IS_UNICODE)
    for bit, name in STRINGS:
        link[name] = None
        if flags & bit:
            count, = struct.unpack_from("<H", data, offset)
            offset += 2
            width = 2 if wide else 1
            text = data[offset:offset + count * width]
            # Wine counts the terminating NUL in; Windows does not.
            link[name] = text.decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            offset += count * width
    return link


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as file:
        print(json.dumps(read(file.read())))
