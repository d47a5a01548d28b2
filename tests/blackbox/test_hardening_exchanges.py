"""Exchanges a hostile local peer can set up: a link and ".." that climb out of the Desktop
folder, and a first frame sent together with the upgrade request."""

import os
import socket
import struct

import pytest

from conftest import assert_no_reply, listing
from listing_model import expected_document
from peers import tcp_socket, upgrade_request


@pytest.fixture
def linked_albums(desktop):
    """Desktop/albums is a link to private/albums; private/secrets lies beside the albums."""
    private = desktop.parent / "private"
    for relative in ["albums/summer.png", "secrets/secret.png"]:
        (private / relative).parent.mkdir(parents=True, exist_ok=True)
        (private / relative).write_bytes(b"x")
    (desktop / "albums").symlink_to(private / "albums")
    (desktop / "Holiday" / "Day1").mkdir(parents=True)
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    return desktop


def test_dotdot_after_a_link_reaches_nothing_outside_the_desktop(gallery, linked_albums):
    d = str(linked_albums)
    for request in ["albums/../secrets", "albums/..", "albums/../..", "albums/./../secrets",
                    "albums/../albums/../secrets", d + "/albums/../secrets"]:
        assert_no_reply("gallery:" + request)
    # The link itself, and a way down through it, are still followed; so is ".." between
    # folders that are no links, and a ".." that leads back onto the link.
    for request in ["albums", "albums/", "albums/.", "Holiday/Day1/../../Work", "Holiday/../albums",
                    "albums/../albums"]:
        assert listing("gallery:" + request) == expected_document(d + "/" + request), request


def masked_text_frame(text):
    payload = text.encode()
    if len(payload) < 126:
        head = bytes([0x81, 0x80 | len(payload)])
    else:
        head = bytes([0x81, 0x80 | 126]) + struct.pack("!H", len(payload))
    mask = os.urandom(4)
    return head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))


def read_answer(sock, timeout=10):
    """The HTTP answer's head and, after a 101, the first WebSocket frame (opcode, payload)."""
    sock.settimeout(timeout)
    data = b""

    def need(count):
        nonlocal data
        while len(data) < count:
            chunk = sock.recv(65536)
            assert chunk, f"closed after {data[:200]!r}"
            data += chunk

    while b"\r\n\r\n" not in data:
        need(len(data) + 1)
    head, data = data.split(b"\r\n\r\n", 1)
    if not head.startswith(b"HTTP/1.1 101 "):
        return head, None
    need(2)
    length, offset = data[1] & 0x7F, 2
    if length == 126:
        need(4)
        length, offset = struct.unpack("!H", data[2:4])[0], 4
    elif length == 127:
        need(10)
        length, offset = struct.unpack("!Q", data[2:10])[0], 10
    need(offset + length)
    return head, (data[0], data[offset:offset + length])


@pytest.mark.parametrize("padding, folder", [
    (0, "Work"),
    # The frame reaches beyond what was read with the upgrade request.
    (0, "./" * 700 + "Work"),
    (2000, "Work"),
], ids=["short frame", "long frame", "long upgrade"])
def test_a_first_frame_in_the_packet_of_the_upgrade_request_is_not_lost(gallery, desktop,
                                                                        padding, folder):
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    expected = expected_document(str(desktop) + "/" + folder)
    extra = [f"X-Padding: {'p' * padding}"] if padding else []
    with tcp_socket() as sock:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        sock.sendall(upgrade_request(extra=extra) + masked_text_frame("gallery:" + folder))
        head, frame = read_answer(sock)
    if padding:
        # An upgrade request longer than the WebSocket stream can take over together with the
        # bytes after it is refused plainly, never left waiting.
        assert head.startswith(b"HTTP/1.1 400 "), head
        assert frame is None
    else:
        assert frame == (0x81, expected.encode())
    assert listing("gallery:" + folder) == expected
