"""The Windows program, gallery.exe under Wine, seen from a WebSocket client on Linux.

Run by CTest in the cross-built tree, which points GALLERY_COMMAND at run_under_wine.sh and
GALLERY_WINE_LAUNCHER at the helper that hands USERPROFILE through Wine. Wine maps drive Z: to
the Linux root, so the fixture folder /tmp/x is Z:\\tmp\\x to the program."""

import asyncio
import json
import os
import shlex
import shutil
import socket
import struct
import subprocess
import time

import pytest

from churn import assert_whole_listing, churning, requests_for
from conftest import (assert_no_reply, base_env, exchange, exchange_async, listing, port_accepts,
                      port_held, server_command)
from listing_model import expected_document
from loopback_probe import (IPV4_ADDRESSES, NO_IPV6, ONLY_127_0_0_1, PAGE_ADDRESSES, hold,
                            namespaces_available, probe, serves)
from peers import (frames_after_upgrade, masked_frame, masked_text_frame, peers_that_never_read,
                   resident_kib, tcp_socket, upgrade_request)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def linux_path(path):
    assert path[:2].upper() == "Z:", path
    return path[2:].replace("\\", "/")


def ntfs_order(names):
    # NTFS lists a folder sorted by the upper-cased UTF-16 code units of the names, and Wine
    # does the same.
    return sorted(names, key=lambda name: name.upper().encode("utf-16-be"))


def expected(path, unreadable=()):
    """The listing document of `path`, written as the program writes it: Windows form."""
    return expected_document(path, sep="\\", local=linux_path, order=ntfs_order,
                             unreadable=unreadable)


@pytest.fixture(scope="session", autouse=True)
def wine_prefix(tmp_path_factory):
    """One Wine prefix for every test here: making one takes many seconds."""
    if os.environ.get("WINEPREFIX"):
        yield os.environ["WINEPREFIX"]
        return
    prefix = tmp_path_factory.mktemp("wine-prefix")
    os.environ["WINEPREFIX"] = str(prefix)
    yield str(prefix)
    subprocess.run(["wineserver", "-k"], check=False)
    subprocess.run(["wineserver", "-w"], check=False)
    del os.environ["WINEPREFIX"]


@pytest.fixture
def windows_desktop(desktop):
    for relative in ["Holiday/Day1/IMG_1.JPG", "Holiday/Day1/notes.txt", "Holiday/beach.jpg",
                     "Holiday/IMG_2.JPG", "Holiday/album.jpg/x.png",
                     "\u00c4rger \u65e5\u672c/caf\u00e9.png", "Holiday/\U0001F600/smile.png",
                     "Work/report.png", "top.png"]:
        path = desktop / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"x")
    (desktop / "Holiday" / "Empty").mkdir()
    (desktop.parent / "Desktop2").mkdir()
    return desktop


@pytest.fixture
def gallery_exe(start, profile, windows_desktop):
    return start(base_env(USERPROFILE=windows_path(profile)))


def test_listing_is_written_in_windows_form(gallery_exe, windows_desktop):
    d = windows_path(windows_desktop)
    for message, folder in [
        ("gallery:", d + "\\"),
        ("gallery:Holiday", d + "\\Holiday"),
        ("gallery:Holiday/Day1", d + "\\Holiday/Day1"),
        ("gallery:Holiday\\..\\Work", d + "\\Holiday\\..\\Work"),
        ("gallery:\u00c4rger \u65e5\u672c", d + "\\\u00c4rger \u65e5\u672c"),
        ("gallery:Holiday\\\U0001F600", d + "\\Holiday\\\U0001F600"),
        # Absolute, inside the Desktop folder: listed exactly as asked for.
        ("gallery:" + d + "\\Work", d + "\\Work"),
        ("gallery:" + d.replace("\\", "/") + "/Work", d.replace("\\", "/") + "/Work"),
        # Drive-relative on the Desktop folder's own drive joins onto the Desktop folder.
        ("gallery:Z:Work", d + "\\Work"),
    ]:
        reply = listing(message)
        assert reply == expected(folder), message
        assert reply.isascii() and "\n" not in reply

    # Other letter case: the same folder, each path member spelled as asked for.
    asked = d.lower() + "\\WORK"
    model = json.loads(expected(d + "\\Work"))
    for entry in model:
        for member in ["path", "fullpath", "preview"]:
            entry[member] = entry[member].replace(d + "\\Work", asked)
    assert model and json.loads(listing("gallery:" + asked)) == model

    desktop_listing = json.loads(listing("gallery:"))
    assert {e["path"] for e in desktop_listing} == {d + "\\"}
    holiday = {e["name"]: e for e in json.loads(listing("gallery:Holiday")) if e["type"] == "folder"}
    assert holiday["Day1"]["preview"] == d + "\\Holiday\\Day1\\IMG_1.JPG"
    assert holiday["\U0001F600"]["fullpath"] == d + "\\Holiday\\\U0001F600"
    # In the text itself: each backslash doubled, the drive letter kept, UTF-16 escapes.
    raw = listing("gallery:Holiday\\\U0001F600")
    assert '"path": "Z:\\\\tmp\\\\' in raw
    assert '\\\\Holiday\\\\\\ud83d\\ude00\\\\smile.png"' in raw
    raw = listing("gallery:\u00c4rger \u65e5\u672c")
    assert '"name": "caf\\u00e9.png"' in raw and "\\\\\\u00c4rger \\u65e5\\u672c" in raw


