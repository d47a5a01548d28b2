"""Peers that misbehave on purpose, and what a peer may cost the program.

`Peer` is a WebSocket client built from websockets' own protocol code over a plain TCP
connection, so that a test decides every step: when to handshake, how fast to send, whether
to read at all.
"""

import asyncio
import base64
import os
import socket
import struct
from pathlib import Path

from websockets.client import ClientConnection
from websockets.http11 import Response
from websockets.uri import parse_uri

from conftest import PORT, URI


def tcp_socket(receive_buffer=None, segment_size=None):
    """A TCP socket connected to the program, optionally with a small receive buffer and a
    small maximum segment size."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    # Set before connecting, so that the window and the segments offered to the program stay
    # small.
    if receive_buffer is not None:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    if segment_size is not None:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, segment_size)
    sock.connect(("127.0.0.1", PORT))
    return sock


def upgrade_request(host="localhost:6789", extra=()):
    """The bytes of an opening handshake request with the given Host (none when None)."""
    lines = ["GET / HTTP/1.1"]
    if host is not None:
        lines.append(f"Host: {host}")
    lines += ["Upgrade: websocket", "Connection: Upgrade",
              f"Sec-WebSocket-Key: {base64.b64encode(os.urandom(16)).decode()}",
              "Sec-WebSocket-Version: 13", *extra]
    return ("\r\n".join(lines) + "\r\n\r\n").encode()


def status_of_answer(request, timeout=10):
    """Sends raw `request` bytes and returns the status code of the HTTP answer and its head."""
    with socket.create_connection(("127.0.0.1", PORT), timeout=timeout) as sock:
        sock.sendall(request)
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = sock.recv(4096)
            if not chunk:
                break
            head += chunk
    status_line = head.split(b"\r\n", 1)[0].decode()
    assert status_line.startswith("HTTP/1.1 "), f"no HTTP answer: {head!r}"
    return int(status_line.split()[1]), head.decode(errors="replace")


class Peer:
    """One WebSocket connection whose every step the test takes by hand."""

    def __init__(self, reader, writer):
        self.reader, self.writer = reader, writer
        self.protocol = ClientConnection(parse_uri(URI), max_size=None)

    @classmethod
    async def connect(cls, receive_buffer=None, segment_size=None):
        sock = tcp_socket(receive_buffer, segment_size)
        reader, writer = await asyncio.open_connection(sock=sock)
        return cls(reader, writer)

    async def handshake(self, timeout=10):
        self.protocol.send_request(self.protocol.connect())
        await self.flush()
        while True:
            data = await asyncio.wait_for(self.reader.read(65536), timeout)
            assert data, "the program closed the connection during the handshake"
            self.protocol.receive_data(data)
            events = self.protocol.events_received()
            if events:
                assert isinstance(events[0], Response) and events[0].status_code == 101
                assert self.protocol.handshake_exc is None
                return self

    async def flush(self):
        for data in self.protocol.data_to_send():
            if data:
                self.writer.write(data)
        await self.writer.drain()

    def text_frame(self, text):
        """The bytes of one masked text frame carrying `text`, not yet sent."""
        self.protocol.send_text(text.encode())
        return b"".join(self.protocol.data_to_send())

    async def send_text(self, text):
        self.writer.write(self.text_frame(text))
        await self.writer.drain()

    async def trickle(self, data, interval):
        """Sends `data` one byte at a time, `interval` seconds apart, while the program listens."""
        for i in range(len(data)):
            self.writer.write(data[i:i + 1])
            await self.writer.drain()
            await asyncio.sleep(interval)

    def abort(self):
        """Leaves at once with a reset, as a peer that crashes does."""
        sock = self.writer.get_extra_info("socket")
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        self.writer.transport.abort()


async def peers_that_never_read(requests):
    """A peer for each of `requests` that asks for it and never reads. A 2 KiB window and
    536-byte segments keep almost all of each reply in the program."""
    peers = []
    for request in requests:
        peer = await (await Peer.connect(receive_buffer=2048, segment_size=536)).handshake()
        await peer.send_text(request)
        peers.append(peer)
    return peers


async def reply_of(peer, timeout):
    """Reads `peer`'s reply whole, or None when the program ends the connection before."""
    parts = []
    while True:
        try:
            data = await asyncio.wait_for(peer.reader.read(1 << 20), timeout)
        except ConnectionResetError:
            return None
        if not data:
            return None
        peer.protocol.receive_data(data)
        for frame in peer.protocol.events_received():
            if frame.opcode.name in ("TEXT", "CONT"):
                parts.append(frame.data)
                if frame.fin:
                    return b"".join(parts).decode()


