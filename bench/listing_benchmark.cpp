// How close listing a large folder comes to the cost of reading its directories at all.
//
// The tree: 2,000 subfolders of 50 pictures each, plus 20,000 loose pictures. `Get` is the
// listing the service sends; `Readdir` reads the same directories with opendir/readdir and
// does nothing else. `FlatGet` and `FlatReaddir` do the same for one folder of 100,000 pictures.
// Run: build/bench/listing_benchmark [--benchmark_repetitions=5]

#include "benchmark_folders.hpp"
#include "catalogue/image_viewer.hpp"

#include <benchmark/benchmark.h>

namespace {

using gallery_bench::flat_folder;
using gallery_bench::read_tree;
using gallery_bench::tree;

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
