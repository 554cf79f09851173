// Single Tarn Holt values into data-set values, with what cannot be taken as
// it stands said rather than guessed.
#include "legacy/legconv/TarnHoltValues.h"

#include <gtest/gtest.h>

#include "platform/runtime/Date.h"

namespace {

// Feeds literal codes, dates, scores and marks to the mapping functions and compares the results
// with fixed tables, without files or a fixture. The functions share no state, so the tests can
// run in any order. Here a code is a run of letters followed by a number: "ABCDEF12" keeps only
// ABCD, yet the number starts after all six letters and is 12. A tail that is not purely a number
// gives 0, while a blank before it is accepted.
TEST(TarnHoltValuesTest, AnimalCodesSplitIntoTextAndNumber) {
    struct Case {
        const char* code;
        const char* text;
        std::uint32_t number;
    };
    for (const Case& c : std::vector<Case>{{"KR123", "KR", 123},
                                           {"1234", "", 1234},
                                           {"ABC", "ABC", 0},
                                           {"ABCDEF12", "ABCD", 12},
                                           {"KR12A", "KR", 0},  // the rest is no number
                                           {"KR 12", "KR", 12},
                                           {"", "", 0},
                                           {"KR-3", "KR", 0}}) {
        const legconv::CodeParts parts = legconv::splitAnimalCode(c.code);
        EXPECT_EQ(parts.text, c.text) << c.code;
        EXPECT_EQ(parts.number, c.number) << c.code;
    }
}

TEST(TarnHoltValuesTest, DatesCodesAndScores) {
    bool bad = false;
    EXPECT_EQ(legconv::tarnHoltDate("20030715", &bad), rt::dayNumber(2003, 7, 15));
    EXPECT_FALSE(bad);
    EXPECT_EQ(legconv::tarnHoltDate("        ", &bad), 0);
    EXPECT_FALSE(bad);
    // In turn: a day February does not have, seven digits, eight characters that are not all
    // digits, and a real calendar day that is still refused for being too early.
    for (const char* wrong : {"20030230", "2003071", "2003-7-1", "17991231"}) {
        EXPECT_EQ(legconv::tarnHoltDate(wrong, &bad), 0) << wrong;
        EXPECT_TRUE(bad) << wrong;
    }

    EXPECT_EQ(legconv::codeOf(3), "3");
    EXPECT_EQ(legconv::codeOf(0), "0");
    std::vector<int> services;
    for (int type = 0; type <= 7; ++type) services.push_back(legconv::renumbered(type));
    // Types 2 to 5 each move down by one, so 2 joins 1 and nothing becomes 5. The step cannot be
    // undone, and applying it twice would shift 3 to 2 and then to 1.
    EXPECT_EQ(services, (std::vector<int>{0, 1, 1, 2, 3, 4, 6, 7}));
    // The renumbering rewrites the codes from the first to the last only.
    for (int type = -1; type <= 300; ++type)
        EXPECT_EQ(legconv::renumbered(type) != type,
                  type >= legconv::kFirstRenumbered && type <= legconv::kLastRenumbered)
            << type;

    std::array<bool, 10> badScores{};
    // Read in pairs this is "05", "00", " 7", "x1", "01" and a lone "2". Only "x1" is flagged; a
    // leading blank, a single last digit and the pairs past the end of the text are all accepted,
    // the last as 0.
    const auto scores = legconv::traitScores("0500 7x1012", &badScores);
    EXPECT_EQ(scores, (std::array<std::uint16_t, 10>{5, 0, 7, 0, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(badScores, (std::array<bool, 10>{false, false, false, true, false, false, false, false, false, false}));

    // Trailing blanks do not matter, but the order of the letters does: "YJ" takes part and "JY"
    // does not.
    for (const auto& [mark, takesPart] :
         std::vector<std::pair<const char*, bool>>{{"Y  ", true}, {"J", true}, {"YJ ", true}, {"N", false}, {"   ", false}, {"JY", false}})
        EXPECT_EQ(legconv::takesPartInPerformanceTesting(mark), takesPart) << mark;
}

TEST(TarnHoltValuesTest, SexAndClassByCode) {
    struct Case {
        int code;
        std::uint16_t sex;
        int inHerd, leftHerd;  // -1: unchanged
        bool bull, departed;
    };
    // In these rows bull and departed are opposites, and bull holds for codes 4, 6, 7 and 8 only.
    // Codes 0 and 9 lie outside the known range: they give sex 0 and no class, but still count as
    // departed.
    for (const Case& c : std::vector<Case>{{1, 1, 4, 1000, false, true},
                                           {2, 1, 1, 1001, false, true},
                                           {3, 1, 1, 1001, false, true},
                                           {4, 2, 5, 1010, true, false},
                                           {5, 3, 3, 1010, false, true},
                                           {6, 2, 2, 1011, true, false},
                                           {7, 2, 2, 1010, true, false},
                                           {8, 2, 2, 1010, true, false},
                                           {0, 0, -1, -1, false, true},
                                           {9, 0, -1, -1, false, true}}) {
        const legconv::SexAndClass s = legconv::sexAndClass(c.code);
        EXPECT_EQ(s.sex, c.sex) << c.code;
        // An empty optional becomes -1, which no real class in the table uses.
        EXPECT_EQ(s.inHerdClass ? int{*s.inHerdClass} : -1, c.inHerd) << c.code;
        EXPECT_EQ(s.leftHerdClass ? int{*s.leftHerdClass} : -1, c.leftHerd) << c.code;
        EXPECT_EQ(s.bull, c.bull) << c.code;
        EXPECT_EQ(s.departedWhenLeft, c.departed) << c.code;
        // The calf mapping has to agree with the sex given above for every code, including the
        // unknown ones.
        EXPECT_EQ(legconv::calfSex(c.code), c.sex) << c.code;
    }
}

}  // namespace