@pytest.mark.parametrize("message", [
    "gallery:..",
    "gallery:Holiday\\..\\..",
    "gallery:\\tmp",                    # root-relative: the root of the Desktop's drive
    "gallery:C:\\windows",              # another drive
    "gallery:C:",
    "gallery:..\\Desktop2",
    "gallery:\\\\?\\{desktop}\\Holiday",  # the verbatim prefix
    "gallery:\\\\.\\{desktop}\\Holiday",  # the device prefix
    "gallery:\\\\localhost\\share",
    "gallery:CON",
    "gallery:Holiday\\nul.png",
    "gallery:Holiday.",                 # Windows would list Holiday instead
    "gallery:Holiday ",
    "gallery:Holiday:stream",
    "gallery:missing",
    "gallery:top.png",
])
def test_refused_and_failed_requests_close_without_a_reply(gallery_exe, windows_desktop, message):
    message = message.replace("{desktop}", windows_path(windows_desktop))
    assert_no_reply(message)
    assert gallery_exe.stdout() == message.encode() + b"\r\n"


def test_a_folder_beside_the_desktop_named_in_other_letter_case_is_refused(
        gallery_exe, windows_desktop):
    """A Linux folder under Wine is case-sensitive, as an NTFS folder can be made: there
    DESKTOP beside Desktop is another folder, which lies outside the Desktop folder."""
    sibling = windows_desktop.parent / "DESKTOP"
    (sibling / "Holiday").mkdir(parents=True)
    (sibling / "secret.png").write_bytes(b"x")
    profile = windows_path(windows_desktop.parent)
    for request in ["..\\DESKTOP", "..\\DESKTOP\\Holiday", profile + "\\DESKTOP",
                    profile + "/DESKTOP/Holiday", "Holiday\\..\\..\\DESKTOP"]:
        assert_no_reply("gallery:" + request)
    # The folders that compare without regard to case still do, up to the Desktop folder.
    work = windows_path(windows_desktop) + "\\Work"
    asked = profile.upper() + "\\Desktop\\Work"
    model = json.loads(expected(work))
    for entry in model:
        for member in ["path", "fullpath", "preview"]:
            entry[member] = entry[member].replace(work, asked)
    assert model and json.loads(listing("gallery:" + asked)) == model


def test_dotdot_after_a_link_is_collapsed_as_text_before_the_link_is_followed(
        gallery_exe, windows_desktop):
    """Desktop\\albums is a link to private\\albums; private\\secrets lies beside the albums.
    Windows reduces ".." as text before it opens anything, so no ".." climbs out of a link."""
    private = windows_desktop.parent / "private"
    for relative in ["albums/summer.png", "secrets/secret.png"]:
        (private / relative).parent.mkdir(parents=True, exist_ok=True)
        (private / relative).write_bytes(b"x")
    (windows_desktop / "albums").symlink_to(private / "albums")
    d = windows_path(windows_desktop)
    for request in ["albums\\..\\secrets", "albums/../secrets", "albums\\..\\..\\private"]:
        assert_no_reply("gallery:" + request)
    # The link is followed; "albums\\.." is the Desktop folder itself, not private.
    assert listing("gallery:albums") == expected(d + "\\albums")
    assert listing("gallery:albums\\..\\albums") == expected(d + "\\albums\\..\\albums")
    names = {entry["name"] for entry in json.loads(listing("gallery:albums\\.."))}
    assert "top.png" in names and "secrets" not in names


