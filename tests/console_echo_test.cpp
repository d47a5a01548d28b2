#include "service/console_echo.hpp"

#include <gtest/gtest.h>

#include <string>

namespace gallery {
namespace {

TEST(WithVisibleControls, EscapesEachClassOfControlCharacter) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"gallery:Holiday", "gallery:Holiday"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"\0\x01\x1f"s, "\\x00\\x01\\x1f"},
        {"x\x7fy", "x\\x7fy"},
        // U+0080, U+009B (CSI) and U+009F are C1 controls; U+00A0 and U+00E9 are not.
        {"\u0080\u009b[2J\u009f", "\\u0080\\u009b[2J\\u009f"},
        {"\u00a0caf\u00e9 \u65e5 \U0001F600", "\u00a0caf\u00e9 \u65e5 \U0001F600"},
        // A backslash, as in a Windows path, stays as it is.
        {"C:\\Users\\x1b", "C:\\Users\\x1b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(with_visible_controls(c.text), c.shown);
    }
}

} // namespace
} // namespace gallery
