"""Runs the program in a network and mount namespace of its own, whose loopback device and
/etc/hosts a test sets up, and reports which addresses it answered on.

`probe()` is called by the tests. It runs this file as a script inside the namespace, where it
holds the addresses it is asked to hold, starts the program, waits until the program serves a
connection (by then it has bound every address it is going to), asks each address, sends other
programs (run as the user nobody) at the addresses it is told to, and prints JSON."""

import json
import socket
import subprocess
import sys
import time

PORT = 6789
# Every address the page may ask the program by, besides localhost.
PAGE_ADDRESSES = ["127.0.0.1", "::1"] + [f"127.0.0.{n}" for n in range(2, 9)]
IPV4_ADDRESSES = [a for a in PAGE_ADDRESSES if ":" not in a]

# Loopback devices as a system may have them, as commands run in the namespace.
FULL = []
NO_IPV6 = ["sysctl -q -w net.ipv6.conf.all.disable_ipv6=1"]
# As macOS has it without setup: 127.0.0.1 and no other address of 127.0.0.0/8.
ONLY_127_0_0_1 = ["ip address del 127.0.0.1/8 dev lo", "ip address add 127.0.0.1/32 dev lo"]
NO_IPV4_LOOPBACK = ["ip address del 127.0.0.1/8 dev lo"]

BOTH = "127.0.0.1 localhost\n::1 localhost\n"

# What another program sends a page that reaches it instead of the gallery.
FORGED = b"HTTP/1.1 101 Switching Protocols\r\nX-Forged: yes\r\n\r\n"


def namespaces_available():
    return subprocess.run(["unshare", "-nm", "true"], capture_output=True).returncode == 0


def probe(tmp_path, command, env, *, hosts=BOTH, system=FULL, held=(), intruders=(),
          extra=(), start_timeout=10):
    """Starts `command` (with `env`) in a namespace where /etc/hosts is `hosts` and the commands
    `system` have set up the loopback device, after other sockets took the addresses `held`.
    Returns what the script below prints: whether the program kept running, its status and
    error output, which of the page's addresses (and of `extra`) it answered on, and for each
    of `intruders` what another user's program could do with that address meanwhile."""
    hosts_file = tmp_path / "hosts"
    hosts_file.write_text(hosts)
    setup = ["ip link set lo up", f"mount --bind {hosts_file} /etc/hosts", *system]
    request = {"command": command, "held": list(held), "intruders": list(intruders),
               "check": PAGE_ADDRESSES + list(extra), "start_timeout": start_timeout}
    script = " && ".join(setup) + ' && exec "$@"'
    result = subprocess.run(
        ["unshare", "-nm", "sh", "-c", script, "probe", sys.executable, __file__,
         json.dumps(request)],
        env=env, capture_output=True, timeout=start_timeout + 120, check=True)
    return json.loads(result.stdout)


def family(address):
    return socket.AF_INET6 if ":" in address else socket.AF_INET


def host_literal(address):
    """How a page names `address` in its Host: by the address itself when it is one of the page's
    own, and as localhost when localhost names it."""
    if address not in PAGE_ADDRESSES:
        return "localhost"
    return f"[{address}]" if ":" in address else address


def answer_at(address, timeout=1.0):
    """The head of the answer to an opening handshake sent to `address` as a page's would be
    (b"HTTP/1.1 101 ..." from the gallery), or None when nothing answers there."""
    request = (f"GET / HTTP/1.1\r\nHost: {host_literal(address)}:{PORT}\r\nUpgrade: websocket\r\n"
               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\nOrigin: null\r\n\r\n").encode()
    try:
        with socket.socket(family(address)) as sock:
            sock.settimeout(timeout)
            sock.connect((address, PORT))
            sock.sendall(request)
            answer = b""
            while b"\r\n\r\n" not in answer:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                answer += chunk
            return answer
    except OSError:
        return None


def serves(address, timeout=1.0):
    """Whether the gallery takes a page's handshake at `address`."""
    answer = answer_at(address, timeout) or b""
    return answer.startswith(b"HTTP/1.1 101") and b"X-Forged" not in answer


def hold(address):
    """Another program listening on `address` port 6789 ("0.0.0.0" and "::" for every
    address of their family)."""
    holder = socket.socket(family(address))
    # Connections of earlier tests may linger in TIME_WAIT; they must not stop the bind.
    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if ":" in address:
        holder.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    holder.bind((address, PORT))
    holder.listen()
    return holder


INTRUDER = r"""
import socket, sys
address = sys.argv[1]
sock = socket.socket(socket.AF_INET6 if ":" in address else socket.AF_INET)
# Everything an unprivileged program may ask for to share a port or to bind an address the
# system lacks.
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
if ":" in address:
    sock.setsockopt(socket.IPPROTO_IPV6, 78, 1)  # IPV6_FREEBIND
    sock.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
else:
    sock.setsockopt(socket.SOL_IP, 15, 1)  # IP_FREEBIND
try:
    sock.bind((address, 6789))
    sock.listen()
except OSError as error:
    print(error.strerror, flush=True)
    sys.exit(0)
print("bound", flush=True)
sock.settimeout(5)
try:
    peer, _ = sock.accept()
    peer.recv(4096)
    peer.sendall(sys.argv[2].encode("latin-1"))
    peer.close()
except OSError:
    pass
"""


def intrude(address):
    """What another user's program gets at `address` while the gallery runs: whether it could
    bind there, and whose answer a page's handshake to the address then gets ("gallery",
    "intruder" or None)."""
    intruder = subprocess.Popen(
        ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
         sys.executable, "-c", INTRUDER, address, FORGED.decode("latin-1")],
        stdout=subprocess.PIPE, text=True)
    bound = intruder.stdout.readline().strip()
    answer = answer_at(address)
    intruder.kill()
    intruder.wait()
    whose = None
    if answer:
        whose = "intruder" if b"X-Forged" in answer else "gallery"
    return {"bind": bound, "answered_by": whose}


def main(request):
    holders = [hold(address) for address in request["held"]]
    server = subprocess.Popen(request["command"], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + request["start_timeout"]
    # The program serves its first connection only once it has bound all its addresses.
    while server.poll() is None and time.monotonic() < deadline:
        if any(serves(a, timeout=0.2) for a in request["check"]):
            break
        time.sleep(0.05)
    for holder in holders:
        holder.close()
    running = server.poll() is None
    answering = []
    intruders = {}
    if running:
        answering = [a for a in request["check"] if serves(a)]
        intruders = {address: intrude(address) for address in request["intruders"]}
    server.terminate()
    _, stderr = server.communicate(timeout=30)
    print(json.dumps({"running": running, "answering": answering, "intruders": intruders,
                      "status": server.returncode, "stderr": stderr.decode(errors="replace")}))


if __name__ == "__main__":
    main(json.loads(sys.argv[1]))
