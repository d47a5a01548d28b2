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

void write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace gallery
