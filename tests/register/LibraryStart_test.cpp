// VLK04's start-up: INIT without objects keeps the library's own, registers
// what it exports, hands the error object to its eighty files and starts the
// libraries it uses, VLK05 among them, which calls VLK04 back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "records/Vlk05.h"
#include "register/Vlk04.h"
#include "register/Vlk04Files.h"
#include "tests/support/RegistrySnapshot.h"

namespace {

std::vector<std::string> steps;

TEST(RegisterStartTest, InitChainsOnceAndKeepsTheLibrarysOwnObjects) {
    const auto observe = [](std::string_view library, std::string_view step) {
        steps.push_back(std::string(library) + " " + std::string(step));
    };
    // The window tests of this program run after this one and meet the
    // registry as they would alone, without the libraries' pickers.
    const testsupport::RegistrySnapshot registry;
    vlk04::setStepObserver(observe);
    vlk05::setStepObserver(observe);
    vlk04::INIT(nullptr, nullptr);
    ASSERT_NE(vlk04::errorObject(), nullptr);
    ASSERT_NE(vlk04::settingsObject(), nullptr);
    // VLK05 called VLK04 back while VLK04 was starting: that call did nothing.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK04 INIT"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK05 INIT"), 1);
    EXPECT_NE(vlk02::errorObject(), nullptr);
    EXPECT_NE(vlks1::errorObject(), nullptr);
    EXPECT_NE(classlib::findProcedure("Animals"), nullptr);

    EXPECT_EQ(vlk04::libraryFiles().size(), 80u);
    for (std::string_view name : vlk04::libraryFiles()) {
        const dict::FileInfo* file = dict::findFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(dict::access(dict::indexOf(*file)).Errors(), vlk04::errorObject()) << name;
    }

    rt::ErrorClass other;
    rt::IniClass otherSettings;
    rt::ErrorClass* before = vlk04::errorObject();
    vlk04::INIT(&other, &otherSettings);
    vlk05::INIT(&other, &otherSettings);
    EXPECT_EQ(vlk04::errorObject(), before);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK04 INIT"), 1);

    vlk04::KILL();
    vlk04::KILL();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK04 KILL"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "VLK05 KILL"), 1);
    vlk04::setStepObserver(nullptr);
    vlk05::setStepObserver(nullptr);
}

}  // namespace
