// VLK07's start-up: INIT without objects keeps the library's own (settings in
// "vlk07.INI"), hands the error object in use to its 83 files, registers what
// it exports and starts VLK01, VLKS1, VLK02 and VLK04 once; a later INIT with
// other objects changes nothing, and KILL runs once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "inspections/Vlk07.h"
#include "inspections/Vlk07Files.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "register/Vlk04.h"
#include "tests/support/RegistrySnapshot.h"

namespace {

std::vector<std::string> steps;

void observe(std::string_view library, std::string_view step) {
    steps.push_back(std::string(library) + " " + std::string(step));
}

long count(const char* step) { return std::count(steps.begin(), steps.end(), step); }

TEST(InspectionsStart, InitWithoutObjectsKeepsTheOwnOnesRegistersAndChainsOnce) {
    const auto observers = {vlk07::setStepObserver, vlk02::setStepObserver, vlks1::setStepObserver,
                            vlk04::setStepObserver};
    for (auto set : observers) set(observe);
    rt::ErrorClass* own = vlk07::errorObject();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(vlk07::settingsObject(), nullptr);
    // The window tests of this program run after this one: they find only
    // the pickers they register themselves, as they would alone.
    const testsupport::RegistrySnapshot registry;
    vlk07::INIT(nullptr, nullptr);
    EXPECT_EQ(vlk07::errorObject(), own);
    for (const char* step : {"VLK07 INIT", "VLKS1 INIT", "VLK02 INIT", "VLK04 INIT"})
        EXPECT_EQ(count(step), 1) << step;

    EXPECT_EQ(vlk07::libraryFiles().size(), 83u);
    std::set<std::string_view> seen;
    for (std::string_view name : vlk07::libraryFiles()) {
        const dict::FileInfo* file = dict::findFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_EQ(dict::access(dict::indexOf(*file)).Errors(), own) << name;
    }
    for (const char* name : {"MaintBirthRemarks", "MaintBirthStatus", "MaintConceivedBy", "MaintEaseOfCalving",
                             "MaintSexes", "MaintTypeOfCycles", "MaintRearStatus", "MaintFeedStatus",
                             "MaintUnreliableCodes", "Simdex", "AnimalSimdex", "ReadIntergis", "ReadIntergisIndex",
                             "ReadBreedPlan", "ReadLMIWeights", "PrintDataSets", "AnimalCancellations",
                             "AnimalInspections", "TakeOnInspections", "TakeOnClassifications",
                             "PrintInspectionBonsmara"})
        EXPECT_EQ(classlib::libraryOf(name), "VLK07") << name;

    rt::ErrorClass other;
    rt::IniClass otherSettings;
    vlk07::INIT(&other, &otherSettings);
    EXPECT_EQ(vlk07::errorObject(), own);
    EXPECT_EQ(count("VLK07 INIT"), 1);

    vlk07::KILL();
    vlk07::KILL();
    for (const char* step : {"VLK07 KILL", "VLKS1 KILL", "VLK02 KILL", "VLK04 KILL"})
        EXPECT_EQ(count(step), 1) << step;
    for (auto set : observers) set(nullptr);
    dict::KillFileManagers();
}

}  // namespace
