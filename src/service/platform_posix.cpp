#include "service/platform.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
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

void prepare_console() {
    // A reader of standard output that has gone (gallery | head -n1) costs the echo its line,
    // not the process its life: the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // A standard stream closed at start-up leaves its number to the next descriptor opened, the
    // event loop's or a peer's socket, and the echo would be written into that. /dev/null holds
    // each one instead; open takes the lowest free number, and the lower streams are open by
    // then.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

bool output_is_terminal() {
    return isatty(STDOUT_FILENO) == 1;
}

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
    // An ignored SIGPIPE would stay ignored in the launcher and in the browser it may start.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, launcher, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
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
    // Straight to the descriptor, in one piece: nothing is kept back in a buffer, so a write
    // that fails (no reader left, no space, no output) drops this line and no other.
    std::string line(text);
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace gallery
