#include "service/request_decision.hpp"

#include "service/platform.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

namespace gallery {

std::string remove_markers(std::string_view message) {
    std::string result;
    result.reserve(message.size());
    for (;;) {
        const auto found = message.find(marker);
        result.append(message.substr(0, found));
        if (found == std::string_view::npos)
            return result;
        message.remove_prefix(found + marker.size());
    }
}

namespace {

struct ReducedPath {
    bool ordinary_root;
    std::filesystem::path root_name;
    std::filesystem::path root_directory;
    std::vector<std::filesystem::path> components;
};

ReducedPath reduce(const std::filesystem::path& p) {
    const auto absolute = full_path(p);
    ReducedPath reduced{
        is_ordinary_root(absolute), absolute.root_name(), absolute.root_directory(), {}};
    for (const auto& component : absolute.relative_path()) {
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!reduced.components.empty())
                reduced.components.pop_back();
            continue;
        }
        reduced.components.push_back(component);
    }
    return reduced;
}

// The longest path the system takes, in its own units: bytes on POSIX systems, UTF-16 units on
// Windows (with long paths enabled). A longer one names no folder, and would only make each
// entry of a reply, which repeats the path, as long.
#ifdef _WIN32
constexpr std::size_t longest_path = 32767;
#else
constexpr std::size_t longest_path = 4096;
#endif

bool is_nameable(const std::filesystem::path& target) {
    return target.native().size() <= longest_path;
}

} // namespace

bool lies_within(const std::filesystem::path& target, const std::filesystem::path& folder) {
    // Checked as written: making the path absolute may already trim or reinterpret such names.
    for (const auto& component : target.relative_path())
        if (!names_what_it_reads(component))
            return false;
    const auto inner = reduce(target);
    const auto outer = reduce(folder);
    if (!inner.ordinary_root || !outer.ordinary_root ||
        !same_name(inner.root_name, outer.root_name) ||
        inner.root_directory != outer.root_directory ||
        inner.components.size() < outer.components.size())
        return false;
    for (std::size_t i = 0; i < outer.components.size(); ++i)
        if (!same_name(inner.components[i], outer.components[i]))
            return false;
    return true;
}

bool opens_within(const std::filesystem::path& target, const std::filesystem::path& folder) {
    const auto inner = reduce(target);
    const auto outer = reduce(folder);
    if (inner.components.size() < outer.components.size())
        return false;
    bool spelled_alike = inner.root_name.native() == outer.root_name.native();
    auto part = inner.root_name;
    part += inner.root_directory;
    for (std::size_t i = 0; i < outer.components.size(); ++i) {
        spelled_alike =
            spelled_alike && inner.components[i].native() == outer.components[i].native();
        part /= inner.components[i];
    }
    if (spelled_alike)
        return true;
    std::error_code error;
    const bool same = std::filesystem::equivalent(part, folder, error);
    return same && !error;
}

Decision decide(std::string_view message, const std::filesystem::path& desktop) {
    if (message.find(marker) == std::string_view::npos)
        return {Decision::Kind::not_a_request, {}};
    const auto request_path = remove_markers(message);
    // The file system would see such a path cut short at the NUL, naming another folder.
    if (request_path.find('\0') != std::string::npos)
        return {Decision::Kind::refused, {}};
    auto target = desktop / path_from_message(request_path);
    if (!is_nameable(target))
        return {Decision::Kind::refused, {}};
    if (!lies_within(target, desktop))
        return {Decision::Kind::refused, {}};
    return {Decision::Kind::list, std::move(target)};
}

bool opens_as_reduced(const std::filesystem::path& target) {
    if (std::none_of(target.begin(), target.end(), [](const auto& c) { return c == ".."; }))
        return true;
    std::error_code error;
    const bool same =
        std::filesystem::equivalent(target, full_path(target).lexically_normal(), error);
    return same && !error;
}

} // namespace gallery
