#include "service/console_echo.hpp"

#include "service/platform.hpp"

#include <cstddef>

namespace gallery {

namespace {

void append_escape(std::string& out, std::string_view prefix, unsigned char code) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += prefix;
    out += digits[code >> 4];
    out += digits[code & 0xf];
}

// U+0080 to U+009F in UTF-8: 0xC2 and a second byte of 0x80 to 0x9F.
bool is_c1_control(unsigned char lead, unsigned char second) {
    return lead == 0xc2 && second >= 0x80 && second <= 0x9f;
}

} // namespace

std::string with_visible_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
            append_escape(out, "\\x", byte);
        else if (i + 1 < text.size() &&
                 is_c1_control(byte, static_cast<unsigned char>(text[i + 1])))
            append_escape(out, "\\u00", static_cast<unsigned char>(text[++i]));
        else
            out += text[i];
    }
    return out;
}

void echo(std::string_view message) {
    static const bool terminal = output_is_terminal();
    write_line(terminal ? with_visible_controls(message) : std::string(message));
}

} // namespace gallery
