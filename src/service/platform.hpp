#pragma once

// What differs between Windows and POSIX systems, kept behind one small set of free functions
// so that the rest of the program reads the same on both.

#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace gallery {

/// The value of USERPROFILE, or nothing when the variable is not set.
std::optional<std::filesystem::path> profile_folder();

/// The text of a request turned into a path: bytes as they are on POSIX systems,
/// UTF-8 decoded to UTF-16 on Windows.
std::filesystem::path path_from_message(std::string_view text);

/// `p` made absolute by the system's own rules for the current working directory.
std::filesystem::path full_path(const std::filesystem::path& p);

/// Whether two path components name the same entry, compared as the file system compares names.
bool same_name(const std::filesystem::path& a, const std::filesystem::path& b);

/// Whether the root of an absolute path (as `full_path` gives it) is one that requests may
/// reach at all. Windows refuses device and verbatim prefixes (\\.\, \\?\), whose paths the
/// usual rules do not govern.
bool is_ordinary_root(const std::filesystem::path& absolute);

/// Whether a component of a path, as written, names the entry it reads as. On Windows a name
/// ending in a dot or a space is trimmed, one holding a colon names a stream or a drive, and a
/// device name (CON, NUL, COM1.txt) names a device; such components mean something else.
bool names_what_it_reads(const std::filesystem::path& component);

/// Sets what an acceptor needs before it binds, so that a port another program holds ends
/// start-up: on POSIX systems the address is reused at once after a restart, on Windows the
/// port is claimed exclusively (SO_REUSEADDR there would let two programs bind it).
void prepare_acceptor(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error);

/// Prepares the standard streams for a service that must outlive them. On POSIX systems a
/// reader of standard output that has gone no longer ends the process, and a standard stream
/// closed at start-up is held by /dev/null. A Windows console is switched to UTF-8, and when
/// standard input is a console its QuickEdit mode is turned off.
void prepare_console();

/// Whether standard output is a terminal (a console on Windows), which acts on control
/// characters, rather than a pipe or a file.
bool output_is_terminal();

/// Hands "index.html" in the working directory to the desktop's default application for it,
/// once, without a command interpreter. Waits a few seconds at most for the launcher to return
/// and ignores its outcome: a missing launcher or page changes nothing.
void open_companion_page();

/// Writes one line to standard output and flushes it, so that the line shows at once
/// whether the output is a console, a pipe or a file. A write that fails is dropped. It may
/// block for as long as the output does.
void write_line(std::string_view text);

} // namespace gallery
