#include "catalogue/listing_document.hpp"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace gallery {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_unit_escape(std::string& out, std::uint32_t unit) {
    const char escape[6] = {'\\',
                            'u',
                            hex_digits[(unit >> 12) & 0xf],
                            hex_digits[(unit >> 8) & 0xf],
                            hex_digits[(unit >> 4) & 0xf],
                            hex_digits[unit & 0xf]};
    out.append(escape, sizeof escape);
}

void append_code_point(std::string& out, std::uint32_t code_point) {
    if (code_point > 0xffff) {
        code_point -= 0x10000;
        append_unit_escape(out, 0xd800 + (code_point >> 10));
        append_unit_escape(out, 0xdc00 + (code_point & 0x3ff));
    } else {
        append_unit_escape(out, code_point);
    }
}

// Characters that stand for themselves: printable ASCII but the quotation mark and reverse solidus.
constexpr bool is_plain(std::uint32_t c) {
    return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\';
}

// Appends the escape of an ASCII character that is not plain.
void append_ascii_escape(std::string& out, char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\b':
        out += "\\b";
        break;
    case '\f':
        out += "\\f";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default:
        append_unit_escape(out, static_cast<unsigned char>(c));
        break;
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

template <typename Unit>
void append_utf16_text(std::string& out, std::basic_string_view<Unit> text) {
    for (const Unit unit : text) {
        const auto value = static_cast<std::uint32_t>(unit) & 0xffff;
        if (is_plain(value))
            out += static_cast<char>(value);
        else if (value < 0x80)
            append_ascii_escape(out, static_cast<char>(value));
        else
            append_unit_escape(out, value);
    }
}

void append_utf8_text(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain characters are copied whole: most names are nothing else.
        std::size_t run = i;
        while (run < text.size() && is_plain(static_cast<unsigned char>(text[run])))
            ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            append_ascii_escape(out, text[i]);
            ++i;
            continue;
        }
        std::uint32_t code_point = 0;
        if (const auto length = decode_utf8(text.substr(i), code_point)) {
            append_code_point(out, code_point);
            i += length;
        } else {
            append_unit_escape(out, 0xdc00 + byte);
            ++i;
        }
    }
}

void append_path(std::string& out, const PathText& path) {
    out += '"';
    out += path.written;
    append_json_text(out, path.rest);
    out += '"';
}

void check_size(const std::string& document, std::size_t size_limit) {
    if (document.size() > size_limit)
        throw std::length_error("the listing document would pass " + std::to_string(size_limit) +
                                " bytes");
}

} // namespace

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    append_utf8_text(out, text);
    out += '"';
}

void append_json_string(std::string& out, std::u16string_view text) {
    out += '"';
    append_utf16_text(out, text);
    out += '"';
}

#ifdef _WIN32
void append_json_string(std::string& out, std::wstring_view text) {
    out += '"';
    append_utf16_text(out, text);
    out += '"';
}
#endif

void append_json_text(std::string& out, NativeText text) {
#ifdef _WIN32
    append_utf16_text(out, text);
#else
    append_utf8_text(out, text);
#endif
}

void open_listing(std::string& document) {
    document += '[';
}

void append_entry(std::string& document, std::string_view type, NativeText name,
                  std::string_view quoted_path, const PathText& fullpath,
                  const std::optional<PathText>& preview, std::size_t size_limit) {
    if (document.size() > 1)
        document += ", ";
    document += "{\"type\": \"";
    document += type;
    document += "\", \"name\": ";
    append_json_string(document, name);
    document += ", \"path\": ";
    document += quoted_path;
    document += ", \"fullpath\": ";
    append_path(document, fullpath);
    document += ", \"preview\": ";
    if (preview)
        append_path(document, *preview);
    else
        document += "\"none\"";
    document += '}';
    // Checked as each entry is added, so that building stops once past the limit.
    check_size(document, size_limit);
}

void append_entry(std::string& document, std::string_view type, NativeText name,
                  std::string_view quoted_path, NativeText fullpath,
                  std::optional<NativeText> preview, std::size_t size_limit) {
    append_entry(document, type, name, quoted_path, PathText{{}, fullpath},
                 preview ? std::optional(PathText{{}, *preview}) : std::nullopt, size_limit);
}

void close_listing(std::string& document, std::size_t size_limit) {
    document += ']';
    check_size(document, size_limit);
}

} // namespace gallery
