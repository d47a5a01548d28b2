#include "service/gallery_requests.hpp"

#include "catalogue/image_viewer.hpp"
#include "service/console_echo.hpp"
#include "service/reply_budget.hpp"
#include "service/request_decision.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gallery {

namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// A peer that has gone would cost a listing and its memory for nobody.
net::awaitable<void> fail_if_peer_has_left(Connection& connection) {
    // Awaited apart from the test: GCC 12 miscompiles a co_await in the condition of an if.
    const bool left = co_await peer_has_left(connection);
    if (left)
        throw std::runtime_error("the peer left before its folder was listed");
}

// The reply as one text message in one frame: fragments would each cost a write, and the
// reader a join. The connection's transport still hands the frame over in pieces, so that
// the reply is seen going out.
net::awaitable<void> send_reply(Connection& connection, std::string_view document,
                                ReplyRoom& room) {
    connection.text(true);
    connection.auto_fragment(false);
    room.started();
    co_await connection.async_write(net::buffer(document), net::use_awaitable);
}

} // namespace

std::filesystem::path desktop;

net::awaitable<void> main(Connection& connection, std::string_view /*handshake_path*/) {
    // The limit serve_connection has just set: waiting for room counts within it.
    const auto deadline = Clock::now() + exchange_time_limit;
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
    if (!opens_within(decision.target, desktop))
        throw std::runtime_error("the requested folder lies in a folder named like the Desktop "
                                 "folder but for letter case");

    // The folder is read, and the document's size known, before room is made for it; while
    // the exchange waits for room it holds none of the folder.
    std::optional<ReplyRoom> room;
    std::optional<std::string> document;
    std::size_t wanted = 0;
    while (!document) {
        co_await make_room(wanted, deadline);
        co_await fail_if_peer_has_left(connection);
        document = ImageViewer(decision.target).get([&](std::size_t size) {
            wanted = size;
            if (!room_left(size))
                return false;
            room.emplace(connection, size);
            return true;
        });
    }
    co_await send_reply(connection, *document, *room);
}

} // namespace gallery
