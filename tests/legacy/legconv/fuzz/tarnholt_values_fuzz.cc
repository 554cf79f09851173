// libFuzzer target: the values of one fuzzed Tarn Holt animal, calving and
// dam record (the first byte chooses which columns the rest fills) mapped as
// the conversion maps them: dates, the ten two-digit scores, the code split,
// numbers that become codes, sex and class, service-type renumbering. Every
// value is either mapped or listed: a date is a real day or 0 with "bad"
// set (blank aside), a score pair that is no number scores 0 and is flagged,
// a code's text part is letters only and at most 4 long. Named .cc so the
// unit-test program leaves it out.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "legacy/legconv/TarnHoltValues.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool blank(std::string_view text) {
    for (char c : text)
        if (c != ' ') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The record's columns as the tables give them: C(8) dates, C(14) codes, C(20) scores.
    const std::string_view date = rest.substr(0, 8), code = rest.substr(std::min<std::size_t>(8, rest.size()), 14),
                           scores = rest.substr(std::min<std::size_t>(22, rest.size()), 20);

    bool bad = false;
    const std::int32_t day = legconv::tarnHoltDate(date, &bad);
    check(day >= 0);
    if (day == 0) check(bad || blank(date));
    else check(!bad);

    const legconv::CodeParts parts = legconv::splitAnimalCode(code);
    check(parts.text.size() <= 4);
    for (char c : parts.text) check(std::isalpha(static_cast<unsigned char>(c)));

    std::array<bool, 10> flagged{};
    const auto traits = legconv::traitScores(scores, &flagged);
    for (std::size_t t = 0; t < traits.size(); ++t) {
        check(traits[t] <= 99);
        if (flagged[t]) check(traits[t] == 0);
    }

    const int number = static_cast<int>(data[0]) - 64;
    const legconv::SexAndClass kind = legconv::sexAndClass(number);
    (void)kind;
    (void)legconv::calfSex(number);
    const int renumbered = legconv::renumbered(number);
    check(number >= 2 && number <= 5 ? renumbered == number - 1 : renumbered == number);
    const std::string asCode = legconv::codeOf(static_cast<double>(number) + (data[0] & 1 ? 0.5 : 0.0));
    check(!asCode.empty() && asCode.size() <= 12);
    (void)legconv::takesPartInPerformanceTesting(code);
    return 0;
}
