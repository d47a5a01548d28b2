#include "catalogue/image_viewer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <tuple>

namespace gallery {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The separator the listing puts between a folder and a name, as text and as written in JSON.
const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
const std::string json_sep = sep == "/" ? "/" : R"(\\)";

// A real folder per test, removed afterwards.
class ImageViewerTest : public testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        root =
            fs::temp_directory_path() / ("image-viewer-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void file(const fs::path& relative) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative).put('x');
    }
    void folder(const fs::path& relative) { fs::create_directories(root / relative); }

    json listing(const fs::path& path) { return json::parse(ImageViewer(path).get()); }
};

using Entry = std::tuple<std::string, std::string, std::string>; // type, name, preview

std::multiset<Entry> entries_of(const json& document) {
    std::multiset<Entry> entries;
    for (const auto& entry : document)
        entries.emplace(entry["type"], entry["name"], entry["preview"]);
    return entries;
}

// The names of a folder in the order the system gives them, read without std::filesystem.
std::vector<std::string> names_in_system_order(const fs::path& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(fs::path(name).string());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
#else
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir))
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
#endif
}

TEST_F(ImageViewerTest, EmptyFolderGivesAnEmptyArray) {
    EXPECT_EQ(ImageViewer(root).get(), "[]");
}

TEST_F(ImageViewerTest, ListsSubfoldersWithPreviewsAndPictures) {
    file("Day1/IMG_1.JPG");
    file("Day1/notes.txt");
    file("Day1/Deeper/deep.png");
    folder("Empty");
    file("NoPictures/a.txt");
    file("NoPictures/b.Jpg");
    // No two names differ by letter case alone: on Windows they would be one file.
    for (const char* name : {"beach.jpg", "IMG_2.JPG", "IMG_3.JPEG", "photo.jpeg", "shot.png",
                             "snap.PNG", "notes.png.txt", "notes.txt", "Mixed.Jpg", ".hidden.png"})
        file(name);

    const auto document = listing(root);
    const auto r = root.string();
    EXPECT_EQ(entries_of(document),
              (std::multiset<Entry>{{"folder", "Day1", r + sep + "Day1" + sep + "IMG_1.JPG"},
                                    {"folder", "Empty", "none"},
                                    {"folder", "NoPictures", "none"},
                                    {"image", "beach.jpg", "none"},
                                    {"image", "photo.jpeg", "none"},
                                    {"image", "shot.png", "none"},
                                    {"image", "snap.PNG", "none"},
                                    {"image", "notes.png.txt", "none"},
                                    {"image", ".hidden.png", "none"}}));
    for (const auto& entry : document) {
        EXPECT_EQ(entry["path"], r);
        EXPECT_EQ(entry["fullpath"], r + sep + entry["name"].get<std::string>());
    }
}

TEST_F(ImageViewerTest, ListsEntriesInTheSystemsOrder) {
    for (int i = 0; i < 40; ++i)
        file((fs::path("p") += std::to_string(i)) += ".png");
    std::vector<std::string> listed;
    for (const auto& entry : listing(root))
        listed.push_back(entry["name"]);
    EXPECT_EQ(listed, names_in_system_order(root));
}

TEST_F(ImageViewerTest, PreviewIsTheFirstMatchingNameInTheSystemsOrder) {
    for (const char* name : {"IMG_1.JPG", "b.png", "c.txt", "d.jpeg", "e.PNG", "f.JPEG"})
        file(fs::path("Album") / name);
    std::string first_match;
    for (const auto& name : names_in_system_order(root / "Album"))
        if (name != "c.txt") {
            first_match = name;
            break;
        }
    const auto document = listing(root);
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document[0]["preview"], (root / "Album" / first_match).string());
}

TEST_F(ImageViewerTest, FolderNamedLikeAPictureGivesAFolderThenAnImageEntry) {
    file("Outer/album.jpg/x.png");
    const auto document = listing(root / "Outer");
    ASSERT_EQ(document.size(), 2u);
    EXPECT_EQ(document[0]["type"], "folder");
    EXPECT_EQ(document[0]["preview"], (root / "Outer/album.jpg/x.png").make_preferred().string());
    EXPECT_EQ(document[1]["type"], "image");
    EXPECT_EQ(document[1]["fullpath"], (root / "Outer/album.jpg").make_preferred().string());

    // Listed one level up, the folder itself is its parent's preview.
    const auto parent = listing(root);
    ASSERT_EQ(parent.size(), 1u);
    EXPECT_EQ(parent[0]["preview"], (root / "Outer/album.jpg").make_preferred().string());
}

