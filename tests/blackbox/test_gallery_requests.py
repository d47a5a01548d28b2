"""The program's answers to gallery requests, seen from a WebSocket client."""

import asyncio
import json
import os
import socket

import pytest
import websockets

from conftest import URI, assert_no_reply, base_env, exchange, exchange_async, listing
from listing_model import expected_document


def make_tree(desktop):
    for relative in ["Holiday/Day1/IMG_1.JPG", "Holiday/Day1/notes.txt", "Holiday/beach.jpg",
                     "Holiday/notes.txt", "Holiday/IMG_2.JPG", "Holiday/IMG_3.JPEG",
                     "Holiday/Mixed.Jpg", "Holiday/album.jpg/x.png",
                     "Holiday/\u00c4rger/caf\u00e9.png", "Work/report.png", "top.png"]:
        path = desktop / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"x")
    (desktop / "Holiday" / "Empty").mkdir()


def test_replies_with_the_exact_listing_document(gallery, desktop):
    make_tree(desktop)
    os.mkdir(os.fsencode(desktop / "Holiday") + b"/raw\xff.png")
    d = str(desktop)
    for message, folder in [("gallery:Holiday", d + "/Holiday"),
                            ("gallery:", d + "/"),
                            ("gallery:gallery:Holiday", d + "/Holiday"),
                            ("gallery:Holiday/../Work", d + "/Holiday/../Work"),
                            ("gallery:" + d + "/Work", d + "/Work"),
                            ("gallery:Holiday/\u00c4rger", d + "/Holiday/\u00c4rger")]:
        reply = listing(message)
        assert reply == expected_document(folder), message
        assert reply.isascii() and "\n" not in reply
    # Spot checks of what the model above must agree with.
    holiday = json.loads(listing("gallery:Holiday"))
    by_name = {}
    for entry in holiday:
        by_name.setdefault(entry["name"], []).append(entry)
    assert [e["type"] for e in by_name["album.jpg"]] == ["folder", "image"]
    assert by_name["Day1"][0]["preview"] == d + "/Holiday/Day1/IMG_1.JPG"
    assert by_name["Empty"][0]["preview"] == "none"
    # Camera files are pictures; a mixed-case extension is none.
    assert [e["type"] for e in by_name["IMG_2.JPG"] + by_name["IMG_3.JPEG"]] == ["image", "image"]
    assert "Mixed.Jpg" not in by_name and "notes.txt" not in by_name
    assert "raw\udcff.png" in by_name
    desktop_listing = json.loads(listing("gallery:"))
    assert {e["path"] for e in desktop_listing} == {d + "/"}
    assert {e["fullpath"] for e in desktop_listing} == {d + "/Holiday", d + "/Work", d + "/top.png"}


def test_marker_anywhere_in_the_message(gallery, desktop):
    (desktop / "Holiday ").mkdir()
    (desktop / "Holiday " / "a.png").write_bytes(b"x")
    reply = json.loads(listing("Holiday gallery:"))
    assert [e["fullpath"] for e in reply] == [str(desktop) + "/Holiday /a.png"]


@pytest.mark.parametrize("message", ["Gallery:Holiday", "", "hello", "GALLERY:", "gallery"])
def test_messages_without_the_marker_get_no_reply_and_no_echo(gallery, desktop, message):
    make_tree(desktop)
    assert_no_reply(message)
    assert gallery.stdout() == b""


@pytest.mark.parametrize("message", [
    "gallery:..", "gallery:Holiday/../..", "gallery:/etc", "gallery:../Desktop2",
    "gallery:missing", "gallery:top.png", "gallery:Holiday\0", "gallery:Holiday\0/../..",
])
def test_refused_and_failed_requests_get_no_reply_but_an_echo(gallery, desktop, message):
    make_tree(desktop)
    (desktop.parent / "Desktop2").mkdir()
    assert_no_reply(message)
    assert gallery.stdout() == message.encode() + b"\n"


def test_a_binary_message_gets_no_reply_and_no_echo(gallery, desktop):
    make_tree(desktop)
    outcome = exchange(b"gallery:Holiday")
    assert outcome.reply is None and outcome.close_code == 1000
    assert gallery.stdout() == b""


def test_echo_is_each_request_as_received_and_flushed_at_once(gallery, desktop):
    make_tree(desktop)
    messages = ["gallery:Holiday", "x gallery:\u00c4rger \u2603", "gallery:nope"]
    for message in messages:
        exchange(message)
        # Read while the program still runs: the line must already be there.
        assert gallery.stdout().endswith(message.encode() + b"\n")
    assert gallery.stdout() == b"".join(m.encode() + b"\n" for m in messages)