def test_a_subfolder_access_is_denied_to_has_no_preview(start, tmp_path):
    """Wine reads a folder as the Linux user it runs as, and answers ERROR_ACCESS_DENIED where
    Linux says permission denied. Root reads every folder, so here Wine runs as an
    unprivileged user, in a Wine prefix of that user's own."""
    base = tmp_path / "shared"
    desktop = base / "profile" / "Desktop"
    holiday = desktop / "Holiday"
    for relative in ["Locked/a.png", "Locked.jpg/b.png", "Open/a.png", "IMG_1.JPG"]:
        (holiday / relative).parent.mkdir(parents=True, exist_ok=True)
        (holiday / relative).write_bytes(b"x")
    for folder in [tmp_path.parent.parent, tmp_path.parent, tmp_path, base, base / "profile",
                   desktop, holiday, holiday / "Open"]:
        folder.chmod(0o755)
    for folder in [holiday / "Locked", holiday / "Locked.jpg"]:
        folder.chmod(0o000)
    # The user's own home and temporary folder, where run_under_wine.sh makes the prefix.
    home = tmp_path / "home"
    home.mkdir()
    os.chown(home, 65534, 65534)
    env = base_env(USERPROFILE=windows_path(base / "profile"), HOME=str(home), TMPDIR=str(home))
    env.pop("WINEPREFIX", None)
    server = start(env, cwd=base, user=65534)
    h = windows_path(holiday)
    reply = listing("gallery:Holiday")
    assert reply == expected(h, unreadable={str(holiday / "Locked"), str(holiday / "Locked.jpg")})
    previews = {e["name"]: e["preview"] for e in json.loads(reply) if e["type"] == "folder"}
    assert previews == {"Locked": "none", "Locked.jpg": "none", "Open": h + "\\Open\\a.png"}
    # The folder asked for is listed whole or not at all.
    assert_no_reply("gallery:Holiday\\Locked")
    assert server.stdout() == b"gallery:Holiday\r\ngallery:Holiday\\Locked\r\n"


def test_subfolders_coming_and_going_while_listed_leave_no_request_unanswered(
        gallery_exe, windows_desktop):
    folder = windows_desktop / "Churn"
    folder.mkdir()
    with churning(folder):
        outcomes = asyncio.run(requests_for(4, ["gallery:Churn"] * 4))
    unanswered = [message for message, outcome in outcomes if outcome.reply is None]
    assert not unanswered, f"{len(unanswered)} of {len(outcomes)} requests got no reply"
    assert len(outcomes) >= 20
    for _, outcome in outcomes:
        assert outcome.close_code == 1000
        assert_whole_listing(outcome.reply, windows_path(folder), "\\")


