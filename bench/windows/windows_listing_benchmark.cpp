// How close a listing comes, on Windows, to the cost of reading its directories at all.
//
//   windows_listing_benchmark <folder> get|floor <listings>
//
// `get` lists <folder> as the service does; `floor` reads the folder and each of its direct
// subfolders with FindFirstFileExW and does nothing else. Prints the median time of one
// listing in microseconds. Run under Wine, beside gallery.exe, by run_under_wine.sh, which
// also counts the host's system calls of each.

#include "catalogue/image_viewer.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Every entry of `folder` and, when `descend`, of its direct subfolders, read and nothing more.
std::size_t read_folder(const std::wstring& folder, bool descend) {
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t entries = 0;
    do {
        ++entries;
        if (descend && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            found.cFileName[0] != L'.')
            entries += read_folder(folder + L"\\" + found.cFileName, false);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 || (std::wcscmp(argv[2], L"get") != 0 && std::wcscmp(argv[2], L"floor") != 0)) {
        std::fputs("usage: windows_listing_benchmark <folder> get|floor <listings>\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    const bool get = std::wcscmp(argv[2], L"get") == 0;
    const long listings = std::wcstol(argv[3], nullptr, 10);

    std::vector<double> times;
    std::size_t size = 0;
    for (long i = 0; i < listings; ++i) {
        const auto start = std::chrono::steady_clock::now();
        size = get ? gallery::ImageViewer(folder).get().size() : read_folder(folder, true);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    // The size keeps the work from being left out, and shows that something was read.
    std::printf("%.0f %zu\n", times[times.size() / 2], size);
    return 0;
}
