"""Exchanges a hostile local peer can set up: a link and ".." that climb out of the Desktop
folder."""

import pytest

from conftest import assert_no_reply, listing
from listing_model import expected_document


@pytest.fixture
def linked_albums(desktop):
    """Desktop/albums is a link to private/albums; private/secrets lies beside the albums."""
    private = desktop.parent / "private"
    for relative in ["albums/summer.png", "secrets/secret.png"]:
        (private / relative).parent.mkdir(parents=True, exist_ok=True)
        (private / relative).write_bytes(b"x")
    (desktop / "albums").symlink_to(private / "albums")
    (desktop / "Holiday" / "Day1").mkdir(parents=True)
    (desktop / "Work").mkdir()
    (desktop / "Work" / "plan.png").write_bytes(b"x")
    return desktop


def test_dotdot_after_a_link_reaches_nothing_outside_the_desktop(gallery, linked_albums):
    d = str(linked_albums)
    for request in ["albums/../secrets", "albums/..", "albums/../..", "albums/./../secrets",
                    "albums/../albums/../secrets", d + "/albums/../secrets"]:
        assert_no_reply("gallery:" + request)
    # The link itself, and a way down through it, are still followed; so is ".." between
    # folders that are no links, and a ".." that leads back onto the link.
    for request in ["albums", "albums/", "albums/.", "Holiday/Day1/../../Work", "Holiday/../albums",
                    "albums/../albums"]:
        assert listing("gallery:" + request) == expected_document(d + "/" + request), request
