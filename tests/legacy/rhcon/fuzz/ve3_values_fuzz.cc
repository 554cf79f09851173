// libFuzzer target: the values of one fuzzed Ve3 animal (DATA) and mating
// (DEKK) record mapped as the conversion maps them into the animal, phase
// and mating records: masses, ages, counts and indexes into their
// whole-number fields, dates, daily gains, doses, the animal code number,
// the registration class, the MRID text, sex and class. The columns' numbers
// are taken both as the reader gives them from text and as raw doubles
// (infinities, NaN, huge values included). Every value is either mapped or
// listed: a value that fits is taken as it is (its fraction dropped), one
// that does not gives 0 with "bad" set. Named .cc so the unit-test program
// leaves it out.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "legacy/rhcon/Ve3Values.h"
#include "platform/runtime/Date.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// Consumes the input in pieces: a text column of `width`, or a double.
struct Input {
    std::string_view rest;
    std::string_view text(std::size_t width) {
        const std::string_view taken = rest.substr(0, std::min(width, rest.size()));
        rest.remove_prefix(taken.size());
        return taken;
    }
    double raw() {
        double value = 0;
        if (rest.size() >= sizeof value) std::memcpy(&value, rest.data(), sizeof value);
        rest.remove_prefix(std::min(sizeof value, rest.size()));
        return value;
    }
    // An N(w.d) column as the reader takes it: a fixed-point number, else 0.
    double number(std::size_t width) {
        const std::string_view column = text(width);
        std::size_t from = column.find_first_not_of(' ');
        if (from == std::string_view::npos) return 0;
        double value = 0;
        const auto [end, ec] = std::from_chars(column.data() + from, column.data() + column.size(), value,
                                               std::chars_format::fixed);
        return ec == std::errc() && std::isfinite(value) ? value : 0;
    }
};

void wholeNumberHolds(double value, std::uint32_t largest) {
    bool bad = false;
    const std::uint32_t taken = rhcon::wholeNumber(value, largest, &bad);
    check(taken <= largest);
    if (bad) {
        check(taken == 0);
        check(!std::isfinite(value) || value <= -1.0 || value >= static_cast<double>(largest) + 1.0);
    } else {
        check(std::isfinite(value) && static_cast<double>(taken) == std::trunc(value));
    }
}

void dayHolds(double value) {
    bool bad = false;
    const std::int32_t day = rhcon::dayNumber(value, &bad);
    check(day >= 0);
    if (bad)
        check(day == 0);
    else
        check(static_cast<double>(day) == std::trunc(value));
}

void gainHolds(double value) {
    bool bad = false;
    const double gain = rhcon::dailyGain(value, &bad);
    check(std::fabs(gain) < 100);
    check(bad ? gain == 0 : gain == value);
}

void shortRealHolds(double value) {
    bool bad = false;
    const float taken = rhcon::shortReal(value, &bad);
    check(std::isfinite(taken));
    if (bad) check(taken == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Input in{std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
    const bool raw = data[0] & 1;
    auto next = [&](std::size_t width) { return raw ? in.raw() : in.number(width); };

    // DATA: sex, sequence, generation, registration number as text.
    const std::string_view sex = in.text(1), sequenceText = in.text(6), generation = in.text(2),
                           registration = in.text(15);
    bool bad = false;
    const std::uint32_t sexValue = rhcon::wholeNumber(sex, 0xFFFF, &bad);
    check(sexValue <= 0xFFFF && (!bad || sexValue == 0));
    bad = false;
    const std::uint32_t sequence = rhcon::wholeNumber(sequenceText, 0xFFFF, &bad);
    check(sequence <= 0xFFFF && (!bad || sequence == 0));
    const std::uint16_t kind = rhcon::registrationClass(generation);
    check(kind ==
          ((generation == "F2" || generation == "F4" || generation == "Sp" || generation == "SP") ? 1 : 3));
    const std::string mrid = rhcon::mridText(registration);
    check(mrid != "0");
    for (std::size_t i = 0; i < mrid.size(); ++i)
        check((mrid[i] >= '0' && mrid[i] <= '9') || (i == 0 && mrid[i] == '-'));
    if (const auto animalClass = rhcon::animalClass(static_cast<std::uint16_t>(sexValue), data[0] & 2))
        check(sexValue >= 1 && sexValue <= 3 && (*animalClass <= 3 || *animalClass >= 1001));
    else
        check(sexValue < 1 || sexValue > 3);

    // Birth date and the animal code number.
    const double birth = next(8);
    dayHolds(birth);
    const std::int32_t born = rhcon::dayNumber(birth);
    bad = false;
    const std::uint32_t codeNumber = rhcon::animalCodeNumber(born, sequence, &bad);
    if (bad)
        check(codeNumber == 0);
    else
        check(codeNumber % 1000000u == sequence &&
              codeNumber / 1000000u == static_cast<std::uint32_t>(born > 0 ? rt::year(born) : 0));

    // Birth mass, calvings, the four phases (date, mass, age, two gains, index).
    wholeNumberHolds(next(4), 0xFFFF);
    wholeNumberHolds(next(2), 0xFFFF);
    for (int phase = 0; phase < 4; ++phase) {
        dayHolds(next(8));
        wholeNumberHolds(next(4), 0xFFFF);
        wholeNumberHolds(next(4), 0xFFFF);
        gainHolds(next(7));
        gainHolds(next(7));
        wholeNumberHolds(next(3), 0xFFFF);
    }

    // DEKK: the mating's dates, days carried, the donor (text) and a dose.
    dayHolds(next(8));
    dayHolds(next(8));
    wholeNumberHolds(next(3), 0xFFFF);
    bad = false;
    const std::uint32_t donor = rhcon::wholeNumber(in.text(12), 0xFFFFFFFF, &bad);
    check(!bad || donor == 0);
    shortRealHolds(next(10));
    wholeNumberHolds(next(3), 0xFF);
    return 0;
}
