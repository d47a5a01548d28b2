#include "service/reply_budget.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace gallery {

namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// Only the event-loop thread touches these.
std::size_t bytes_held = 0;
// Every reply with room, cut off or not: those cut off count until they are gone.
std::vector<ReplyRoom*> replies;
// One timer per waiting exchange: cancelling it wakes the exchange.
std::deque<std::shared_ptr<net::steady_timer>> waiting;

bool fits(std::size_t held, std::size_t bytes) {
    return held <= reply_bytes_limit && bytes <= reply_bytes_limit - held;
}

} // namespace

bool room_left(std::size_t bytes) {
    return fits(bytes_held, bytes);
}

ReplyRoom::ReplyRoom(Connection& connection, std::size_t bytes)
    : CONNECTION(connection), BYTES(bytes), STARTED(Clock::now()) {
    bytes_held += BYTES;
    replies.push_back(this);
}

ReplyRoom::~ReplyRoom() {
    bytes_held -= BYTES;
    std::erase(replies, this);
    for (const auto& wake : waiting)
        wake->cancel();
    waiting.clear();
}

void ReplyRoom::started() {
    STARTED = Clock::now();
}

Clock::time_point ReplyRoom::last_moved() const {
    return std::max(STARTED, CONNECTION.next_layer().last_taken());
}

std::optional<Clock::time_point> ReplyRoom::cut_off_stalled(std::size_t bytes,
                                                            Clock::time_point now) {
    std::size_t leaving = 0;
    for (const auto* reply : replies)
        if (reply->CUT_OFF)
            leaving += reply->BYTES;
    while (!fits(bytes_held - leaving, bytes)) {
        ReplyRoom* longest = nullptr;
        for (auto* reply : replies)
            if (!reply->CUT_OFF && (!longest || reply->last_moved() < longest->last_moved()))
                longest = reply;
        // Nothing left to cut off: the room comes as replies leave.
        if (!longest)
            return std::nullopt;
        if (now - longest->last_moved() < stalled_reply_grace)
            return longest->last_moved() + stalled_reply_grace;
        longest->CUT_OFF = true;
        leaving += longest->BYTES;
        cut_off(longest->CONNECTION);
    }
    return std::nullopt;
}

net::awaitable<void> make_room(std::size_t bytes, Clock::time_point deadline) {
    std::shared_ptr<net::steady_timer> wake;
    // Woken exchanges look again in the order they came; one that finds no room queues anew.
    while (!room_left(bytes)) {
        const auto now = Clock::now();
        // Not woken but expired: the exchange's time is spent, and a reply could not go out.
        if (now >= deadline)
            throw std::runtime_error("the exchange ran out of time waiting for room for its reply");
        const auto next_cut_off = ReplyRoom::cut_off_stalled(bytes, now);
        if (!wake)
            wake = std::make_shared<net::steady_timer>(co_await net::this_coro::executor);
        wake->expires_at(next_cut_off ? std::min(*next_cut_off, deadline) : deadline);
        waiting.push_back(wake);
        co_await wake->async_wait(net::as_tuple(net::use_awaitable));
        std::erase(waiting, wake);
    }
}

} // namespace gallery
