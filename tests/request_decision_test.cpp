#include "service/request_decision.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace gallery {
namespace {

namespace fs = std::filesystem;

struct MarkerCase {
    std::string message;
    std::string request_path;
};

TEST(RemoveMarkers, RemovesEveryMarkerInOnePass) {
    const MarkerCase cases[] = {
        {"gallery:", ""},
        {"gallery:Holiday", "Holiday"},
        {"gallery:gallery:Holiday", "Holiday"},
        {"Holiday gallery:", "Holiday "},
        {"a/gallery:b/gallery:", "a/b/"},
        {"gallgallery:ery:x", "gallery:x"},
        {"gallery:gallery", "gallery"},
        {"Gallery:x", "Gallery:x"},
        {"no marker", "no marker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(remove_markers(c.message), c.request_path);
    }
}

struct ContainmentCase {
    fs::path target;
    fs::path folder;
    bool within;
};

TEST(LiesWithin, JudgesReducedComponents) {
    const ContainmentCase cases[] = {
        {"/home/ann/Desktop", "/home/ann/Desktop", true},
        {"/home/ann/Desktop/", "/home/ann/Desktop", true},
        {"/home/ann/Desktop/Holiday", "/home/ann/Desktop", true},
        {"/home/ann/Desktop/Holiday/../Work", "/home/ann/Desktop", true},
        {"/home/ann/Desktop//./Holiday/.", "/home/ann/Desktop", true},
        {"/home/ann/Desktop/Holiday/../..", "/home/ann/Desktop", false},
        {"/home/ann/Desktop/..", "/home/ann/Desktop", false},
        {"/home/ann/Desktop/../Desktop", "/home/ann/Desktop", true},
        {"/home/ann/Desktop2", "/home/ann/Desktop", false},
        {"/home/ann", "/home/ann/Desktop", false},
        {"/etc", "/home/ann/Desktop", false},
        {"/../../home/ann/Desktop/x", "/home/ann/Desktop", true},
#ifndef _WIN32
        // POSIX names differ by letter case; Windows ones do not (windows_platform_test.cpp).
        {"/home/ann/desktop", "/home/ann/Desktop", false},
#endif
        {"/home/ann/Desktop/a/../../Desktop/b", "/home/ann/Desktop/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string() + " within " + c.folder.string());
        EXPECT_EQ(lies_within(c.target, c.folder), c.within);
    }
}

TEST(LiesWithin, RelativePathsAreJudgedFromTheWorkingDirectory) {
    // A relative Desktop folder and a leading ".." must not cancel out.
    EXPECT_FALSE(lies_within("Desktop/../../Desktop", "Desktop"));
    EXPECT_FALSE(lies_within("Desktop/..", "Desktop"));
    EXPECT_TRUE(lies_within("Desktop/Holiday", "Desktop"));
    EXPECT_TRUE(lies_within(fs::current_path() / "Desktop" / "x", "Desktop"));
}

TEST(Decide, MessagesWithoutTheMarkerAreNoRequests) {
    for (const char* message : {"", "Gallery:Holiday", "gallery", "GALLERY:", "galler y:"}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(decide(message, "/home/ann/Desktop").kind, Decision::Kind::not_a_request);
    }
}

#ifndef _WIN32
// The POSIX join; the Windows one, with drives and backslashes, is in windows_platform_test.cpp.
TEST(Decide, JoinsTheRequestPathOntoTheDesktopAsWritten) {
    const fs::path desktop = "/home/ann/Desktop";
    const struct {
        std::string message;
        fs::path target;
    } cases[] = {
        {"gallery:", "/home/ann/Desktop/"},
        {"gallery:Holiday", "/home/ann/Desktop/Holiday"},
        {"gallery:gallery:Holiday", "/home/ann/Desktop/Holiday"},
        {"Holiday gallery:", "/home/ann/Desktop/Holiday "},
        {"gallery:Holiday/../Work", "/home/ann/Desktop/Holiday/../Work"},
        {"gallery:/home/ann/Desktop/Holiday", "/home/ann/Desktop/Holiday"},
        {"gallery:Holiday\\Day1", "/home/ann/Desktop/Holiday\\Day1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto decision = decide(c.message, desktop);
        EXPECT_EQ(decision.kind, Decision::Kind::list);
        EXPECT_EQ(decision.target.native(), c.target.native());
    }
}

#endif

TEST(Decide, RefusesTargetsOutsideTheDesktopAndPathsWithNul) {
    using namespace std::string_literals;
    for (const std::string& message :
         {"gallery:.."s, "gallery:Holiday/../.."s, "gallery:/etc"s, "gallery:/home/ann"s,
          "gallery:Holiday\0/../.."s, "gallery:\0"s, "gallery:Holiday\0"s}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(decide(message, "/home/ann/Desktop").kind, Decision::Kind::refused);
    }
}

// The longest path the system takes: bytes on POSIX systems, UTF-16 units on Windows. The
// folder part is built of short names, each of which the system would take on its own.
TEST(Decide, RefusesPathsLongerThanTheSystemTakes) {
#ifdef _WIN32
    constexpr std::size_t longest = 32767;
    const fs::path desktop = "C:\\Users\\ann\\Desktop";
    // Two units of two bytes each in UTF-8: the limit counts units, not bytes.
    const std::string two_units = "\xc3\xa9\xc3\xa9";
#else
    constexpr std::size_t longest = 4096;
    const fs::path desktop = "/home/ann/Desktop";
    const std::string two_units = "ab";
#endif
    const std::size_t joined = decide("gallery:x", desktop).target.native().size() - 1;
    const auto request_of = [&](std::size_t units) {
        std::string request = "gallery:";
        for (std::size_t i = 0; i + 2 <= units; i += 2)
            request += i % 100 == 98 ? "x/" : two_units;
        if (units % 2)
            request += "y";
        return request;
    };
    for (const std::size_t length : {longest - 1, longest}) {
        SCOPED_TRACE(length);
        const auto decision = decide(request_of(length - joined), desktop);
        EXPECT_EQ(decision.kind, Decision::Kind::list);
        EXPECT_EQ(decision.target.native().size(), length);
    }
    for (const std::size_t length : {longest + 1, longest + 2, 4 * longest}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(decide(request_of(length - joined), desktop).kind, Decision::Kind::refused);
    }
}

} // namespace
} // namespace gallery
