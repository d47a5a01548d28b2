#pragma once

#include "service/connection.hpp"

#include <boost/asio/io_context.hpp>

#include <span>
#include <string>
#include <string_view>

namespace gallery {

/// A WebSocket server for one handler on one host and port, before it listens.
struct Endpoint {
    Handler handler;
    std::string host;
    unsigned short port;
    /// Loopback addresses, as numeric text, that the server holds besides those `host` names.
    std::span<const std::string_view> addresses;
};

/// Binds `endpoint` on each of its addresses and on every loopback address its host resolves
/// to (never a wildcard, never another machine's address), then starts accepting connections
/// on the event loop of `context`. An address the system lacks (its family, or the address
/// itself) is skipped; any other failure to bind one (the port taken, say), or no address
/// bound at all, throws, so the service never runs without an address it was given.
void listen(boost::asio::io_context& context, const Endpoint& endpoint);

} // namespace gallery
