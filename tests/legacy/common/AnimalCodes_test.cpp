// The numbers by code the converters hold for a step find what a fetch on the
// animal code key finds.
#include "legacy/common/AnimalCodes.h"

#include <gtest/gtest.h>

#include "dictionary/Vlk01Access.h"
#include "shared/StraightWrite.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

class AnimalCodesTest : public codetabletest::CodeTableTest {};

TEST_F(AnimalCodesTest, FindsWhatTheCodeKeyFinds) {
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "7"}, {"C10:ANIMALCODE", "ABC123"}});
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "8"}, {"C10:ANIMALCODE", "ZZ12345678901X"}});  // full width
    add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "9"}, {"C10:ANIMALCODE", ""}});

    dict::FileAccessClass& animals = dict::Access::ZTC10();
    animals.Open();
    legacy::AnimalCodes codes;
    ASSERT_EQ(codes.load(), 0);

    static const int byCode = shared::keyIndex("C10:ANIMALCODEKEY");
    const auto fetched = [&](const std::string& code) -> std::uint32_t {
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = code;
        return animals.TryFetch(byCode) == 0 ? dict::C10().ANIMALNUMBER : 0;
    };
    const struct {
        std::string code;
        std::uint32_t number;
    } cases[] = {{"ABC123", 7},
                 {"abc123", 7},              // the key ignores case
                 {"ABC123  ", 7},            // and trailing blanks
                 {" ABC123", 0},             // not leading ones
                 {"ZZ12345678901XTAIL", 8},  // cut to the field's width
                 {"ABC12", 0},
                 {"", 0}};  // blank codes are not in the key
    for (const auto& c : cases) {
        EXPECT_EQ(fetched(c.code), c.number) << '"' << c.code << '"';
        EXPECT_EQ(codes.find(c.code), c.number) << '"' << c.code << '"';
    }
    // An animal the step adds is found under the same rule.
    codes.add("new1 ", 10);
    EXPECT_EQ(codes.find("NEW1"), 10u);
    animals.Close();
}

}  // namespace
