// How close listing a large folder comes to the cost of reading its directories at all.
//
// The tree: 2,000 subfolders of 50 pictures each, plus 20,000 loose pictures. `Get` is the
// listing the service sends; `Readdir` reads the same directories with opendir/readdir and
// does nothing else. `FlatGet` and `FlatReaddir` do the same for one folder of 100,000 pictures.
// Run: build/bench/listing_benchmark [--benchmark_repetitions=5]

#include "catalogue/image_viewer.hpp"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int subfolders = 2000;
constexpr int files_per_subfolder = 50;
constexpr int loose_files = 20000;

std::string numbered(const char* pattern, int n) {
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

const fs::path& tree() {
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
const fs::path& flat_folder() {
    static const fs::path root =
        prepared_folder("gallery-flat-folder-benchmark", [](const fs::path& path) {
            for (int i = 0; i < 100000; ++i)
                std::ofstream(path / numbered("DSC_%06d.jpg", i));
        });
    return root;
}

// Every entry of `folder` and of its direct subfolders, read and nothing more.
std::size_t read_tree(const char* folder) {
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

void Get(benchmark::State& state) {
    const gallery::ImageViewer viewer(tree());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto document = viewer.get();
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}

void Readdir(benchmark::State& state) {
    const auto root = tree().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(read_tree(root.c_str()));
}

void FlatGet(benchmark::State& state) {
    const gallery::ImageViewer viewer(flat_folder());
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer.get().size());
}

void FlatReaddir(benchmark::State& state) {
    const auto root = flat_folder().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(read_tree(root.c_str()));
}

BENCHMARK(Get)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Readdir)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FlatGet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FlatReaddir)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
