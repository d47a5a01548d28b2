"""Where the program listens: on every address the page may ask it by (127.0.0.1, [::1] and
127.0.0.2 to 127.0.0.8) that the system has, whatever localhost names, and on every loopback
address localhost names; never anywhere else. An address taken by another program ends
start-up; one the system lacks is skipped, and then no other program can answer there either."""

import pytest

from conftest import base_env, server_command
from loopback_probe import (BOTH, FULL, IPV4_ADDRESSES, NO_IPV4_LOOPBACK, NO_IPV6,
                            ONLY_127_0_0_1, PAGE_ADDRESSES, namespaces_available, probe)

pytestmark = pytest.mark.skipif(not namespaces_available(),
                                reason="needs network and mount namespaces (run as root)")


def run(tmp_path, profile, **options):
    return probe(tmp_path, server_command(), base_env(USERPROFILE=str(profile)), **options)


@pytest.mark.parametrize("hosts, system, extra, answering", [
    (BOTH, FULL, [], PAGE_ADDRESSES),
    # localhost naming one of the two leaves the other to no one else.
    ("127.0.0.1 localhost\n", FULL, [], PAGE_ADDRESSES),
    ("::1 localhost\n", FULL, [], PAGE_ADDRESSES),
    ("", FULL, [], PAGE_ADDRESSES),
    # Another loopback address of localhost's is served as well.
    ("127.0.1.1 localhost\n", FULL, ["127.0.1.1"], PAGE_ADDRESSES + ["127.0.1.1"]),
    # An address the system lacks is skipped.
    (BOTH, NO_IPV6, [], IPV4_ADDRESSES),
    (BOTH, ONLY_127_0_0_1, [], ["127.0.0.1", "::1"]),
    (BOTH, NO_IPV4_LOOPBACK, [], ["::1"]),
], ids=["both", "localhost-v4", "localhost-v6", "no-localhost", "localhost-other-loopback",
        "no-ipv6", "only-127.0.0.1", "no-ipv4-loopback"])
def test_answers_on_every_address_the_system_has(tmp_path, profile, hosts, system, extra,
                                                 answering):
    outcome = run(tmp_path, profile, hosts=hosts, system=system, extra=extra)
    assert outcome["running"], outcome["stderr"]
    assert outcome["answering"] == answering


def test_an_address_of_localhost_that_is_no_loopback_address_is_never_bound(tmp_path, profile):
    # 10.1.2.3 is an address of this machine here, so the program could bind it; it must not.
    outcome = run(tmp_path, profile, hosts="10.1.2.3 localhost\n",
                  system=["ip address add 10.1.2.3/32 dev lo"], extra=["10.1.2.3"])
    assert outcome["running"], outcome["stderr"]
    assert outcome["answering"] == PAGE_ADDRESSES


@pytest.mark.parametrize("held, named", [
    ("127.0.0.1", "127.0.0.1"), ("::1", "::1"), ("127.0.0.2", "127.0.0.2"),
    ("127.0.0.8", "127.0.0.8"),
    # A listener on every address of a family holds the page's addresses too.
    ("0.0.0.0", "127.0.0.1"), ("::", "::1"),
])
def test_a_taken_address_ends_start_up_with_the_cause(tmp_path, profile, held, named):
    outcome = run(tmp_path, profile, held=[held])
    assert not outcome["running"]
    assert outcome["status"] > 0
    assert f"cannot listen on {named} port 6789" in outcome["stderr"]
    assert "in use" in outcome["stderr"]


def test_a_taken_address_of_localhost_ends_start_up(tmp_path, profile):
    outcome = run(tmp_path, profile, hosts="127.0.1.1 localhost\n", held=["127.0.1.1"])
    assert not outcome["running"]
    assert outcome["status"] > 0
    assert "cannot listen on 127.0.1.1 port 6789" in outcome["stderr"]


def test_without_any_loopback_address_start_up_fails(tmp_path, profile):
    outcome = run(tmp_path, profile, system=NO_IPV4_LOOPBACK + NO_IPV6)
    assert not outcome["running"]
    assert outcome["status"] > 0
    assert "no loopback address" in outcome["stderr"]


# Where localhost names 127.0.0.1 alone, [::1] is the page's all the same.
@pytest.mark.parametrize("hosts", [BOTH, "127.0.0.1 localhost\n"])
def test_no_other_user_can_take_an_address_while_it_runs(tmp_path, profile, hosts):
    outcome = run(tmp_path, profile, hosts=hosts, intruders=PAGE_ADDRESSES + ["0.0.0.0", "::"])
    assert outcome["running"], outcome["stderr"]
    for address, attempt in outcome["intruders"].items():
        assert attempt["bind"] == "Address already in use", address
        if address in PAGE_ADDRESSES:
            assert attempt["answered_by"] == "gallery", address


@pytest.mark.parametrize("system, skipped", [
    (NO_IPV6, "::1"),
    (ONLY_127_0_0_1, "127.0.0.2"),
    (ONLY_127_0_0_1, "127.0.0.8"),
])
def test_a_skipped_address_reaches_no_other_program(tmp_path, profile, system, skipped):
    """The system cannot give the address to anyone: a program may force a bind onto it
    (IP_FREEBIND), but no connection to it reaches that program."""
    outcome = run(tmp_path, profile, system=system, intruders=[skipped])
    assert outcome["running"], outcome["stderr"]
    assert skipped not in outcome["answering"]
    assert outcome["intruders"][skipped]["answered_by"] is None
