#pragma once

// The memory that replies may hold while their peers take them in. A reply stays in memory
// until the last of it is handed to the system, so peers that ask and never read would
// otherwise hold as many documents as they like.

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstddef>

namespace gallery {

/// Listings start only while the replies built and not yet sent, over all connections, come
/// to less than this. One more document may then be built beyond it, so the most these replies
/// ever hold is this and the largest document.
inline constexpr std::size_t reply_bytes_limit = std::size_t{256} * 1024 * 1024;

/// Replies up to this size have an allowance of their own beside `reply_bytes_limit`, so that
/// peers which hold large replies unread never hold up an ordinary listing.
inline constexpr std::size_t small_reply_size = std::size_t{1} * 1024 * 1024;

/// Small replies start from their allowance while the small replies in flight come to less
/// than this, so they hold at most this and one more small reply.
inline constexpr std::size_t small_replies_limit = std::size_t{32} * 1024 * 1024;

/// What a reply is counted against.
enum class Allowance {
    any_reply,  ///< `reply_bytes_limit`: a reply of any size
    small_reply ///< `small_replies_limit`: a reply of at most `small_reply_size` bytes
};

/// Waits, without holding up the event loop, until the replies in flight leave room for one
/// more listing, and returns what it is to be counted against: `any_reply` when that has room,
/// else `small_reply` when `small_will_do` and that has room. Waiting exchanges look again in
/// the order they came whenever a reply leaves. Throws once `deadline` comes first.
boost::asio::awaitable<Allowance>
wait_for_reply_room(std::chrono::steady_clock::time_point deadline, bool small_will_do);

/// A built reply, counted against its allowance for as long as this lives. Only the
/// event-loop thread makes them.
class ReplyInFlight {
public:
    ReplyInFlight(std::size_t bytes, Allowance allowance);
    ~ReplyInFlight();
    ReplyInFlight(const ReplyInFlight&) = delete;
    ReplyInFlight& operator=(const ReplyInFlight&) = delete;

private:
    std::size_t BYTES;
    Allowance ALLOWANCE;
};

} // namespace gallery
