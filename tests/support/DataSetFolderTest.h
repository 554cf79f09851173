// A test that runs in a data-set folder of its own: a fresh temporary folder
// made the current folder, message boxes answered by a scripted host, and a
// program end that only counts instead of ending the test program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"

namespace testsupport {

class DataSetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("kovantra-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" +
                   test->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = rt::currentFolder();
        rt::setCurrentFolder(folder_);
        rt::setMessageHost(&host);
        rt::setProgramEndHandler([this](int) { ++ends; });
    }
    void TearDown() override {
        rt::setCurrentFolder(previous_);
        rt::setMessageHost(nullptr);
        rt::setProgramEndHandler({});
        std::filesystem::remove_all(folder_);
    }

    // The captions of the message boxes shown so far, in order.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& s : host.shown()) out.push_back(s.box.caption);
        return out;
    }

    rt::ScriptedMessageHost host;
    int ends = 0;  // program ends asked for (a fatal message)
    std::filesystem::path folder_, previous_;
};

}  // namespace testsupport
