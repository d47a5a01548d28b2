// How close one gallery request, end to end, comes to the cost of reading the directories it
// lists. The service itself (build/gallery) runs on a Desktop folder of its own whose
// "Albums" and "Flat" are links to the benchmark folders; each iteration of `EndToEnd...` is
// one whole exchange over loopback, as the page makes it: connect, upgrade, one request, the
// reply, the close. `Readdir...` is the floor, measured in the same run.
//
// It binds port 6789: run it in a network namespace of its own, for example
//   unshare -n sh -c 'ip link set lo up && exec "$@"' x build/bench/end_to_end_benchmark

#include "benchmark_folders.hpp"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace net = boost::asio;
namespace websocket = boost::beast::websocket;
using net::ip::tcp;

// One exchange; returns the size of the reply. Anything but a reply followed by a normal close
// fails the benchmark.
std::size_t one_exchange(net::io_context& context, const std::string& message) {
    websocket::stream<tcp::socket> ws(context);
    // The flat folder's document is larger than the 16 MiB a client takes by default.
    ws.read_message_max(0);
    ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), 6789));
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.handshake("localhost:6789", "/");
    ws.write(net::buffer(message));
    boost::beast::flat_buffer reply;
    ws.read(reply);
    boost::beast::flat_buffer rest;
    boost::beast::error_code error;
    ws.read(rest, error);
    if (error != websocket::error::closed)
        throw std::runtime_error("the service did not close after its reply");
    return reply.size();
}

// The service, started on a Desktop of its own for the whole run.
class Service {
public:
    Service() {
        const auto profile = fs::temp_directory_path() / "gallery-end-to-end-profile";
        fs::remove_all(profile);
        fs::create_directories(profile / "Desktop");
        fs::create_directory_symlink(gallery_bench::tree(), profile / "Desktop" / "Albums");
        fs::create_directory_symlink(gallery_bench::flat_folder(), profile / "Desktop" / "Flat");
        // A launcher that does nothing: the service opens its page at start-up.
        const auto launchers = profile / "launchers";
        fs::create_directory(launchers);
        std::ofstream(launchers / "xdg-open") << "#!/bin/sh\nexit 0\n";
        fs::permissions(launchers / "xdg-open", fs::perms::owner_all);

        const std::string program = GALLERY_PROGRAM;
        const std::string profile_setting = "USERPROFILE=" + profile.string();
        const char* path = std::getenv("PATH");
        const std::string path_setting = "PATH=" + launchers.string() + ":" + (path ? path : "");
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        char* envp[] = {const_cast<char*>(profile_setting.c_str()),
                        const_cast<char*>(path_setting.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The echo of each request is not part of what is measured here.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        wait_listening();
    }
    ~Service() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    void wait_listening() {
        net::io_context context;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            tcp::socket socket(context);
            boost::system::error_code error;
            socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), 6789), error);
            if (!error)
                return;
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the service did not listen in time");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    pid_t pid_ = 0;
};

Service& service() {
    static Service running;
    return running;
}

void exchange(benchmark::State& state, const char* message) {
    service();
    net::io_context context;
    std::size_t bytes = 0;
    for (auto _ : state) {
        try {
            bytes = one_exchange(context, message);
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            break;
        }
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void EndToEndAlbums(benchmark::State& state) {
    exchange(state, "gallery:Albums");
}

void ReaddirAlbums(benchmark::State& state) {
    const auto root = gallery_bench::tree().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(gallery_bench::read_tree(root.c_str()));
}

void EndToEndFlat(benchmark::State& state) {
    exchange(state, "gallery:Flat");
}

void ReaddirFlat(benchmark::State& state) {
    const auto root = gallery_bench::flat_folder().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(gallery_bench::read_tree(root.c_str()));
}

BENCHMARK(EndToEndAlbums)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ReaddirAlbums)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(EndToEndFlat)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ReaddirFlat)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
