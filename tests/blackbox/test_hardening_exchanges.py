"""Exchanges a hostile local peer can set up: a link and ".." that climb out of the Desktop
folder, replies piled up by peers that never read, peers that leave before their listing, and
a first frame sent together with the upgrade request."""

import asyncio
import os
import socket
import struct
import time

import pytest

from conftest import assert_no_reply, exchange_async, listing
from listing_model import expected_document
from peers import (Peer, cpu_seconds, ended_by_program, frames_after_upgrade, masked_frame,
                   masked_text_frame, open_descriptors, opcodes_of_frames, peak_resident_kib,
                   peers_that_never_read, reply_of, resident_kib, tcp_socket, upgrade_request)

SANITIZED = os.environ.get("GALLERY_SANITIZED") == "1"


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


def make_padded_folder(desktop, entries, name="Padded"):
    """A folder whose listing is about 8 KB per entry when asked for through a request path of
    some 4,000 bytes: "./" repeated, which the system reads as one folder."""
    folder = desktop / name
    folder.mkdir()
    for i in range(entries):
        (folder / f"p{i:05d}.png").touch()
    request = "./" * ((4000 - len(str(desktop))) // 2) + name
    return request, expected_document(str(desktop) + "/" + request)


# The most that replies built and not yet taken in may hold, and how long a reply must have
# gone without moving before another that finds no room may cut it off.
REPLY_LIMIT = 256 * 1024 * 1024
GRACE = 0.25


def test_replies_held_by_peers_that_do_not_read_are_bounded_and_the_longest_held_go(gallery,
                                                                                    desktop):
    request, expected = make_padded_folder(desktop, 1000)
    assert len(expected) > 7_500_000
    fit = REPLY_LIMIT // len(expected)
    pid = gallery.process.pid
    assert listing("gallery:" + request) == expected
    resident_before = resident_kib(pid)

    async def scenario():
        # 60 replies of 8 MB would hold some 480 MB in the program. Small receive buffers keep
        # almost all of each reply there.
        peers = []
        for _ in range(60):
            peer = await (await Peer.connect(receive_buffer=4096)).handshake()
            await peer.send_text("gallery:" + request)
            peers.append(peer)
        # Each request that finds no room cuts off a reply held unread, the one held longest:
        # in the end as many hold a reply as fit.
        assert await until(lambda: sum(map(ended_by_program, peers)) == 60 - fit, 30), (
            f"{sum(map(ended_by_program, peers))} peers cut off; {60 - fit} were to make room")
        peak = peak_resident_kib(pid)
        replies = await asyncio.gather(*(reply_of(peer, 60) for peer in peers))
        for peer in peers:
            peer.writer.close()
        return peak, replies

    peak, replies = asyncio.run(scenario())
    grown_mib = (peak - resident_before) / 1024
    print(f"60 held replies of {len(expected) / 2**20:.1f} MiB: the program grew by "
          f"{grown_mib:.0f} MiB at most")
    if not SANITIZED:  # the sanitizers hold freed memory back on purpose
        # 256 MiB of replies held, and some room.
        assert grown_mib < 256 + 30, f"the held replies took {grown_mib:.0f} MiB"
    # The first to ask held theirs longest; every reply that comes comes whole.
    assert replies[:60 - fit] == [None] * (60 - fit)
    assert replies[60 - fit:] == [expected] * fit


def test_a_peer_that_takes_its_reply_in_is_never_cut_off_for_one_that_does_not(gallery,
                                                                                desktop):
    request, expected = make_padded_folder(desktop, 1000)
    long_request, long_expected = make_padded_folder(desktop, 3000, "Long")
    fit = REPLY_LIMIT // len(expected)

    async def read_slowly(peer):
        # 64 KiB at a time with a pause between: a few MB a second, which still takes some of
        # the reply every moment.
        parts = []
        while True:
            data = await asyncio.wait_for(peer.reader.read(65536), 30)
            if not data:
                return None
            peer.protocol.receive_data(data)
            for frame in peer.protocol.events_received():
                if frame.opcode.name in ("TEXT", "CONT"):
                    parts.append(frame.data)
                    if frame.fin:
                        return b"".join(parts).decode()
            await asyncio.sleep(0.01)

    async def scenario():
        # The reader asks first, so its reply is the oldest; then more peers that never read
        # than fit beside it. Those that find no room cut off the ones that hold theirs unread.
        reader = await (await Peer.connect(receive_buffer=65536)).handshake()
        await reader.send_text("gallery:" + long_request)
        reading = asyncio.create_task(read_slowly(reader))
        holders = await peers_that_never_read(["gallery:" + request] * (fit + 6))
        reply = await reading
        await until(lambda: sum(map(ended_by_program, holders)) >= 6, 30)
        cut_off = sum(map(ended_by_program, holders))
        for peer in holders:
            peer.abort()
        return reply, cut_off

    reply, cut_off = asyncio.run(scenario())
    print(f"{cut_off} of {fit + 6} peers that never read were cut off while one took in "
          f"{len(long_expected) / 2**20:.0f} MiB")
    assert reply == long_expected
    assert cut_off >= 6


def make_small_folder(desktop):
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    return expected_document(str(desktop / "Work"))


def echoed(server):
    return server.stdout().count(b"\n")


async def until(condition, timeout, interval=0.05):
    deadline = time.monotonic() + timeout
    while not condition() and time.monotonic() < deadline:
        await asyncio.sleep(interval)
    return condition()


def test_peers_that_hold_large_replies_unread_hold_up_no_small_request(gallery, desktop):
    request, expected = make_padded_folder(desktop, 2000)
    assert len(expected) > 15_000_000
    expected_work = make_small_folder(desktop)
    pid = gallery.process.pid
    assert listing("gallery:" + request) == expected
    descriptors_before = open_descriptors(pid)
    resident_before = resident_kib(pid)

    async def scenario():
        # 60 replies of 16 MB: far more than the replies in flight may hold.
        peers = []
        for _ in range(60):
            peer = await (await Peer.connect(receive_buffer=4096)).handshake()
            await peer.send_text("gallery:" + request)
            peers.append(peer)
        last_handshake = time.monotonic()
        assert await until(lambda: echoed(gallery) == 61, 20), "the requests were not all read"

        # Meanwhile small requests are served in their usual time, again and again.
        waits = []
        while time.monotonic() < last_handshake + 20:
            asked = time.monotonic()
            try:
                outcome = await asyncio.wait_for(exchange_async("gallery:Work"), 5)
            except asyncio.TimeoutError:
                outcome = None
            waits.append(time.monotonic() - asked)
            assert outcome is not None, "a small request got no answer within 5 s"
            assert outcome.reply == expected_work
            await asyncio.sleep(1)

        # Each silent exchange ends within its 30 s, whether its reply was held or waited for
        # room, and its close within 5 s more.
        let_go = await until(lambda: open_descriptors(pid) == descriptors_before,
                             last_handshake + 40 - time.monotonic(), interval=0.2)
        let_go_after = time.monotonic() - last_handshake
        for peer in peers:
            peer.writer.close()
        return waits, peak_resident_kib(pid), let_go, let_go_after

    waits, peak, let_go, let_go_after = asyncio.run(scenario())
    print(f"small requests beside 60 silent 16 MB replies: slowest {max(waits) * 1000:.0f} ms; "
          f"the silent peers let go {let_go_after:.1f} s after the last handshake; "
          f"the program grew by {(peak - resident_before) // 1024} MiB at most")
    assert max(waits) < 1, f"a small request waited {max(waits):.1f} s"
    assert let_go, "silent peers were held past their 30 s"
    if not SANITIZED:  # the sanitizers hold freed memory back on purpose
        grown_mib = (peak - resident_before) / 1024
        assert grown_mib < 256 + 2 * len(expected) / 2**20 + 32 + 30, f"grew by {grown_mib:.0f} MiB"
    assert listing("gallery:Work") == expected_work


def test_peers_that_never_read_hold_up_no_ordinary_listing_whatever_they_hold(gallery, desktop):
    """Large replies held unread by peers with a tiny window, then medium ones: any share kept
    for some replies would now be full too. A plain request is still answered at once."""
    big_request, big = make_padded_folder(desktop, 1000, "Big")
    medium_request, medium = make_padded_folder(desktop, 110, "Medium")
    assert len(big) > 7_500_000 and len(medium) > 800_000
    expected_desktop = listing("gallery:")
    pid = gallery.process.pid
    assert listing("gallery:" + big_request) == big
    resident_before = resident_kib(pid)

    async def scenario():
        holders = await peers_that_never_read(["gallery:" + big_request] * 34 +
                                              ["gallery:" + medium_request] * 40)
        assert await until(lambda: echoed(gallery) == 2 + len(holders), 30)
        waits = []
        for _ in range(20):
            asked = time.monotonic()
            outcome = await asyncio.wait_for(exchange_async("gallery:"), 30)
            waits.append(time.monotonic() - asked)
            assert outcome.reply == expected_desktop
        for peer in holders:
            peer.abort()
        return waits

    waits = sorted(asyncio.run(scenario()))
    grown_mib = (peak_resident_kib(pid) - resident_before) / 1024
    print(f"a plain request beside {34 * len(big) + 40 * len(medium) >> 20} MiB asked for by "
          f"peers that never read: median {waits[10] * 1000:.0f} ms, slowest "
          f"{waits[-1] * 1000:.0f} ms; the program grew by {grown_mib:.0f} MiB at most")
    # At most the grace of the replies held, should they all be younger; the rest is this
    # machine's noise, measured by the benchmark.
    assert waits[-1] < GRACE + 1, f"a plain request waited {waits[-1]:.1f} s"
    if not SANITIZED:
        assert grown_mib < 256 + 30, f"grew by {grown_mib:.0f} MiB"


@pytest.mark.parametrize("close_frame, with_upgrade", [
    (masked_frame(0x8, b""), False),
    (masked_frame(0x8, struct.pack("!H", 1000)), False),
    (masked_frame(0x8, struct.pack("!H", 1001) + b"going away"), False),
    (masked_frame(0x8, struct.pack("!H", 1000) + b"done"), True),
], ids=["no code", "a code", "a code and a reason", "with the upgrade request"])
def test_a_message_sent_with_its_close_frame_gets_no_listing(gallery, desktop, close_frame,
                                                             with_upgrade):
    """What a browser sends for ws.send(m); ws.close(): the message and a Close frame in one
    write, which the program reads in one go."""
    expected_work = make_small_folder(desktop)
    frames = masked_text_frame("gallery:Work") + close_frame
    with tcp_socket() as sock:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if not with_upgrade:
            head, opcodes = frames_after_upgrade(sock, upgrade_request(), frames)
        else:
            head, opcodes = frames_after_upgrade(sock, upgrade_request() + frames)
    assert head.startswith(b"HTTP/1.1 101 ")
    # Only the Close frame that answers the peer's.
    assert opcodes == [0x8]
    # The message was received, so it was echoed.
    assert gallery.stdout() == b"gallery:Work\n"
    assert listing("gallery:Work") == expected_work


def make_big_folder(desktop):
    big = desktop / "Big"
    big.mkdir()
    for i in range(2000):
        (big / f"album{i:04d}").mkdir()
    for i in range(10000):
        (big / f"IMG_{i:05d}.jpg").touch()
    return big


def send_and_leave(message):
    """Handshakes, sends `message` and closes at once, reading nothing."""
    with tcp_socket() as sock:
        sock.sendall(upgrade_request())
        head = b""
        while b"\r\n\r\n" not in head:
            head += sock.recv(4096)
        assert head.startswith(b"HTTP/1.1 101 ")
        sock.sendall(masked_text_frame(message))


def test_peers_that_left_before_their_listing_are_not_listed_for(gallery, desktop):
    make_big_folder(desktop)
    pid = gallery.process.pid
    used = cpu_seconds(pid)
    for _ in range(10):
        listing("gallery:Big")
    one_listing = (cpu_seconds(pid) - used) / 10
    assert one_listing > 0, "a listing too cheap to measure"

    descriptors = open_descriptors(pid)
    used = cpu_seconds(pid)
    for _ in range(40):
        send_and_leave("gallery:Big")
    # Whatever the 40 exchanges cost is spent once they have ended, their connections with them.
    deadline = time.monotonic() + 20
    while ((gallery.stdout().count(b"\n") < 50 or open_descriptors(pid) > descriptors)
           and time.monotonic() < deadline):
        time.sleep(0.05)
    spent = cpu_seconds(pid) - used
    print(f"40 peers that had left cost {spent:.2f} s; one listing costs {one_listing:.3f} s")
    # Each request was received, so each is echoed.
    assert gallery.stdout() == b"gallery:Big\n" * 50
    assert spent < 10 * one_listing, (
        f"{spent:.2f} s for 40 peers that had left; one listing takes {one_listing:.3f} s")
    assert '"name": "album0000"' in listing("gallery:Big")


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


@pytest.mark.parametrize("fin", [True, False], ids=["then its FIN", "alone"])
def test_a_peer_that_sent_its_close_frame_while_its_listing_waited_gets_none(gallery, desktop,
                                                                             fin):
    request, expected = make_padded_folder(desktop, 2000)
    huge_request, huge = make_padded_folder(desktop, 8200, "Huge")
    # Four huge replies fit, and leave no room for the other.
    assert 4 * len(huge) <= REPLY_LIMIT < 4 * len(huge) + len(expected)

    async def read_at_a_pace(peer, started):
        # Peers that take their replies in, but at a pace: none is ever cut off to make room.
        parts = []
        while chunk := await asyncio.wait_for(peer.reader.read(65536), 30):
            started.set()
            peer.protocol.receive_data(chunk)
            for frame in peer.protocol.events_received():
                if frame.opcode.name in ("TEXT", "CONT"):
                    parts.append(frame.data)
                    if frame.fin:
                        return b"".join(parts).decode()
            await asyncio.sleep(0.005)
        return None

    async def scenario():
        readers = []
        for _ in range(4):
            holder = await (await Peer.connect(receive_buffer=65536)).handshake()
            await holder.send_text("gallery:" + huge_request)
            started = asyncio.Event()
            readers.append((asyncio.create_task(read_at_a_pace(holder, started)), started))
        for _, started in readers:
            await asyncio.wait_for(started.wait(), 30)
        peer = await (await Peer.connect()).handshake()
        await peer.send_text("gallery:" + request)
        assert await until(lambda: echoed(gallery) == 5, 20), "the requests were not all read"
        # While its listing waits for room, the peer closes: a Close frame, perhaps its FIN.
        # The program answers the Close at once and ends the connection.
        peer.protocol.send_close(1000)
        await peer.flush()
        if fin:
            peer.writer.write_eof()
        received = b""
        while chunk := await asyncio.wait_for(peer.reader.read(1 << 20), 30):
            received += chunk
        still_reading = sum(not reading.done() for reading, _ in readers)
        return received, still_reading, await asyncio.gather(*(r for r, _ in readers))

    received, still_reading, replies = asyncio.run(scenario())
    assert opcodes_of_frames(received) == [0x8], f"{len(received)} bytes came: {received[:40]!r}"
    assert still_reading, "the room came before the Close was answered"
    assert replies == [huge] * 4
    assert listing("gallery:" + request) == expected