TEST_F(ImageViewerTest, PictureTestLooksAtTheFullPath) {
    file("Trip.jpg.d/notes.txt");
    file("Trip.jpg.d/Sub/a.txt");
    file("Trip.jpg.d/IMG_9.JPG");
    EXPECT_EQ(entries_of(listing(root / "Trip.jpg.d")),
              (std::multiset<Entry>{{"image", "notes.txt", "none"},
                                    {"image", "IMG_9.JPG", "none"},
                                    {"folder", "Sub", "none"},
                                    {"image", "Sub", "none"}}));
}

TEST_F(ImageViewerTest, FollowsLinksAndTreatsDanglingOnesAsNoFolder) {
    file("Real/pic.png");
    file("target.txt");
    try {
        fs::create_directory_symlink(root / "Real", root / "Linked");
    } catch (const fs::filesystem_error& error) {
        // libstdc++ for Windows makes no symbolic links, and Windows grants them only to some
        // accounts.
        GTEST_SKIP() << "no symbolic links on this system: " << error.what();
    }
    fs::create_symlink(root / "missing", root / "dangling");
    fs::create_symlink(root / "missing", root / "dangling.png");
    fs::create_symlink(root / "target.txt", root / "file-link.jpg");
    const auto r = root.string();
    EXPECT_EQ(entries_of(listing(root)),
              (std::multiset<Entry>{{"folder", "Real", r + sep + "Real" + sep + "pic.png"},
                                    {"folder", "Linked", r + sep + "Linked" + sep + "pic.png"},
                                    {"image", "dangling.png", "none"},
                                    {"image", "file-link.jpg", "none"}}));
}

TEST_F(ImageViewerTest, TrailingSeparatorShowsInPathButIsNotDoubled) {
    file("Holiday/IMG_1.JPG");
    file("a.png");
    const auto desktop = root.string() + sep;
    for (const auto& entry : json::parse(ImageViewer(desktop).get())) {
        EXPECT_EQ(entry["path"], desktop);
        EXPECT_EQ(entry["fullpath"], desktop + entry["name"].get<std::string>());
        if (entry["type"] == "folder") {
            EXPECT_EQ(entry["preview"], desktop + "Holiday" + sep + "IMG_1.JPG");
        }
    }
}

TEST_F(ImageViewerTest, PathIsWrittenAsGivenWithoutReduction) {
    file("Holiday/a.png");
    file("Work/b.png");
    const auto path = root.string() + "/Holiday/../Work";
    const auto document = listing(path);
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document[0]["path"], path);
    EXPECT_EQ(document[0]["fullpath"], path + sep + "b.png");
}

TEST_F(ImageViewerTest, NamesOutsideAsciiAreEscapedEverywhere) {
    file(u8"\u00c4rger/\U0001F600.png");
#ifndef _WIN32
    // A POSIX name is bytes, and these are no UTF-8; a Windows name is always UTF-16.
    file("caf\xff.png");
#endif
    const auto text = ImageViewer(root).get();
    for (unsigned char c : text)
        ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "the document must be printable ASCII";
    EXPECT_NE(text.find(R"("name": "\u00c4rger")"), std::string::npos);
    EXPECT_NE(text.find(json_sep + R"(\u00c4rger", )"), std::string::npos);
    EXPECT_NE(text.find(json_sep + R"(\u00c4rger)" + json_sep + R"(\ud83d\ude00.png")"),
              std::string::npos);
#ifndef _WIN32
    EXPECT_NE(text.find(R"("name": "caf\udcff.png")"), std::string::npos);
#endif
}

TEST_F(ImageViewerTest, EachCallScansAfresh) {
    const ImageViewer viewer(root);
    EXPECT_EQ(viewer.get(), "[]");
    file("new.png");
    EXPECT_EQ(json::parse(viewer.get()).size(), 1u);
}

TEST_F(ImageViewerTest, FailsWholeWhenThePathCannotBeListed) {
    file("a-file.png");
    EXPECT_THROW(ImageViewer(root / "missing").get(), fs::filesystem_error);
    EXPECT_THROW(ImageViewer(root / "a-file.png").get(), fs::filesystem_error);
    EXPECT_THROW(ImageViewer("").get(), fs::filesystem_error);
}

} // namespace
} // namespace gallery
