#pragma once

// The folders the benchmarks list, made once under the temporary folder and kept for later
// runs, and the floor they are measured against: reading the same directories and nothing more.
//
// The tree: 2,000 subfolders of 50 pictures each, plus 20,000 loose pictures. The flat folder:
// 100,000 pictures, as a camera dump might be.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace gallery_bench {

namespace fs = std::filesystem;

inline constexpr int subfolders = 2000;
inline constexpr int files_per_subfolder = 50;
inline constexpr int loose_files = 20000;

inline std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// A folder under the temporary folder, filled once by `fill`; later runs reuse it.
template <typename Fill> fs::path prepared_folder(const char* name, Fill fill) {
    const auto path = fs::temp_directory_path() / name;
    const auto done = path / ".complete";
    if (!fs::exists(done)) {
        fs::remove_all(path);
        fs::create_directories(path);
        fill(path);
        std::ofstream{done};
    }
    return path;
}

inline const fs::path& tree() {
    static const fs::path root =
        prepared_folder("gallery-listing-benchmark", [](const fs::path& path) {
            for (int i = 0; i < subfolders; ++i) {
                const auto album = path / numbered("Album %04d", i);
                fs::create_directory(album);
                for (int j = 0; j < files_per_subfolder; ++j)
                    std::ofstream(album / numbered("IMG_%04d.jpg", j));
            }
            for (int i = 0; i < loose_files; ++i)
                std::ofstream(path / numbered("photo_%05d.png", i));
        });
    return root;
}

// A flat folder of 100,000 pictures, as a camera dump might be.
inline const fs::path& flat_folder() {
    static const fs::path root =
        prepared_folder("gallery-flat-folder-benchmark", [](const fs::path& path) {
            for (int i = 0; i < 100000; ++i)
                std::ofstream(path / numbered("DSC_%06d.jpg", i));
        });
    return root;
}

// Every entry of `folder` and of its direct subfolders, read and nothing more.
inline std::size_t read_tree(const char* folder) {
    std::size_t entries = 0;
    DIR* dir = opendir(folder);
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        ++entries;
        if (entry->d_type != DT_DIR || entry->d_name[0] == '.')
            continue;
        if (const int fd = openat(dir_fd, entry->d_name, O_RDONLY | O_DIRECTORY); fd >= 0) {
            DIR* sub = fdopendir(fd);
            while (readdir(sub))
                ++entries;
            closedir(sub);
        }
    }
    closedir(dir);
    return entries;
}

} // namespace gallery_bench
