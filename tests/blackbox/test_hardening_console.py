"""Standard output as the service may find it: a pipe whose reader has gone, no standard
stream at all from the start, or a terminal that would act on control characters in the
echo."""

import os
import pty
import select
import shlex
import time

import pytest

from conftest import assert_no_reply, base_env, listing, server_command
from listing_model import expected_document
from peers import children_of


@pytest.fixture
def work(desktop):
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    return desktop / "Work"


def started_with(start, profile, monkeypatch, redirections, **env):
    """The program started by bash with `redirections` applied to it, bash replaced by it."""
    monkeypatch.setenv("GALLERY_COMMAND", shlex.join(
        ["bash", "-c", f'exec "$0" {redirections}', *server_command()]))
    return start(base_env(USERPROFILE=str(profile), **env))


def test_a_reader_of_the_output_that_left_costs_the_echo_only(start, profile, work, monkeypatch):
    # As `gallery | head -n1`: the reader takes the first line, passes it on and leaves.
    server = started_with(start, profile, monkeypatch, "> >(head -n1)")
    expected = expected_document(str(work))
    assert listing("gallery:Work") == expected
    # head takes the line and ends: from then on the pipe has no reader.
    deadline = time.monotonic() + 10
    while any(name == "head" and state != "Z"
              for _, name, state in children_of(server.process.pid)):
        assert time.monotonic() < deadline, "head never ended"
        time.sleep(0.02)
    assert server.stdout() == b"gallery:Work\n"
    for _ in range(3):
        assert listing("gallery:Work") == expected
    assert server.process.poll() is None
    assert server.stdout() == b"gallery:Work\n"


@pytest.mark.parametrize("redirections", [">&-", ">&- 2>&- <&-"])
def test_standard_streams_closed_at_start_up_cost_the_echo_only(start, profile, work,
                                                                 monkeypatch, redirections):
    server = started_with(start, profile, monkeypatch, redirections)
    # The number of a closed stream is held by nothing that the echo could reach: no socket,
    # no descriptor of the event loop.
    for stream in [0, 1, 2] if "<&-" in redirections else [1]:
        assert os.readlink(f"/proc/{server.process.pid}/fd/{stream}") == "/dev/null"
    # Every reply is exactly the listing, so no echo went to a peer either.
    for _ in range(3):
        assert listing("gallery:Work") == expected_document(str(work))
    assert server.process.poll() is None


LAUNCHER = """#!/bin/bash
grep SigIgn /proc/$$/status > "$LAUNCH_LOG"
"""


def test_the_launcher_gets_the_broken_pipe_signal_as_usual(start, profile, tmp_path):
    folder = tmp_path / "bin"
    folder.mkdir()
    (folder / "xdg-open").write_text(LAUNCHER)
    (folder / "xdg-open").chmod(0o755)
    log = tmp_path / "launch"
    start(base_env(USERPROFILE=str(profile), LAUNCH_LOG=str(log),
                   PATH=f"{folder}:{os.environ['PATH']}"))
    ignored = int(log.read_text().split()[1], 16)
    assert not ignored & (1 << (13 - 1)), "SIGPIPE is ignored in the launcher"


# On a terminal: sets the window title, clears the screen and forges a second echo line; C1's
# CSI (U+009B), DEL and NUL as well. No such folder exists: the echo is all that happens.
HOSTILE = "gallery:Work\x1b]0;owned\x07\x1b[2J\nFAKE: gallery:C:\\secret \u009b2J\x7f\x00end"
SHOWN = ("gallery:Work\\x1b]0;owned\\x07\\x1b[2J\\nFAKE: gallery:C:\\secret \\u009b2J\\x7f"
         "\\x00end")


def read_terminal(master, until, timeout=10):
    seen = b""
    deadline = time.monotonic() + timeout
    while until not in seen and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            seen += os.read(master, 65536)
    return seen


def test_control_characters_reach_a_terminal_only_as_visible_escapes(start, profile):
    master, slave = pty.openpty()
    try:
        start(base_env(USERPROFILE=str(profile)), output=slave)
        assert_no_reply(HOSTILE)
        # The terminal turns the one line break at the end into CR LF.
        assert read_terminal(master, b"end\r\n") == SHOWN.encode() + b"\r\n"
    finally:
        os.close(slave)
        os.close(master)


def test_a_pipe_or_a_file_gets_the_bytes_as_received(gallery):
    assert_no_reply(HOSTILE)
    assert gallery.stdout() == HOSTILE.encode() + b"\n"


def test_an_output_that_blocks_never_holds_up_serving(start, profile, work):
    # A pipe nobody reads takes 64 KiB; each of these echoes is larger, and each request fails
    # after its echo (no such folder).
    reading, writing = os.pipe()
    try:
        server = start(base_env(USERPROFILE=str(profile)), output=writing)
        long_requests = ["gallery:" + letter * 100_000 for letter in "ab"]
        for message in long_requests:
            assert_no_reply(message)
        started = time.monotonic()
        assert listing("gallery:Work") == expected_document(str(work))
        assert time.monotonic() - started < 3, "serving waited for the output"
        # Once the output is read again, every line arrives, in order.
        wanted = b"".join(m.encode() + b"\n" for m in long_requests + ["gallery:Work"])
        seen = b""
        os.set_blocking(reading, False)
        deadline = time.monotonic() + 10
        while len(seen) < len(wanted) and time.monotonic() < deadline:
            select.select([reading], [], [], 0.1)
            try:
                seen += os.read(reading, 1 << 20)
            except BlockingIOError:
                pass
        assert seen == wanted
        assert server.process.poll() is None
    finally:
        os.close(writing)
        os.close(reading)
