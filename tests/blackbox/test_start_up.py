"""How the program starts, and how it refuses to."""

from conftest import base_env, listing, port_accepts, port_held


def test_missing_profile_variable_ends_start_up(start):
    server = start(base_env(), wait=False)
    assert server.wait_exit() != 0
    assert "USERPROFILE" in server.stderr()
    assert not port_accepts()
    assert server.stdout() == b""


def test_taken_port_ends_start_up_with_the_cause(start, profile):
    with port_held():
        server = start(base_env(USERPROFILE=str(profile)), wait=False, port_in_use=True)
        assert server.wait_exit() != 0
        assert "6789" in server.stderr() and "in use" in server.stderr()


def test_second_instance_does_not_start_beside_the_first(gallery, start, profile):
    (profile / "Desktop" / "a.png").write_bytes(b"x")
    second = start(base_env(USERPROFILE=str(profile)), wait=False, port_in_use=True)
    assert second.wait_exit() != 0
    assert '"name": "a.png"' in listing("gallery:")


def test_profile_with_trailing_separator_gets_no_second_one(start, profile):
    (profile / "Desktop" / "a.png").write_bytes(b"x")
    start(base_env(USERPROFILE=str(profile) + "/"))
    assert f'"path": "{profile}/Desktop/"' in listing("gallery:")
