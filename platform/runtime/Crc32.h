// CRC-32 as ZIP and zlib compute it (reflected polynomial 0xEDB88320,
// initial value and final complement 0xFFFFFFFF).
#pragma once

#include <cstdint>
#include <string_view>

namespace rt {

std::uint32_t crc32(std::string_view bytes);
std::uint32_t crc32(std::uint32_t running, std::string_view bytes);

}  // namespace rt
