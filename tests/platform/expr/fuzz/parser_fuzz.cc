// libFuzzer target: any text given to the parser and, when it parses, to the
// evaluator over a bound record must give a value or an error, never a crash,
// a hang or unbounded memory. Named .cc so the unit-test program leaves it out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/expr/Parser.h"
#include "tests/platform/expr/TestRecord.h"

namespace {

expr::test::AnimalRecord record;
std::int32_t fromDate = 80000;
rt::FixedString<5> age("12");

void bindOnce() {
    static const bool bound = [] {
        record.animalNumber = 1234;
        record.sex = 1;
        record.name = "Krul Bull";
        record.mass = rt::Decimal::fromText("451.25");
        record.ratio = 0.1;
        record.note = "abc";
        record.code = "XY";
        expr::bindRecord(expr::test::kAnimalFile, &record);
        expr::bind("Loc:FromDate", fromDate);
        expr::bind("Loc:Age", age);
        return true;
    }();
    (void)bound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bindOnce();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const expr::ParseResult parsed = expr::parse(text);
    if (!parsed.tree && parsed.error.code == expr::NoError) std::abort();  // a failure must say why
    // ... in both languages.
    if (!parsed.tree && (parsed.error.text.empty() || parsed.error.afrikaansText.empty())) std::abort();
    if (!parsed.tree) return 0;
    const expr::Result result = expr::Expression(text).evaluate();
    if (result.ok()) {
        (void)result.text();
        (void)result.isNumeric();
    } else if (result.error.text.empty() || result.error.afrikaansText.empty()) {
        std::abort();
    }
    return 0;
}
