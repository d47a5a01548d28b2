#include "catalogue/listing_document.hpp"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace gallery {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// Where escaped text goes: into a string, or only counted. Sizing and writing run the same
// code, so a document sized beforehand is written to exactly that size.
struct Writer {
    std::string& out;
    void put(char c) { out += c; }
    void put(const char* text, std::size_t size) { out.append(text, size); }
};
struct Counter {
    std::size_t size = 0;
    void put(char) { ++size; }
    void put(const char*, std::size_t count) { size += count; }
};

template <typename Out> void put_unit_escape(Out& out, std::uint32_t unit) {
    const char escape[6] = {'\\',
                            'u',
                            hex_digits[(unit >> 12) & 0xf],
                            hex_digits[(unit >> 8) & 0xf],
                            hex_digits[(unit >> 4) & 0xf],
                            hex_digits[unit & 0xf]};
    out.put(escape, sizeof escape);
}

template <typename Out> void put_code_point(Out& out, std::uint32_t code_point) {
    if (code_point > 0xffff) {
        code_point -= 0x10000;
        put_unit_escape(out, 0xd800 + (code_point >> 10));
        put_unit_escape(out, 0xdc00 + (code_point & 0x3ff));
    } else {
        put_unit_escape(out, code_point);
    }
}

// Characters that stand for themselves: printable ASCII but the quotation mark and reverse solidus.
constexpr bool is_plain(std::uint32_t c) {
    return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\';
}

// The same for every byte, looked up: most names are nothing else, and are scanned byte by byte.
constexpr auto plain_bytes = [] {
    std::array<bool, 256> plain{};
    for (std::uint32_t c = 0; c < plain.size(); ++c)
        plain[c] = is_plain(c);
    return plain;
}();

// Writes the escape of an ASCII character that is not plain.
template <typename Out> void put_ascii_escape(Out& out, char c) {
    const auto short_escape = [&](char letter) {
        const char escape[2] = {'\\', letter};
        out.put(escape, sizeof escape);
    };
    switch (c) {
    case '"':
        return short_escape('"');
    case '\\':
        return short_escape('\\');
    case '\b':
        return short_escape('b');
    case '\f':
        return short_escape('f');
    case '\n':
        return short_escape('n');
    case '\r':
        return short_escape('r');
    case '\t':
        return short_escape('t');
    default:
        return put_unit_escape(out, static_cast<unsigned char>(c));
    }
}

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point,
// or a length of 0 when the first byte starts no well-formed sequence.
std::size_t decode_utf8(std::string_view s, std::uint32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code_point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code_point = lead & 0x0f;
        if (lead == 0xe0)
            low = 0xa0; // no overlong forms
        if (lead == 0xed)
            high = 0x9f; // no encoded surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xf0)
            low = 0x90;
        if (lead == 0xf4)
            high = 0x8f; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code_point = (code_point << 6) | (byte(i) & 0x3f);
    }
    return length;
}

template <typename Out, typename Unit>
void put_utf16_text(Out& out, std::basic_string_view<Unit> text) {
    for (const Unit unit : text) {
        const auto value = static_cast<std::uint32_t>(unit) & 0xffff;
        if (is_plain(value))
            out.put(static_cast<char>(value));
        else if (value < 0x80)
            put_ascii_escape(out, static_cast<char>(value));
        else
            put_unit_escape(out, value);
    }
}

template <typename Out> void put_utf8_text(Out& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain characters are copied whole: most names are nothing else.
        std::size_t run = i;
        while (run < text.size() && plain_bytes[static_cast<unsigned char>(text[run])])
            ++run;
        out.put(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            put_ascii_escape(out, text[i]);
            ++i;
            continue;
        }
        std::uint32_t code_point = 0;
        if (const auto length = decode_utf8(text.substr(i), code_point)) {
            put_code_point(out, code_point);
            i += length;
        } else {
            put_unit_escape(out, 0xdc00 + byte);
            ++i;
        }
    }
}

template <typename Out> void put_json_text(Out& out, NativeText text) {
#ifdef _WIN32
    put_utf16_text(out, text);
#else
    put_utf8_text(out, text);
#endif
}

