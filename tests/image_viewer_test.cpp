#include "catalogue/folder_reader.hpp"
#include "catalogue/image_viewer.hpp"
#include "catalogue/listing_document.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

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
                                    {"image", "IMG_2.JPG", "none"},
                                    {"image", "IMG_3.JPEG", "none"},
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

// A document of exactly the limit is written, one byte more fails whole: with plain names, whose
// size is known before anything is written, and with names whose escapes make it larger.
TEST_F(ImageViewerTest, DocumentFailsWholeOnlyWhenItWouldPassTheSizeLimit) {
    for (const char* name :
         {"Day1/IMG_1.JPG", "Empty/notes.txt", "album.jpg/x.png", "beach.jpg", "notes.txt"})
        file(fs::path("plain") / name);
    file(u8"escaped/\u00c4rger/\U0001F600.png");
    file(u8"escaped/caf\u00e9.png");
    file("escaped/plain.png");
    for (const char* folder : {"plain", "escaped"}) {
        SCOPED_TRACE(folder);
        const auto document = listing_document(root / folder, document_size_limit);
        EXPECT_EQ(json::parse(document).size(), std::string_view(folder) == "plain" ? 5u : 3u);
        EXPECT_EQ(listing_document(root / folder, document.size()), document);
        EXPECT_THROW(listing_document(root / folder, document.size() - 1), std::length_error);
        EXPECT_THROW(listing_document(root / folder, document.size() / 2), std::length_error);
    }
}

// Asked for room, the service learns the document's exact size before any of it is written; a
// document it has no room for is not written at all.
TEST_F(ImageViewerTest, RoomIsAskedForWithTheExactSizeBeforeTheDocumentIsWritten) {
    for (const char* name : {"Day1/IMG_1.JPG", "beach.jpg", "notes.txt"})
        file(fs::path("folder") / name);
    const auto expected = listing_document(root / "folder", document_size_limit);
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room);
        std::vector<std::size_t> asked;
        const auto document =
            listing_document(root / "folder", document_size_limit, [&](std::size_t size) {
                asked.push_back(size);
                return room;
            });
        EXPECT_EQ(asked, std::vector<std::size_t>{expected.size()});
        EXPECT_EQ(document, room ? std::optional(expected) : std::nullopt);
    }
}

// A name may take six bytes in the document for each of its own. The document is still written
// into one buffer of exactly its size: one that outgrew its buffer would have been held twice,
// in the old buffer and the new, while it was copied.
TEST_F(ImageViewerTest, DocumentIsWrittenIntoOneBufferOfItsExactSize) {
#ifdef _WIN32
    const std::vector<fs::path> names = {L"\u00c4rger \u65e5\u672c.png", L"\U0001F600\u00e9.jpg",
                                         L"{it's} \u00a0.JPG", L"\u00e9t\u00e9 \u2603"};
#else
    const std::vector<fs::path> names = {std::string(200, '\xff') + ".png",
                                         "\x01\t\"\\" + std::string(50, '\x80') + ".jpg",
                                         "\xc3\x84rger \xe6\x97\xa5.JPG", std::string(100, '\xfe')};
#endif
    const auto folder = fs::path(u8"d\u00e9j\u00e0 \u2603");
    for (const auto& name : names) {
        file(folder / name);
        file(folder / (fs::path("in ") += name) / name);
    }
    const auto document = listing_document(root / folder, document_size_limit);
    // A lone \udcXX, which stands for a byte that is no UTF-8, is no JSON a parser here takes.
    std::size_t entries = 0;
    for (auto at = document.find(R"({"type": )"); at != std::string::npos;
         at = document.find(R"({"type": )", at + 1))
        ++entries;
    // Three pictures, and four subfolders, three of them named like pictures.
    EXPECT_EQ(entries, 3u + 4u + 3u);
    EXPECT_GT(document.size(), 2000u);
    EXPECT_EQ(document.capacity(), document.size());
}

#ifndef _WIN32
// The process may open descriptors below `limit` only, for as long as this lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit) {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &before_), 0);
        rlimit tight = before_;
        tight.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &before_); }

private:
    rlimit before_{};
};

// A subfolder that cannot be opened only because the process has no descriptor to spare is no
// folder without a preview: the listing fails, and a later one finds the preview.
TEST_F(ImageViewerTest, RunningOutOfDescriptorsFailsTheListing) {
    file("Album/a.png");
    const int lowest_free = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest_free, 0);
    close(lowest_free);
    std::error_code failure;
    try {
        // The listed folder takes the last descriptor, and its subfolder finds none. (The
        // sanitizers need descriptors of their own to check the exception, so the limit goes
        // before it is caught.)
        const DescriptorLimit tight(static_cast<rlim_t>(lowest_free) + 1);
        ImageViewer(root).get();
    } catch (const fs::filesystem_error& error) {
        failure = error.code();
    }
    EXPECT_EQ(failure, std::errc::too_many_files_open);
    EXPECT_EQ(listing(root)[0]["preview"], (root / "Album/a.png").string());
}
#endif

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

