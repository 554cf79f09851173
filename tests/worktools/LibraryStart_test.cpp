// VLK06's start-up: INIT without objects keeps the library's own (settings in
// "vlk06.INI"), hands the error object in use to its 132 files, registers
// what it exports and starts VLK02, VLK04 and VLK3B once; KILL runs once and
// has a flag of its own, so a KILL before INIT still chains and INIT still runs.
//
// The libraries' once-only flags live as long as the process, so one test
// walks the library's whole life (no other test of this program starts it),
// and it leaves the registry and the thread's file managers as it found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "official/Vlk3b.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "register/Vlk04.h"
#include "tests/support/RegistrySnapshot.h"
#include "worktools/Vlk06.h"
#include "worktools/Vlk06Files.h"

namespace {

std::vector<std::string> steps;

void observe(std::string_view library, std::string_view step) {
    steps.push_back(std::string(library) + " " + std::string(step));
}

class WorkToolsStart : public ::testing::Test {
  protected:
    void SetUp() override {
        steps.clear();
        for (auto set : {vlk06::setStepObserver, vlk02::setStepObserver, vlk04::setStepObserver,
                         vlk3b::setStepObserver})
            set(observe);
    }
    void TearDown() override {
        for (auto set : {vlk06::setStepObserver, vlk02::setStepObserver, vlk04::setStepObserver,
                         vlk3b::setStepObserver})
            set(nullptr);
        dict::KillFileManagers();
    }
    static long count(const char* step) { return std::count(steps.begin(), steps.end(), step); }
};

TEST_F(WorkToolsStart, KillBeforeInitChainsThenInitWithoutObjectsKeepsTheOwnOnesAndEachRunsOnce) {
    const testsupport::RegistrySnapshot registry;
    rt::ErrorClass* own = vlk06::errorObject();
    rt::IniClass* ownSettings = vlk06::settingsObject();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(ownSettings, nullptr);

    vlk06::KILL();
    for (const char* step : {"VLK06 KILL", "VLK02 KILL", "VLK04 KILL", "VLK3B KILL"})
        EXPECT_EQ(count(step), 1) << step;

    vlk06::INIT(nullptr, nullptr);
    EXPECT_EQ(vlk06::errorObject(), own);
    EXPECT_EQ(vlk06::settingsObject(), ownSettings);
    for (const char* step : {"VLK06 INIT", "VLK02 INIT", "VLK04 INIT", "VLK3B INIT"})
        EXPECT_EQ(count(step), 1) << step;
    EXPECT_EQ(vlk06::libraryFiles().size(), 132u);
    for (std::string_view name : vlk06::libraryFiles()) {
        const dict::FileInfo* file = dict::findFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(dict::access(dict::indexOf(*file)).Errors(), own) << name;
    }

    // The breeding-group warning is called through the registry by the
    // library that breeds, its answer passed back by reference.
    {
        classlib::HeadlessHost host;
        std::uint8_t answer = 0;
        host.start([&] { classlib::callProcedure<vlk06::ContinueSignature>("Continue", "Her SIRE ...", answer); });
        host.press(host.window("Warning"), "?YESBUTTON");
        EXPECT_EQ(answer, 1);
    }

    // A second INIT with other objects changes nothing and chains nothing.
    rt::ErrorClass other;
    rt::IniClass otherSettings;
    vlk06::INIT(&other, &otherSettings);
    EXPECT_EQ(vlk06::errorObject(), own);
    EXPECT_EQ(vlk06::settingsObject(), ownSettings);
    EXPECT_EQ(count("VLK06 INIT"), 1);
    EXPECT_EQ(count("VLK04 INIT"), 1);

    vlk06::KILL();
    for (const char* step : {"VLK06 KILL", "VLK02 KILL", "VLK04 KILL", "VLK3B KILL"})
        EXPECT_EQ(count(step), 1) << step;
}

}  // namespace
