#pragma once

// The memory that replies may hold while their peers take them in. A reply stays in memory
// until the last of it is handed to the system, so peers that ask and never read would
// otherwise hold as many documents as they like; and a fixed share kept for some replies is
// one more that such peers can fill. So a reply that finds no room makes it: it cuts off the
// replies whose peers have stopped reading, the one that has taken nothing for longest first.

#include "service/connection.hpp"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <optional>

namespace gallery {

/// The most that the replies built and not yet handed to the system may hold, over all
/// connections. A reply is built only once it has room beneath this.
inline constexpr std::size_t reply_bytes_limit = std::size_t{256} * 1024 * 1024;

/// A reply none of which the system has taken for this long may be cut off to make room for
/// another: its peer has stopped reading. The system buffers 256 KiB of a reply beyond what the
/// peer's receive buffer holds, and takes more each time the peer has read some of that, so a
/// peer that reads steadily, even at 1 MB/s, moves its reply several times within this.
inline constexpr std::chrono::milliseconds stalled_reply_grace{250};

/// Room for one reply, counted against `reply_bytes_limit` for as long as this lives. Only the
/// event-loop thread makes them.
class ReplyRoom {
public:
    /// Takes room for a reply of `bytes` to `connection`'s peer, which `room_left` has shown.
    ReplyRoom(Connection& connection, std::size_t bytes);
    ~ReplyRoom();
    ReplyRoom(const ReplyRoom&) = delete;
    ReplyRoom& operator=(const ReplyRoom&) = delete;

    /// The reply starts to go out: its time without moving counts from now, and from each time
    /// the system takes some of what is written to the connection.
    void started();

private:
    friend boost::asio::awaitable<void> make_room(std::size_t bytes,
                                                  std::chrono::steady_clock::time_point deadline);

    // Cuts off stalled replies until those on their way out would leave room for `bytes`, and
    // returns when the next one could be cut off if they are not enough.
    static std::optional<std::chrono::steady_clock::time_point>
    cut_off_stalled(std::size_t bytes, std::chrono::steady_clock::time_point now);

    std::chrono::steady_clock::time_point last_moved() const;

    Connection& CONNECTION;
    std::size_t BYTES;
    std::chrono::steady_clock::time_point STARTED;
    bool CUT_OFF = false;
};

/// Whether the replies held leave room for one more of `bytes`.
bool room_left(std::size_t bytes);

/// Waits, without holding up the event loop, until the replies held leave room for one of
/// `bytes`. To make it, cuts off the replies that have not moved for `stalled_reply_grace`,
/// the one that has not moved for longest first, as many as it takes; while those are not
/// enough, it waits for replies to leave or to pass the grace. Waiting exchanges look again in
/// the order they came. Throws once `deadline` comes first.
boost::asio::awaitable<void> make_room(std::size_t bytes,
                                       std::chrono::steady_clock::time_point deadline);

} // namespace gallery
