#pragma once

// The memory that replies may hold while their peers take them in. A reply stays in memory
// until the last of it is handed to the system, so peers that ask and never read would
// otherwise hold as many documents as they like.

#include <boost/asio/awaitable.hpp>

#include <cstddef>

namespace gallery {

/// Listings start only while the replies built and not yet sent, over all connections, come
/// to less than this. One more document may then be built beyond it, so the most replies ever
/// hold is this and the largest document.
inline constexpr std::size_t reply_bytes_limit = std::size_t{256} * 1024 * 1024;

/// Waits, without holding up the event loop, until the replies in flight leave room for one
/// more listing, and returns whether it had to wait. Waiting exchanges go on in the order they
/// came as replies leave. It never fails: a held reply leaves when it is sent, or at the latest
/// when its exchange runs out of time.
boost::asio::awaitable<bool> wait_for_reply_room();

/// A built reply, counted in flight for as long as this lives. Only the event-loop thread
/// makes them.
class ReplyInFlight {
public:
    explicit ReplyInFlight(std::size_t bytes);
    ~ReplyInFlight();
    ReplyInFlight(const ReplyInFlight&) = delete;
    ReplyInFlight& operator=(const ReplyInFlight&) = delete;

private:
    std::size_t BYTES;
};

} // namespace gallery
