#include "catalogue/image_viewer.hpp"

#include "catalogue/folder_reader.hpp"
#include "catalogue/listing_document.hpp"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The name of the first entry of the subfolder `name` whose name looks like a picture, kept at
// the end of `names`. The first match decides, so reading stops there; an unreadable folder
// throws.
std::optional<std::size_t> find_preview(const OpenFolder& parent, NativeText name,
                                        NativeString& names) {
    const auto subfolder = open_subfolder(parent, name);
    while (const auto entry = next_entry(*subfolder)) {
        if (contains_any(entry->name, preview_patterns)) {
            names.append(entry->name);
            return entry->name.size();
        }
    }
    return std::nullopt;
}

// One entry of the folder as read, before any of the document is written: its name (and its
// preview's) are spans of one shared buffer of names.
struct ReadEntry {
    std::size_t name_start;
    std::size_t name_size;
    bool folder;
    bool picture;
    std::optional<std::size_t> preview_size; // the preview's name follows the entry's own
};

// The fewest bytes an entry can take in the document: every character written as itself.
// Escapes only add to it, so a document whose entries pass the limit by this count is too
// large for certain.
std::size_t least_entry_size(std::string_view type, std::size_t quoted_path, std::size_t name,
                             std::size_t fullpath, std::optional<std::size_t> preview) {
    constexpr std::size_t members =
        std::string_view(R"(, {"type": "", "name": , "path": )").size() +
        std::string_view(R"(, "fullpath": , "preview": })").size();
    return members + type.size() + (name + 2) + quoted_path + (fullpath + 2) +
           (preview ? *preview + 2 : std::string_view(R"("none")").size());
}

} // namespace

std::string listing_document(const fs::path& folder, std::size_t size_limit) {
    std::string quoted_path;
    append_json_string(quoted_path, folder.native());
    const NativeString prefix = join_prefix(folder);
    JoinedPaths paths;

    // First the folder is read whole, subfolders' previews included, so that the document
    // can be given its size at once: it then grows without copies, and one that would pass
    // the limit fails before it is built.
    NativeString names;
    std::vector<ReadEntry> entries;
    std::size_t least_size = 2;
    // No pattern holds a separator or a drive's colon, with which the prefix ends, so a match
    // lies in the prefix or in the name: the prefix, the same for every entry, is tested once.
    const bool prefix_looks_like_picture = contains_any(NativeText(prefix), picture_patterns);
    const auto reader = open_folder(folder);
    while (const auto entry = next_entry(*reader)) {
        ReadEntry read{names.size(), entry->name.size(), false, false, std::nullopt};
        names.append(entry->name);
        std::size_t fullpath_size = prefix.size() + entry->name.size();
        // Tested on the full path, folders included: a folder named like a picture gives an
        // image entry too, and so does every entry of a folder named like one.
        if (joins_like_any_name(entry->name)) {
            read.picture = prefix_looks_like_picture || contains_any(entry->name, picture_patterns);
        } else {
            join_into(paths.fullpath, prefix, folder.native(), entry->name);
            fullpath_size = paths.fullpath.size();
            read.picture = contains_any(paths.fullpath, picture_patterns);
        }
        if (is_folder(*reader, *entry)) {
            read.folder = true;
            read.preview_size = find_preview(*reader, entry->name, names);
            std::optional<std::size_t> least_preview;
            if (read.preview_size) {
                const NativeText preview_name =
                    NativeText(names).substr(names.size() - *read.preview_size);
                // A name that joins by other rules may make a shorter path: counted as empty.
                least_preview =
                    joins_like_any_name(preview_name) ? fullpath_size + 1 + *read.preview_size : 0;
            }
            least_size += least_entry_size("folder", quoted_path.size(), read.name_size,
                                           fullpath_size, least_preview);
        }
        if (read.picture)
            least_size += least_entry_size("image", quoted_path.size(), read.name_size,
                                           fullpath_size, std::nullopt);
        if (least_size > size_limit + 2)
            throw std::length_error("the listing document would pass " +
                                    std::to_string(size_limit) + " bytes");
        entries.push_back(read);
    }

    // The folder's part of every path is written into JSON once. It ends in an ASCII character
    // (a separator, or the colon of a drive), after which a name's text can be written apart.
    std::string written_prefix;
    append_json_text(written_prefix, prefix);
    std::string written_subfolder;
    const NativeText separator(&fs::path::preferred_separator, 1);

    std::string document;
    document.reserve(least_size);
    open_listing(document);
    const NativeText all_names = names;
    for (const auto& read : entries) {
        const NativeText name = all_names.substr(read.name_start, read.name_size);
        const bool joins_plainly = joins_like_any_name(name);
        if (!joins_plainly)
            join_into(paths.fullpath, prefix, folder.native(), name);
        const PathText fullpath =
            joins_plainly ? PathText{written_prefix, name} : PathText{{}, paths.fullpath};
        if (read.folder) {
            std::optional<PathText> preview;
            if (read.preview_size) {
                const NativeText preview_name =
                    all_names.substr(read.name_start + read.name_size, *read.preview_size);
                if (joins_like_any_name(preview_name)) {
                    // The full path ends in a name, so the join puts one separator after it.
                    written_subfolder.assign(fullpath.written);
                    append_json_text(written_subfolder, fullpath.rest);
                    append_json_text(written_subfolder, separator);
                    preview = PathText{written_subfolder, preview_name};
                } else {
                    if (joins_plainly) // else joined above, and `fullpath` is a view of it
                        join_into(paths.fullpath, prefix, folder.native(), name);
                    paths.subfolder_prefix.assign(paths.fullpath);
                    paths.subfolder_prefix.push_back(fs::path::preferred_separator);
                    join_into(paths.preview, paths.subfolder_prefix, paths.fullpath, preview_name);
                    preview = PathText{{}, paths.preview};
                }
            }
            append_entry(document, "folder", name, quoted_path, fullpath, preview, size_limit);
        }
        if (read.picture)
            append_entry(document, "image", name, quoted_path, fullpath, std::nullopt, size_limit);
    }
    close_listing(document, size_limit);
    return document;
}

std::string ImageViewer::get() const {
    return listing_document(PATH, document_size_limit);
}

} // namespace gallery
