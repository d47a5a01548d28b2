#include "service/connection.hpp"

#include "service/handshake_policy.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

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
// From the end of the handshake: the one message must arrive, and its reply go out, in this time.
constexpr auto exchange_time_limit = 30s;
constexpr auto close_time_limit = 5s;
// An opening handshake is a few hundred bytes of header and never has a body.
constexpr std::size_t header_size_limit = 8 * 1024;
// A Windows path is at most 32,767 UTF-16 units, at most about 96 KiB as UTF-8.
constexpr std::size_t message_size_limit = 128 * 1024;

// All time limits are the tcp_stream's expiries, one per phase; the WebSocket stream's own
// timeouts stay off, because the two kinds must not govern the same stream at once.

// Any failure of the HTTP parser (a header too large, a body, no HTTP at all) but a peer that
// left before or during its request, which is gone rather than wrong.
bool is_malformed_request(const beast::error_code& error) {
    const auto& parser_errors = http::make_error_code(http::error::end_of_stream).category();
    return error.category() == parser_errors && error != http::error::end_of_stream &&
           error != http::error::partial_message;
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

    beast::flat_buffer buffer;
    http::request_parser<http::empty_body> parser;
    parser.header_limit(header_size_limit);
    parser.body_limit(0);
    const auto [read_error, ignored_size] =
        co_await http::async_read(stream, buffer, parser, net::as_tuple(net::use_awaitable));
    if (read_error) {
        if (is_malformed_request(read_error))
            co_await refuse(stream, http::status::bad_request);
        co_return;
    }
    const auto& upgrade = parser.get();
    if (const auto refusal = handshake_refusal(upgrade, local_port)) {
        co_await refuse(stream, *refusal);
        co_return;
    }

    Connection connection(std::move(stream));
    // A larger message fails the read and closes the connection with 1009 (message too big).
    connection.read_message_max(message_size_limit);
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

} // namespace gallery