def ended_by_program(peer):
    """Whether the program has ended `peer`'s connection, by a reset or in order, read or not."""
    state = peer.writer.get_extra_info("socket").getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 1)
    # tcpi_state: TCP_CLOSE after a reset, TCP_CLOSE_WAIT once the program's FIN has come.
    return state[0] in (7, 8)


def masked_frame(opcode, payload, fin=True):
    """The bytes of one frame as a client sends it, masked."""
    head = bytes([(0x80 if fin else 0) | opcode])
    if len(payload) < 126:
        head += bytes([0x80 | len(payload)])
    elif len(payload) < 1 << 16:
        head += bytes([0x80 | 126]) + struct.pack("!H", len(payload))
    else:
        head += bytes([0x80 | 127]) + struct.pack("!Q", len(payload))
    mask = os.urandom(4)
    return head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))


def masked_text_frame(text):
    return masked_frame(0x1, text.encode())


def opcodes_of_frames(data):
    """The opcode of each whole frame in `data`, as the program sends them (unmasked)."""
    opcodes = []
    while len(data) >= 2:
        length, offset = data[1] & 0x7F, 2
        if length == 126:
            length, offset = struct.unpack("!H", data[2:4])[0], 4
        elif length == 127:
            length, offset = struct.unpack("!Q", data[2:10])[0], 10
        if len(data) < offset + length:
            break
        opcodes.append(data[0] & 0x0F)
        data = data[offset + length:]
    return opcodes


def frames_after_upgrade(sock, request, then=b"", timeout=30):
    """Sends the upgrade request `request` on `sock` (frames may follow it in the same write),
    and once the program has answered, the bytes `then` in one write; then reads until the
    program ends the connection. Returns the head of the answer and the opcodes of the frames
    that followed it."""
    sock.settimeout(timeout)
    sock.sendall(request)
    received = b""
    while b"\r\n\r\n" not in received:
        chunk = sock.recv(65536)
        assert chunk, f"closed after {received[:200]!r}"
        received += chunk
    if then:
        sock.sendall(then)
    while chunk := sock.recv(1 << 20):
        received += chunk
    head, _, frames = received.partition(b"\r\n\r\n")
    return head, opcodes_of_frames(frames)


async def wait_closed_by_program(reader, timeout):
    """Reads and throws away whatever comes until the program ends the connection."""
    try:
        while await asyncio.wait_for(reader.read(65536), timeout):
            pass
    except ConnectionResetError:
        pass


def children_of(pid):
    """The processes whose parent is `pid`, each as (pid, command name, state), zombies
    (state "Z") included."""
    children = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            text = stat.read_text()
        except OSError:
            continue
        name, fields = text.split("(", 1)[1].rsplit(")", 1)[0], text.rsplit(")", 1)[1].split()
        if int(fields[1]) == pid:
            children.append((int(stat.parent.name), name, fields[0]))
    return children


def open_descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def resident_kib(pid):
    """The resident memory of process `pid` (VmRSS), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for process {pid}")


def peak_resident_kib(pid):
    """The most resident memory process `pid` has had so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmHWM for process {pid}")


def cpu_seconds(pid):
    """User and system CPU time that process `pid` has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
