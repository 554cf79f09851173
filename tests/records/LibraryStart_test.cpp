// VLK05's start-up: INIT registers what the library exports, chains the
// libraries it uses once (VLK04 calls it back), and KILL runs once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "records/Vlk05.h"
#include "register/Vlk04.h"
#include "tests/support/RegistrySnapshot.h"

namespace {

std::vector<std::string> steps;

TEST(RecordsStartTest, InitRegistersTheExportsAndChainsOnce) {
    const auto observe = [](std::string_view library, std::string_view step) {
        steps.push_back(std::string(library) + " " + std::string(step));
    };
    // The window tests of this program run after this one: they find only
    // the pickers they register themselves, as they would alone.
    const testsupport::RegistrySnapshot registry;
    vlk05::setStepObserver(observe);
    vlk04::setStepObserver(observe);
    vlk05::INIT(nullptr, nullptr);
    vlk05::INIT(nullptr, nullptr);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK05 INIT"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK04 INIT"), 1);
    ASSERT_NE(vlk05::errorObject(), nullptr);
    ASSERT_NE(vlk05::settingsObject(), nullptr);
    for (const char* name : {"Cycles", "EditBullChoices", "GroupBreeding", "NominatedBreed", "CyclesGraphs", "Calvings", "EditCalfRecords", "StockRegister",
                             "PopulatePaddocks", "AutoUpdateGroups", "ChangeBirthGroups", "WeighGroups"})
        EXPECT_NE(classlib::findProcedure(name), nullptr) << name;
    // The animal list passes its byte to the breeding-value forms.
    for (const char* name : {"EditBlup", "EditBreedplanGroup", "EditBreedplanInterim"}) {
        EXPECT_NE(classlib::findProcedure<void(std::uint8_t)>(name), nullptr) << name;
        EXPECT_EQ(classlib::findProcedure<void()>(name), nullptr) << name;
    }

    EXPECT_NE((classlib::findProcedure<void(std::uint8_t, std::uint16_t)>("EditCycles")), nullptr);
    EXPECT_NE(classlib::findProcedure<void(std::uint16_t)>("CertifyCalf"), nullptr);
    EXPECT_NE(classlib::findProcedure<void(std::uint8_t)>("EditCalvings"), nullptr);

    vlk05::KILL();
    vlk05::KILL();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK05 KILL"), 1);
    vlk05::setStepObserver(nullptr);
    vlk04::setStepObserver(nullptr);
}

}  // namespace
