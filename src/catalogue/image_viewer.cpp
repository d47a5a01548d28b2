#include "catalogue/image_viewer.hpp"

#include "catalogue/folder_reader.hpp"
#include "catalogue/listing_document.hpp"

#include <array>
#include <optional>

namespace gallery {

namespace {

namespace fs = std::filesystem;

// Pattern texts in the platform's own character type.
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

template <std::size_t N>
bool contains_any(NativeText text, const std::array<NativeText, N>& patterns) {
    for (const auto pattern : patterns)
        if (text.find(pattern) != NativeText::npos)
            return true;
    return false;
}

// `folder / name` as text, given what the join puts before every ordinary name.
void join_into(NativeString& joined, NativeText prefix, NativeText folder, NativeText name) {
    if (joins_like_any_name(name)) {
        joined.assign(prefix);
        joined.append(name);
    } else {
        joined = (fs::path(folder) / fs::path(name)).native();
    }
}

// Buffers kept from one entry to the next, so that joining a name allocates nothing.
struct JoinedPaths {
    NativeString fullpath;
    NativeString subfolder_prefix;
    NativeString preview;
};

// The path of the first entry of the subfolder `name` whose name looks like a picture. The
// first match decides, so reading stops there; an unreadable folder throws.
std::optional<NativeText> find_preview(const OpenFolder& parent, NativeText name,
                                       JoinedPaths& paths) {
    const auto subfolder = open_subfolder(parent, name);
    while (const auto entry = next_entry(*subfolder)) {
        if (contains_any(entry->name, preview_patterns)) {
            // The full path ends in a name, so the join puts one separator after it.
            paths.subfolder_prefix.assign(paths.fullpath);
            paths.subfolder_prefix.push_back(fs::path::preferred_separator);
            join_into(paths.preview, paths.subfolder_prefix, paths.fullpath, entry->name);
            return paths.preview;
        }
    }
    return std::nullopt;
}

} // namespace

std::string listing_document(const fs::path& folder, std::size_t size_limit) {
    std::string quoted_path;
    append_json_string(quoted_path, folder.native());
    const NativeString prefix = join_prefix(folder);
    JoinedPaths paths;

    std::string document;
    open_listing(document);
    const auto reader = open_folder(folder);
    while (const auto entry = next_entry(*reader)) {
        join_into(paths.fullpath, prefix, folder.native(), entry->name);
        const NativeText fullpath = paths.fullpath;
        if (is_folder(*reader, *entry))
            append_entry(document, "folder", entry->name, quoted_path, fullpath,
                         find_preview(*reader, entry->name, paths), size_limit);
        // Tested on the full path, folders included: a folder named like a picture gives an
        // image entry too, and so does every entry of a folder named like one.
        if (contains_any(fullpath, picture_patterns))
            append_entry(document, "image", entry->name, quoted_path, fullpath, std::nullopt,
                         size_limit);
    }
    close_listing(document, size_limit);
    return document;
}

std::string ImageViewer::get() const {
    return listing_document(PATH, document_size_limit);
}

} // namespace gallery
