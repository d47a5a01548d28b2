"""Running out of file descriptors, and a folder that changes while it is listed."""

import asyncio
import json
import shlex
import socket
import subprocess
import sys
import time

from conftest import PORT, assert_no_reply, base_env, exchange_async, listing, server_command
from listing_model import expected_document
from peers import cpu_seconds, open_descriptors


def test_running_out_of_descriptors_neither_ends_nor_spins_the_service(
        start, profile, desktop, monkeypatch):
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    expected = expected_document(str(desktop / "Work"))
    limit = 32
    monkeypatch.setenv("GALLERY_COMMAND", shlex.join(
        ["sh", "-c", f'ulimit -n {limit} && exec "$0"', *server_command()]))
    server = start(base_env(USERPROFILE=str(profile)))
    pid = server.process.pid

    # Three times as many silent connections as the program may have descriptors.
    hogs = [socket.create_connection(("127.0.0.1", PORT)) for _ in range(3 * limit)]
    try:
        deadline = time.monotonic() + 5
        while open_descriptors(pid) < limit and time.monotonic() < deadline:
            time.sleep(0.05)
        assert open_descriptors(pid) == limit, "the program never ran out of descriptors"

        # Accepting now fails at once, again and again: the program must wait, not spin.
        used_before = cpu_seconds(pid)
        time.sleep(2)
        assert cpu_seconds(pid) - used_before < 0.5
        assert server.process.poll() is None

        async def served_once_descriptors_come_free():
            waiting = asyncio.create_task(exchange_async("gallery:Work", timeout=20))
            await asyncio.sleep(1)
            assert not waiting.done(), "served although no descriptor was free"
            for hog in hogs:
                hog.close()
            return await waiting

        outcome = asyncio.run(served_once_descriptors_come_free())
    finally:
        for hog in hogs:
            hog.close()
    assert outcome.reply == expected
    assert listing("gallery:Work") == expected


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


def test_a_folder_churned_while_it_is_listed_gives_whole_documents_or_none(gallery, desktop):
    folder = desktop / "Churn"
    folder.mkdir()
    churn = subprocess.Popen([sys.executable, "-c", CHURN, str(folder), "60"])
    try:
        time.sleep(0.2)

        async def fifty_requests():
            outcomes = []
            for _ in range(10):
                outcomes += await asyncio.gather(
                    *(exchange_async("gallery:Churn", timeout=10) for _ in range(5)))
            return outcomes

        outcomes = asyncio.run(fifty_requests())
        assert churn.poll() is None, "the folder stopped changing before the requests ended"
    finally:
        churn.terminate()
        churn.wait()

    whole = 0
    for outcome in outcomes:
        assert outcome.close_code == 1000
        if outcome.reply is None:
            continue  # a subfolder vanished while it was read: no reply at all
        entries = json.loads(outcome.reply)
        assert isinstance(entries, list)
        for entry in entries:
            assert set(entry) == ENTRY_MEMBERS
            assert entry["type"] in ("folder", "image")
            assert entry["path"] == str(folder)
            assert entry["fullpath"] == f"{folder}/{entry['name']}"
        whole += 1
    assert whole > 0, "no listing was ever made while the folder changed"
    assert gallery.stdout() == b"gallery:Churn\n" * 50
    assert listing("gallery:Churn") == expected_document(str(folder))


# The longest path the system takes, in bytes, and the largest document the service builds.
LONGEST_PATH = 4096
DOCUMENT_LIMIT = 256 * 1024 * 1024


def padded_request(desktop, folder, length):
    """A request for `folder` of the Desktop, padded with "./" so that the path the service
    opens is `length` bytes long."""
    padding = length - len(f"{desktop}/{folder}")
    assert padding >= 0
    return "gallery:" + "./" * (padding // 2) + "/" * (padding % 2) + folder


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM in /proc/<pid>/status")


def test_a_path_longer_than_the_system_takes_gets_no_reply_and_the_service_goes_on(
        gallery, desktop):
    (desktop / "Small").mkdir()
    for name in ("a.png", "b.jpg", "notes.txt"):
        (desktop / "Small" / name).write_bytes(b"x")
    longest = padded_request(desktop, "Small", LONGEST_PATH - 1)
    # Up to the longest path the system opens, the document is exactly the usual one.
    assert listing(longest) == expected_document(f"{desktop}/{longest.removeprefix('gallery:')}")
    too_long = [padded_request(desktop, "Small", length)
                for length in (LONGEST_PATH + 1, 2 * LONGEST_PATH, 100 * 1024)]
    for message in too_long:
        assert_no_reply(message)
    assert listing("gallery:Small") == expected_document(str(desktop / "Small"))
    assert gallery.stdout() == b"".join(
        m.encode() + b"\n" for m in [longest, *too_long, "gallery:Small"])


def test_a_document_past_256_mib_fails_whole_and_the_service_goes_on(gallery, desktop):
    # Each entry repeats the path of nearly 4,096 bytes twice: a little more than 33,000
    # pictures make a document past the limit.
    big = desktop / "Big"
    big.mkdir()
    message = padded_request(desktop, "Big", LONGEST_PATH - 200)
    entry_size = 2 * (LONGEST_PATH - 200) + 100
    pictures = DOCUMENT_LIMIT // entry_size + 1000
    for i in range(pictures):
        (big / f"p{i:05d}.png").touch()
    assert_no_reply(message)
    # A shorter path makes the same folder's document fit, and it is sent whole.
    assert listing("gallery:Big") == expected_document(str(big))
    assert gallery.stdout() == message.encode() + b"\n" + b"gallery:Big\n"
    print(f"peak memory of the service: {peak_memory_kib(gallery.process.pid) // 1024} MiB "
          f"(document limit {DOCUMENT_LIMIT // (1024 * 1024)} MiB)")
