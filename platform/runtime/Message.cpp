// Message boxes and the stop prompt; see Message.h.
#include "platform/runtime/Message.h"

#include <stdexcept>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace rt {

namespace {

// Turns message, stop, halt and beep calls into requests to one replaceable host, and the host's
// answer into what the caller expects. Both message overloads fill a MessageBox and pass it
// through ask, which yields a 0-based index that they turn into a flag or a 1-based number. The
// host pointer is process-wide and only borrowed; while it is null, requests go to a scripted host
// that takes queued answers and records what it was shown.
MessageHost* installedHost = nullptr;

ScriptedMessageHost& defaultHost() {
    static ScriptedMessageHost host;
    return host;
}

struct StandardButton {
    Button flag;
    const char* label;
};
// In the order they appear on the box.
constexpr StandardButton kStandardButtons[] = {
    {ButtonOk, "OK"},       {ButtonYes, "Yes"},       {ButtonNo, "No"},         {ButtonAbort, "Abort"},
    {ButtonRetry, "Retry"}, {ButtonIgnore, "Ignore"}, {ButtonCancel, "Cancel"}, {ButtonHelp, "Help"},
};

MessageBox makeBox(std::string_view text, std::string_view caption, Icon icon) {
    MessageBox box;
    box.text = std::string(text);
    box.lines = messageLines(text);
    box.caption = std::string(caption);
    box.icon = icon;
    return box;
}

// Both message overloads rely on this range check: one uses the result to index its flags, so a
// bad index from a host must throw here first.
std::size_t ask(const MessageBox& box) {
    std::size_t answer = messageHost().showMessage(box);
    if (answer >= box.buttons.size()) throw std::out_of_range("message host answered with no such button");
    return answer;
}

std::string withoutAmpersands(std::string_view label) {
    std::string result;
    for (char c : label)
        if (c != '&') result += c;
    return result;
}

}  // namespace

MessageHost& messageHost() {
    return installedHost ? *installedHost : defaultHost();
}

void setMessageHost(MessageHost* host) {
    installedHost = host;
}

// The result has at least one entry: empty text gives one empty line, and "a|" gives "a" and an
// empty line.
std::vector<std::string> messageLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = text.find('|', start);
        lines.emplace_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return lines;
        start = bar + 1;
    }
}

unsigned message(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                 unsigned defaultButton) {
    MessageBox box = makeBox(text, caption, icon);
    // Runs parallel to box.buttons, so an index from the host also finds the flag. Yes, No and
    // Cancel (2 + 4 + 64 = 70) with default 4 give default index 1, and answer 2 returns flags[2],
    // which is 64.
    std::vector<Button> flags;
    for (const auto& button : kStandardButtons) {
        if (!(buttons & button.flag)) continue;
        if (button.flag == defaultButton) box.defaultButton = flags.size();
        flags.push_back(button.flag);
        box.buttons.emplace_back(button.label);
    }
    // With no known flag set, the box still needs a button to answer with.
    if (flags.empty()) {
        flags.push_back(ButtonOk);
        box.buttons.emplace_back("OK");
    }
    return flags[ask(box)];
}

std::size_t message(std::string_view text, std::string_view caption, Icon icon, std::string_view buttonList,
                    std::size_t defaultButton) {
    MessageBox box = makeBox(text, caption, icon);
    box.buttons = messageLines(buttonList);
    // From 1-based to an index; 0 or a number past the last button leaves the first as default.
    if (defaultButton >= 1 && defaultButton <= box.buttons.size()) box.defaultButton = defaultButton - 1;
    return ask(box) + 1;
}

void stop(std::string_view text) {
    if (messageHost().showStop(std::string(text)) == StopChoice::EndProgram) endProgram(1);
}

void halt(int exitCode, std::string_view text) {
    if (!text.empty()) message(text, "Halt", Icon::Hand);
    endProgram(exitCode);
}

void beep(unsigned frequency, unsigned duration) {
    messageHost().beep(frequency, duration);
}

// The payload must hold exactly a std::size_t; any other integer type makes any_cast throw
// std::bad_any_cast.
std::size_t waitForMessageAnswer() {
    Event event = waitForEventOfKind(kMessageAnswerEvent);
    return std::any_cast<std::size_t>(event.payload);
}

// ---- scripted host ------------------------------------------------------------

void ScriptedMessageHost::clear() {
    answers_.clear();
    stopAnswers_.clear();
    shown_.clear();
    stops_.clear();
    beeps_ = 0;
}

std::size_t ScriptedMessageHost::showMessage(const MessageBox& box) {
    std::size_t answer = box.defaultButton;
    if (!answers_.empty()) {
        auto next = std::move(answers_.front());
        // Taken off the queue before it is checked, so an answer that does not fit is used up even
        // though the call throws, and that box is not recorded.
        answers_.pop_front();
        if (auto* number = std::get_if<std::size_t>(&next)) {
            if (*number < 1 || *number > box.buttons.size())
                throw std::logic_error("scripted answer " + std::to_string(*number) + " but the box has " +
                                       std::to_string(box.buttons.size()) + " buttons: " + box.text);
            answer = *number - 1;
        } else {
            const std::string& label = std::get<std::string>(next);
            // The first label that matches wins; "yes" finds "&Yes" because both sides lose their
            // ampersands.
            std::size_t i = 0;
            while (i < box.buttons.size() &&
                   !equalNoCase(withoutAmpersands(box.buttons[i]), withoutAmpersands(label)))
                ++i;
            if (i == box.buttons.size())
                throw std::logic_error("scripted answer \"" + label + "\" is not a button of: " + box.text);
            answer = i;
        }
    }
    shown_.push_back({box, answer});
    return answer;
}

StopChoice ScriptedMessageHost::showStop(const std::string& text) {
    stops_.push_back(text);
    if (stopAnswers_.empty()) return StopChoice::CarryOn;
    StopChoice choice = stopAnswers_.front();
    stopAnswers_.pop_front();
    return choice;
}

void ScriptedMessageHost::beep(unsigned, unsigned) {
    ++beeps_;
}

}  // namespace rt
