"""Starts the built gallery program and talks to it over a real WebSocket."""

import asyncio
import os
import re
import shlex
import socket
import subprocess
import tempfile
import time
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path

import pytest
import websockets

PORT = 6789
URI = f"ws://localhost:{PORT}"


def server_command():
    """The command that starts the program: GALLERY_COMMAND (split as a shell would) or GALLERY_BIN."""
    if "GALLERY_COMMAND" in os.environ:
        return shlex.split(os.environ["GALLERY_COMMAND"])
    default = Path(__file__).resolve().parents[2] / "build" / "gallery"
    return [os.environ.get("GALLERY_BIN", str(default))]


# What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer write, about a fault or
# about failing themselves; the program's own messages never say so.
SANITIZER_REPORT = re.compile(r"Sanitizer|runtime error:")


@contextmanager
def port_held():
    """Another program listening on the program's port for the duration."""
    holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    # Connections of earlier tests may linger in TIME_WAIT; they must not stop the bind.
    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    holder.bind(("127.0.0.1", PORT))
    holder.listen()
    try:
        yield
    finally:
        holder.close()


def port_accepts():
    try:
        with socket.create_connection(("127.0.0.1", PORT), timeout=0.2):
            return True
    except OSError:
        return False


class Server:
    """One run of the program, its output kept in files."""

    def __init__(self, env, cwd, user=None, port_in_use=False, output=None,
                 start_timeout=float(os.environ.get("GALLERY_START_TIMEOUT", 10))):
        if not port_in_use:
            assert not port_accepts(), "another program already listens on port 6789"
        self.out_path = Path(tempfile.mkstemp(prefix="gallery-out-")[1])
        self.err_path = Path(tempfile.mkstemp(prefix="gallery-err-")[1])
        command = server_command()
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", "--"] + command
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            # `output`, when given, takes the place of the file: a terminal, say.
            self.process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                            stdout=out if output is None else output, stderr=err)
        self.start_timeout = start_timeout

    def wait_listening(self):
        deadline = time.monotonic() + self.start_timeout
        while not port_accepts():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with {self.process.returncode}: {self.stderr()}")
            if time.monotonic() > deadline:
                raise AssertionError("the program did not listen on port 6789 in time")
            time.sleep(0.02)
        return self

    def wait_exit(self, timeout=10):
        return self.process.wait(timeout=timeout)

    def stdout(self):
        return self.out_path.read_bytes()

    def stderr(self):
        return self.err_path.read_text(errors="replace")

    def stop(self):
        """Ends the program and checks that it did not end of a fault before: no sanitizer report,
        no death by a signal of its own (sanitizers abort, as do crashes)."""
        ended_by_itself = self.process.poll() is not None
        if not ended_by_itself:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # Wait until the port is free again for the next test.
        deadline = time.monotonic() + 10
        while port_accepts() and time.monotonic() < deadline:
            time.sleep(0.02)
        stderr = self.stderr()
        self.out_path.unlink(missing_ok=True)
        self.err_path.unlink(missing_ok=True)
        assert not SANITIZER_REPORT.search(stderr), f"a sanitizer reported a fault:\n{stderr}"
        assert not (ended_by_itself and self.process.returncode < 0), (
            f"the program died of signal {-self.process.returncode}:\n{stderr}")


def quiet_launchers():
    """A folder whose launchers do nothing, so no test opens a browser on the developer's desktop."""
    folder = Path(tempfile.gettempdir()) / "gallery-test-launchers"
    folder.mkdir(exist_ok=True)
    for name in ["xdg-open", "open"]:
        (folder / name).write_text("#!/bin/sh\nexit 0\n")
        (folder / name).chmod(0o755)
    return folder


def base_env(**values):
    env = {k: v for k, v in os.environ.items() if k != "USERPROFILE"}
    env["PATH"] = f"{quiet_launchers()}:{env.get('PATH', '/usr/bin:/bin')}"
    env.update(values)
    return env


@pytest.fixture
def profile(tmp_path):
    """A profile folder with an empty Desktop folder in it."""
    (tmp_path / "profile" / "Desktop").mkdir(parents=True)
    return tmp_path / "profile"


@pytest.fixture
def desktop(profile):
    return profile / "Desktop"


@pytest.fixture
def start(tmp_path):
    """Starts the program; every one started is stopped after the test."""
    servers = []

    def start_server(env, cwd=None, user=None, wait=True, port_in_use=False, output=None):
        server = Server(env, cwd or tmp_path, user=user, port_in_use=port_in_use, output=output)
        servers.append(server)
        return server.wait_listening() if wait else server

    yield start_server
    faults = []
    for server in servers:
        try:
            server.stop()
        except AssertionError as fault:
            faults.append(str(fault))
    assert not faults, "\n".join(faults)


@pytest.fixture
def gallery(start, profile):
    """The program running with `profile` as USERPROFILE."""
    return start(base_env(USERPROFILE=str(profile)))


@dataclass
class Outcome:
    reply: str | bytes | None  # the first message the server sent, if any
    close_code: int | None  # how the server closed the connection


async def exchange_async(*messages, path="/", timeout=10):
    """Sends `messages` on one connection and returns what came back and how it closed."""
    async with websockets.connect(URI + path, max_size=None, open_timeout=timeout,
                                  close_timeout=timeout, compression=None) as ws:
        for message in messages:
            await ws.send(message)
        reply = None
        try:
            reply = await asyncio.wait_for(ws.recv(), timeout)
            # Nothing may follow the one reply but the close.
            extra = await asyncio.wait_for(ws.recv(), timeout)
            raise AssertionError(f"a second message arrived: {extra!r}")
        except websockets.ConnectionClosedOK:
            pass
        await asyncio.wait_for(ws.wait_closed(), timeout)
        return Outcome(reply, ws.close_code)


def exchange(*messages, path="/", timeout=10):
    return asyncio.run(exchange_async(*messages, path=path, timeout=timeout))


def listing(message):
    """The reply to `message`, which must be a listing closed normally."""
    outcome = exchange(message)
    assert outcome.close_code == 1000
    assert isinstance(outcome.reply, str), f"no reply to {message!r}"
    return outcome.reply


def assert_no_reply(message):
    outcome = exchange(message)
    assert outcome.reply is None, f"unexpected reply to {message!r}: {outcome.reply[:200]!r}"
    assert outcome.close_code == 1000
