#include "catalogue/folder_reader.hpp"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <memory>
#endif

namespace gallery {

// On Linux the folder is read with getdents64 itself: readdir would add a status and two
// descriptor flag calls to every folder opened, which nothing here needs.
struct OpenFolder {
    // The folder, open for reading; what its subfolders are opened beside.
    int fd;
    // For messages only: the folder's path as it was reached.
    std::string path;
#ifdef __linux__
    static constexpr std::size_t batch_size = 32 * 1024;
    // One batch of records as the system fills it, and where the next one starts.
    std::unique_ptr<char[]> batch = std::make_unique_for_overwrite<char[]>(batch_size);
    std::size_t filled = 0;
    std::size_t next = 0;
#else
    DIR* dir = nullptr;
#endif
};

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, std::filesystem::path(path),
                                            std::error_code(error, std::generic_category()));
}

FolderReader reader_for(int fd, std::string path) {
    if (fd < 0)
        fail("cannot open the folder", path, errno);
    FolderReader folder(new OpenFolder{fd, std::move(path)});
#ifndef __linux__
    folder->dir = fdopendir(fd);
    if (!folder->dir)
        fail("cannot open the folder", folder->path, errno);
#endif
    return folder;
}

// The next record of the folder, "." and ".." included, or none at its end.
const dirent* next_record(OpenFolder& folder) {
#ifdef __linux__
    if (folder.next == folder.filled) {
        const ssize_t filled = getdents64(folder.fd, folder.batch.get(), OpenFolder::batch_size);
        if (filled < 0)
            fail("cannot read the folder", folder.path, errno);
        if (filled == 0)
            return nullptr;
        folder.filled = static_cast<std::size_t>(filled);
        folder.next = 0;
    }
    // glibc's dirent is the kernel's dirent64 record, field for field.
    const auto* record = reinterpret_cast<const dirent*>(folder.batch.get() + folder.next);
    folder.next += record->d_reclen;
    return record;
#else
    errno = 0;
    const dirent* record = readdir(folder.dir);
    if (!record && errno != 0)
        fail("cannot read the folder", folder.path, errno);
    return record;
#endif
}

} // namespace

void FolderCloser::operator()(OpenFolder* folder) const {
#ifdef __linux__
    close(folder->fd);
#else
    if (folder->dir)
        closedir(folder->dir); // closes the descriptor too
    else
        close(folder->fd);
#endif
    delete folder;
}

FolderReader open_folder(const std::filesystem::path& folder) {
    return reader_for(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder.native());
}

FolderReader open_subfolder(const OpenFolder& parent, NativeText name, std::error_code& failure) {
    const std::string name_text(name);
    // Opened beside its parent: the system resolves one name, not the whole path again.
    const int fd = openat(parent.fd, name_text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        failure.assign(errno, std::generic_category());
        return nullptr;
    }
    std::string path = parent.path;
    path += '/';
    path += name_text;
    return reader_for(fd, std::move(path));
}

std::optional<FolderEntry> next_entry(OpenFolder& folder) {
    while (const dirent* entry = next_record(folder)) {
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
    return std::nullopt;
}

bool is_folder(const OpenFolder& folder, const FolderEntry& entry) {
    if (entry.kind != FolderEntry::Kind::undecided)
        return entry.kind == FolderEntry::Kind::folder;
    // The name is a view into the directory's own record, which ends in a NUL.
    struct stat status;
    return fstatat(folder.fd, entry.name.data(), &status, 0) == 0 && S_ISDIR(status.st_mode);
}

bool lacks_resources(const std::error_code& failure) {
    // Categories are single objects, compared by address.
    return &failure.category() == &std::generic_category() &&
           (failure.value() == EMFILE || failure.value() == ENFILE || failure.value() == ENOMEM);
}

bool joins_like_any_name(NativeText) {
    return true;
}

} // namespace gallery
