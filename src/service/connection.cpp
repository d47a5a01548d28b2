#include "service/connection.hpp"

#include "service/handshake_policy.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <chrono>
#include <cstddef>
#include <memory>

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
// Loopback moves a reply as fast with this as with what the system would grow to by itself.
constexpr int send_buffer_size = 256 * 1024;

// The handshake's limit is the tcp_stream's expiry; from the end of the handshake a TimeLimit
// keeps the connection's time instead. The WebSocket stream's own timeouts stay off, because
// two kinds must not govern the same stream at once.

// Cuts a connection off once the time set passes. The tcp_stream's expiry only closes the
// socket, and under Wine a send that waits for the peer to make room then stays pending for
// good, its exchange and reply with it; cut_off cancels it first.
class TimeLimit {
public:
    explicit TimeLimit(Connection& connection)
        : timer_(connection.get_executor()),
          connection_(std::make_shared<Connection*>(&connection)) {}
    ~TimeLimit() { *connection_ = nullptr; }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

    // From now on: a limit set before is replaced.
    void set(std::chrono::steady_clock::duration limit) {
        timer_.expires_after(limit);
        // The wait may end after this is gone: it holds the connection only through the pointer
        // the destructor clears.
        timer_.async_wait([connection = connection_](const beast::error_code& error) {
            if (!error && *connection)
                cut_off(**connection);
        });
    }

private:
    net::steady_timer timer_;
    std::shared_ptr<Connection*> connection_;
};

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
    // What the system buffers of a reply beyond what its peer has taken: a peer that stops
    // reading leaves little there, and one that reads shows it soon (see reply_budget.hpp).
    socket.set_option(net::socket_base::send_buffer_size(send_buffer_size));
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

    beast::get_lowest_layer(connection).expires_never();
    TimeLimit limit(connection);
    limit.set(exchange_time_limit);
    try {
        co_await handler(connection, upgrade.target());
    } catch (const std::exception&) {
        // A failed exchange ends without a reply; the peer still gets a normal close below.
    }
    limit.set(close_time_limit);
    co_await connection.async_close(websocket::close_code::normal,
                                    net::as_tuple(net::use_awaitable));
    co_await end_watching(connection);
}

Connection::Connection(beast::tcp_stream transport)
    : stream(std::move(transport)),
      WATCH_ENDED(get_executor(), net::steady_timer::time_point::max()) {}

// The read that watches the peer ends when the connection does: at the end of the close, or
// when it is cut off. The stream must not go while it is pending.
net::awaitable<void> end_watching(Connection& connection) {
    if (!connection.WATCHING)
        co_return;
    cut_off(connection);
    co_await connection.WATCH_ENDED.async_wait(net::as_tuple(net::use_awaitable));
}

net::awaitable<bool> peer_has_left(Connection& connection) {
    if (!connection.WATCHED) {
        connection.WATCHED = connection.WATCHING = true;
        // A frame the stream has already read is taken in before this returns; a Close frame
        // there makes the stream answer it and stop being open. A data frame ends the read:
        // only one message is ever taken, and the close reads past any other.
        connection.async_read_some(net::buffer(connection.NEXT),
                                   [&connection](const beast::error_code&, std::size_t) {
                                       connection.WATCHING = false;
                                       connection.WATCH_ENDED.cancel();
                                   });
    }
    // What has arrived on the socket and been read there, but not yet taken in by the stream,
    // is taken in first.
    co_await net::post(co_await net::this_coro::executor, net::use_awaitable);
    // Closed on a Close frame; failed on the end of the stream or a reset.
    co_return !connection.is_open();
}

void cut_off(Connection& connection) {
    auto& stream = beast::get_lowest_layer(connection);
    // Cancelled first: under Wine, a send waiting for room stays pending when its socket is only
    // closed.
    stream.cancel();
    // Reset rather than ended in order: the system then keeps nothing of the reply for a peer
    // that would not take it, and the peer learns at once.
    beast::error_code ignored;
    stream.socket().set_option(net::socket_base::linger(true, 0), ignored);
    stream.close();
}

} // namespace gallery