// The listing as std::filesystem makes it: every path is the library's own join of the folder
// and a name, and every folder test its own status call. The listing must read the same, byte
// for byte, whatever the shape of the folder's path.
template <std::size_t N>
bool contains_any(const fs::path::string_type& text, const std::array<const char*, N>& patterns) {
    for (const char* pattern : patterns)
        if (text.find(fs::path(pattern).native()) != fs::path::string_type::npos)
            return true;
    return false;
}

std::string listing_by_std_filesystem(const fs::path& folder) {
    constexpr std::array picture_patterns = {".jpg", ".PNG", ".JPEG", ".JPG", ".png", ".jpeg"};
    std::string quoted_path;
    append_json_string(quoted_path, folder.native());
    std::string document;
    open_listing(document);
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& fullpath = entry.path();
        const auto name = fullpath.filename().native();
        std::error_code failed_test;
        if (fs::is_directory(fullpath, failed_test)) {
            // A subfolder that cannot be read has no preview.
            std::optional<fs::path> preview;
            std::error_code unreadable;
            for (fs::directory_iterator inner(fullpath, unreadable), end;
                 !unreadable && inner != end; inner.increment(unreadable))
                if (contains_any(inner->path().filename().native(), picture_patterns)) {
                    preview = inner->path();
                    break;
                }
            append_entry(document, "folder", name, quoted_path, fullpath.native(),
                         preview ? std::optional<NativeText>(preview->native()) : std::nullopt,
                         document_size_limit);
        }
        if (contains_any(fullpath.native(), picture_patterns))
            append_entry(document, "image", name, quoted_path, fullpath.native(), std::nullopt,
                         document_size_limit);
    }
    close_listing(document, document_size_limit);
    return document;
}

// The document, or a mark that the listing failed: both ways must agree on that too.
template <typename List> std::string outcome(List list) {
    try {
        return list();
    } catch (const fs::filesystem_error&) {
        return "(failed)";
    }
}

// Runs the test in `folder` and goes back where it was when it ends.
struct WorkingFolder {
    fs::path before = fs::current_path();
    explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(before); }
};

TEST_F(ImageViewerTest, EveryShapeOfPathReadsAsTheStandardJoinMakesIt) {
    file("Album/IMG_1.JPG");
    file("Album/b.png");
    folder("Empty");
    file("album.jpg/x.png");
    file("notes.txt");
    file("beach.jpg");
    file(u8"\u00c4rger/\U0001F600.png");
#ifndef _WIN32
    fs::create_directory_symlink(root / "Album", root / "Linked");
    fs::create_symlink(root / "missing", root / "dangling.png");
#endif
    const WorkingFolder here(root);
    const auto r = root.native();
    const auto s = fs::path::string_type(1, fs::path::preferred_separator);
    const auto name = root.filename().native();
    std::vector<fs::path::string_type> shapes = {
        r,
        r + s,
        r + s + s,
        r + s + fs::path(".").native(),
        r + s + fs::path("Album").native() + s + fs::path("..").native(),
        fs::path(".").native(),
        fs::path(".").native() + s,
        fs::path("..").native() + s + name,
        fs::path("..").native() + s + name + s,
    };
#ifdef _WIN32
    // Both separators, and the drive-relative forms: "C:" is the working folder on drive C.
    const auto drive = root.root_name().native();
    for (const auto& shape : {r + L"/", fs::path(root).make_preferred().native(),
                              fs::path(root.generic_wstring()).native(), drive,
                              drive + L"..\\" + name, root.root_name().native() + L"\\"})
        shapes.push_back(shape);
#endif
    for (const auto& shape : shapes) {
        SCOPED_TRACE(fs::path(shape).string());
        EXPECT_EQ(outcome([&] { return ImageViewer(shape).get(); }),
                  outcome([&] { return listing_by_std_filesystem(shape); }));
    }
}

TEST_F(ImageViewerTest, FolderPrefixIsWhatTheStandardJoinPutsBeforeAName) {
    // Roots and drives, which no test may list whole, at least join as the library joins.
    std::vector<fs::path> folders = {"/", "//", "/tmp", "/tmp/", "a", "a/", "."};
#ifdef _WIN32
    for (const char* windows_folder : {"C:", "C:\\", "C:/", "C:x", "C:x\\", "\\", "\\x",
                                       "\\\\server\\share", "\\\\server\\share\\"})
        folders.emplace_back(windows_folder);
#endif
    for (const auto& folder : folders)
        for (const char* name : {"a", "b.png", ".hidden", "x y"}) {
            SCOPED_TRACE(folder.string() + " " + name);
            EXPECT_EQ(join_prefix(folder) + fs::path(name).native(), (folder / name).native());
        }
}

