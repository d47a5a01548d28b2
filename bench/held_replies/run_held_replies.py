#!/usr/bin/python3
"""How long a plain request waits while peers that never read hold replies, run by
scripts/bench.sh or by hand.

Starts build/gallery on a Desktop folder of its own. The floor: plain requests (the listing of
the Desktop folder, a few hundred bytes) one after another with nothing held. Then peers with a
2 KiB window and 536-byte segments ask for large listings (8 MB) and medium ones (0.9 MB),
more than the program lets replies hold, and never read; and the same plain requests again.
Prints both waits, their ratio, and the program's memory. Loopback only, in a network
namespace of its own when run by the bench command.

    /usr/bin/python3 bench/held_replies/run_held_replies.py [--build build] [--requests 100]
                                                            [--large 40] [--medium 40]
"""

import argparse
import asyncio
import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "blackbox"))
from conftest import Server, base_env, exchange_async  # noqa: E402
from peers import peak_resident_kib, peers_that_never_read, resident_kib  # noqa: E402


def make_folder(desktop, name, entries):
    """A folder asked for through a path of some 4,000 bytes, which every entry repeats."""
    (desktop / name).mkdir()
    for i in range(entries):
        (desktop / name / f"p{i:05d}.png").touch()
    return "gallery:" + "./" * ((4000 - len(str(desktop))) // 2) + name


async def plain_waits(count):
    waits = []
    for _ in range(count):
        asked = time.monotonic()
        outcome = await asyncio.wait_for(exchange_async("gallery:"), 30)
        waits.append(time.monotonic() - asked)
        if outcome.reply is None:
            raise SystemExit("a plain request got no reply")
    return waits


def summary(waits):
    return (f"median {statistics.median(waits) * 1000:.1f} ms, "
            f"slowest {max(waits) * 1000:.1f} ms over {len(waits)}")


async def measure(server, requests, large, medium, count):
    floor = await plain_waits(count)
    echoed = server.stdout().count(b"\n")
    holders = await peers_that_never_read([large] * requests[0] + [medium] * requests[1])
    deadline = time.monotonic() + 60
    while server.stdout().count(b"\n") < echoed + len(holders):
        if time.monotonic() > deadline:
            raise SystemExit("the requests were not all read")
        await asyncio.sleep(0.01)
    held = await plain_waits(count)
    for peer in holders:
        peer.abort()
    return floor, held


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--requests", type=int, default=100, help="plain requests, each time")
    parser.add_argument("--large", type=int, default=40, help="peers asking for 8 MB")
    parser.add_argument("--medium", type=int, default=40, help="peers asking for 0.9 MB")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="gallery-held-") as scratch:
        profile = Path(scratch) / "profile"
        desktop = profile / "Desktop"
        desktop.mkdir(parents=True)
        large = make_folder(desktop, "Large", 1000)
        medium = make_folder(desktop, "Medium", 110)
        os.environ["GALLERY_BIN"] = str(Path(arguments.build).resolve() / "gallery")
        server = Server(base_env(USERPROFILE=str(profile)), scratch).wait_listening()
        try:
            pid = server.process.pid
            sizes = [len(asyncio.run(exchange_async(message)).reply) for message in (large, medium)]
            before = resident_kib(pid)
            floor, held = asyncio.run(measure(server, (arguments.large, arguments.medium),
                                              large, medium, arguments.requests))
            peak = peak_resident_kib(pid)
        finally:
            server.stop()

    asked = arguments.large * sizes[0] + arguments.medium * sizes[1]
    print(f"floor: a plain request, nothing held: {summary(floor)}")
    print(f"held: a plain request while {arguments.large + arguments.medium} peers that never "
          f"read have asked for {asked / 2**20:.0f} MiB: {summary(held)}")
    print(f"ratio median {statistics.median(held) / statistics.median(floor):.2f}, "
          f"slowest {max(held) / max(floor):.2f}")
    print(f"service memory: {before // 1024} MiB before, peak {peak // 1024} MiB "
          f"(replies held at most 256 MiB)")


if __name__ == "__main__":
    main()
