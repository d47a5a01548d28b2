"""Peers that misbehave on purpose, and what a peer may cost the program.

`Peer` is a WebSocket client built from websockets' own protocol code over a plain TCP
connection, so that a test decides every step: when to handshake, how fast to send, whether
to read at all.
"""

import asyncio
import base64
import os
import socket

from websockets.client import ClientConnection
from websockets.http11 import Response
from websockets.uri import parse_uri

from conftest import PORT, URI


def tcp_socket(receive_buffer=None):
    """A TCP socket connected to the program, optionally with a small receive buffer."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer is not None:
        # Set before connecting, so that the window offered to the program stays small.
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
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
    async def connect(cls, receive_buffer=None):
        sock = tcp_socket(receive_buffer)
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


async def wait_closed_by_program(reader, timeout):
    """Reads and throws away whatever comes until the program ends the connection."""
    try:
        while await asyncio.wait_for(reader.read(65536), timeout):
            pass
    except ConnectionResetError:
        pass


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
