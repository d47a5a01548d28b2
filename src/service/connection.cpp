#include "service/connection.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <chrono>

namespace gallery {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

namespace {

constexpr auto handshake_time_limit = 30s;

} // namespace

net::awaitable<void> serve_connection(net::ip::tcp::socket socket, Handler handler) {
    // One small reply per connection: without this each exchange waits on delayed ACKs.
    socket.set_option(net::ip::tcp::no_delay(true));
    beast::tcp_stream stream(std::move(socket));

    beast::flat_buffer buffer;
    http::request<http::empty_body> upgrade;
    stream.expires_after(handshake_time_limit);
    co_await http::async_read(stream, buffer, upgrade, net::use_awaitable);
    // From here the websocket timeouts govern; the two kinds must not be mixed.
    stream.expires_never();

    Connection connection(std::move(stream));
    connection.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    co_await connection.async_accept(upgrade, net::use_awaitable);

    try {
        co_await handler(connection, upgrade.target());
    } catch (const std::exception&) {
        // A failed exchange ends without a reply; the peer still gets a normal close below.
    }
    co_await connection.async_close(websocket::close_code::normal,
                                    net::as_tuple(net::use_awaitable));
}

} // namespace gallery
