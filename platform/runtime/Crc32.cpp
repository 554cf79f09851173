// CRC-32 over bytes, through zlib so the checksum matches ZIP archives.
#include "platform/runtime/Crc32.h"

#include <zlib.h>

#include <algorithm>

namespace rt {

std::uint32_t crc32(std::uint32_t running, std::string_view bytes) {
    uLong crc = running;
    // zlib takes a length of type uInt: feed large inputs in pieces.
    while (!bytes.empty()) {
        const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
        bytes.remove_prefix(piece);
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t crc32(std::string_view bytes) { return crc32(0, bytes); }

}  // namespace rt
