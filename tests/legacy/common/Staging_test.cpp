// Working on a copy refuses a data set that holds a file of an older layout,
// as the upgrade component tells it through the procedure registry, before
// anything is locked or copied.
#include "legacy/common/Staging.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/Procedures.h"
#include "tests/support/DataSetFolderTest.h"

namespace {

class StagingTest : public testsupport::DataSetFolderTest {
  protected:
    void TearDown() override {
        classlib::unregisterProcedure("HoldsOlderLayout");
        DataSetFolderTest::TearDown();
    }
};

TEST_F(StagingTest, ASetHoldingAnOlderLayoutIsRefusedBeforeAnythingIsCopied) {
    std::string asked;
    bool older = true;
    classlib::registerProcedure<bool(std::string)>("HoldsOlderLayout", [&](std::string folder) {
        asked = folder;
        return older;
    });
    legacy::Staging staging("Test");
    std::string problem;
    EXPECT_FALSE(staging.begin(folder_, &problem));
    EXPECT_EQ(asked, folder_.string());
    EXPECT_EQ(problem, "Choose this data set in Kovantra first; it brings the set up to date");
    EXPECT_FALSE(staging.active());
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find("staging"), std::string::npos);

    older = false;
    EXPECT_TRUE(staging.begin(folder_, &problem));
    EXPECT_TRUE(staging.active());
    staging.discard();
}

}  // namespace
