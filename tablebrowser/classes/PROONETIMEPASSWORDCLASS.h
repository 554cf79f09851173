// PROONETIMEPASSWORDCLASS: the arithmetic of a challenge-and-answer lock.
// CALC is a CRC-32 over the two keys and the numbers, so both sides agree when
// they hold the same keys; it is no keyed hash, so the lock must guard nothing
// of value. The keys are never part of the program: the tool leaves them
// blank, and nothing in this system asks the lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tablebrowser {

class PROONETIMEPASSWORDCLASS {
  public:
    using Clock = std::chrono::steady_clock;
    virtual ~PROONETIMEPASSWORDCLASS() = default;

    // Asks for the password of a random challenge in the window "Onetime
    // Password" (at once true while a timed grant runs). True: access granted.
    virtual bool ASK(std::string_view target);
    // The support side's window: the password of a typed number.
    virtual void GIVE();
    // The password of challenge `number` for a grant of `minutes` (0: once only).
    virtual std::int32_t CALC(std::int32_t number, std::int32_t minutes) const;
    // Records a granted password: a timed grant lets ASK through until it ends
    // (on the monotonic clock, so midnight changes nothing); once only none.
    void grant(std::int32_t minutes, Clock::time_point now = Clock::now());
    // Whether a timed grant is still running.
    bool granted(Clock::time_point now = Clock::now()) const;

    bool DEBUGON = false;
    std::int32_t RANDOMMIN = 0;
    std::int32_t RANDOMMAX = 0;
    std::int32_t NOOFMINUTES = 0;
    Clock::time_point EXPIRETIME{};
    std::string PRESTRING;
    std::string POSTSTRING;
    std::int32_t BACKDOORPASSWORD = 0;
    bool ONCEONLY = false;

    // The clock grants are measured on (the steady clock when empty).
    std::function<Clock::time_point()> clock;
    Clock::time_point now() const { return clock ? clock() : Clock::now(); }
};

}  // namespace tablebrowser
