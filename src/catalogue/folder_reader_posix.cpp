#include "catalogue/folder_reader.hpp"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gallery {

struct OpenFolder {
    DIR* dir;
    // For messages only: the folder's path as it was reached.
    std::string path;
};

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, std::filesystem::path(path),
                                            std::error_code(error, std::generic_category()));
}

FolderReader reader_for(DIR* dir, std::string path) {
    if (!dir)
        fail("cannot open the folder", path, errno);
    return FolderReader(new OpenFolder{dir, std::move(path)});
}

} // namespace

void FolderCloser::operator()(OpenFolder* folder) const {
    closedir(folder->dir);
    delete folder;
}

FolderReader open_folder(const std::filesystem::path& folder) {
    return reader_for(opendir(folder.c_str()), folder.native());
}

FolderReader open_subfolder(const OpenFolder& parent, NativeText name) {
    const std::string name_text(name);
    std::string path = parent.path;
    path += '/';
    path += name_text;
    // Opened beside its parent: the system resolves one name, not the whole path again.
    const int fd = openat(dirfd(parent.dir), name_text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open the folder", path, errno);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int error = errno;
        close(fd);
        fail("cannot open the folder", path, error);
    }
    return reader_for(dir, std::move(path));
}

std::optional<FolderEntry> next_entry(OpenFolder& folder) {
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder.dir);
        if (!entry) {
            if (errno != 0)
                fail("cannot read the folder", folder.path, errno);
            return std::nullopt;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        switch (entry->d_type) {
        case DT_DIR:
            return FolderEntry{name, FolderEntry::Kind::folder};
        case DT_LNK:
        case DT_UNKNOWN:
            return FolderEntry{name, FolderEntry::Kind::undecided};
        default:
            return FolderEntry{name, FolderEntry::Kind::other};
        }
    }
}

bool is_folder(const OpenFolder& folder, const FolderEntry& entry) {
    if (entry.kind != FolderEntry::Kind::undecided)
        return entry.kind == FolderEntry::Kind::folder;
    // The name is a view into the directory's own record, which ends in a NUL.
    struct stat status;
    return fstatat(dirfd(folder.dir), entry.name.data(), &status, 0) == 0 &&
           S_ISDIR(status.st_mode);
}

bool joins_like_any_name(NativeText) {
    return true;
}

} // namespace gallery
