#pragma once

// What differs between Windows and POSIX systems, kept behind one small set of free functions
// so that the rest of the program reads the same on both.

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

/// Hands "index.html" in the working directory to the desktop's default application for it,
/// once, without a command interpreter. Waits a few seconds at most for the launcher to return
/// and ignores its outcome: a missing launcher or page changes nothing.
void open_companion_page();

/// Writes one line to standard output and flushes it, so that the line shows at once
/// whether the output is a console, a pipe or a file.
void write_line(std::string_view text);

} // namespace gallery
