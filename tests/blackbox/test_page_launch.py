"""The program hands index.html to the desktop's launcher once, before it listens."""

import os
import time
from pathlib import Path

from conftest import base_env, listing
from peers import children_of

RECORDING_LAUNCHER = """#!/bin/bash
if (exec 3<>/dev/tcp/127.0.0.1/6789) 2>/dev/null; then port=open; else port=closed; fi
printf '%s|%s|%s|%s\\n' "$0" "$*" "$PWD" "$port" >> "$LAUNCH_LOG"
echo "launcher noise on stdout"
echo "launcher noise on stderr" >&2
sleep "${LAUNCH_SECONDS:-0}"
"""


def launcher_folder(tmp_path):
    folder = tmp_path / "bin"
    folder.mkdir()
    for name in ["xdg-open", "open"]:
        (folder / name).write_text(RECORDING_LAUNCHER)
        (folder / name).chmod(0o755)
    return folder


def test_page_is_handed_to_the_launcher_once_before_listening(start, profile, tmp_path):
    (profile / "Desktop" / "a.png").write_bytes(b"x")
    work = tmp_path / "work"
    work.mkdir()
    log = tmp_path / "launches"
    env = base_env(USERPROFILE=str(profile), LAUNCH_LOG=str(log),
                   PATH=f"{launcher_folder(tmp_path)}:{os.environ['PATH']}")
    server = start(env, cwd=work)
    assert '"name": "a.png"' in listing("gallery:")
    launches = log.read_text().splitlines()
    assert len(launches) == 1
    launcher, arguments, cwd, port = launches[0].split("|")
    assert Path(launcher).name == "xdg-open"
    assert arguments == "index.html"
    assert cwd == str(work)
    assert port == "closed"
    # The launcher's own output stays off the program's output, which is the echo only.
    assert server.stdout() == b"gallery:\n"


def test_service_starts_without_any_launcher(start, profile, tmp_path):
    (profile / "Desktop" / "a.png").write_bytes(b"x")
    empty = tmp_path / "empty-bin"
    empty.mkdir()
    start(base_env(USERPROFILE=str(profile), PATH=str(empty)))
    assert '"name": "a.png"' in listing("gallery:")


def test_a_launcher_that_stays_delays_listening_by_seconds_and_is_reaped(start, profile, tmp_path):
    (profile / "Desktop" / "a.png").write_bytes(b"x")
    log = tmp_path / "launches"
    env = base_env(USERPROFILE=str(profile), LAUNCH_LOG=str(log), LAUNCH_SECONDS="8",
                   PATH=f"{launcher_folder(tmp_path)}:{os.environ['PATH']}")
    began = time.monotonic()
    server = start(env, cwd=tmp_path)
    waited = time.monotonic() - began
    assert 4 < waited < 8, f"listening began after {waited:.1f} s"
    assert '"name": "a.png"' in listing("gallery:")
    # The launcher outlives the wait; once it ends it must leave no zombie behind.
    deadline = time.monotonic() + 10
    while children_of(server.process.pid) and time.monotonic() < deadline:
        time.sleep(0.1)
    assert children_of(server.process.pid) == []
    assert '"name": "a.png"' in listing("gallery:")
