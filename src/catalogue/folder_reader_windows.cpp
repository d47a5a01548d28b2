#include "catalogue/folder_reader.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string_view>
#include <system_error>

namespace gallery {

struct OpenFolder {
    // The folder's full path with the \\?\ prefix, which lifts the limit of 260 characters.
    std::wstring path;
    HANDLE search;
    WIN32_FIND_DATAW found;
    // `found` holds an entry not yet handed out (the first one, from FindFirstFileExW).
    bool pending;
};

namespace {

[[noreturn]] void fail(const char* what, const std::wstring& path, DWORD error) {
    throw std::filesystem::filesystem_error(
        what, std::filesystem::path(path),
        std::error_code(static_cast<int>(error), std::system_category()));
}

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The system's full path of `folder` in the verbatim form \\?\C:\... (or \\?\UNC\server\...).
// The prefix turns off the system's normalisation, so GetFullPathNameW does it first: the
// folder is the one the plain path names, separators, ".." and all.
std::wstring verbatim_full_path(const std::filesystem::path& folder) {
    const std::wstring& text = folder.native();
    if (text.empty())
        fail("cannot open the folder", text, ERROR_PATH_NOT_FOUND);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            fail("cannot open the folder", text, GetLastError());
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (full.size() >= 4 && is_separator(full[0]) && is_separator(full[1]) &&
        (full[2] == L'?' || full[2] == L'.') && is_separator(full[3]))
        return full;
    if (full.size() >= 2 && is_separator(full[0]) && is_separator(full[1]))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Reads the first entry of `path`, a verbatim full path; no reader, and the reason in
// `failure`, when the folder cannot be read.
FolderReader search_folder(std::wstring path, DWORD& failure) {
    auto folder = FolderReader(new OpenFolder{std::move(path), INVALID_HANDLE_VALUE, {}, true});
    std::wstring pattern = folder->path;
    if (!is_separator(pattern.back()))
        pattern += L'\\';
    pattern += L'*';
    // The basic level leaves out the short 8.3 names, and a large fetch reads the directory in
    // fewer, larger calls.
    folder->search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &folder->found,
                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (folder->search != INVALID_HANDLE_VALUE)
        return folder;
    failure = GetLastError();
    // A folder without even "." and "..", as a drive's root can be, is found empty; anything
    // else that has no entries is no folder.
    const DWORD attributes = GetFileAttributesW(folder->path.c_str());
    if (failure == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        folder->pending = false;
        return folder;
    }
    return nullptr;
}

std::wstring path_in(const OpenFolder& folder, NativeText name) {
    std::wstring path = folder.path;
    if (!is_separator(path.back()))
        path += L'\\';
    path += name;
    return path;
}

} // namespace

void FolderCloser::operator()(OpenFolder* folder) const {
    if (folder->search != INVALID_HANDLE_VALUE)
        FindClose(folder->search);
    delete folder;
}

FolderReader open_folder(const std::filesystem::path& folder) {
    std::wstring path = verbatim_full_path(folder);
    DWORD failure = ERROR_SUCCESS;
    auto reader = search_folder(path, failure);
    if (!reader)
        fail("cannot open the folder", path, failure);
    return reader;
}

FolderReader open_subfolder(const OpenFolder& parent, NativeText name, std::error_code& failure) {
    DWORD error = ERROR_SUCCESS;
    auto reader = search_folder(path_in(parent, name), error);
    if (!reader)
        failure.assign(static_cast<int>(error), std::system_category());
    return reader;
}

std::optional<FolderEntry> next_entry(OpenFolder& folder) {
    if (folder.search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    for (;;) {
        if (!folder.pending && !FindNextFileW(folder.search, &folder.found)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NO_MORE_FILES)
                fail("cannot read the folder", folder.path, error);
            FindClose(folder.search);
            folder.search = INVALID_HANDLE_VALUE;
            return std::nullopt;
        }
        folder.pending = false;
        const std::wstring_view name = folder.found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const DWORD attributes = folder.found.dwFileAttributes;
        // A link's own attributes (a symbolic link, a junction: the reparse tags that stand
        // for another name) describe the link, not what it names. Other reparse points, such
        // as files kept in the cloud, are the entry itself, and their attributes hold.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            IsReparseTagNameSurrogate(folder.found.dwReserved0))
            return FolderEntry{name, FolderEntry::Kind::undecided};
        return FolderEntry{name, (attributes & FILE_ATTRIBUTE_DIRECTORY)
                                     ? FolderEntry::Kind::folder
                                     : FolderEntry::Kind::other};
    }
}

bool is_folder(const OpenFolder& folder, const FolderEntry& entry) {
    if (entry.kind != FolderEntry::Kind::undecided)
        return entry.kind == FolderEntry::Kind::folder;
    // Opening the entry follows every link to what it names; a dangling one fails to open.
    const HANDLE target = CreateFileW(path_in(folder, entry.name).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool folder_named = GetFileInformationByHandle(target, &information) &&
                              (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(target);
    return folder_named;
}

bool lacks_resources(const std::error_code& failure) {
    // Categories are single objects, compared by address.
    if (&failure.category() != &std::system_category())
        return false;
    switch (static_cast<DWORD>(failure.value())) {
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
        return true;
    default:
        return false;
    }
}

bool joins_like_any_name(NativeText name) {
    // "c:x" reads as a path on drive C, and joining such a path follows the drive's rules.
    return name.size() < 2 || name[1] != L':';
}

} // namespace gallery
