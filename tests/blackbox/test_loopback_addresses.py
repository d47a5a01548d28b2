"""The program listens on every loopback address "localhost" names, and on nothing else."""

import json
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import base_env, server_command

HERE = Path(__file__).resolve().parent


def namespaces_available():
    return subprocess.run(["unshare", "-nm", "true"], capture_output=True).returncode == 0


pytestmark = pytest.mark.skipif(not namespaces_available(),
                                reason="needs network and mount namespaces (run as root)")


def probe(tmp_path, profile, hosts, ipv6=True, held=""):
    """Runs the program where /etc/hosts is `hosts` and reports what it did."""
    hosts_file = tmp_path / "hosts"
    hosts_file.write_text(hosts)
    setup = ["ip link set lo up", f"mount --bind {hosts_file} /etc/hosts"]
    if not ipv6:
        setup.append("sysctl -q -w net.ipv6.conf.lo.disable_ipv6=1")
    env = base_env(USERPROFILE=str(profile), PROBE_COMMAND=json.dumps(server_command()))
    script = " && ".join(setup) + ' && exec "$@"'
    result = subprocess.run(
        ["unshare", "-nm", "sh", "-c", script, "probe", sys.executable,
         str(HERE / "loopback_probe.py"), held],
        env=env, capture_output=True, timeout=60, check=True)
    return json.loads(result.stdout)


BOTH = "127.0.0.1 localhost\n::1 localhost\n"


@pytest.mark.parametrize("hosts, ipv6, accepting", [
    (BOTH, True, ["127.0.0.1", "::1"]),
    ("::1 localhost\n", True, ["::1"]),
    ("127.0.0.1 localhost\n", True, ["127.0.0.1"]),
    # An address the machine lacks is skipped rather than failing start-up.
    (BOTH, False, ["127.0.0.1"]),
])
def test_listens_on_each_loopback_address_of_localhost(tmp_path, profile, hosts, ipv6, accepting):
    outcome = probe(tmp_path, profile, hosts, ipv6=ipv6)
    assert outcome["running"], outcome["stderr"]
    assert outcome["accepting"] == accepting


@pytest.mark.parametrize("held", ["127.0.0.1", "::1"])
def test_port_taken_on_either_address_ends_start_up(tmp_path, profile, held):
    outcome = probe(tmp_path, profile, BOTH, held=held)
    assert not outcome["running"]
    assert outcome["status"] != 0
    assert "6789" in outcome["stderr"]


def test_names_that_are_no_loopback_address_are_never_bound(tmp_path, profile):
    # A hosts file that sends localhost elsewhere must not make the program listen there.
    outcome = probe(tmp_path, profile, "10.1.2.3 localhost\n")
    assert not outcome["running"]
    assert outcome["status"] != 0
