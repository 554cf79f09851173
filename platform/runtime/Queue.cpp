// The parts of the queue template that need no row type; see Queue.h.
#include "platform/runtime/Queue.h"

#include "platform/runtime/ErrorClass.h"

namespace rt::detail {

void queueSucceeded() {
    clearError();
}

bool queueFailed() {
    setError(kEntryNotFound, "Entry Not Found");
    return false;
}

// FNV-1a, 64 bits, continued from `hash` (kHashStart to begin).
std::uint64_t hashBytes(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace rt::detail
