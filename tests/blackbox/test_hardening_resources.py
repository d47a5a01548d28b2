"""Running out of file descriptors, and a folder that changes while it is listed."""

import asyncio
import json
import shlex
import socket
import subprocess
import sys
import time

from conftest import PORT, base_env, exchange_async, listing, server_command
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
