#include "catalogue/listing_document.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace gallery {
namespace {

std::string json_of(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

std::string json16_of(std::u16string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

struct EscapeCase {
    const char* what;
    std::string name;
    std::string json;
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what; }
};

class JsonString : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonString, EscapesEachClassOfCharacter) {
    EXPECT_EQ(json_of(GetParam().name), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8Names, JsonString,
    testing::Values(
        EscapeCase{"printable ASCII stands for itself", "IMG 1 (a)~/b.jpg",
                   R"("IMG 1 (a)~/b.jpg")"},
        EscapeCase{"quotation mark and reverse solidus", R"(a"b\c)", R"("a\"b\\c")"},
        EscapeCase{"the short control escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        EscapeCase{"other controls", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        EscapeCase{"DEL", "\x7f", R"("\u007f")"},
        EscapeCase{"two-byte UTF-8", "\xc3\x84rger", R"("\u00c4rger")"},
        EscapeCase{"three-byte UTF-8", "\xe2\x82\xac\xef\xbf\xbf", R"("\u20ac\uffff")"},
        EscapeCase{"above U+FFFF as a surrogate pair", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
        EscapeCase{"the last code point", "\xf4\x8f\xbf\xbf", R"("\udbff\udfff")"},
        EscapeCase{"a lone continuation byte", "a\x80z", R"("a\udc80z")"},
        EscapeCase{"a truncated sequence", "\xe2\x82z", R"("\udce2\udc82z")"},
        EscapeCase{"a sequence cut by the end", "a\xf0\x9f", R"("a\udcf0\udc9f")"},
        EscapeCase{"an overlong form", "\xc0\xaf", R"("\udcc0\udcaf")"},
        EscapeCase{"an overlong three-byte form", "\xe0\x80\xaf", R"("\udce0\udc80\udcaf")"},
        EscapeCase{"an encoded surrogate", "\xed\xa0\x80", R"("\udced\udca0\udc80")"},
        EscapeCase{"above U+10FFFF", "\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
        EscapeCase{"bytes that never start a sequence", "\xff\xfe", R"("\udcff\udcfe")"},
        EscapeCase{"the empty name", "", R"("")"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(JsonString, WritesUtf16UnitByUnit) {
    EXPECT_EQ(json16_of(u"C:\\Users\\\u00c4nn\t\U0001F600"),
              R"("C:\\Users\\\u00c4nn\t\ud83d\ude00")");
    // A lone surrogate, which a Windows name may hold, stays as it is.
    EXPECT_EQ(json16_of(std::u16string(1, char16_t(0xd800)) + u"x"), R"("\ud800x")");
}

constexpr std::size_t no_limit = std::string().max_size();

TEST(ListingDocument, EmptyListingIsAnEmptyArray) {
    std::string document;
    open_listing(document);
    close_listing(document, no_limit);
    EXPECT_EQ(document, "[]");
}

TEST(ListingDocument, EntriesHaveFiveMembersInOrderOnOneLine) {
    std::string document;
    open_listing(document);
    const std::string path = R"("/d/Desktop/")";
    // The names in the platform's own characters, as the listing hands them over.
    const auto native = [](const char* text) { return std::filesystem::path(text).native(); };
    append_entry(document, "folder", native("Day1"), path, native("/d/Desktop/Day1"),
                 NativeText(native("/d/Desktop/Day1/IMG_1.JPG")), no_limit);
    append_entry(document, "image", native("a\"b.png"), path, native("/d/Desktop/a\"b.png"),
                 std::nullopt, no_limit);
    close_listing(document, no_limit);
    EXPECT_EQ(document,
              R"([{"type": "folder", "name": "Day1", "path": "/d/Desktop/", )"
              R"("fullpath": "/d/Desktop/Day1", "preview": "/d/Desktop/Day1/IMG_1.JPG"}, )"
              R"({"type": "image", "name": "a\"b.png", "path": "/d/Desktop/", )"
              R"("fullpath": "/d/Desktop/a\"b.png", "preview": "none"}])");
}

// The limit counts the whole text, closing bracket included: a document of exactly the limit
// is written, one byte more is not, and building stops at the entry that passes it.
TEST(ListingDocument, FailsAtTheEntryThatPassesTheSizeLimit) {
    const auto native = [](const char* text) { return std::filesystem::path(text).native(); };
    const auto build = [&](std::size_t entries, std::size_t size_limit) {
        std::string document;
        open_listing(document);
        for (std::size_t i = 0; i < entries; ++i)
            append_entry(document, "image", native("a.png"), R"("/d")", native("/d/a.png"),
                         std::nullopt, size_limit);
        close_listing(document, size_limit);
        return document;
    };
    const std::size_t exact = build(3, no_limit).size();
    EXPECT_EQ(build(3, exact).size(), exact);
    EXPECT_THROW(build(3, exact - 1), std::length_error);

    std::string document;
    open_listing(document);
    std::size_t appended = 0;
    try {
        for (; appended < 1000; ++appended)
            append_entry(document, "image", native("a.png"), R"("/d")", native("/d/a.png"),
                         std::nullopt, exact);
    } catch (const std::length_error&) {
    }
    EXPECT_EQ(appended, 3u);
    EXPECT_LE(document.size(), exact + exact / 3);
}

} // namespace
} // namespace gallery
