#include "catalogue/image_viewer.hpp"

#include "catalogue/folder_reader.hpp"
#include "catalogue/listing_document.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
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

// What makes a name a picture, and a subfolder's preview: any of these texts anywhere in it,
// letters compared case-sensitively, so ".Jpg" is none of them. Cameras write upper case.
constexpr std::array<NativeText, 6> picture_patterns = {
    GALLERY_NATIVE(".jpg"), GALLERY_NATIVE(".PNG"), GALLERY_NATIVE(".JPEG"),
    GALLERY_NATIVE(".JPG"), GALLERY_NATIVE(".png"), GALLERY_NATIVE(".jpeg")};
constexpr auto dot = GALLERY_NATIVE('.');
static_assert(std::ranges::all_of(picture_patterns,
                                  [](NativeText pattern) { return pattern.front() == dot; }));

// Every pattern begins with a dot, so only what follows each dot of `text` is compared.
bool looks_like_picture(NativeText text) {
    for (auto at = text.find(dot); at != NativeText::npos; at = text.find(dot, at + 1)) {
        const NativeText rest = text.substr(at);
        for (const auto pattern : picture_patterns)
            if (rest.starts_with(pattern))
                return true;
    }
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

// The full path of an entry and the path of a subfolder's preview, as the document writes
// them. The folder's part, the same for every entry, is written into JSON once: it ends in an
// ASCII character (a separator, or the colon of a drive), after which a name's text can be
// written apart. The buffers stay from one entry to the next, so that a join allocates nothing.
class EntryPaths {
public:
    explicit EntryPaths(const fs::path& folder)
        : folder_(folder.native()), prefix_(join_prefix(folder)) {
        append_json_text(written_prefix_, prefix_);
    }

    NativeText prefix() const { return prefix_; }

    // `plain`: the name needs no escapes.
    PathText fullpath(NativeText name, bool plain) {
        if (joins_like_any_name(name))
            return {written_prefix_, name, plain};
        join_into(fullpath_, prefix_, folder_, name);
        return {{}, fullpath_};
    }

    // The preview `preview_name` of the subfolder `name`, whose full path `fullpath` gave.
    PathText preview(NativeText name, const PathText& fullpath, NativeText preview_name,
                     bool plain) {
        if (joins_like_any_name(preview_name)) {
            // The full path ends in a name, so the join puts one separator after it.
            written_subfolder_.clear();
            append_path_text(written_subfolder_, fullpath);
            append_json_text(written_subfolder_, separator);
            return {written_subfolder_, preview_name, plain};
        }
        NativeText subfolder = fullpath.rest; // joined in full already
        if (joins_like_any_name(name)) {
            subfolder_.assign(prefix_);
            subfolder_.append(name);
            subfolder = subfolder_;
        }
        preview_ = (fs::path(subfolder) / fs::path(preview_name)).native();
        return {{}, preview_};
    }

    // The size `preview` would write, for a preview name that joins as any name does: the
    // full path's, a separator, and the name's.
    static std::size_t joined_preview_size(std::size_t fullpath_size, std::size_t preview_size) {
        return fullpath_size + json_text_size(separator) + preview_size;
    }

private:
    static constexpr NativeText separator{&fs::path::preferred_separator, 1};
    NativeText folder_;
    NativeString prefix_;
    std::string written_prefix_;
    NativeString fullpath_;
    std::string written_subfolder_;
    NativeString subfolder_;
    NativeString preview_;
};

// The first name in the subfolder `name` that looks like a picture, appended to `names`, and
// its size; reading stops there. A subfolder that cannot be opened or read (no access, gone
// since its parent was read, no folder any more) has no preview, and its parent is listed all
// the same. What the process lacks to look (descriptors, memory) fails the listing instead:
// "none" would then be a wrong answer given as a right one.
std::optional<std::size_t> find_preview(const OpenFolder& parent, NativeText name,
                                        NativeString& names) {
    std::error_code failure;
    const auto subfolder = open_subfolder(parent, name, failure);
    if (!subfolder) {
        if (lacks_resources(failure))
            throw fs::filesystem_error("cannot open the folder", fs::path(name), failure);
        return std::nullopt;
    }
    try {
        while (const auto entry = next_entry(*subfolder))
            if (looks_like_picture(entry->name)) {
                names.append(entry->name);
                return entry->name.size();
            }
    } catch (const fs::filesystem_error& read_failure) {
        // Read in part: no name before the failure matched, and what follows is unknown.
        if (lacks_resources(read_failure.code()))
            throw;
    }
    return std::nullopt;
}

// One entry of the folder as read, before any of the document is written: its name (and its
// preview's, which follows it) are spans of one shared buffer of names.
struct ReadEntry {
    std::size_t name_start = 0;
    std::uint32_t name_size = 0;
    std::uint32_t preview_size = 0; // no name is empty: 0 for no preview
    bool folder = false;
    bool picture = false;
    // The name, and the preview's, need no escapes: most names are so, and are then copied.
    bool plain_name = false;
    bool plain_preview = false;
};

} // namespace

