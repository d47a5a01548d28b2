#!/bin/sh
# Runs a command in a network namespace of its own: in_own_network.sh COMMAND...
# Port 6789 is then the command's alone. Needs unshare -n (root); CTest runs each test that
# starts the gallery through it where that works (GALLERY_TEST_NAMESPACES in
# tests/CMakeLists.txt), and scripts/steps.sh each step that does.
#
# Besides loopback the namespace gets one link that leads nowhere (a veth pair, no route): on a
# machine with no link but loopback Chromium counts itself offline, and then loads file pictures
# several times slower than it does on an ordinary machine. Without veth it does with loopback.
#
# The command also gets a temporary folder of its own (TMPDIR, open to all as /tmp is), removed
# when it ends: commands that run side by side then never meet under a fixed name in /tmp.
# GALLERY_OWN_NETWORK=1 tells it that the network it sees is its own to change.
set -u
scratch="$(mktemp -d "${TMPDIR:-/tmp}/gallery-own.XXXXXX")" || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 143' TERM INT HUP
chmod 1777 "$scratch"
TMPDIR="$scratch" GALLERY_OWN_NETWORK=1 unshare -n sh -c '
  ip link set lo up || exit 1
  if ip link add gallery0 type veth peer name gallery1 2>/dev/null; then
    ip link set gallery1 up && ip address add 10.213.0.2/24 dev gallery0 && ip link set gallery0 up
  fi
  exec "$@"' in_own_network "$@"
