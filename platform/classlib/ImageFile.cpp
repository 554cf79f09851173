// Picture headers (see ImageFile.h).
#include "platform/classlib/ImageFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace classlib {

namespace {

// Reads n bytes, highest first; little below reads them lowest first. The bytes 01 02 give 258
// here and 513 there. The result holds at most four bytes.
std::uint32_t big(const unsigned char* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}
std::uint32_t little(const unsigned char* p, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Takes 64-bit values so a large unsigned 32-bit field stays positive and is refused by the limit,
// which also keeps the casts to int in range.
std::optional<ImageSize> sized(std::int64_t w, std::int64_t h) {
    if (w <= 0 || h <= 0 || w > 1'000'000 || h > 1'000'000) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// JPEG: the first start-of-frame marker carries the size.
std::optional<ImageSize> jpegSize(std::ifstream& in) {
    // The caller has already read past this point, so go back to just after the two-byte start
    // marker.
    in.seekg(2);
    unsigned char m[9];
    for (int segments = 0; segments < 10000; ++segments) {
        if (!in.read(reinterpret_cast<char*>(m), 4) || m[0] != 0xFF) return std::nullopt;
        const int marker = m[1];
        const std::uint32_t length = big(m + 2, 2);
        // The length counts its own two bytes; a smaller value would make the subtraction below
        // wrap around.
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!in.read(reinterpret_cast<char*>(m), 5)) return std::nullopt;
            // Height comes before width here: 08 01 E0 02 80 gives 640 by 480.
            return sized(big(m + 3, 2), big(m + 1, 2));
        }
        in.seekg(static_cast<std::streamoff>(length - 2), std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> imageFileSize(const std::string& file) {
    // A name from data or user input: network paths (two leading slashes of
    // either kind) are never touched, only a local regular file no larger
    // than kMaxImageFileSize is read.
    if (file.empty() ||
        ((file[0] == '/' || file[0] == '\\') && file.size() > 1 && (file[1] == '/' || file[1] == '\\')))
        return std::nullopt;
    // With an error code, the filesystem calls report failure instead of throwing.
    std::error_code ec;
    const std::filesystem::path path(file);
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes > kMaxImageFileSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // The 26 bytes reach just to the end of the BMP height, the furthest field read; a shorter
    // file counts as no picture.
    std::array<unsigned char, 26> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(std::begin(png), std::end(png), h.begin())) return sized(big(&h[16], 4), big(&h[20], 4));
    if (h[0] == 'G' && h[1] == 'I' && h[2] == 'F') return sized(little(&h[6], 2), little(&h[8], 2));
    if (h[0] == 'B' && h[1] == 'M') {
        const auto height = static_cast<std::int32_t>(little(&h[22], 4));
        // A negative BMP height means rows stored top down. It is widened before negation because
        // the lowest 32-bit value has no positive counterpart.
        return sized(static_cast<std::int32_t>(little(&h[18], 4)),
                     height < 0 ? -static_cast<std::int64_t>(height) : height);
    }
    if (h[0] == 0xFF && h[1] == 0xD8) return jpegSize(in);
    return std::nullopt;
}

}  // namespace classlib