def make_padded_folder(desktop, entries, name):
    """A folder of `entries` pictures and a request for it through a path of some 4,000
    characters: "./" repeated, which Windows reads as one folder. Every entry of the listing
    repeats the path, so it takes some 8 KB."""
    (desktop / name).mkdir()
    for i in range(entries):
        (desktop / name / f"p{i:05d}.png").touch()
    return "gallery:" + "./" * ((4000 - len(windows_path(desktop))) // 2) + name


def test_peers_that_never_read_hold_up_no_ordinary_listing(gallery_exe, windows_desktop):
    """Large replies held unread by peers with a tiny window, then medium ones. A reply that
    finds no room cuts off the one held unread longest, so a plain request is still answered
    at once."""
    big = make_padded_folder(windows_desktop, 1000, "Big")
    medium = make_padded_folder(windows_desktop, 110, "Medium")
    expected_desktop = listing("gallery:")

    async def scenario():
        holders = await peers_that_never_read([big] * 34 + [medium] * 40)
        deadline = time.monotonic() + 60
        while gallery_exe.stdout().count(b"\n") < 1 + len(holders):
            assert time.monotonic() < deadline, "the requests were not all read"
            await asyncio.sleep(0.05)
        waits = []
        for _ in range(10):
            asked = time.monotonic()
            outcome = await asyncio.wait_for(exchange_async("gallery:"), 30)
            waits.append(time.monotonic() - asked)
            assert outcome.reply == expected_desktop
        for peer in holders:
            peer.abort()
        return waits

    waits = asyncio.run(scenario())
    print(f"a plain request beside peers that never read: slowest {max(waits) * 1000:.0f} ms")
    assert max(waits) < 2, f"a plain request waited {max(waits):.1f} s"


def program_pid(timeout=30):
    """The Linux process of the running gallery.exe, which Wine names by its path."""
    program = shlex.split(os.environ["GALLERY_COMMAND"])[-1]
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    if cmdline.read().split(b"\0")[0].decode() == program:
                        return int(entry)
            except (OSError, ValueError):
                pass
        time.sleep(0.05)
    raise AssertionError(f"no process runs {program}")


def test_replies_of_peers_that_never_read_are_let_go_at_the_time_limit(gallery_exe,
                                                                      windows_desktop):
    """Under Wine a send that waits for room stays pending for good when its socket is only
    closed, and its exchange with it, reply and all: the time limit cancels it first."""
    big = make_padded_folder(windows_desktop, 1000, "Big")
    pid = program_pid()
    before = resident_kib(pid)

    async def scenario():
        holders = await peers_that_never_read([big] * 10)
        deadline = time.monotonic() + 30
        while resident_kib(pid) < before + 60 * 1024:
            assert time.monotonic() < deadline, "the replies were never built"
            await asyncio.sleep(0.05)
        held = time.monotonic()
        # The exchanges end 30 s after their handshakes, and their replies go with them.
        while resident_kib(pid) > before + 20 * 1024:
            assert time.monotonic() < held + 45, (
                f"{(resident_kib(pid) - before) // 1024} MiB still held after 45 s")
            await asyncio.sleep(0.2)
        for peer in holders:
            peer.abort()

    asyncio.run(scenario())
    assert '"name": "top.png"' in listing("gallery:")


@pytest.mark.parametrize("close_frame", [
    masked_frame(0x8, b""),
    masked_frame(0x8, struct.pack("!H", 1000) + b"done"),
], ids=["no code", "a code and a reason"])
def test_a_message_sent_with_its_close_frame_gets_no_listing(gallery_exe, windows_desktop,
                                                             close_frame):
    with tcp_socket() as sock:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        head, opcodes = frames_after_upgrade(sock, upgrade_request(),
                                             masked_text_frame("gallery:Work") + close_frame)
    assert head.startswith(b"HTTP/1.1 101 ")
    assert opcodes == [0x8]
    assert gallery_exe.stdout() == b"gallery:Work\r\n"
    assert listing("gallery:Work") == expected(windows_path(windows_desktop) + "\\Work")


def test_echo_is_the_message_as_received_in_utf8(gallery_exe, windows_desktop):
    messages = ["gallery:Holiday", "x gallery:\u00c4rger \u2603 \U0001F600", "gallery:a\nb"]
    for message in messages:
        exchange(message)
        assert gallery_exe.stdout().endswith(message.encode() + b"\r\n")
    assert gallery_exe.stdout() == b"".join(m.encode() + b"\r\n" for m in messages)


def test_messages_without_the_marker_get_nothing(gallery_exe, windows_desktop):
    for message in ["Gallery:Holiday", "", "GALLERY:"]:
        assert_no_reply(message)
    outcome = exchange(b"gallery:Holiday")
    assert outcome.reply is None and outcome.close_code == 1000
    assert gallery_exe.stdout() == b""


def test_profile_with_trailing_separator_gets_no_second_one(start, profile, windows_desktop):
    start(base_env(USERPROFILE=windows_path(profile) + "\\"))
    assert {e["path"] for e in json.loads(listing("gallery:"))} == {
        windows_path(windows_desktop) + "\\"}


def test_missing_profile_variable_ends_start_up(start):
    server = start(base_env(), wait=False)
    assert server.wait_exit(timeout=60) != 0
    assert "USERPROFILE" in server.stderr()
    assert not port_accepts()
    assert server.stdout() == b""


def test_taken_port_ends_start_up(start, profile):
    with port_held():
        server = start(base_env(USERPROFILE=windows_path(profile)), wait=False, port_in_use=True)
        assert server.wait_exit(timeout=60) != 0
        assert "6789" in server.stderr()


def test_second_instance_does_not_start_beside_the_first(gallery_exe, start, profile):
    second = start(base_env(USERPROFILE=windows_path(profile)), wait=False, port_in_use=True)
    assert second.wait_exit(timeout=60) != 0
    assert "6789" in second.stderr()
    assert '"name": "top.png"' in listing("gallery:")


def test_answers_on_every_address_the_page_may_ask(gallery_exe):
    # Windows gives a program all of 127.0.0.0/8 without setup.
    assert [address for address in PAGE_ADDRESSES if serves(address)] == PAGE_ADDRESSES


@pytest.mark.parametrize("held", ["127.0.0.5", "::1"])
def test_a_taken_address_ends_start_up(start, profile, held):
    holder = hold(held)
    try:
        server = start(base_env(USERPROFILE=windows_path(profile)), wait=False, port_in_use=True)
        assert server.wait_exit(timeout=60) != 0
        assert f"cannot listen on {held} port 6789" in server.stderr()
    finally:
        holder.close()


@pytest.mark.skipif(not namespaces_available(),
                    reason="needs network and mount namespaces (run as root)")
@pytest.mark.parametrize("system, answering", [
    (NO_IPV6, IPV4_ADDRESSES),
    (ONLY_127_0_0_1, ["127.0.0.1", "::1"]),
], ids=["no-ipv6", "only-127.0.0.1"])
def test_an_address_the_system_lacks_is_skipped(tmp_path, profile, system, answering):
    # Wine's server makes a program's sockets, in the network namespace it started in: the
    # program gets a prefix of its own, and with it a server in the test's namespace.
    env = base_env(USERPROFILE=windows_path(profile))
    env.pop("WINEPREFIX", None)
    outcome = probe(tmp_path, server_command(), env, system=system,
                    start_timeout=120)
    assert outcome["running"], outcome["stderr"]
    assert outcome["answering"] == answering


RECORDING_BROWSER = """#!/bin/bash
printf '%s|%s\\n' "$*" "$PWD" >> "$LAUNCH_LOG"
"""


def wine(*arguments):
    # On a busy machine a Wine command now and then fails while the prefix's server is still
    # busy with the last one: it is waited for, and the command tried again.
    for attempt in range(3):
        done = subprocess.run(["/usr/lib/wine/wine64", *arguments], check=False, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env={**os.environ, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="})
        if done.returncode == 0:
            return
        subprocess.run(["wineserver", "-w"], check=False)
    done.check_returncode()


@pytest.fixture
def html_association(tmp_path, monkeypatch):
    """.html opened as on Windows, by its file association: Wine's winebrowser, which hands
    the page to the Linux browser, here a script that records what it was given.

    The program runs from a folder of its own without a page: Wine's shell looks for a
    relative name in the program's folder before the working directory, and the build keeps
    a copy of the page beside gallery.exe."""
    command = shlex.split(os.environ["GALLERY_COMMAND"])
    program = tmp_path / "program"
    program.mkdir()
    shutil.copy(command[-1], program / "gallery.exe")
    monkeypatch.setenv("GALLERY_COMMAND", shlex.join(command[:-1] + [str(program / "gallery.exe")]))
    # Wine registers the association with its HTML engine, which these tests switch off.
    wine("reg", "add", "HKCR\\.html", "/ve", "/d", "htmlfile", "/f")
    wine("reg", "add", "HKCR\\htmlfile\\shell\\open\\command", "/ve", "/d",
         'C:\\windows\\system32\\winebrowser.exe "%1"', "/f")
    folder = tmp_path / "bin"
    folder.mkdir()
    (folder / "xdg-open").write_text(RECORDING_BROWSER)
    (folder / "xdg-open").chmod(0o755)
    log = tmp_path / "launches"
    return {"PATH": f"{folder}:{os.environ['PATH']}", "LAUNCH_LOG": str(log)}, log


def launches_running(log):
    """The processes that hand a page on and have not ended: Wine's winebrowser and the
    recording browser it starts, known by the launch log in their environment."""
    marker = f"LAUNCH_LOG={log}".encode()
    running = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                command = cmdline.read()
        except (OSError, ValueError):
            continue
        if b"winebrowser" in command or b"xdg-open" in command:
            running.append(command)
    return running


def wait_for_launches(log, timeout=60):
    """The program is listening, so every launch it made has begun: waits until they have
    ended, and so have written what they write."""
    deadline = time.monotonic() + timeout
    while launches_running(log):
        assert time.monotonic() < deadline, f"still handing the page on: {launches_running(log)}"
        time.sleep(0.05)


def test_page_is_opened_once_by_its_file_association(start, profile, windows_desktop,
                                                      html_association, tmp_path):
    environment, log = html_association
    work = tmp_path / "work"
    work.mkdir()
    (work / "index.html").write_text("<!doctype html><title>gallery</title>")
    server = start(base_env(USERPROFILE=windows_path(profile), **environment), cwd=work)
    assert '"name": "top.png"' in listing("gallery:")
    wait_for_launches(log)
    assert log.read_text().splitlines() == [f"file://{work}/index.html|{work}"]
    # Nothing of the launch shows on the program's own output.
    assert server.stdout() == b"gallery:\r\n"


def test_without_a_page_the_service_starts_all_the_same(start, profile, windows_desktop,
                                                         html_association, tmp_path):
    environment, log = html_association
    start(base_env(USERPROFILE=windows_path(profile), **environment), cwd=tmp_path)
    assert '"name": "top.png"' in listing("gallery:")
    wait_for_launches(log)
    assert not log.exists()
