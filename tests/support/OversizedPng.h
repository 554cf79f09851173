// A hostile picture for the tests of photos: a small, well-formed PNG file
// whose header claims 60,000 x 60,000 pixels, so decoding it would need
// gigabytes. Its chunks carry correct checksums, so only the size gives it away.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string oversizedPng() {
    auto be32 = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        const std::string typed = std::string(type, 4) + data;
        out += typed;
        be32(out, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    };
    constexpr std::uint32_t side = 60000;
    std::string header;
    be32(header, side);
    be32(header, side);
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    const std::string rows(2 * (side + 1), '\0');       // the first two rows, all black
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1A\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace testsupport
