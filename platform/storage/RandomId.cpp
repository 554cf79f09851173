// Random numbers from the kernel; see RandomId.h.
#include "platform/storage/RandomId.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include <unistd.h>

namespace storage {

std::uint64_t randomNumber() {
    std::uint64_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::getrandom(bytes + got, sizeof value - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            // No kernel source: the device, the process and the time keep
            // two processes apart.
            std::random_device device;
            std::mt19937_64 generator(
                (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                static_cast<std::uint64_t>(::getpid()) ^
                static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
            return generator();
        }
    }
    return value;
}

std::string randomHexId() {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(randomNumber()));
    return text;
}

}  // namespace storage
