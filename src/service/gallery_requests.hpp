#pragma once

#include "service/connection.hpp"

#include <filesystem>

namespace gallery {

/// The Desktop folder, the base of every request. Set once at start-up, read-only afterwards.
extern std::filesystem::path desktop;

/// The handler of one connection: reads one message and, for a gallery request, echoes it on
/// standard output and sends back the listing document of the requested folder as one text
/// message. Any failure (a binary message, a refused or unlistable folder, a lost peer) throws
/// and nothing is sent.
boost::asio::awaitable<void> main(Connection& connection, std::string_view handshake_path);

} // namespace gallery
