"""Peers that are slow, silent, half gone or leave in the middle of a reply: each is cut off
by a time limit or costs only its own connection, and everyone else goes on being served."""

import asyncio
import os


from conftest import PORT, exchange_async, listing
from listing_model import expected_document
from peers import (Peer, open_descriptors, resident_kib, upgrade_request,
                   wait_closed_by_program)

SANITIZED = os.environ.get("GALLERY_SANITIZED") == "1"


def make_small_folder(desktop):
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    return desktop / "Work"


def make_large_folder(desktop):
    """A folder whose listing document is some 8 MB: more than the sockets between a peer and
    the program buffer, so a peer that does not read really holds the reply up."""
    folder = desktop / "Large"
    folder.mkdir()
    for i in range(13000):
        (folder / (f"{i:06d}-" + "n" * 189 + ".jpg")).touch()
    return folder


async def trickle_until_cut_off(peer_writer, data, interval):
    try:
        for i in range(len(data)):
            peer_writer.write(data[i:i + 1])
            await peer_writer.drain()
            await asyncio.sleep(interval)
    except (ConnectionError, OSError):
        pass  # the program has cut the peer off


def test_slow_and_silent_peers_are_cut_off_while_others_are_served(gallery, desktop):
    work = make_small_folder(desktop)
    large = make_large_folder(desktop)
    expected_work = expected_document(str(work))
    pid = gallery.process.pid
    descriptors_before = open_descriptors(pid)

    async def scenario():
        loop = asyncio.get_running_loop()

        async def cut_off_after(reader, since):
            await wait_closed_by_program(reader, timeout=60)
            return loop.time() - since

        # Before the handshake: a peer that says nothing, one that sends its request slowly.
        opened = loop.time()
        silent, _ = await asyncio.open_connection("127.0.0.1", PORT)
        slow_reader, slow_writer = await asyncio.open_connection("127.0.0.1", PORT)
        trickling_request = asyncio.create_task(
            trickle_until_cut_off(slow_writer, upgrade_request(), interval=0.5))

        # After the handshake: silent, sending its message slowly, half closed, never reading.
        silent_ws = await (await Peer.connect()).handshake()
        slow_message = await (await Peer.connect()).handshake()
        half_closed = await (await Peer.connect()).handshake()
        never_reads = await (await Peer.connect(receive_buffer=4096)).handshake()
        handshaken = loop.time()
        trickling_message = asyncio.create_task(trickle_until_cut_off(
            slow_message.writer, slow_message.text_frame("gallery:" + "w" * 200), interval=0.5))
        half_closed.writer.write_eof()
        await never_reads.send_text("gallery:Large")

        cut_offs = asyncio.gather(
            cut_off_after(silent, opened), cut_off_after(slow_reader, opened),
            cut_off_after(silent_ws.reader, handshaken),
            cut_off_after(slow_message.reader, handshaken),
            cut_off_after(half_closed.reader, handshaken))

        # Meanwhile everyone else is served as usual, each within moments.
        waits = []
        while not cut_offs.done():
            asked = loop.time()
            outcome = await exchange_async("gallery:Work", timeout=5)
            waits.append(loop.time() - asked)
            assert outcome.reply == expected_work
            await asyncio.sleep(0.5)
        await trickling_request
        await trickling_message

        # The peer that never reads was cut off too: only a part of its reply ever left. Every
        # connection's descriptor goes with it.
        deadline = loop.time() + 10
        while open_descriptors(pid) != descriptors_before and loop.time() < deadline:
            await asyncio.sleep(0.05)
        descriptors_after = open_descriptors(pid)
        received = 0
        try:
            while chunk := await asyncio.wait_for(never_reads.reader.read(1 << 20), 30):
                received += len(chunk)
        except ConnectionResetError:
            pass
        return await cut_offs, waits, descriptors_after, received

    cut_offs, waits, descriptors_after, received = asyncio.run(scenario())
    silent, slow_request, silent_ws, slow_message, half_closed = cut_offs
    assert 9 <= silent <= 13 and 9 <= slow_request <= 13, "the handshake is limited to 10 s"
    assert 29 <= silent_ws <= 34 and 29 <= slow_message <= 34, (
        "the message must come within 30 s of the handshake")
    assert half_closed < 3, "a peer that has stopped sending is let go at once"
    assert len(waits) >= 20 and max(waits) < 3, f"others were held up: {max(waits):.1f} s"
    assert descriptors_after == descriptors_before
    assert 0 < received < len(expected_document(str(large)))
    # The slow message never arrived whole, so it was never echoed.
    assert set(gallery.stdout().splitlines()) == {b"gallery:Work", b"gallery:Large"}
    assert listing("gallery:Work") == expected_work


def test_peers_that_leave_during_a_large_reply_cost_nothing_lasting(gallery, desktop):
    large = make_large_folder(desktop)
    expected = expected_document(str(large))
    pid = gallery.process.pid
    # The program has made one such reply: what it keeps from now on is not a cost per peer.
    assert listing("gallery:Large") == expected
    descriptors_before = open_descriptors(pid)
    resident_before = resident_kib(pid)

    async def leave_after_reading(size):
        peer = await (await Peer.connect()).handshake()
        await peer.send_text("gallery:Large")
        if size:
            await asyncio.wait_for(peer.reader.readexactly(size), 10)
        peer.abort()

    async def rounds():
        for _ in range(5):
            await asyncio.gather(*(leave_after_reading(size)
                                   for size in (0, 1, 4096, 65536, 1 << 20) * 2))

    asyncio.run(rounds())
    assert listing("gallery:Large") == expected
    assert open_descriptors(pid) == descriptors_before
    if not SANITIZED:  # the sanitizers hold freed memory back on purpose
        grown = resident_kib(pid) - resident_before
        assert grown < 32 * 1024, f"the program kept {grown} KiB after 50 abandoned replies"
