// A login-kit user interface driven by a script: each ask takes the next
// scripted answer (nothing left = the user cancels) and everything the kit
// shows is recorded for the test to inspect.
#pragma once

#include "platform/login/LoginUi.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace login::testing {

// Plain strings, so that tests can write answers as literals; they are wrapped in Secret only when
// the kit asks.
struct Typed {
    std::string loginName;
    std::string password;
};

struct TypedNewUser {
    std::string loginName;
    std::string displayName;
    std::string password;
    std::string confirmation;
};

// The prompt is recorded before the answer is looked up, so an ask that ends in a cancel is
// counted too. The members are public for tests to fill and read directly.
class ScriptedUi : public LoginUi {
  public:
    // An entry of nullopt is a cancel at that point of the script, with later answers still to
    // come.
    std::deque<std::optional<Typed>> credentials;
    std::deque<std::optional<TypedNewUser>> firstUsers;
    // Unlike the queues this is not used up: the same function answers each request until a test
    // replaces it. Unset, it means cancel.
    std::function<std::optional<std::vector<AccessEntry>>(const AccessEditRequest&)> editor;

    std::vector<LoginPrompt> loginPrompts;
    std::vector<FirstUserPrompt> firstUserPrompts;
    std::vector<AccessEditRequest> editorRequests;
    std::vector<std::string> shown;  // title + ": " + text

    std::optional<Credentials> askCredentials(const LoginPrompt& prompt) override {
        loginPrompts.push_back(prompt);
        const auto answer = next(credentials);
        if (!answer) return std::nullopt;
        return Credentials{answer->loginName, Secret(answer->password)};
    }

    std::optional<NewUser> askFirstUser(const FirstUserPrompt& prompt) override {
        firstUserPrompts.push_back(prompt);
        const auto answer = next(firstUsers);
        if (!answer) return std::nullopt;
        return NewUser{answer->loginName, answer->displayName, Secret(answer->password),
                       Secret(answer->confirmation), false};
    }

    std::optional<std::vector<AccessEntry>> editAccess(const AccessEditRequest& request) override {
        editorRequests.push_back(request);
        if (!editor) return std::nullopt;
        return editor(request);
    }

    void showMessage(std::string_view title, std::string_view text) override {
        // The views are copied into one string, as their text need not outlive the call.
        shown.push_back(std::string(title) + ": " + std::string(text));
    }

  private:
    // An empty script and a scripted cancel both come back as nullopt, so callers need one check.
    // The answer is moved out before pop_front, which destroys the element.
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& script) {
        if (script.empty()) return std::nullopt;
        auto answer = std::move(script.front());
        script.pop_front();
        return answer;
    }
};

}  // namespace login::testing
