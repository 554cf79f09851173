// Fresh random numbers for the names and marks that must differ between
// folders, processes and runs. Each comes from the kernel: a forked process
// never repeats its parent's.
#pragma once

#include <cstdint>
#include <string>

namespace storage {

std::uint64_t randomNumber();
// 16 hexadecimal digits.
std::string randomHexId();

}  // namespace storage
