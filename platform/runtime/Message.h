// Message boxes, the stop prompt, HALT and BEEP.
//
// Procedures call rt::message() and get the pressed button back; what shows
// the box is the host (Qt on screen, a scripted host in tests). The calling
// logical thread waits for the answer; a host that shows the box without
// blocking posts kMessageAnswerEvent to that thread and has it wait with
// waitForMessageAnswer(), so other threads go on meanwhile.
//
// Texts are Windows-1252; in a message text "|" starts a new line and "||"
// leaves an empty one.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

enum class Icon { None, Information, Exclamation, Question, Hand };

// Standard buttons; message() returns the one pressed.
enum Button : unsigned {
    ButtonOk = 1,
    ButtonYes = 2,
    ButtonNo = 4,
    ButtonAbort = 8,
    ButtonRetry = 16,
    ButtonIgnore = 32,
    ButtonCancel = 64,
    ButtonHelp = 128,
};

// What a host is asked to show.
struct MessageBox {
    std::string text;                // as given, with its "|" marks
    std::vector<std::string> lines;  // the text split at every "|"
    std::string caption;
    Icon icon = Icon::None;
    std::vector<std::string> buttons;  // labels, left to right
    std::size_t defaultButton = 0;     // index into buttons
};

// The end-program-or-carry-on prompt.
enum class StopChoice { CarryOn, EndProgram };

class MessageHost {
  public:
    virtual ~MessageHost() = default;
    // Shows the box; returns the index of the button pressed.
    virtual std::size_t showMessage(const MessageBox& box) = 0;
    virtual StopChoice showStop(const std::string& text) = 0;
    virtual void beep(unsigned frequency, unsigned duration) = 0;
};

// The host in use; without one set, a ScriptedMessageHost that presses every
// default button.
MessageHost& messageHost();
void setMessageHost(MessageHost* host);  // nullptr restores the default

// The text split into its lines: "a|b" two lines, "a||b" three (the middle empty).
std::vector<std::string> messageLines(std::string_view text);

// Standard buttons (a set of Button flags); returns the flag of the button
// pressed. A default not among the buttons means the first.
unsigned message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
                 unsigned buttons = ButtonOk, unsigned defaultButton = 0);
// Buttons named in a list ("OK|Cancel", "Yes|No|All|Cancel"); returns the
// 1-based number of the button pressed. defaultButton is 1-based too.
std::size_t message(std::string_view text, std::string_view caption, Icon icon, std::string_view buttonList,
                    std::size_t defaultButton = 1);

// Shows the text and lets the user end the program or carry on; ending goes
// through rt::endProgram.
void stop(std::string_view text);
// Ends the program at once, after showing the text when there is one.
void halt(int exitCode = 0, std::string_view text = {});
void beep(unsigned frequency = 0, unsigned duration = 0);

// For hosts that show boxes without blocking: waits (on the calling logical
// thread) for the kMessageAnswerEvent the host posts, and returns its index.
std::size_t waitForMessageAnswer();

// A host that answers from a script and records everything shown; for tests
// and for runs without a screen.
class ScriptedMessageHost : public MessageHost {
  public:
    struct Shown {
        MessageBox box;
        std::size_t answer = 0;  // index of the button pressed
        std::string pressed() const { return box.buttons.at(answer); }
    };

    // The next boxes are answered in this order: by button label (without
    // regard to case and to "&") or by 1-based button number. With the script
    // empty, the default button is pressed. A label the box lacks is an error
    // of the test (std::logic_error).
    void answer(std::string label) { answers_.emplace_back(std::move(label)); }
    void answer(std::size_t buttonNumber) { answers_.emplace_back(buttonNumber); }
    void answerStop(StopChoice choice) { stopAnswers_.push_back(choice); }

    const std::vector<Shown>& shown() const { return shown_; }
    const std::vector<std::string>& stops() const { return stops_; }
    std::size_t beeps() const { return beeps_; }
    std::size_t pendingAnswers() const { return answers_.size(); }
    void clear();

    std::size_t showMessage(const MessageBox& box) override;
    StopChoice showStop(const std::string& text) override;
    void beep(unsigned frequency, unsigned duration) override;

  private:
    std::deque<std::variant<std::string, std::size_t>> answers_;
    std::deque<StopChoice> stopAnswers_;
    std::vector<Shown> shown_;
    std::vector<std::string> stops_;
    std::size_t beeps_ = 0;
};

}  // namespace rt
