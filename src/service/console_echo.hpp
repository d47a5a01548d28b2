#pragma once

// The echo of each gallery request on standard output, written so that neither the output
// nor the message can harm the service or the user.

#include <boost/asio/awaitable.hpp>

#include <string>
#include <string_view>

namespace gallery {

/// `text` with every control character written as a visible escape: C0 controls and DEL as
/// \xHH (line feed, carriage return and tab as \n, \r and \t), C1 controls (U+0080 to U+009F,
/// in UTF-8) as \u00HH. Everything else, a backslash included, stays as it is.
std::string with_visible_controls(std::string_view text);

/// Writes `message` as one line on standard output: to a pipe or a file as received, since
/// scripts may read it; to a terminal with visible control characters, which would otherwise
/// set its title, move its cursor, write its clipboard or forge lines.
///
/// A thread of its own writes the lines, in order, so that an output that blocks (a Windows
/// console in selection, a terminal stopped with Ctrl+S, a pipe nobody reads) never holds up
/// the event loop. The echo waits, without holding up other connections, until its line is
/// written, for 100 ms at most and not at all while an earlier line has been blocked that long.
/// While the output blocks, lines beyond a few MiB are dropped.
boost::asio::awaitable<void> echo(std::string_view message);

} // namespace gallery
