#include "service/gallery_requests.hpp"

#include "catalogue/image_viewer.hpp"
#include "service/console_echo.hpp"
#include "service/reply_budget.hpp"
#include "service/request_decision.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <chrono>
#include <stdexcept>

namespace gallery {

namespace net = boost::asio;
using namespace std::chrono_literals;

namespace {

// A reply that had to wait for room has this long of its own to go out once it is built.
constexpr auto reply_time_limit = 30s;

} // namespace

std::filesystem::path desktop;

net::awaitable<void> main(Connection& connection, std::string_view /*handshake_path*/) {
    boost::beast::flat_buffer buffer;
    co_await connection.async_read(buffer, net::use_awaitable);
    if (!connection.got_text())
        throw std::runtime_error("a binary message is no gallery request");
    const std::string_view message(static_cast<const char*>(buffer.data().data()), buffer.size());

    const auto decision = decide(message, desktop);
    if (decision.kind == Decision::Kind::not_a_request)
        co_return;
    co_await echo(message);
    if (decision.kind == Decision::Kind::refused)
        throw std::runtime_error("the requested folder lies outside the Desktop folder");
    if (!opens_as_reduced(decision.target))
        throw std::runtime_error("the requested folder is reached through a link and \"..\"");

    if (co_await wait_for_reply_room())
        boost::beast::get_lowest_layer(connection).expires_after(reply_time_limit);
    // A peer that has gone would cost a listing and its memory for nobody.
    if (peer_has_left(connection))
        throw std::runtime_error("the peer left before its folder was listed");
    const std::string document = ImageViewer(decision.target).get();
    const ReplyInFlight in_flight(document.size());
    connection.text(true);
    // One frame, written in as few sends as the socket takes: fragments of the default 4 KiB
    // would cost a send and a timer each.
    connection.auto_fragment(false);
    co_await connection.async_write(net::buffer(document), net::use_awaitable);
}

} // namespace gallery
