#include "service/platform.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gallery {

std::optional<std::filesystem::path> profile_folder() {
    if (const char* value = std::getenv("USERPROFILE"))
        return std::filesystem::path(value);
    return std::nullopt;
}

std::filesystem::path path_from_message(std::string_view text) {
    return std::filesystem::path(std::string(text));
}

std::filesystem::path full_path(const std::filesystem::path& p) {
    return std::filesystem::absolute(p);
}

bool same_name(const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.native() == b.native();
}

// A POSIX path has one root, "/", and a name is any run of bytes but the separator.
bool is_ordinary_root(const std::filesystem::path&) {
    return true;
}

bool names_what_it_reads(const std::filesystem::path&) {
    return true;
}

void prepare_acceptor(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error) {
    acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
}

// A POSIX terminal takes the bytes as they are.
void prepare_console() {}

void open_companion_page() {
#ifdef __APPLE__
    const char* launcher = "open";
#else
    const char* launcher = "xdg-open";
#endif
    char* argv[] = {const_cast<char*>(launcher), const_cast<char*>("index.html"), nullptr};

    // Standard output carries the request echo and nothing else.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, launcher, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return;

    // A launcher may stay until the browser closes; the service must not wait that long.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(5);
    while (waitpid(child, nullptr, WNOHANG) == 0) {
        if (steady_clock::now() >= deadline) {
            // The process starts no other children: let the system reap this one when it ends.
            std::signal(SIGCHLD, SIG_IGN);
            waitpid(child, nullptr, WNOHANG);
            return;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
}

void write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace gallery
