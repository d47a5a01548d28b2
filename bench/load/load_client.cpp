// Load test of a running gallery service: `clients` connections at a time, each making one
// gallery request per connection as the page does, until `requests` replies have come back.
// Every reply must be the expected document followed by a normal close. The resident memory of
// the service is read from /proc/<pid>/status after the first 10,000 replies and at the end.
//
// Run by bench/load/run_load.py, which starts the service on a folder of its own:
//   gallery_load <service pid> <requests> <clients> <message> <file with the expected reply>
// Loopback only; every step has a time limit and the whole run at most 10 minutes.

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using net::ip::tcp;
using namespace std::chrono_literals;

constexpr unsigned short port = 6789;
constexpr std::size_t early_sample = 10000;
constexpr auto step_time_limit = 10s;
constexpr auto run_time_limit = 10min;

struct Run {
    std::string pid;
    std::size_t requests = 0;
    std::string message;
    std::string expected;
    std::size_t started = 0;
    std::size_t completed = 0;
    std::size_t failed = 0;
    std::string first_failure;
    long early_rss_kib = -1;
};

long resident_kib(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    throw std::runtime_error("no VmRSS for process " + pid);
}

// One exchange as the page makes it; throws on anything but the expected reply and a normal close.
net::awaitable<void> one_request(Run& run) {
    const auto executor = co_await net::this_coro::executor;
    beast::tcp_stream stream(executor);
    stream.expires_after(step_time_limit);
    co_await stream.async_connect(tcp::endpoint(net::ip::address_v4::loopback(), port),
                                  net::use_awaitable);
    websocket::stream<beast::tcp_stream> ws(std::move(stream));
    co_await ws.async_handshake("localhost:6789", "/", net::use_awaitable);
    co_await ws.async_write(net::buffer(run.message), net::use_awaitable);

    beast::flat_buffer reply;
    co_await ws.async_read(reply, net::use_awaitable);
    if (!ws.got_text() || beast::buffers_to_string(reply.data()) != run.expected)
        throw std::runtime_error("a reply differs from the expected document");
    beast::flat_buffer rest;
    const auto [error, size] = co_await ws.async_read(rest, net::as_tuple(net::use_awaitable));
    if (error != websocket::error::closed || ws.reason().code != websocket::close_code::normal)
        throw std::runtime_error("no normal close after the reply: " + error.message());
}

net::awaitable<void> client(Run& run) {
    while (run.started < run.requests) {
        ++run.started;
        try {
            co_await one_request(run);
        } catch (const std::exception& failure) {
            if (run.failed++ == 0)
                run.first_failure = failure.what();
        }
        if (++run.completed == early_sample)
            run.early_rss_kib = resident_kib(run.pid);
    }
}

std::string file_text(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: gallery_load <service pid> <requests> <clients> <message> "
                     "<file with the expected reply>\n";
        return EXIT_FAILURE;
    }
    try {
        Run run;
        run.pid = argv[1];
        run.requests = std::stoul(argv[2]);
        run.message = argv[4];
        run.expected = file_text(argv[5]);
        const auto clients = std::stoul(argv[3]);

        net::io_context context(1);
        net::steady_timer limit(context, run_time_limit);
        limit.async_wait([&](beast::error_code error) {
            if (!error)
                context.stop();
        });
        const auto start_rss_kib = resident_kib(run.pid);
        const auto started = std::chrono::steady_clock::now();
        std::size_t running = clients;
        for (std::size_t i = 0; i < clients; ++i)
            net::co_spawn(context, client(run), [&](std::exception_ptr) {
                if (--running == 0)
                    limit.cancel();
            });
        context.run();
        const std::chrono::duration<double> duration = std::chrono::steady_clock::now() - started;
        const auto end_rss_kib = resident_kib(run.pid);

        std::printf("requests:        %zu of %zu (%zu failed)\n", run.completed, run.requests,
                    run.failed);
        std::printf("clients:         %zu\n", clients);
        std::printf("duration:        %.2f s\n", duration.count());
        std::printf("requests/s:      %.0f\n",
                    static_cast<double>(run.completed) / duration.count());
        std::printf("reply size:      %zu bytes\n", run.expected.size());
        std::printf(
            "service RSS:     %ld KiB at the start, %ld KiB after %zu, %ld KiB at the end\n",
            start_rss_kib, run.early_rss_kib, early_sample, end_rss_kib);
        if (run.failed)
            std::printf("first failure:   %s\n", run.first_failure.c_str());
        if (run.completed != run.requests || run.failed)
            return EXIT_FAILURE;
        // Flat: what the service holds after the first replies is all it ever needs.
        if (run.early_rss_kib >= 0 &&
            end_rss_kib > run.early_rss_kib + run.early_rss_kib / 10 + 1024) {
            std::printf("the service's memory grew from %ld to %ld KiB\n", run.early_rss_kib,
                        end_rss_kib);
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::cerr << "gallery_load: " << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}
