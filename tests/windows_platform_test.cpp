// Windows rules: joins, containment, UTF-16 names and the claim on the port, on the real
// Windows calls (or Wine's). The desktop folders here need not exist: the decision is made on
// names alone.

#include "catalogue/image_viewer.hpp"
#include "catalogue/listing_document.hpp"
#include "service/platform.hpp"
#include "service/request_decision.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct JoinCase {
    const wchar_t* base;
    const wchar_t* name;
    const wchar_t* joined;
};

TEST(WindowsJoin, FollowsTheDriveRules) {
    const std::vector<JoinCase> cases = {
        {L"C:\\a", L"\\b", L"C:\\b"},    // a leading separator keeps the drive
        {L"C:\\a", L"/b", L"C:/b"},      // so does a forward slash
        {L"C:\\a", L"D:b", L"D:b"},      // another drive replaces
        {L"C:\\a", L"D:\\b", L"D:\\b"},  // and so does an absolute path on one
        {L"C:\\a", L"C:b", L"C:\\a\\b"}, // the same drive, relative: joined on
        {L"C:\\a", L"", L"C:\\a\\"},     // an empty name leaves a trailing separator
        {L"C:\\a\\", L"b", L"C:\\a\\b"}, // no second separator
        {L"C:\\a/", L"b", L"C:\\a/b"},   // a forward slash counts as one
        {L"", L"Desktop", L"Desktop"},   // an empty profile gives a relative folder
        {L"\\\\server\\share", L"x", L"\\\\server\\share\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << fs::path(c.base) << " / " << fs::path(c.name));
        EXPECT_EQ((fs::path(c.base) / c.name).native(), c.joined);
    }
}

const fs::path desktop = L"C:\\Users\\ann\\Desktop";

fs::path decided_target(const std::string& message) {
    const auto decision = gallery::decide(message, desktop);
    EXPECT_EQ(decision.kind, gallery::Decision::Kind::list) << message;
    return decision.target;
}

TEST(WindowsDecision, ListsTheTargetAsWritten) {
    struct Case {
        const char* message;
        const wchar_t* target;
    };
    const std::vector<Case> cases = {
        {"gallery:", L"C:\\Users\\ann\\Desktop\\"},
        {"gallery:Holiday", L"C:\\Users\\ann\\Desktop\\Holiday"},
        {"gallery:Holiday/Day1", L"C:\\Users\\ann\\Desktop\\Holiday/Day1"},
        {"gallery:Holiday\\..\\Work", L"C:\\Users\\ann\\Desktop\\Holiday\\..\\Work"},
        // Absolute, inside the Desktop folder, with other letter case or forward slashes.
        {"gallery:c:\\users\\ANN\\desktop\\Holiday", L"c:\\users\\ANN\\desktop\\Holiday"},
        {"gallery:C:/Users/ann/Desktop/Holiday", L"C:/Users/ann/Desktop/Holiday"},
        {"gallery:C:\\Users\\ann\\Desktop", L"C:\\Users\\ann\\Desktop"},
        // Drive-relative on the Desktop folder's own drive: joined onto it.
        {"gallery:C:Holiday", L"C:\\Users\\ann\\Desktop\\Holiday"},
        // UTF-8 in, UTF-16 out, a character above U+FFFF as its surrogate pair.
        {"gallery:\xc3\x84rger", L"C:\\Users\\ann\\Desktop\\\u00c4rger"},
        {"gallery:\xf0\x9f\x98\x80", L"C:\\Users\\ann\\Desktop\\\xd83d\xde00"},
        {"gallery:a.b", L"C:\\Users\\ann\\Desktop\\a.b"},
        {"gallery:CONSOLE", L"C:\\Users\\ann\\Desktop\\CONSOLE"},
        {"gallery:COM10", L"C:\\Users\\ann\\Desktop\\COM10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(decided_target(c.message).native(), c.target);
    }
}

TEST(WindowsDecision, RefusesWhatLeavesTheDesktopFolderOrMeansSomethingElse) {
    const std::vector<const char*> messages = {
        "gallery:..",
        "gallery:Holiday\\..\\..",
        "gallery:\\Windows", // root-relative: the Desktop's drive root
        "gallery:/Users/ann",
        "gallery:D:\\Users\\ann\\Desktop", // another drive
        "gallery:D:Holiday",               // another drive, drive-relative
        "gallery:C:\\Users\\ann\\Desktop2",
        "gallery:C:\\Users\\ann\\Des\xe2\x84\xaatop", // KELVIN SIGN: no file system folds it to k
        "gallery:\\\\server\\share\\Users\\ann\\Desktop",
        "gallery://server/share",
        "gallery:\\\\?\\C:\\Users\\ann\\Desktop\\Holiday", // verbatim prefix
        "gallery:\\\\?\\UNC\\server\\share",
        "gallery:\\\\.\\C:\\Users\\ann\\Desktop\\Holiday", // device prefix
        "gallery://./C:/Users/ann/Desktop",
        "gallery:\\??\\C:\\Users\\ann\\Desktop",
        "gallery:CON", // device names, in any folder
        "gallery:nul",
        "gallery:Holiday\\NUL.txt",
        "gallery:Holiday\\com1",
        "gallery:Holiday\\Com1.jpg\\x",
        "gallery:Holiday\\LPT9",
        "gallery:Holiday\\CON .txt",
        "gallery:CONIN$",
        "gallery:COM\xc2\xb9",
        "gallery:Holiday.", // trimmed by Windows
        "gallery:Holiday ",
        "gallery:Holiday. \\Day1",
        "gallery:...",
        "gallery:Holiday:stream", // an alternate data stream
        "gallery:Holiday\\x:y",
        "gallery:Holiday::$DATA",
    };
    for (const auto* message : messages) {
        SCOPED_TRACE(message);
        EXPECT_EQ(gallery::decide(message, desktop).kind, gallery::Decision::Kind::refused);
    }
}

TEST(WindowsDecision, ComparesTheDesktopFolderWithoutRegardToCase) {
    const fs::path accented = L"C:\\Users\\\u00e4nn\\Desktop";
    const auto decision = gallery::decide("gallery:C:\\USERS\\\xc3\x84NN\\DESKTOP\\x", accented);
    EXPECT_EQ(decision.kind, gallery::Decision::Kind::list);
    EXPECT_TRUE(gallery::lies_within(L"c:\\users\\ann\\desktop", desktop));
    EXPECT_TRUE(gallery::lies_within(L"\\\\SERVER\\Share\\x", L"\\\\server\\share"));
    EXPECT_FALSE(gallery::lies_within(L"\\\\server\\other\\x", L"\\\\server\\share"));
}

TEST(WindowsDecision, ResolvesARelativeDesktopFolderAgainstTheWorkingDirectory) {
    EXPECT_EQ(gallery::decide("gallery:Album", L"Desktop").kind, gallery::Decision::Kind::list);
    EXPECT_EQ(gallery::decide("gallery:..", L"Desktop").kind, gallery::Decision::Kind::refused);
    EXPECT_EQ(gallery::decide("gallery:..\\..\\Desktop", L"Desktop").kind,
              gallery::Decision::Kind::refused);
}

TEST(WindowsPlatform, FullPathIsTheSystemsOwn) {
    EXPECT_EQ(gallery::full_path(L"C:\\a\\..\\b\\.\\c").native(), L"C:\\b\\c");
    EXPECT_EQ(gallery::full_path(L"C:/a/b").native(), L"C:\\a\\b");
    EXPECT_EQ(gallery::full_path(L"\\x").root_name(), fs::current_path().root_name());
    EXPECT_EQ(gallery::full_path(L"x"), fs::current_path() / L"x");
    EXPECT_FALSE(gallery::is_ordinary_root(gallery::full_path(L"\\\\?\\C:\\x")));
    EXPECT_FALSE(gallery::is_ordinary_root(gallery::full_path(L"\\\\.\\pipe\\x")));
    EXPECT_TRUE(gallery::is_ordinary_root(gallery::full_path(L"C:\\x")));
    EXPECT_TRUE(gallery::is_ordinary_root(gallery::full_path(L"\\\\server\\share\\x")));
}

TEST(WindowsPlatform, RequestTextIsDecodedAsUtf8) {
    EXPECT_EQ(gallery::path_from_message("\xc3\x84/\xe2\x98\x83").native(), L"\u00c4/\u2603");
    EXPECT_EQ(gallery::path_from_message("").native(), L"");
    EXPECT_THROW(gallery::path_from_message("\xff"), std::system_error);
}

TEST(WindowsPlatform, NamesAreComparedOrdinallyIgnoringCase) {
    EXPECT_TRUE(gallery::same_name(L"Desktop", L"DESKTOP"));
    EXPECT_TRUE(gallery::same_name(L"\u00c4rger", L"\u00e4RGER"));
    EXPECT_FALSE(gallery::same_name(L"Desktop", L"Desktop2"));
    EXPECT_FALSE(gallery::same_name(L"k", L"\u212a"));
    EXPECT_FALSE(gallery::same_name(L"strasse", L"stra\u00dfe"));
}

TEST(WindowsPlatform, ClaimsThePortExclusively) {
    // With SO_REUSEADDR, Windows would let a second program bind the port beside this one.
    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor acceptor(context, boost::asio::ip::tcp::v4());
    boost::system::error_code error;
    gallery::prepare_acceptor(acceptor, error);
    ASSERT_FALSE(error) << error.message();
    BOOL exclusive = FALSE;
    int size = sizeof exclusive;
    ASSERT_EQ(getsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                         reinterpret_cast<char*>(&exclusive), &size),
              0);
    EXPECT_TRUE(exclusive);
    boost::asio::ip::tcp::acceptor::reuse_address reuse;
    acceptor.get_option(reuse);
    EXPECT_FALSE(reuse.value());
}

class WindowsListing : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("gallery-") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static void touch(const fs::path& file) { std::ofstream(file) << 'x'; }

    fs::path folder;
};

