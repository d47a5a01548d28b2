#include "service/platform.hpp"

#include <cstdio>
#include <cstdlib>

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
bool is_ordinary_root(const std::filesystem::path&) { return true; }

bool names_what_it_reads(const std::filesystem::path&) { return true; }

void prepare_acceptor(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error) {
    acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
}

// A POSIX terminal takes the bytes as they are.
void prepare_console() {}

// POSIX desktops have no launch of their own yet: the page is opened by hand there.
void open_companion_page() {}

void write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace gallery
