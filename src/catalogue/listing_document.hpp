#pragma once

// The writer of the listing document: one line of JSON, pure ASCII, written in one pass
// into one buffer.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gallery {

/// A path's text in the platform's own character type (bytes on POSIX systems, UTF-16 on Windows).
using NativeText = std::basic_string_view<std::filesystem::path::value_type>;

/// Appends `text` as a JSON string, quotes included. Bytes are read as UTF-8; a byte that
/// does not decode is written as \udcXX, XX its value, so no name is lost or merged with another.
void append_json_string(std::string& out, std::string_view text);

/// Appends UTF-16 `text` as a JSON string, quotes included, one \u escape per code unit
/// outside printable ASCII (a lone surrogate stays as it is).
void append_json_string(std::string& out, std::u16string_view text);
#ifdef _WIN32
void append_json_string(std::string& out, std::wstring_view text);
#endif

/// Appends `text` as the inside of a JSON string, without the quotes. Text cut in two just before
/// or after an ASCII character reads the same written in its two parts as written whole.
void append_json_text(std::string& out, NativeText text);

/// A path as the document writes it: `written`, text already written as the inside of a JSON
/// string, followed by `rest`, still to be written. A folder's part, the same for every entry,
/// is then written once.
struct PathText {
    std::string_view written;
    NativeText rest;
};

/// Starts a listing document in `document`.
void open_listing(std::string& document);

/// Appends one entry. `quoted_path` is the listed folder already written as a JSON string,
/// since it is the same for every entry; an absent `preview` is written as "none". Throws
/// std::length_error once the document is longer than `size_limit` bytes.
void append_entry(std::string& document, std::string_view type, NativeText name,
                  std::string_view quoted_path, NativeText fullpath,
                  std::optional<NativeText> preview, std::size_t size_limit);
void append_entry(std::string& document, std::string_view type, NativeText name,
                  std::string_view quoted_path, const PathText& fullpath,
                  const std::optional<PathText>& preview, std::size_t size_limit);

/// Ends the listing document; throws as `append_entry` does.
void close_listing(std::string& document, std::size_t size_limit);

} // namespace gallery