TEST_F(WindowsListing, WritesNamesAboveTheBasicPlaneAsSurrogatePairs) {
    const fs::path album = folder / L"\U0001F600 album";
    fs::create_directory(album);
    touch(album / L"\u00e9t\u00e9.png");
    const std::string document = gallery::ImageViewer(folder).get();
    EXPECT_NE(document.find("\"name\": \"\\ud83d\\ude00 album\""), std::string::npos) << document;
    EXPECT_NE(document.find("\\ud83d\\ude00 album\\\\\\u00e9t\\u00e9.png\""), std::string::npos)
        << document;
}

TEST_F(WindowsListing, DoublesEveryBackslashOfThePath) {
    touch(folder / L"a.png");
    const fs::path listed = folder.native() + L"\\";
    std::string quoted;
    gallery::append_json_string(quoted, listed.native());
    const std::string document = gallery::ImageViewer(listed).get();
    EXPECT_EQ(document, "[{\"type\": \"image\", \"name\": \"a.png\", \"path\": " + quoted +
                            ", \"fullpath\": " + quoted.substr(0, quoted.size() - 1) +
                            "a.png\", \"preview\": \"none\"}]");
    EXPECT_NE(quoted.find(":\\\\"), std::string::npos) << quoted;
}

TEST(WindowsDocument, WritesALoneSurrogateAsItStands) {
    std::string out;
    gallery::append_json_string(out, std::wstring_view(L"a\xd800"
                                                       L"b\xdc00"));
    EXPECT_EQ(out, "\"a\\ud800b\\udc00\"");
}

// The freeze itself needs a real console and a click; what can be checked is the mode the
// console is left in. Wine gives a console to a program started on a terminal, and CTest runs
// this case as windows_console_modes, with GALLERY_NEEDS_CONSOLE set.
TEST(WindowsConsole, QuickEditIsTurnedOffAndTheOtherInputModesKept) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        if (std::getenv("GALLERY_NEEDS_CONSOLE"))
            FAIL() << "standard input is no console";
        GTEST_SKIP() << "standard input is no console";
    }
    const DWORD kept = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                       ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE;
    ASSERT_TRUE(SetConsoleMode(input, kept | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS));

    gallery::prepare_console();

    ASSERT_TRUE(GetConsoleMode(input, &mode));
    EXPECT_EQ(mode & ENABLE_QUICK_EDIT_MODE, 0u);
    EXPECT_EQ(mode & kept, kept);
}

} // namespace