def test_only_the_first_message_of_a_connection_is_read(gallery, desktop):
    make_tree(desktop)
    outcome = exchange("gallery:Work", "gallery:Holiday")
    assert json.loads(outcome.reply)[0]["name"] == "report.png"
    assert outcome.close_code == 1000
    assert gallery.stdout() == b"gallery:Work\n"


def test_any_handshake_path_reaches_the_handler(gallery, desktop):
    make_tree(desktop)
    for path in ["/", "/anything", "/a/b?c=d"]:
        assert exchange("gallery:Work", path=path).reply == expected_document(str(desktop) + "/Work")


def test_many_clients_at_once_are_all_served(gallery, desktop):
    make_tree(desktop)
    expected = expected_document(str(desktop) + "/Holiday")

    async def many():
        return await asyncio.gather(*(exchange_async("gallery:Holiday") for _ in range(64)))

    outcomes = asyncio.run(many())
    assert [o.reply for o in outcomes] == [expected] * 64
    assert all(o.close_code == 1000 for o in outcomes)


def test_silent_and_vanishing_peers_hold_up_nobody(gallery, desktop):
    make_tree(desktop)

    async def scenario():
        silent = await websockets.connect(URI)  # handshakes, then says nothing
        raw = socket.create_connection(("127.0.0.1", 6789))  # never even handshakes
        gone = await websockets.connect(URI)
        await gone.close()  # leaves before sending its message
        outcome = await exchange_async("gallery:Work", timeout=5)
        raw.close()
        await silent.close()
        return outcome

    outcome = asyncio.run(scenario())
    assert outcome.reply == expected_document(str(desktop) + "/Work")
    assert listing("gallery:Work") == outcome.reply


def test_an_unreadable_subfolder_has_no_preview_and_its_folder_is_listed(start, tmp_path):
    # Root reads every folder, so the program runs as an unprivileged user here.
    base = tmp_path / "shared"
    desktop = base / "profile" / "Desktop"
    holiday = desktop / "Holiday"
    for relative in ["Locked/a.png", "Locked.jpg/b.png", "Open/a.png", "NamesOnly/c.png",
                     "IMG_1.JPG"]:
        (holiday / relative).parent.mkdir(parents=True, exist_ok=True)
        (holiday / relative).write_bytes(b"x")
    (holiday / "Linked").symlink_to(holiday / "Locked")
    (desktop / "Private").mkdir()
    for folder in [tmp_path.parent.parent, tmp_path.parent, tmp_path, base, base / "profile",
                   desktop, holiday, holiday / "Open"]:
        folder.chmod(0o755)
    # Without read permission the names cannot be read; without the right to go in they can.
    for folder, mode in [(holiday / "Locked", 0o000), (holiday / "Locked.jpg", 0o311),
                         (desktop / "Private", 0o000), (holiday / "NamesOnly", 0o444)]:
        folder.chmod(mode)
    server = start(base_env(USERPROFILE=str(base / "profile")), cwd=base, user=65534)
    locked = {str(holiday / "Locked"), str(holiday / "Locked.jpg"), str(holiday / "Linked"),
              str(desktop / "Private")}
    reply = listing("gallery:Holiday")
    assert reply == expected_document(str(holiday), unreadable=locked)
    previews = {e["name"]: e["preview"] for e in json.loads(reply) if e["type"] == "folder"}
    assert previews == {"Locked": "none", "Locked.jpg": "none", "Linked": "none",
                        "Open": str(holiday / "Open" / "a.png"),
                        "NamesOnly": str(holiday / "NamesOnly" / "c.png")}
    assert listing("gallery:") == expected_document(str(desktop) + "/", unreadable=locked)
    # The folder asked for is listed whole or not at all.
    for message in ["gallery:Holiday/Locked", "gallery:Holiday/Linked", "gallery:Private"]:
        assert_no_reply(message)
    assert server.stdout() == b"".join(m.encode() + b"\n" for m in [
        "gallery:Holiday", "gallery:", "gallery:Holiday/Locked", "gallery:Holiday/Linked",
        "gallery:Private"])


def test_empty_profile_lists_desktop_beneath_the_working_directory(start, tmp_path):
    work = tmp_path / "work"
    (work / "Desktop" / "Album").mkdir(parents=True)
    (work / "Desktop" / "Album" / "a.png").write_bytes(b"x")
    start(base_env(USERPROFILE=""), cwd=work)
    assert listing("gallery:Album") == (
        '[{"type": "image", "name": "a.png", "path": "Desktop/Album", '
        '"fullpath": "Desktop/Album/a.png", "preview": "none"}]')
    # A leading ".." of a relative Desktop folder does not cancel against the working directory.
    (tmp_path / "Desktop").mkdir()
    assert_no_reply("gallery:../../Desktop")
    assert_no_reply("gallery:..")
