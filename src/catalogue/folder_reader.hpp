#pragma once

// Reading a folder at the cost of the directory reads themselves: each entry's name as the
// system stores it and the type its directory records, with no path built and no status asked
// for per entry. Linux reads with getdents64, other POSIX systems with readdir, Windows with
// FindFirstFileExW; nothing above this seam differs between them.

#include "catalogue/listing_document.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace gallery {

/// A folder open for reading. What it holds is the platform's own.
struct OpenFolder;

struct FolderCloser {
    void operator()(OpenFolder* folder) const;
};

/// Closes its folder when it goes.
using FolderReader = std::unique_ptr<OpenFolder, FolderCloser>;

/// One entry of a folder as its directory records it.
struct FolderEntry {
    /// The name as the system gives it; valid until the next read of the same folder.
    NativeText name;
    /// What the directory tells of the entry: a link (or a file system that records no types)
    /// needs `is_folder` to look at what the entry names.
    enum class Kind { folder, other, undecided } kind;
};

/// Opens `folder` for reading. Throws std::filesystem::filesystem_error when it does not exist,
/// is no folder, cannot be read or has a path the system rejects. On Windows the path may have
/// any length the system allows, far beyond 260 characters.
FolderReader open_folder(const std::filesystem::path& folder);

/// Opens the subfolder `name` of `parent`, links followed, without building its path anew.
/// One that cannot be opened, for any of the reasons `open_folder` throws for, gives no reader
/// and the reason in `failure`: a listing goes on without it.
FolderReader open_subfolder(const OpenFolder& parent, NativeText name, std::error_code& failure);

/// The next entry in the order the system returns them, "." and ".." left out; nothing once
/// every entry has been read. Throws std::filesystem::filesystem_error when the read fails.
std::optional<FolderEntry> next_entry(OpenFolder& folder);

/// Whether `entry` of `folder` names a folder, links followed. An entry that is gone, a
/// dangling link and one that cannot be looked at are no folder. Asks the system only when the
/// directory did not say.
bool is_folder(const OpenFolder& folder, const FolderEntry& entry);

/// Whether a failure to open or read a folder lies with what the process has, not with the
/// folder: no descriptor or memory to spare. Anything else (no access, gone, no folder any
/// more, a failing disk) tells of the folder itself.
bool lacks_resources(const std::error_code& failure);

/// A path's text in the platform's own characters.
using NativeString = std::filesystem::path::string_type;

/// What `folder / name` puts before `name`, for any name a listing of `folder` gives; worked
/// out once per folder, so that joining a name costs a copy. A Windows name that would read as
/// a drive ("c:x") is the one exception: see `joins_like_any_name`.
inline NativeString join_prefix(const std::filesystem::path& folder) {
    // The join's rules depend on the folder alone for such names, so one joined name shows them.
    NativeString joined = (folder / "x").native();
    joined.pop_back();
    return joined;
}

/// Whether `folder / name` is `join_prefix(folder)` followed by `name`: always on POSIX
/// systems, where a name holds no separator; on Windows unless the name begins like a drive.
bool joins_like_any_name(NativeText name);

} // namespace gallery
