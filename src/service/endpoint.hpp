#pragma once

#include "service/connection.hpp"

#include <boost/asio/io_context.hpp>

#include <string>

namespace gallery {

/// A WebSocket server for one handler on one host and port, before it listens.
struct Endpoint {
    Handler handler;
    std::string host;
    unsigned short port;
};

/// Binds `endpoint` on every loopback address its host resolves to and starts accepting
/// connections on the event loop of `context`. An address family the machine lacks is
/// skipped; any other failure to bind (the port taken, say), or no address bound at all,
/// throws, so the service never runs half-bound.
void listen(boost::asio::io_context& context, const Endpoint& endpoint);

} // namespace gallery
