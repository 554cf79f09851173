// VLK3B's start-up: INIT without objects keeps the library's own (settings in
// "vlk3b.INI"), runs once however often it is called, hands the error object
// in use to the files the library uses, registers what it exports and starts
// VLK01, VLK02 and VLK07 once; KILL runs once and chains the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "inspections/Vlk07.h"
#include "official/Vlk3b.h"
#include "official/Vlk3bFiles.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "tests/support/RegistrySnapshot.h"

namespace {

std::vector<std::string> steps;

void observe(std::string_view library, std::string_view step) {
    steps.push_back(std::string(library) + " " + std::string(step));
}

long count(const char* step) { return std::count(steps.begin(), steps.end(), step); }

TEST(OfficialStart, InitWithoutObjectsKeepsTheOwnOnesRegistersAndChainsOnce) {
    for (auto set : {vlk3b::setStepObserver, vlk02::setStepObserver, vlk07::setStepObserver}) set(observe);
    rt::ErrorClass* own = vlk3b::errorObject();
    rt::IniClass* ownSettings = vlk3b::settingsObject();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(ownSettings, nullptr);
    // The window tests of this program run after this one: they find only
    // the pickers they register themselves, as they would alone.
    const testsupport::RegistrySnapshot registry;
    vlk3b::INIT(nullptr, nullptr);
    rt::ErrorClass other;
    rt::IniClass otherSettings;
    vlk3b::INIT(&other, &otherSettings);  // a later INIT changes nothing
    EXPECT_EQ(vlk3b::errorObject(), own);
    EXPECT_EQ(vlk3b::settingsObject(), ownSettings);
    for (const char* step : {"VLK3B INIT", "VLK02 INIT", "VLK07 INIT"}) EXPECT_EQ(count(step), 1) << step;

    EXPECT_EQ(vlk3b::libraryFiles().size(), 80u);
    for (std::string_view name : vlk3b::libraryFiles()) {
        const dict::FileInfo* file = dict::findFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(dict::access(dict::indexOf(*file)).Errors(), own) << name;
    }
    for (const char* name : {"PrintPhaseCDAnimal", "PrintPhaseCDDate", "PrintPhaseDSummary"})
        EXPECT_NE(classlib::findProcedure<void()>(name), nullptr) << name;

    vlk3b::KILL();
    vlk3b::KILL();
    for (const char* step : {"VLK3B KILL", "VLK02 KILL", "VLK07 KILL"}) EXPECT_EQ(count(step), 1) << step;
    for (auto set : {vlk3b::setStepObserver, vlk02::setStepObserver, vlk07::setStepObserver}) set(nullptr);
}

}  // namespace
