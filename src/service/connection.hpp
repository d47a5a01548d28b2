#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <string_view>

namespace gallery {

/// From the end of the handshake: the one message must arrive, and its reply go out, in this
/// time. `serve_connection` sets it on the stream just before the handler starts.
inline constexpr std::chrono::seconds exchange_time_limit{30};

/// One accepted WebSocket connection.
using Connection = boost::beast::websocket::stream<boost::beast::tcp_stream>;

/// Serves one exchange on an open connection, given the request path of its opening handshake.
using Handler = boost::asio::awaitable<void> (*)(Connection& connection,
                                                 std::string_view handshake_path);

/// Takes a freshly accepted socket through the WebSocket opening handshake, runs `handler`
/// for it, and closes the connection normally whether the exchange succeeded or failed.
/// `local_port` is the port the socket was accepted on, which the Host header must name.
/// This is the one place where connections are accepted.
boost::asio::awaitable<void> serve_connection(boost::asio::ip::tcp::socket socket,
                                              unsigned short local_port, Handler handler);

/// Whether the peer has already closed its side of the connection, reset it or sent its Close
/// frame, seen without waiting: whatever it asked for would reach nobody.
bool peer_has_left(Connection& connection);

} // namespace gallery
