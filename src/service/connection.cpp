#include "service/connection.hpp"

#include "service/handshake_policy.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <array>
#include <chrono>
#include <cstddef>

namespace gallery {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

namespace {

// What one peer may cost. A slow or silent peer is cut off by these limits alone; it never
// holds up another connection, since every wait is asynchronous.
constexpr auto handshake_time_limit = 10s;
constexpr auto close_time_limit = 5s;
// An opening handshake is a few hundred bytes of header and never has a body.
constexpr std::size_t header_size_limit = 8 * 1024;
// What the WebSocket stream can take over of the bytes read with the upgrade request: its read
// buffer holds 1,536 bytes.
constexpr std::size_t handover_size_limit = 1536;
// A Windows path is at most 32,767 UTF-16 units, at most about 96 KiB as UTF-8.
constexpr std::size_t message_size_limit = 128 * 1024;
// The opcode of a Close frame, in the low bits of a frame's first byte.
constexpr unsigned char close_opcode = 0x8;

// All time limits are the tcp_stream's expiries, one per phase; the WebSocket stream's own
// timeouts stay off, because the two kinds must not govern the same stream at once.

// Any failure of the HTTP parser (a header too large, a body, no HTTP at all) but a peer that
// left before or during its request, which is gone rather than wrong.
bool is_malformed_request(const beast::error_code& error) {
    const auto& parser_errors = http::make_error_code(http::error::end_of_stream).category();
    return error.category() == parser_errors && error != http::error::end_of_stream &&
           error != http::error::partial_message;
}

// Reads the opening handshake request into `parser`, keeping in `received` every byte read, and
// sets `request_size` to the size of the request itself: a peer may send its first frame
// without waiting for the answer, and those bytes must reach the WebSocket stream. Reads no
// more at a time than the stream can take over while the request is shorter than that.
net::awaitable<beast::error_code> read_upgrade(beast::tcp_stream& stream,
                                               beast::flat_buffer& received,
                                               http::request_parser<http::empty_body>& parser,
                                               std::size_t& request_size) {
    request_size = 0;
    parser.eager(true);
    while (!parser.is_done()) {
        const std::size_t room = received.size() < handover_size_limit
                                     ? handover_size_limit - received.size()
                                     : header_size_limit;
        const auto [read_error, size] = co_await stream.async_read_some(
            received.prepare(room), net::as_tuple(net::use_awaitable));
        received.commit(size);
        if (read_error)
            co_return received.size() == 0 ? http::error::end_of_stream
                                           : http::error::partial_message;
        beast::error_code parse_error;
        request_size += parser.put(received.data() + request_size, parse_error);
        if (parse_error && parse_error != http::error::need_more)
            co_return parse_error;
    }
    co_return beast::error_code{};
}

// Answers a refused opening handshake with `status` and ends the connection; the peer learns
// nothing beyond the status.
net::awaitable<void> refuse(beast::tcp_stream& stream, http::status status) {
    http::response<http::empty_body> response(status, 11);
    response.set(http::field::connection, "close");
    if (status == http::status::upgrade_required) {
        response.set(http::field::upgrade, "websocket");
        response.set(http::field::sec_websocket_version, "13");
    }
    response.prepare_payload();
    co_await http::async_write(stream, response, net::as_tuple(net::use_awaitable));
    beast::error_code ignored;
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
}

} // namespace

net::awaitable<void> serve_connection(net::ip::tcp::socket socket, unsigned short local_port,
                                      Handler handler) {
    // One small reply per connection: without this each exchange waits on delayed ACKs.
    socket.set_option(net::ip::tcp::no_delay(true));
    beast::tcp_stream stream(std::move(socket));
    stream.expires_after(handshake_time_limit);

    beast::flat_buffer received;
    http::request_parser<http::empty_body> parser;
    parser.header_limit(header_size_limit);
    parser.body_limit(0);
    std::size_t request_size = 0;
    if (const auto read_error = co_await read_upgrade(stream, received, parser, request_size)) {
        if (is_malformed_request(read_error))
            co_await refuse(stream, http::status::bad_request);
        co_return;
    }
    const auto& upgrade = parser.get();
    if (const auto refusal = handshake_refusal(upgrade, local_port)) {
        co_await refuse(stream, *refusal);
        co_return;
    }

    // Bytes after the request go to the WebSocket stream together with the request, which it
    // reads again. Where they would not fit, the peer is told so, not left waiting for an
    // answer to a frame that was never read.
    const bool bytes_follow = received.size() > request_size;
    if (bytes_follow && received.size() > handover_size_limit) {
        co_await refuse(stream, http::status::bad_request);
        co_return;
    }

    Connection connection(std::move(stream));
    // A larger message fails the read and closes the connection with 1009 (message too big).
    connection.read_message_max(message_size_limit);
    if (bytes_follow)
        co_await connection.async_accept(received.data(), net::use_awaitable);
    else
        co_await connection.async_accept(upgrade, net::use_awaitable);

    beast::get_lowest_layer(connection).expires_after(exchange_time_limit);
    try {
        co_await handler(connection, upgrade.target());
    } catch (const std::exception&) {
        // A failed exchange ends without a reply; the peer still gets a normal close below.
    }
    beast::get_lowest_layer(connection).expires_after(close_time_limit);
    co_await connection.async_close(websocket::close_code::normal,
                                    net::as_tuple(net::use_awaitable));
}

bool peer_has_left(Connection& connection) {
    auto& socket = beast::get_lowest_layer(connection).socket();
    beast::error_code error;
    // Left on once set: it governs synchronous calls only, and this is the one on the socket.
    if (!socket.non_blocking())
        socket.non_blocking(true, error);
    if (error)
        return false;
    std::array<unsigned char, 2> next{};
    const auto size = socket.receive(net::buffer(next), net::socket_base::message_peek, error);
    // Nothing to read yet: the peer is still there. End of stream or a reset: gone.
    if (error)
        return error != net::error::would_block && error != net::error::try_again;
    // The head of a Close frame next, final and masked as a client's: the peer has ended the
    // WebSocket, FIN or not, and a browser drops any message that comes after it.
    return size == next.size() && next[0] == (0x80 | close_opcode) && (next[1] & 0x80) != 0 &&
           (next[1] & 0x7f) <= 125;
}

} // namespace gallery
