// The natural size of a picture file, read from its header (PNG, GIF, BMP,
// JPEG), so image controls can be scaled before any host draws them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace classlib {

struct ImageSize {
    int width = 0;  // pixels
    int height = 0;
};

// Picture files larger than this are not opened.
inline constexpr std::uintmax_t kMaxImageFileSize = 32u * 1024 * 1024;

// The size of the picture in `file`; nothing when the file is missing, not a
// regular local file (network paths are refused unread), larger than
// kMaxImageFileSize, or no picture of a kind we read. Only the header is read.
std::optional<ImageSize> imageFileSize(const std::string& file);

}  // namespace classlib
