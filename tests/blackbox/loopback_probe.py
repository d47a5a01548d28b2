"""Run inside a private network and mount namespace, where /etc/hosts is the test's: starts the
program, optionally with another program holding the port on one address first, and prints as
JSON whether it kept running and which loopback addresses accepted connections."""

import json
import os
import socket
import subprocess
import sys
import time

PORT = 6789
ADDRESSES = {"127.0.0.1": socket.AF_INET, "::1": socket.AF_INET6}


def accepts(address):
    try:
        with socket.socket(ADDRESSES[address]) as probe:
            probe.settimeout(0.5)
            probe.connect((address, PORT))
            return True
    except OSError:
        return False


def answers(address):
    """Whether the program answers an HTTP request there: its event loop runs, which it starts
    only once every acceptor listens."""
    try:
        with socket.socket(ADDRESSES[address]) as probe:
            probe.settimeout(5)
            probe.connect((address, PORT))
            probe.sendall(b"GET / HTTP/1.1\r\n\r\n")
            return probe.recv(16).startswith(b"HTTP/1.1 ")
    except OSError:
        return False


held = sys.argv[1] if len(sys.argv) > 1 else ""
holder = None
if held:
    holder = socket.socket(ADDRESSES[held])
    holder.bind((held, PORT))
    holder.listen()

server = subprocess.Popen(json.loads(os.environ["PROBE_COMMAND"]), stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
deadline = time.monotonic() + 10
while server.poll() is None and time.monotonic() < deadline:
    if not held and any(answers(address) for address in ADDRESSES):
        break
    time.sleep(0.05)
if holder:
    holder.close()
running = server.poll() is None
accepting = sorted(address for address in ADDRESSES if accepts(address)) if running else []
server.terminate()
_, stderr = server.communicate(timeout=10)
print(json.dumps({"running": running, "accepting": accepting, "status": server.returncode,
                  "stderr": stderr.decode(errors="replace")}))
