#include "service/reply_budget.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <deque>
#include <memory>

namespace gallery {

namespace net = boost::asio;

namespace {

// Only the event-loop thread touches these.
std::size_t bytes_in_flight = 0;
// One timer per waiting exchange, never expiring by itself: cancelling it wakes the exchange.
std::deque<std::shared_ptr<net::steady_timer>> waiting;

bool has_room() {
    return bytes_in_flight < reply_bytes_limit;
}

} // namespace

net::awaitable<bool> wait_for_reply_room() {
    if (has_room())
        co_return false;
    const auto wake = std::make_shared<net::steady_timer>(co_await net::this_coro::executor,
                                                          net::steady_timer::time_point::max());
    // Woken exchanges look again in the order they came; one that finds no room queues anew.
    do {
        waiting.push_back(wake);
        co_await wake->async_wait(net::as_tuple(net::use_awaitable));
    } while (!has_room());
    co_return true;
}

ReplyInFlight::ReplyInFlight(std::size_t bytes) : BYTES(bytes) {
    bytes_in_flight += BYTES;
}

ReplyInFlight::~ReplyInFlight() {
    bytes_in_flight -= BYTES;
    if (!has_room())
        return;
    for (const auto& wake : waiting)
        wake->cancel();
    waiting.clear();
}

} // namespace gallery
