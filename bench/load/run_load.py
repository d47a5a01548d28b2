#!/usr/bin/python3
"""Load test of the gallery service, run by scripts/bench.sh or by hand.

Starts build/gallery on a Desktop folder of its own, checks one reply against the listing
worked out independently, then has bench/gallery_load make 100,000 requests from 64 clients at
once and report the figures. Loopback only; bounded in count and in time.

With --count-syscalls the service runs under `strace -c` for the load, and the system calls
of one exchange are printed, each kind with its count per exchange (strace must be installed).

    /usr/bin/python3 bench/load/run_load.py [--build build] [--requests 100000] [--clients 64]
                                            [--count-syscalls]
"""

import argparse
import asyncio
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import websockets

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "blackbox"))
from listing_model import expected_document  # noqa: E402

URI = "ws://localhost:6789/"


def make_desktop(desktop):
    """A folder like one the page lists: a few albums with previews, a few dozen pictures."""
    holiday = desktop / "Holiday"
    for album in ("Day1", "Day2", "Beach", "Mountains", "Notes"):
        (holiday / album).mkdir(parents=True)
        if album != "Notes":
            for i in range(20):
                (holiday / album / f"IMG_{i:04d}.jpg").touch()
    for i in range(40):
        (holiday / f"photo_{i:03d}.png").touch()
    (holiday / "notes.txt").touch()
    return holiday


async def one_reply(message):
    async with websockets.connect(URI, max_size=None, compression=None) as ws:
        await ws.send(message)
        return await asyncio.wait_for(ws.recv(), 10)


def wait_listening(server):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if server.poll() is not None:
            raise SystemExit(f"the service ended with {server.returncode}")
        try:
            socket.create_connection(("127.0.0.1", 6789), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise SystemExit("the service did not listen in time")


def print_syscalls_per_exchange(summary, exchanges):
    """Reads the table of `strace -c` and prints each call's count per exchange."""
    print(f"system calls of the service per exchange, over {exchanges} exchanges:")
    for line in summary.splitlines():
        fields = line.split()
        # % time, seconds, usecs/call, calls, [errors,] syscall; the last row is the total.
        if len(fields) >= 5 and fields[3].isdigit():
            print(f"  {fields[-1]:<16} {int(fields[3]) / exchanges:8.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--requests", type=int, default=100000)
    parser.add_argument("--clients", type=int, default=64)
    parser.add_argument("--count-syscalls", action="store_true")
    args = parser.parse_args()
    build = Path(args.build)

    with tempfile.TemporaryDirectory(prefix="gallery-load-") as scratch:
        profile = Path(scratch) / "profile"
        holiday = make_desktop(profile / "Desktop")
        expected = expected_document(str(holiday))
        (Path(scratch) / "expected.json").write_text(expected)
        # A launcher that does nothing: the service opens its page at start-up.
        launchers = Path(scratch) / "launchers"
        launchers.mkdir()
        for name in ("xdg-open", "open"):
            (launchers / name).write_text("#!/bin/sh\nexit 0\n")
            (launchers / name).chmod(0o755)
        env = dict(os.environ, USERPROFILE=str(profile),
                   PATH=f"{launchers}:{os.environ.get('PATH', '/usr/bin:/bin')}")
        server = subprocess.Popen([str(build / "gallery")], env=env, cwd=scratch,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        try:
            wait_listening(server)
            if asyncio.run(one_reply("gallery:Holiday")) != expected:
                raise SystemExit("the service's reply differs from the expected listing")
            tracer = None
            summary = Path(scratch) / "strace.txt"
            if args.count_syscalls:
                tracer = subprocess.Popen(["strace", "-c", "-f", "-o", str(summary),
                                           "-p", str(server.pid)], stderr=subprocess.DEVNULL)
                time.sleep(1)  # strace attaches before the first request
            load = subprocess.run([str(build / "bench" / "gallery_load"), str(server.pid),
                                   str(args.requests), str(args.clients), "gallery:Holiday",
                                   str(Path(scratch) / "expected.json")], timeout=900)
            if tracer:
                tracer.send_signal(signal.SIGINT)
                tracer.wait(timeout=30)
                print_syscalls_per_exchange(summary.read_text(), args.requests)
        finally:
            server.terminate()
            server.wait(timeout=10)
    return load.returncode


if __name__ == "__main__":
    sys.exit(main())