// Folders far deeper than the 260 characters that once bounded a Windows path. Made and
// removed through the system's own calls, with the \\?\ prefix on Windows, since the test's
// standard library may not reach that deep itself.
class DeepFolders {
public:
    explicit DeepFolders(const fs::path& base) : base_(base) {}
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;
    ~DeepFolders() {
        for (auto made = made_.rbegin(); made != made_.rend(); ++made)
            remove(made->first, made->second);
    }

    // `relative` below the base, one folder per component, and the full path as text.
    fs::path::string_type folder(const std::vector<fs::path::string_type>& relative) {
        auto path = base_.native();
        for (const auto& component : relative) {
            path += fs::path::preferred_separator;
            path += component;
            if (!exists(path))
                make(path, true);
        }
        return path;
    }
    void file(const fs::path::string_type& path) { make(path, false); }

private:
    fs::path base_;
    std::vector<std::pair<fs::path::string_type, bool>> made_;

#ifdef _WIN32
    static std::wstring verbatim(const std::wstring& path) {
        return L"\\\\?\\" + path;
    }
    static bool exists(const std::wstring& path) {
        return GetFileAttributesW(verbatim(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    void make(const std::wstring& path, bool is_folder) {
        const bool made =
            is_folder ? CreateDirectoryW(verbatim(path).c_str(), nullptr) != 0
                      : CloseHandle(CreateFileW(verbatim(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)) != 0;
        ASSERT_TRUE(made) << "cannot make a path of " << path.size() << " characters";
        made_.emplace_back(path, is_folder);
    }
    static void remove(const std::wstring& path, bool is_folder) {
        if (is_folder)
            RemoveDirectoryW(verbatim(path).c_str());
        else
            DeleteFileW(verbatim(path).c_str());
    }
#else
    static bool exists(const std::string& path) {
        return fs::exists(path);
    }
    void make(const std::string& path, bool is_folder) {
        if (is_folder)
            fs::create_directory(path);
        else
            std::ofstream(path).put('x');
        made_.emplace_back(path, is_folder);
    }
    static void remove(const std::string& path, bool) {
        fs::remove(path);
    }
#endif
};

TEST_F(ImageViewerTest, ListsFoldersDeeperThanTheOldPathLimit) {
    DeepFolders deep(root);
    const auto named = [](char letter, std::size_t length) {
        return fs::path::string_type(length, static_cast<fs::path::value_type>(letter));
    };
    // mid\A(100)\B(100)\C(60) once listed as empty, and its parent got no reply at all.
    const std::vector<std::vector<fs::path::string_type>> trees = {
        {fs::path("mid").native(), named('A', 100), named('B', 100), named('C', 60)},
        {fs::path("far").native(), named('D', 200), named('E', 200), named('F', 200),
         named('G', 200), named('H', 200), named('I', 100)},
    };
    for (const auto& tree : trees) {
        const auto leaf = deep.folder(tree);
        const auto parent = leaf.substr(0, leaf.size() - tree.back().size() - 1);
        ASSERT_GT(leaf.size(), tree.size() > 4 ? 1000u : 260u);
        SCOPED_TRACE("a folder of " + std::to_string(leaf.size()) + " characters");
        const auto s = fs::path::string_type(1, fs::path::preferred_separator);
        const auto picture = fs::path("IMG_1.jpg").native();
        deep.file(leaf + s + picture);
        deep.folder([&] {
            auto inner = tree;
            inner.push_back(fs::path("Inner").native());
            return inner;
        }());

        const auto leaf_text = fs::path(leaf).string();
        const auto document = json::parse(ImageViewer(leaf).get());
        ASSERT_EQ(document.size(), 2u);
        for (const auto& entry : document) {
            EXPECT_EQ(entry["path"], leaf_text);
            EXPECT_EQ(entry["fullpath"], leaf_text + sep + entry["name"].get<std::string>());
        }
        EXPECT_EQ(entries_of(document), (std::multiset<Entry>{{"image", "IMG_1.jpg", "none"},
                                                              {"folder", "Inner", "none"}}));

        const auto above = json::parse(ImageViewer(parent).get());
        ASSERT_EQ(above.size(), 1u);
        EXPECT_EQ(above[0]["fullpath"], leaf_text);
        EXPECT_EQ(above[0]["preview"], leaf_text + sep + "IMG_1.jpg");
    }
}

} // namespace
} // namespace gallery
