#pragma once

#include "service/metered_stream.hpp"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <array>
#include <chrono>
#include <string_view>

namespace gallery {

/// From the end of the handshake: the one message must arrive, and its reply go out, in this
/// time.
inline constexpr std::chrono::seconds exchange_time_limit{30};

/// One accepted WebSocket connection. Once its one message is read, the first look at whether
/// its peer has left (`peer_has_left`) starts a read of the next frame that stays pending until
/// the connection ends, so that the stream itself takes in a Close frame, or the end of the
/// connection, as soon as it arrives: also a Close frame that came in one packet with the
/// message, which the stream has then read already.
class Connection : public boost::beast::websocket::stream<MeteredStream> {
public:
    explicit Connection(boost::beast::tcp_stream transport);

private:
    friend boost::asio::awaitable<bool> peer_has_left(Connection& connection);
    friend boost::asio::awaitable<void> end_watching(Connection& connection);

    // The read of the next frame: started once, and pending until it ends.
    bool WATCHED = false;
    bool WATCHING = false;
    // Where a frame after the message would go: it is never looked at.
    std::array<char, 1> NEXT{};
    // Cancelled when the watching read ends, which the connection must outlive.
    boost::asio::steady_timer WATCH_ENDED;
};

/// Serves one exchange on an open connection, given the request path of its opening handshake.
using Handler = boost::asio::awaitable<void> (*)(Connection& connection,
                                                 std::string_view handshake_path);

/// Takes a freshly accepted socket through the WebSocket opening handshake, runs `handler`
/// for it, and closes the connection normally whether the exchange succeeded or failed.
/// `local_port` is the port the socket was accepted on, which the Host header must name.
/// This is the one place where connections are accepted.
boost::asio::awaitable<void> serve_connection(boost::asio::ip::tcp::socket socket,
                                              unsigned short local_port, Handler handler);

/// Whether the peer has closed its side of the connection, reset it or sent its Close frame,
/// as far as what has arrived shows: whatever it asked for would reach nobody. Called only
/// once the message is read, never while another read is pending.
boost::asio::awaitable<bool> peer_has_left(Connection& connection);

/// Ends the connection at once: its pending reads and writes fail, and it is reset.
void cut_off(Connection& connection);

} // namespace gallery
