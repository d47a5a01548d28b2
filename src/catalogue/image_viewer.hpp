#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace gallery {

/// The largest listing document the service builds. A longer one fails as a whole: a long
/// request path repeated in every entry must not make the service hold gigabytes.
inline constexpr std::size_t document_size_limit = 256 * 1024 * 1024;

/// The listing document of `folder`. Throws std::length_error, before any of it is written,
/// when the document would grow past `size_limit`.
std::string listing_document(const std::filesystem::path& folder, std::size_t size_limit);

/// As above, but once the folder is read and before any of the document is written, asks
/// `room_for` whether there is room for a document of its exact size. When it answers false,
/// nothing is written and the result is empty.
std::optional<std::string> listing_document(const std::filesystem::path& folder,
                                            std::size_t size_limit,
                                            const std::function<bool(std::size_t)>& room_for);

/// Lists one folder as the listing document: each subfolder with a preview picture found
/// inside it, and each entry whose path looks like a picture. Reads names only, never contents.
class ImageViewer {
public:
    /// The folder to list, exactly as given: not reduced, not checked.
    std::filesystem::path PATH;

    explicit ImageViewer(std::filesystem::path path) : PATH(std::move(path)) {}

    /// Scans PATH afresh and returns the whole listing document. A subfolder that cannot be
    /// read has the preview "none". Throws std::filesystem::filesystem_error when PATH itself
    /// cannot be listed (or the process lacks the descriptors or memory to look into a
    /// subfolder), and std::length_error when the document would pass `document_size_limit`;
    /// there is never a partial listing.
    std::string get() const;

    /// As `get`, but asks `room_for` for room for the document once its exact size is known,
    /// before any of it is written (see `listing_document`); empty when there is none.
    std::optional<std::string> get(const std::function<bool(std::size_t)>& room_for) const;
};

} // namespace gallery
