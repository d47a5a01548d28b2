#pragma once

// The decision taken on one received message, with no sockets involved: is it a gallery
// request, and if so, which folder does it ask for and may that folder be listed.

#include <filesystem>
#include <string>
#include <string_view>

namespace gallery {

/// The text that marks a message as a gallery request, wherever it stands in the message.
inline constexpr std::string_view marker = "gallery:";

/// The message with every marker removed in one pass from left to right; text that becomes
/// a marker only through the removal stays.
std::string remove_markers(std::string_view message);

/// Whether `target` lies within `folder` (or is that folder), judged on the components of
/// both paths made absolute and reduced: "." and empty components dropped, ".." removing the
/// component before it. The paths themselves are not changed.
bool lies_within(const std::filesystem::path& target, const std::filesystem::path& folder);

struct Decision {
    enum class Kind {
        not_a_request, ///< no marker: the exchange ends quietly
        refused,       ///< a request that must not be listed
        list,          ///< list `target`
    };
    Kind kind;
    std::filesystem::path target;
};

/// What to do with `message` received by a service whose base folder is `desktop`.
Decision decide(std::string_view message, const std::filesystem::path& desktop);

/// Whether the folder the system opens for `target` is the one its reduced form names, so
/// that a decision taken on the reduced form holds for what is listed. The system resolves a
/// ".." from where a link before it leads, not from the link, so a ".." after a link may climb
/// out of the Desktop folder. Looks at the file system (device and inode, or the Windows file
/// index) only when `target` has a ".." component; any failure to look counts as not the same.
bool opens_as_reduced(const std::filesystem::path& target);

/// Whether `target`, which `lies_within` `folder` as the platform compares names, lies within
/// it as the file system compares them too. Names alike but for letter case name the same
/// folder only where the folder holding them is case-insensitive, as most on Windows are, but
/// a folder can be made case-sensitive (and under Wine every Linux folder is one). So where the
/// part of the reduced target at the depth of `folder` is spelled otherwise, it must be the
/// same folder as `folder` (the Windows file index, or device and inode); the file system is
/// looked at only then, and any failure to look counts as not the same.
bool opens_within(const std::filesystem::path& target, const std::filesystem::path& folder);

} // namespace gallery
