// A temporary program folder with the translator's language file, and a
// message host that keeps every message shown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "shared/ProTaalClass.h"

namespace sharedtest {

// Supplies a message host that never waits for a user and a test fixture with an empty folder of
// its own. SetUp installs the host before a test body runs, and TearDown takes it out again while
// the object still exists. Tests then look in messages.shown for what was said.
class KeptMessages : public rt::MessageHost {
public:
    std::size_t showMessage(const rt::MessageBox& box) override {
        shown.push_back(box.caption + ": " + box.text);
        // Answering with the default button lets the caller carry on at once.
        return box.defaultButton;
    }
    rt::StopChoice showStop(const std::string& text) override {
        shown.push_back("STOP: " + text);
        return rt::StopChoice::CarryOn;
    }
    void beep(unsigned, unsigned) override {}
    std::vector<std::string> shown;
};

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("kovantra-translator-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        rt::setMessageHost(&messages);
    }
    void TearDown() override {
        shared::PROTAALCLASS().KILL();
        // The runtime was given a pointer to a member, so it must be dropped before the fixture is
        // destroyed.
        rt::setMessageHost(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::string folderName() const { return folder.string(); }

    std::filesystem::path folder;
    KeptMessages messages;
    shared::PROTAALCLASS translator;
};

}  // namespace sharedtest
