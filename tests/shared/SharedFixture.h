// A temporary data-set folder as the current folder, a scripted message host,
// and small writers of the records the shared services read.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "shared/Globals.h"
#include "tests/support/DataSetFolderTest.h"

namespace sharedtest {

class DataSetTest : public testsupport::DataSetFolderTest {
  protected:
    void SetUp() override {
        DataSetFolderTest::SetUp();
        shared::GLO().LANGUAGENO = 1;
    }
    void TearDown() override {
        dict::KillFileManagers();
        shared::GLO().LANGUAGENO = 1;
        DataSetFolderTest::TearDown();
    }

    static void animal(std::uint32_t number, const char* code, std::int32_t born = 0, std::uint16_t sex = 1) {
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        dict::C10().ANIMALCODE = code;
        dict::C10().DATEOFBIRTH = born;
        dict::C10().SEX = sex;
        ASSERT_EQ(dict::Access::ZTC10().Insert(), 0) << code;
    }
    static void fetchAnimal(std::uint32_t number) {
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        ASSERT_EQ(dict::Access::ZTC10().Fetch(0), 0);
    }
    static dict::ZTC10Record animalOnDisk(std::uint32_t number) {
        fetchAnimal(number);
        return dict::C10();
    }
    // Changes the animal on disk through the access manager.
    template <class Change>
    static void changeAnimal(std::uint32_t number, Change change) {
        fetchAnimal(number);
        change(dict::C10());
        ASSERT_EQ(dict::Access::ZTC10().Update(), 0);
    }

    // Deletes every record of the file through its access manager.
    static void emptyFile(dict::FileAccessClass& file) {
        file.ClearBuffer();
        ASSERT_EQ(file.SetOrder(-1), 0);
        while (file.TryNext() == 0) ASSERT_EQ(file.TryDeleteRecord(), 0);
    }

};

}  // namespace sharedtest
