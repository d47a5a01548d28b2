"""Running out of file descriptors, and a folder that changes while it is listed."""

import asyncio
import os
import shlex
import socket
import time

import pytest

from conftest import PORT, assert_no_reply, base_env, exchange_async, listing, server_command
from listing_model import expected_document
from churn import assert_whole_listing, churning, requests_for
from peers import cpu_seconds, open_descriptors, peak_resident_kib, resident_kib

# AddressSanitizer keeps freed memory aside and adds shadow memory: no measure of the program's.
SANITIZED = os.environ.get("GALLERY_SANITIZED") == "1"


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


def test_subfolders_coming_and_going_while_listed_leave_no_request_unanswered(gallery, desktop):
    """A subfolder gone by the time its preview is looked for has none, and every request
    gets its listing: of the changing folder, and of the Desktop that holds it."""
    folder = desktop / "Churn"
    folder.mkdir()
    with churning(folder):
        outcomes = asyncio.run(requests_for(4, ["gallery:Churn"] * 4 + ["gallery:"]))
    unanswered = [message for message, outcome in outcomes if outcome.reply is None]
    assert not unanswered, f"{len(unanswered)} of {len(outcomes)} requests got no reply"
    assert len(outcomes) >= 50
    for message, outcome in outcomes:
        assert outcome.close_code == 1000
        listed = str(desktop) + ("/Churn" if message.endswith("Churn") else "/")
        assert_whole_listing(outcome.reply, listed, "/")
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
    print(f"peak memory of the service: {peak_resident_kib(gallery.process.pid) // 1024} MiB "
          f"(document limit {DOCUMENT_LIMIT // (1024 * 1024)} MiB)")


@pytest.mark.skipif(SANITIZED, reason="the sanitizers' own memory hides the program's")
def test_names_that_escape_heavily_make_a_document_built_in_about_its_own_size(gallery, desktop):
    """A byte that is no UTF-8 takes six in the document (\\udcXX), so these names take six
    times their size there. The document is still built in one buffer of its size, not grown
    while it is written and copied, old and new buffer held at once."""
    folder = os.fsencode(desktop / "Escapes")
    os.mkdir(folder)
    names = [b"%05d" % i + b"\xff" * 240 + b".png" for i in range(20000)]
    for name in names:
        open(folder + b"/" + name, "wb").close()
    pid = gallery.process.pid
    before = resident_kib(pid) * 1024
    reply = listing("gallery:Escapes")
    growth = peak_resident_kib(pid) * 1024 - before
    assert reply.count('"name": "') == len(names) and len(reply) > 50 * 1024 * 1024
    print(f"document {len(reply) // 1024} KiB, peak memory growth {growth // 1024} KiB")
    # The names as read are kept until the document is written: a twelfth of it here.
    assert growth <= len(reply) + sum(map(len, names)) + 8 * 1024 * 1024
