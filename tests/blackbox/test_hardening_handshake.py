"""Who may connect: the Origin and Host of the opening handshake, requests that are no
handshake at all, and the size of the one message."""

import asyncio
import socket

import pytest
import websockets

from conftest import PORT, URI, listing
from listing_model import expected_document
from peers import status_of_answer, upgrade_request


@pytest.fixture
def holiday(desktop):
    (desktop / "Holiday").mkdir()
    (desktop / "Holiday" / "beach.jpg").write_bytes(b"x")
    return desktop / "Holiday"


def assert_still_serving(holiday):
    assert listing("gallery:Holiday") == expected_document(str(holiday))


async def request_with_origin(origin, uri=URI, sock=None):
    async with websockets.connect(uri, origin=origin, sock=sock, compression=None,
                                  max_size=None, open_timeout=10) as ws:
        await ws.send("gallery:Holiday")
        return await asyncio.wait_for(ws.recv(), 10)


@pytest.mark.parametrize("origin", [None, "null", "file://"])
def test_local_programs_and_pages_opened_from_disk_are_served(gallery, holiday, origin):
    reply = asyncio.run(request_with_origin(origin))
    assert reply == expected_document(str(holiday))
    assert gallery.stdout() == b"gallery:Holiday\n"


@pytest.mark.parametrize("origin", ["https://example.com", "http://localhost:8000",
                                    "http://localhost:6789", "http://127.0.0.1", "null, null"])
def test_web_sites_are_refused_with_403_and_learn_nothing(gallery, holiday, origin):
    with pytest.raises(websockets.InvalidStatusCode) as refusal:
        asyncio.run(request_with_origin(origin))
    assert refusal.value.status_code == 403
    assert gallery.stdout() == b"", "a refused handshake reached the handler"
    assert_still_serving(holiday)


@pytest.mark.parametrize("host", ["localhost:6789", "LocalHost:6789", "localhost", "127.0.0.1:6789",
                                  "127.0.0.1", "[::1]:6789", "[::1]", "127.0.0.2:6789",
                                  "127.0.0.8:6789", "127.0.0.8"])
def test_loopback_host_names_may_connect(gallery, host):
    status, _ = status_of_answer(upgrade_request(host))
    assert status == 101


@pytest.mark.parametrize("host", ["rebound.example:6789", "localhost.rebound.example:6789",
                                  "localhost:8000", "127.0.0.9:6789", "127.0.0.10:6789",
                                  "127.0.1.1:6789", "[0:0:0:0:0:0:0:1]:6789", "0.0.0.0:6789", "",
                                  None])
def test_other_host_names_are_refused_with_403(gallery, holiday, host):
    status, _ = status_of_answer(upgrade_request(host))
    assert status == 403
    assert_still_serving(holiday)


def test_a_rebound_dns_name_gets_nowhere_with_a_real_client(gallery, holiday):
    # The browser's view after DNS rebinding: the name of the attacker's site, our address.
    sock = socket.create_connection(("127.0.0.1", PORT))
    with pytest.raises(websockets.InvalidStatusCode) as refusal:
        asyncio.run(request_with_origin(None, uri="ws://rebound.example:6789/", sock=sock))
    assert refusal.value.status_code == 403
    assert gallery.stdout() == b""
    assert_still_serving(holiday)


NOT_A_HANDSHAKE = {
    "plain GET": (b"GET /gallery:Holiday HTTP/1.1\r\nHost: localhost:6789\r\n\r\n", 426),
    "POST with upgrade": (upgrade_request().replace(b"GET", b"POST", 1), 400),
    "HTTP/1.0": (upgrade_request().replace(b"HTTP/1.1", b"HTTP/1.0", 1), 400),
    "not HTTP": (b"gallery:Holiday\r\n\r\n", 400),
    "oversized header": (upgrade_request(extra=["X-Padding: " + "p" * 16384]), 400),
    "a body": (upgrade_request(extra=["Content-Length: 15"]) + b"gallery:Holiday", 400),
}


@pytest.mark.parametrize("request_bytes,expected", NOT_A_HANDSHAKE.values(),
                         ids=NOT_A_HANDSHAKE.keys())
def test_what_is_no_websocket_handshake_gets_an_http_error_and_nothing_else(
        gallery, holiday, request_bytes, expected):
    status, head = status_of_answer(request_bytes)
    assert status == expected
    if expected == 426:
        assert "Upgrade: websocket" in head
    assert gallery.stdout() == b""
    assert_still_serving(holiday)


async def close_code_after(message):
    ws = await websockets.connect(URI, compression=None, max_size=None)
    # The program may close while the message is still on its way.
    with pytest.raises(websockets.ConnectionClosed):
        await ws.send(message)
        await asyncio.wait_for(ws.recv(), 10)
    await asyncio.wait_for(ws.wait_closed(), 10)
    return ws.close_code


def test_a_message_of_128_kib_is_still_served(gallery, desktop):
    (desktop / "Holidays").mkdir()
    (desktop / "Holidays" / "a.png").write_bytes(b"x")
    # Every marker is removed again: the request path is Holidays.
    message = "gallery:" * 16383 + "Holidays"
    assert len(message) == 128 * 1024
    assert listing(message) == expected_document(str(desktop / "Holidays"))
    assert gallery.stdout() == message.encode() + b"\n"


@pytest.mark.parametrize("size", [128 * 1024 + 1, 4 * 1024 * 1024])
def test_a_larger_message_closes_with_1009_without_echo_or_listing(gallery, holiday, size):
    message = "gallery:" * (size // 8) + "Holiday/"[: size % 8]
    assert len(message) == size
    assert asyncio.run(close_code_after(message)) == 1009
    assert gallery.stdout() == b""
    assert_still_serving(holiday)
