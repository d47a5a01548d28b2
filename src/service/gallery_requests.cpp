#include "service/gallery_requests.hpp"

#include "catalogue/image_viewer.hpp"
#include "service/console_echo.hpp"
#include "service/reply_budget.hpp"
#include "service/request_decision.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace gallery {

namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// A peer that has gone would cost a listing and its memory for nobody.
void fail_if_peer_has_left(Connection& connection) {
    if (peer_has_left(connection))
        throw std::runtime_error("the peer left before its folder was listed");
}

struct Reply {
    std::string document;
    Allowance allowance;
};

// The listing of `folder`, built once the replies in flight leave room for it. While they
// leave none, a listing that comes out small still goes, counted against the small replies.
net::awaitable<Reply> listing_with_room(Connection& connection, const std::filesystem::path& folder,
                                        Clock::time_point deadline) {
    auto allowance = co_await wait_for_reply_room(deadline, true);
    fail_if_peer_has_left(connection);
    if (allowance == Allowance::small_reply) {
        try {
            co_return Reply{listing_document(folder, small_reply_size), allowance};
        } catch (const std::length_error&) {
            // Stopped as soon as it passed the small size: it waits for room like any other.
        }
        allowance = co_await wait_for_reply_room(deadline, false);
        fail_if_peer_has_left(connection);
    }
    co_return Reply{ImageViewer(folder).get(), allowance};
}

} // namespace

std::filesystem::path desktop;

net::awaitable<void> main(Connection& connection, std::string_view /*handshake_path*/) {
    // The limit serve_connection has just set on the stream: waiting for room counts within it.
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

    const auto reply = co_await listing_with_room(connection, decision.target, deadline);
    const ReplyInFlight in_flight(reply.document.size(), reply.allowance);
    connection.text(true);
    // One frame, written in as few sends as the socket takes: fragments of the default 4 KiB
    // would cost a send and a timer each.
    connection.auto_fragment(false);
    co_await connection.async_write(net::buffer(reply.document), net::use_awaitable);
}

} // namespace gallery