std::optional<std::string> listing_document(const fs::path& folder, std::size_t size_limit,
                                            const std::function<bool(std::size_t)>& room_for) {
    std::string quoted_path;
    append_json_string(quoted_path, folder.native());
    EntryPaths paths(folder);
    // No pattern holds a separator or a drive's colon, with which the prefix ends, so a match
    // lies in the prefix or in the name: the prefix, the same for every entry, is tested once.
    const bool prefix_looks_like_picture = looks_like_picture(paths.prefix());

    // First the folder is read whole, subfolders' previews included, and the document's exact
    // size worked out: it is then written into one buffer of that size, and one that would
    // pass the limit fails before it is built.
    NativeString names;
    std::vector<ReadEntry> entries;
    std::size_t entry_count = 0;
    std::size_t entry_sizes = 0;
    const auto add_entry = [&](std::size_t size) {
        ++entry_count;
        entry_sizes += size;
        if (document_size(entry_count, entry_sizes) > size_limit)
            fail_as_too_large(size_limit);
    };
    const auto reader = open_folder(folder);
    while (const auto entry = next_entry(*reader)) {
        const NativeText name = entry->name;
        const std::size_t name_size = json_text_size(name);
        ReadEntry read{.name_start = names.size(),
                       .name_size = static_cast<std::uint32_t>(name.size()),
                       .plain_name = name_size == name.size()};
        names.append(name);
        const bool joins_plainly = joins_like_any_name(name);
        const PathText fullpath = paths.fullpath(name, read.plain_name);
        const std::size_t fullpath_size =
            joins_plainly ? fullpath.written.size() + name_size : written_size(fullpath);
        // Tested on the full path, folders included: a folder named like a picture gives an
        // image entry too, and so does every entry of a folder named like one.
        read.picture = joins_plainly ? prefix_looks_like_picture || looks_like_picture(name)
                                     : looks_like_picture(fullpath.rest);
        if (is_folder(*reader, *entry)) {
            read.folder = true;
            std::optional<std::size_t> preview_size;
            if (const auto preview = find_preview(*reader, name, names)) {
                read.preview_size = static_cast<std::uint32_t>(*preview);
                const NativeText preview_name = NativeText(names).substr(names.size() - *preview);
                const std::size_t preview_text_size = json_text_size(preview_name);
                read.plain_preview = preview_text_size == preview_name.size();
                preview_size =
                    joins_like_any_name(preview_name)
                        ? EntryPaths::joined_preview_size(fullpath_size, preview_text_size)
                        : written_size(
                              paths.preview(name, fullpath, preview_name, read.plain_preview));
            }
            add_entry(
                entry_size("folder", name_size, quoted_path.size(), fullpath_size, preview_size));
        }
        if (read.picture)
            add_entry(
                entry_size("image", name_size, quoted_path.size(), fullpath_size, std::nullopt));
        entries.push_back(read);
    }

    const std::size_t size = document_size(entry_count, entry_sizes);
    if (!room_for(size))
        return std::nullopt;
    std::string document;
    document.reserve(size);
    open_listing(document);
    const NativeText all_names = names;
    for (const auto& read : entries) {
        const NativeText name = all_names.substr(read.name_start, read.name_size);
        const PathText written_name{{}, name, read.plain_name};
        const PathText fullpath = paths.fullpath(name, read.plain_name);
        if (read.folder) {
            std::optional<PathText> preview;
            if (read.preview_size)
                preview = paths.preview(
                    name, fullpath,
                    all_names.substr(read.name_start + read.name_size, read.preview_size),
                    read.plain_preview);
            append_entry(document, "folder", written_name, quoted_path, fullpath, preview,
                         size_limit);
        }
        if (read.picture)
            append_entry(document, "image", written_name, quoted_path, fullpath, std::nullopt,
                         size_limit);
    }
    close_listing(document, size_limit);
    return document;
}

std::string listing_document(const fs::path& folder, std::size_t size_limit) {
    return *listing_document(folder, size_limit, [](std::size_t) { return true; });
}

std::string ImageViewer::get() const {
    return listing_document(PATH, document_size_limit);
}

std::optional<std::string>
ImageViewer::get(const std::function<bool(std::size_t)>& room_for) const {
    return listing_document(PATH, document_size_limit, room_for);
}

} // namespace gallery
