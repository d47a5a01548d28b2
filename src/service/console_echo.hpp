#pragma once

// The echo of each gallery request on standard output, written so that the message cannot
// act on the terminal that shows it.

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
void echo(std::string_view message);

} // namespace gallery
