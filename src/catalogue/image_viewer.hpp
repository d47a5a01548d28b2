#pragma once

#include <filesystem>
#include <string>

namespace gallery {

/// Lists one folder as the listing document: each subfolder with a preview picture found
/// inside it, and each entry whose path looks like a picture. Reads names only, never contents.
class ImageViewer {
public:
    /// The folder to list, exactly as given: not reduced, not checked.
    std::filesystem::path PATH;

    explicit ImageViewer(std::filesystem::path path) : PATH(std::move(path)) {}

    /// Scans PATH afresh and returns the whole listing document. Throws
    /// std::filesystem::filesystem_error when PATH or one of its subfolders cannot be listed;
    /// there is never a partial listing.
    std::string get() const;
};

} // namespace gallery
