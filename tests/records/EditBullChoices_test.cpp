// Bull choices: the first bull of a form is compared with the cow's ancestry
// (once), an unknown code with no picker stays as typed, and the choice is
// written for the cow with the planning date of today.
#include <gtest/gtest.h>

#include "records/Vlk05.h"
#include "tests/records/RecordsTest.h"

namespace {

using namespace dict;
using classlib::Window;
using recordstest::RecordsTest;

// Drives the bull choice form through the test host and reads the choice file back to see what was
// saved. SetUp puts one small pedigree on file and fixes the clock, and startFor fetches a cow
// before the form opens on a new record for her. The tests then type bull codes, check the
// messages and the screen, and leave with OK or Cancel.
class EditBullChoicesTest : public RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // KOE1 has bull 10 as sire, whose own sire is bull 20, and carries OUPA30 by code. BUL40
        // shares sire 20 with SIRE10 but is no ancestor of hers, and KOE2 is given no ancestry.
        bull(20, "GS20");
        bull(10, "SIRE10", 20);
        bull(30, "OUPA30");
        bull(40, "BUL40", 20);
        cow(1, "KOE1", 10, "OUPA30");
        cow(2, "KOE2");
        rt::fixNow(81000);
    }
    Window& startFor(std::uint32_t cowNumber) {
        return start(vlk05::EditBullChoices, "Edit Bull Breeding Choices for", classlib::InsertRecord,
                     [cowNumber] { fetchAnimal(cowNumber); });
    }
};

TEST_F(EditBullChoicesTest, TheFirstBullIsComparedWithTheCowsAncestry) {
    struct Case {
        std::uint32_t cow;
        const char* bull;
        const char* warning;
    } cases[] = {
        {1, "SIRE10", "You are breeding her back to her SIRE ..."},
        {1, "GS20", "This is her Paternal Sire ..."},
        {1, "OUPA30", "This is her Paternal Sire ..."},
        {1, "BUL40", nullptr},
        {2, "SIRE10", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bull);
        host.clear();
        Window& form = startFor(c.cow);
        host_.type(form, "?LOC:SIRECODE", c.bull);
        if (c.warning) {
            EXPECT_EQ(texts(), std::vector<std::string>{c.warning});
            EXPECT_EQ(captions(), std::vector<std::string>{"Warning!"});
        } else {
            EXPECT_TRUE(texts().empty());
        }
        // A second bull in the same form is not checked again.
        host_.type(form, "?LOC:SIRECODE", "SIRE10");
        // SIRE10 would warn for KOE1 as a first bull, so an unchanged count shows the check is
        // spent. After BUL40 the count stays 0: a first bull that passes uses the check up too.
        EXPECT_EQ(host.shown().size(), c.warning ? 1u : 0u);
        host_.press(form, "?Cancel");
    }
    EXPECT_TRUE(column(file::ZTA11, "A11:ANIMALNUMBER").empty());
}

TEST_F(EditBullChoicesTest, TheChoiceIsWrittenForTheCowWithTodaysDate) {
    shared::GLO().LANGUAGENO = 2;
    Window& form = startFor(1);
    EXPECT_EQ(form.title(), "Edit Bull Breeding Choices for  (KOE1) Cow KOE1");
    // Typed in lower case, the code still finds bull 10, as the name shown and the saved
    // SIRENUMBER confirm.
    host_.type(form, "?LOC:SIRECODE", "sire10");
    EXPECT_EQ(texts(), std::vector<std::string>{"Dit is haar PA ..."});
    EXPECT_EQ(captions(), std::vector<std::string>{"Waarskuwing!"});
    EXPECT_EQ(host_.screen(form, "?C10SP:NAME"), "Bull SIRE10");
    host_.type(form, "?A11:CHOICESEQUENCE", "2");
    host_.press(form, "?OK");
    EXPECT_EQ(column(file::ZTA11, "A11:ANIMALNUMBER"), std::vector<std::string>{"1"});
    EXPECT_EQ(column(file::ZTA11, "A11:SIRENUMBER"), std::vector<std::string>{"10"});
    EXPECT_EQ(column(file::ZTA11, "A11:CHOICESEQUENCE"), std::vector<std::string>{"2"});
    EXPECT_EQ(column(file::ZTA11, "A11:PLANNEDDATE"), std::vector<std::string>{"81000"});
}

TEST_F(EditBullChoicesTest, AnUnknownBullOpensThePickerOnlyWhileOneIsRegistered) {
    Window& form = startFor(2);
    EXPECT_FALSE(host_.enabled(form, "?LookupBull"));
    host_.type(form, "?LOC:SIRECODE", "NOBULL");
    EXPECT_EQ(host_.screen(form, "?LOC:SIRECODE"), "NOBULL");
    host_.press(form, "?Cancel");

    // The picker loads BUL40 into the C10SP buffer and returns true when the fetch gives 0; the
    // form then shows that code in place of NOBULL.
    registerPicker("SelectBreedingSires", [] {
        Access::ZTC10SP().ClearBuffer();
        C10SP().ANIMALCODE = "BUL40";
        return Access::ZTC10SP().TryFetch(shared::keyIndex("C10SP:ANIMALCODEKEY")) == 0;
    });
    Window& again = startFor(2);
    EXPECT_TRUE(host_.enabled(again, "?LookupBull"));
    host_.type(again, "?LOC:SIRECODE", "NOBULL");
    EXPECT_EQ(host_.screen(again, "?LOC:SIRECODE"), "BUL40");
    host_.press(again, "?OK");
    EXPECT_EQ(column(file::ZTA11, "A11:SIRENUMBER"), std::vector<std::string>{"40"});
}

}  // namespace
