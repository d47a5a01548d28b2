#include "service/reply_budget.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace gallery {

namespace net = boost::asio;

namespace {

// Only the event-loop thread touches these.
std::size_t any_replies_in_flight = 0;
std::size_t small_replies_in_flight = 0;
// One timer per waiting exchange, expiring at its deadline: cancelling it wakes the exchange.
std::deque<std::shared_ptr<net::steady_timer>> waiting;

std::optional<Allowance> allowance_with_room(bool small_will_do) {
    if (any_replies_in_flight < reply_bytes_limit)
        return Allowance::any_reply;
    if (small_will_do && small_replies_in_flight < small_replies_limit)
        return Allowance::small_reply;
    return std::nullopt;
}

} // namespace

net::awaitable<Allowance> wait_for_reply_room(std::chrono::steady_clock::time_point deadline,
                                              bool small_will_do) {
    if (const auto allowance = allowance_with_room(small_will_do))
        co_return *allowance;
    const auto wake =
        std::make_shared<net::steady_timer>(co_await net::this_coro::executor, deadline);
    // Woken exchanges look again in the order they came; one that finds no room queues anew.
    for (;;) {
        waiting.push_back(wake);
        const auto [error] = co_await wake->async_wait(net::as_tuple(net::use_awaitable));
        // Not woken but expired: the exchange's time is spent, and a reply could not go out.
        if (error != net::error::operation_aborted) {
            std::erase(waiting, wake);
            throw std::runtime_error("the exchange ran out of time waiting for room for its reply");
        }
        if (const auto allowance = allowance_with_room(small_will_do))
            co_return *allowance;
    }
}

ReplyInFlight::ReplyInFlight(std::size_t bytes, Allowance allowance)
    : BYTES(bytes), ALLOWANCE(allowance) {
    (ALLOWANCE == Allowance::any_reply ? any_replies_in_flight : small_replies_in_flight) += BYTES;
}

ReplyInFlight::~ReplyInFlight() {
    (ALLOWANCE == Allowance::any_reply ? any_replies_in_flight : small_replies_in_flight) -= BYTES;
    if (!allowance_with_room(ALLOWANCE == Allowance::small_reply))
        return;
    for (const auto& wake : waiting)
        wake->cancel();
    waiting.clear();
}

} // namespace gallery