// Text that needs no escapes, as it stands.
void append_plain(std::string& out, NativeText text) {
#ifdef _WIN32
    for (const auto unit : text)
        out += static_cast<char>(unit);
#else
    out += text;
#endif
}

void append_path(std::string& out, const PathText& path) {
    out += '"';
    append_path_text(out, path);
    out += '"';
}

void check_size(const std::string& document, std::size_t size_limit) {
    if (document.size() > size_limit)
        fail_as_too_large(size_limit);
}

// The text of an entry around its values, shared by the writer and the sizing.
constexpr std::string_view between_entries = ", ";
constexpr std::string_view before_type = R"({"type": ")";
constexpr std::string_view before_name = R"(", "name": )";
constexpr std::string_view before_path = R"(, "path": )";
constexpr std::string_view before_fullpath = R"(, "fullpath": )";
constexpr std::string_view before_preview = R"(, "preview": )";
constexpr std::string_view no_preview = R"("none")";
constexpr std::string_view after_entry = "}";

} // namespace

void append_json_string(std::string& out, std::string_view text) {
    Writer writer{out};
    out += '"';
    put_utf8_text(writer, text);
    out += '"';
}

void append_json_string(std::string& out, std::u16string_view text) {
    Writer writer{out};
    out += '"';
    put_utf16_text(writer, text);
    out += '"';
}

#ifdef _WIN32
void append_json_string(std::string& out, std::wstring_view text) {
    Writer writer{out};
    out += '"';
    put_utf16_text(writer, text);
    out += '"';
}
#endif

void append_json_text(std::string& out, NativeText text) {
    Writer writer{out};
    put_json_text(writer, text);
}

std::size_t json_text_size(NativeText text) {
    Counter counter;
    put_json_text(counter, text);
    return counter.size;
}

void append_path_text(std::string& out, const PathText& path) {
    out += path.written;
    if (path.plain)
        append_plain(out, path.rest);
    else
        append_json_text(out, path.rest);
}

void fail_as_too_large(std::size_t size_limit) {
    throw std::length_error("the listing document would pass " + std::to_string(size_limit) +
                            " bytes");
}

std::size_t written_size(const PathText& path) {
    return path.written.size() + (path.plain ? path.rest.size() : json_text_size(path.rest));
}

void open_listing(std::string& document) {
    document += '[';
}

void append_entry(std::string& document, std::string_view type, const PathText& name,
                  std::string_view quoted_path, const PathText& fullpath,
                  const std::optional<PathText>& preview, std::size_t size_limit) {
    if (document.size() > 1)
        document += between_entries;
    document += before_type;
    document += type;
    document += before_name;
    append_path(document, name);
    document += before_path;
    document += quoted_path;
    document += before_fullpath;
    append_path(document, fullpath);
    document += before_preview;
    if (preview)
        append_path(document, *preview);
    else
        document += no_preview;
    document += after_entry;
    // Checked as each entry is added, so that building stops once past the limit.
    check_size(document, size_limit);
}

std::size_t entry_size(std::string_view type, std::size_t name, std::size_t quoted_path,
                       std::size_t fullpath, std::optional<std::size_t> preview) {
    constexpr std::size_t text = before_type.size() + before_name.size() + before_path.size() +
                                 before_fullpath.size() + before_preview.size() +
                                 after_entry.size();
    // A name and a path stand in quotes; "none" is written with its own.
    return text + type.size() + (name + 2) + quoted_path + (fullpath + 2) +
           (preview ? *preview + 2 : no_preview.size());
}

std::size_t document_size(std::size_t entries, std::size_t entry_sizes) {
    return 2 + entry_sizes + (entries > 1 ? (entries - 1) * between_entries.size() : 0);
}

void append_entry(std::string& document, std::string_view type, NativeText name,
                  std::string_view quoted_path, NativeText fullpath,
                  std::optional<NativeText> preview, std::size_t size_limit) {
    append_entry(document, type, PathText{{}, name}, quoted_path, PathText{{}, fullpath},
                 preview ? std::optional(PathText{{}, *preview}) : std::nullopt, size_limit);
}

void close_listing(std::string& document, std::size_t size_limit) {
    document += ']';
    check_size(document, size_limit);
}

} // namespace gallery
