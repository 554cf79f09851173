// A test with a scripted message host and a program end that is only recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"

class ScriptedMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::setMessageHost(&host);
        rt::setProgramEndHandler([this](int code) { endCodes.push_back(code); });
    }
    void TearDown() override {
        rt::setMessageHost(nullptr);
        rt::setProgramEndHandler({});
    }
    rt::ScriptedMessageHost host;
    std::vector<int> endCodes;
};
