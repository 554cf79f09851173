// PROONETIMEPASSWORDCLASS: CRC-32 of the keys and the numbers, made positive.
#include "tablebrowser/classes/PROONETIMEPASSWORDCLASS.h"

#include "platform/runtime/Crc32.h"
#include "platform/runtime/Text.h"

namespace tablebrowser {

std::int32_t PROONETIMEPASSWORDCLASS::CALC(std::int32_t number, std::int32_t minutes) const {
    const std::string text = rt::clip(PRESTRING.substr(0, std::min<std::size_t>(PRESTRING.size(), 40))) +
                             std::to_string(number) +
                             rt::clip(POSTSTRING.substr(0, std::min<std::size_t>(POSTSTRING.size(), 40))) +
                             std::to_string(minutes);
    const auto crc = static_cast<std::int32_t>(rt::crc32(text));
    // -INT32_MIN does not fit; its magnitude wraps back to itself, as a 32-bit negation does.
    if (crc > 0) return crc;
    return crc == INT32_MIN ? crc : -crc;
}

void PROONETIMEPASSWORDCLASS::grant(std::int32_t minutes, Clock::time_point now) {
    NOOFMINUTES = ONCEONLY ? 0 : minutes;
    EXPIRETIME = now + std::chrono::minutes(NOOFMINUTES);
}

bool PROONETIMEPASSWORDCLASS::granted(Clock::time_point now) const {
    return NOOFMINUTES != 0 && now <= EXPIRETIME;
}

}  // namespace tablebrowser
