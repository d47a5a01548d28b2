"""Asks the gallery on localhost:6789 for one folder and prints the reply:
python3 ask_gallery.py [message] [seconds]. The gallery may still be starting: the port is tried
again until the seconds (30 unless told) are over. Exits non-zero without a reply."""

import asyncio
import sys
import time

import websockets


async def ask(message, seconds):
    deadline = time.monotonic() + seconds
    while True:
        try:
            async with websockets.connect("ws://localhost:6789/", open_timeout=5) as socket:
                await socket.send(message)
                return await asyncio.wait_for(socket.recv(), 10)
        except OSError:
            if time.monotonic() > deadline:
                raise
            await asyncio.sleep(0.2)


if __name__ == "__main__":
    message = sys.argv[1] if len(sys.argv) > 1 else "gallery:"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    print(asyncio.run(ask(message, seconds)))
