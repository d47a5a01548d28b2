#pragma once

// The loopback addresses the page may ask for the service by, besides the name localhost. A
// browser opens one WebSocket at a time to an address and waits a little after each, so a page
// that spreads its requests over several addresses gets that many answers at once. Each one
// must then be this program's: an address it left free could be taken by another local
// program, which would answer the page with listings of its own making.

#include <array>
#include <string_view>

namespace gallery {

/// The addresses in the order the page tries them: the two that localhost names on most
/// systems first, then more of 127.0.0.0/8, which Linux and Windows route to the loopback
/// device without setup. Chromium is fastest with eight sockets in flight: it holds back each
/// new one by a time that doubles with every socket still opening (its WebSocket throttle), so
/// a ninth costs more than it brings. Eight of 127.0.0.0/8 keep eight where IPv6 is off.
/// Firefox has no such throttle and was never slower for more addresses.
inline constexpr std::array<std::string_view, 9> loopback_addresses = {
    "127.0.0.1", "::1",       "127.0.0.2", "127.0.0.3", "127.0.0.4",
    "127.0.0.5", "127.0.0.6", "127.0.0.7", "127.0.0.8",
};

} // namespace gallery
