// The inbreeding relation of a bull to a cow and its warnings, and the
// transaction-error message in its three forms.
#include <gtest/gtest.h>

#include "dictionary/Vlk01Access.h"
#include "shared/Inbreeding.h"
#include "shared/TransactionError.h"
#include "tests/shared/SharedFixture.h"

namespace {

using shared::InbreedingRelation;

class InbreedingTest : public sharedtest::DataSetTest {};

TEST_F(InbreedingTest, SireAndBothGrandsiresAreFoundFromTheRecordedAncestry) {
    // Cow 1: sire 10 (whose sire is 20), maternal sire "OUPA30". Bull 40 has a
    // sire of his own but is no kin; cow 2 has no recorded ancestry.
    animal(20, "GS20", 0, 2);
    animal(10, "SIRE10", 0, 2);
    // The sire is set in a second step, after the animal is on file, since the call that adds it
    // names no sire. That gives the chain 1 to 10 to 20 which the grandsire case follows.
    changeAnimal(10, [](dict::ZTC10Record& c) { c.SIRENUMBER = 20; });
    animal(30, "OUPA30", 0, 2);
    animal(40, "BUL40", 0, 2);
    // Bull 40 shares sire 20 with her sire, so he is a half-brother of bull 10. The answer is
    // still None: the relation looks at the cow's recorded ancestors and not for an ancestor that
    // cow and bull have in common.
    changeAnimal(40, [](dict::ZTC10Record& c) { c.SIRENUMBER = 20; });
    animal(1, "KOE1");
    changeAnimal(1, [](dict::ZTC10Record& c) {
        c.SIRENUMBER = 10;
        c.MATERNALSIRECODE = "OUPA30";
    });
    animal(2, "KOE2");
    const dict::ZTC10Record related = animalOnDisk(1), unknown = animalOnDisk(2);

    // Sires are compared by number and the maternal sire by code, so each case gives both. The
    // last case matters most: a bull with number 0 and a blank code must not match the blank
    // ancestry of cow 2.
    struct Case {
        const char* what;
        const dict::ZTC10Record& cow;
        std::uint32_t bull;
        const char* code;
        InbreedingRelation relation;
    } cases[] = {
        {"her sire", related, 10, "SIRE10", InbreedingRelation::Sire},
        {"her sire's sire", related, 20, "GS20", InbreedingRelation::Grandsire},
        {"her maternal sire, by code", related, 30, "OUPA30", InbreedingRelation::Grandsire},
        {"a bull with a sire, no kin", related, 40, "BUL40", InbreedingRelation::None},
        {"a bull not on file", related, 0, "", InbreedingRelation::None},
        {"a cow without ancestry", unknown, 10, "SIRE10", InbreedingRelation::None},
        {"a cow without ancestry and a bull not on file", unknown, 0, "", InbreedingRelation::None},
    };
    dict::Access::ZTC10SP().UseFile();
    // 99 is the number of none of the animals added above, so a lookup that left its row in the
    // shared buffer would show as a different number.
    dict::C10SP().ANIMALNUMBER = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shared::inbreedingRelation(c.cow, c.bull, c.code), c.relation);
        EXPECT_EQ(dict::C10SP().ANIMALNUMBER, 99u);  // the caller's buffer is kept
    }

    // The second argument is the language, 1 for English and 2 for Afrikaans. No relation gives an
    // empty text.
    EXPECT_EQ(shared::inbreedingWarning(InbreedingRelation::Sire, 1),
              "You are breeding her back to her SIRE ...");
    EXPECT_EQ(shared::inbreedingWarning(InbreedingRelation::Grandsire, 2), "Dit is haar OUPA ...");
    EXPECT_EQ(shared::inbreedingWarning(InbreedingRelation::None, 1), "");
}

TEST_F(InbreedingTest, TheTransactionErrorBeepsAndShowsItsFormInTheLanguageAsked) {
    shared::transactionError(storage::DuplicateKey);
    shared::transactionError(storage::DuplicateKey, "Adding the calving");
    shared::transactionErrorAborting(storage::DuplicateKey);
    // The calls before this line run in the language the fixture starts with, the two after it in
    // language 2. Only the aborting form changes its words, so the order of the five calls must
    // match the expected list.
    shared::GLO().LANGUAGENO = 2;
    shared::transactionError(storage::DuplicateKey);  // English in either language
    shared::transactionErrorAborting(storage::DuplicateKey);

    const std::string text(storage::errorText(storage::DuplicateKey));
    // First comes the text of the box, then its caption. An empty caption here means that the
    // caption is not compared, not that it must be blank.
    const std::pair<std::string, std::string> expected[] = {
        {"Transaction Error - " + text, ""},
        {"Transaction Error - " + text + "|Adding the calving", ""},
        {"Transaction Error - " + text, "Warning! Aborting"},
        {"Transaction Error - " + text, ""},
        {"Proseseerings fout - " + text, "Waarskuwing! Klim uit"},
    };
    // This stops the test when the count is wrong, as the loop below indexes the shown messages by
    // the positions of the expected ones.
    ASSERT_EQ(host.shown().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(host.shown()[i].box.text, expected[i].first);
        if (!expected[i].second.empty()) {
            EXPECT_EQ(host.shown()[i].box.caption, expected[i].second);
        }
    }
    EXPECT_EQ(host.beeps(), std::size(expected));
}

}  // namespace
