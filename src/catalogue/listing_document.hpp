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

/// The number of bytes `append_json_text` writes for `text`.
std::size_t json_text_size(NativeText text);

/// A path (or a name) as the document writes it: `written`, text already written as the inside
/// of a JSON string, followed by `rest`, still to be written. A folder's part, the same for every
/// entry, is then written once. `plain` says that `rest` is known to need no escapes, so that it
/// is copied without being looked at again.
struct PathText {
    std::string_view written;
    NativeText rest;
    bool plain = false;
};

/// Appends `path` as the document writes it, inside its quotes.
void append_path_text(std::string& out, const PathText& path);

/// The size of `path` as the document writes it, inside its quotes.
std::size_t written_size(const PathText& path);

/// Throws the std::length_error of a document that would pass `size_limit` bytes.
[[noreturn]] void fail_as_too_large(std::size_t size_limit);

/// Starts a listing document in `document`.
void open_listing(std::string& document);

/// Appends one entry. `quoted_path` is the listed folder already written as a JSON string,
/// since it is the same for every entry; an absent `preview` is written as "none". Throws
/// std::length_error once the document is longer than `size_limit` bytes.
void append_entry(std::string& document, std::string_view type, NativeText name,
                  std::string_view quoted_path, NativeText fullpath,
                  std::optional<NativeText> preview, std::size_t size_limit);
void append_entry(std::string& document, std::string_view type, const PathText& name,
                  std::string_view quoted_path, const PathText& fullpath,
                  const std::optional<PathText>& preview, std::size_t size_limit);

/// Ends the listing document; throws as `append_entry` does.
void close_listing(std::string& document, std::size_t size_limit);

/// The bytes `append_entry` writes for one entry, less the separator before every entry but the
/// first, given the written sizes of its texts: `name`, `fullpath` and `preview` inside their
/// quotes, `quoted_path` whole.
std::size_t entry_size(std::string_view type, std::size_t name, std::size_t quoted_path,
                       std::size_t fullpath, std::optional<std::size_t> preview);

/// The size of a whole document of `entries` entries whose `entry_size`s add up to `entry_sizes`.
std::size_t document_size(std::size_t entries, std::size_t entry_sizes);

} // namespace gallery
