"""A folder changed by another process while the program lists it."""

import asyncio
import json
import subprocess
import sys
import time
from contextlib import contextmanager

from conftest import exchange_async

# Adds, removes and renames pictures and subfolders of one folder as fast as it can, until
# it is stopped or its time is up.
CHURN = r"""
import os, shutil, sys, time
folder, deadline = sys.argv[1], time.monotonic() + float(sys.argv[2])
i = 0
while time.monotonic() < deadline:
    i += 1
    album = os.path.join(folder, f"album{i % 7}")
    os.makedirs(album, exist_ok=True)
    open(os.path.join(album, f"p{i % 5}.jpg"), "w").close()
    open(os.path.join(folder, f"pic{i % 13}.png"), "w").close()
    shutil.rmtree(os.path.join(folder, f"album{(i + 3) % 7}"), ignore_errors=True)
    try:
        os.remove(os.path.join(folder, f"pic{(i + 6) % 13}.png"))
        os.rename(os.path.join(folder, f"pic{(i + 1) % 13}.png"),
                  os.path.join(folder, f"moved{i % 3}.png"))
    except FileNotFoundError:
        pass
"""

ENTRY_MEMBERS = {"type", "name", "path", "fullpath", "preview"}


@contextmanager
def churning(folder):
    """`folder` changing all the time, in another process, for the duration."""
    churn = subprocess.Popen([sys.executable, "-c", CHURN, str(folder), "120"])
    try:
        deadline = time.monotonic() + 10
        while not any(folder.iterdir()):
            assert churn.poll() is None and time.monotonic() < deadline, "the folder never changed"
            time.sleep(0.01)
        yield
        assert churn.poll() is None, "the folder stopped changing before the requests ended"
    finally:
        churn.terminate()
        churn.wait()


async def requests_for(seconds, messages):
    """`messages` sent at once, each on a connection of its own, again and again for `seconds`:
    each message with its outcome."""
    outcomes = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        outcomes += zip(messages, await asyncio.gather(
            *(exchange_async(message, timeout=20) for message in messages)))
    return outcomes


def assert_whole_listing(reply, folder, sep):
    """`reply` is a whole listing document of `folder` as it stood at some moment of the churn."""
    entries = json.loads(reply)
    assert isinstance(entries, list)
    for entry in entries:
        assert set(entry) == ENTRY_MEMBERS
        assert entry["type"] in ("folder", "image")
        assert entry["path"] == folder
        assert entry["fullpath"] == folder.rstrip(sep) + sep + entry["name"]
        preview = entry["preview"]
        assert preview == "none" or (
            entry["type"] == "folder" and preview.startswith(entry["fullpath"] + sep)), entry
