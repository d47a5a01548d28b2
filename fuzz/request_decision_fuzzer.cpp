// Any bytes as the one message, against a fixed Desktop folder. The decision must never fail,
// never list a folder outside the Desktop folder, never refuse one inside it, and list exactly
// the request path joined onto the Desktop folder.

#include "fuzz_check.hpp"
#include "service/request_decision.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gallery::Decision;

const fs::path desktop = "/home/ann/Desktop";

// The components of `p` as the standard library reduces it: a second opinion on containment,
// independent of the service's own reduction.
std::vector<fs::path> normal_components(const fs::path& p) {
    std::vector<fs::path> components;
    for (const auto& component : p.lexically_normal())
        if (!component.empty())
            components.push_back(component);
    return components;
}

bool lies_within_desktop(const fs::path& target) {
    const auto inner = normal_components(target);
    const auto outer = normal_components(desktop);
    return inner.size() >= outer.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const auto decision = gallery::decide(message, desktop);

    const bool has_marker = message.find(gallery::marker) != std::string_view::npos;
    FUZZ_CHECK(has_marker == (decision.kind != Decision::Kind::not_a_request));
    if (!has_marker)
        return 0;

    const auto request_path = gallery::remove_markers(message);
    // Every removal takes one whole marker away, and at least one was there.
    FUZZ_CHECK(request_path.size() < message.size());
    FUZZ_CHECK((message.size() - request_path.size()) % gallery::marker.size() == 0);

    const bool has_nul = request_path.find('\0') != std::string::npos;
    const auto target = desktop / request_path;
    if (decision.kind == Decision::Kind::list) {
        FUZZ_CHECK(!has_nul);
        FUZZ_CHECK(decision.target == target);
        FUZZ_CHECK(lies_within_desktop(decision.target));
    } else {
        FUZZ_CHECK(has_nul || !lies_within_desktop(target));
    }
    return 0;
}
