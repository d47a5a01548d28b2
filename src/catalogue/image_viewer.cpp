#include "catalogue/image_viewer.hpp"

#include "catalogue/listing_document.hpp"

#include <array>
#include <optional>

namespace gallery {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
#define GALLERY_NATIVE(text) L##text

#else
#define GALLERY_NATIVE(text) text

#endif

// Letters are compared case-sensitively. The picture patterns leave out ".JPEG" and ".JPG" on
// purpose: a file named only so is no picture entry, though it may be a folder's preview.
constexpr std::array<NativeText, 6> preview_patterns = {
    GALLERY_NATIVE(".jpg"), GALLERY_NATIVE(".PNG"), GALLERY_NATIVE(".JPEG"),
    GALLERY_NATIVE(".JPG"), GALLERY_NATIVE(".png"), GALLERY_NATIVE(".jpeg")};
constexpr std::array<NativeText, 4> picture_patterns = {
    GALLERY_NATIVE(".jpg"), GALLERY_NATIVE(".PNG"), GALLERY_NATIVE(".jpeg"),
    GALLERY_NATIVE(".png")};

// The last component of an entry's path, without a copy. No name holds a separator (nor, on
// Windows, the colon of a drive), and names are short: scan back from the end.
constexpr bool is_name_delimiter(std::filesystem::path::value_type c) {
#ifdef _WIN32
    return c == L'\\' || c == L'/' || c == L':';
#else
    return c == '/';
#endif
}

NativeText name_of(const fs::path& entry_path) {
    const NativeText text = entry_path.native();
    auto start = text.size();
    while (start > 0 && !is_name_delimiter(text[start - 1]))
        --start;
    return text.substr(start);
}

template <std::size_t N>
bool contains_any(NativeText text, const std::array<NativeText, N>& patterns) {
    for (const auto pattern : patterns)
        if (text.find(pattern) != NativeText::npos)
            return true;
    return false;
}

// A failed test (the entry is gone, or no access) counts as no folder.
bool is_folder(const fs::directory_entry& entry) {
    std::error_code ignored;
    return entry.is_directory(ignored);
}

// The first entry of `folder` whose name looks like a picture. The first match decides, so
// reading stops there; an unreadable folder throws.
std::optional<fs::path> find_preview(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (contains_any(name_of(entry.path()), preview_patterns))
            return entry.path();
    return std::nullopt;
}

} // namespace

std::string ImageViewer::get() const {
    std::string quoted_path;
    append_json_string(quoted_path, PATH.native());

    std::string document;
    open_listing(document);
    for (const auto& entry : fs::directory_iterator(PATH)) {
        // The listing joins PATH and the name by the platform's rules: this is the full path.
        const fs::path& fullpath = entry.path();
        const NativeText name = name_of(fullpath);
        if (is_folder(entry)) {
            const auto preview = find_preview(fullpath);
            append_entry(document, "folder", name, quoted_path, fullpath.native(),
                         preview ? std::optional<NativeText>(preview->native()) : std::nullopt);
        }
        // Tested on the full path, folders included: a folder named like a picture gives an
        // image entry too, and so does every entry of a folder named like one.
        if (contains_any(fullpath.native(), picture_patterns))
            append_entry(document, "image", name, quoted_path, fullpath.native(), std::nullopt);
    }
    close_listing(document);
    return document;
}

} // namespace gallery
