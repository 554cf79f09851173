// The shape the reports' set-up windows share: code entries with the
// description shown beside them and a look-up button, Print and Cancel with
// their tips, and a progress bar that stays hidden until the fill shows it.
// Print runs the window's own Print() and closes the window completed;
// Cancel closes it cancelled.
#pragma once

#include <functional>
#include <string>

#include "platform/classlib/WindowManager.h"

namespace shared {

// One of the two buttons that end a set-up: what it is called, says and shows.
struct SetUpButton {
    std::string equate, text, tip = {}, icon = {}, message = {};
};

class SetUpWindow : public classlib::WindowManager {
  public:
    SetUpWindow(std::string procedure, std::string title);

  protected:
    int entry(const std::string& equate, std::string& value, const char* picture);
    int lookUpButton(const std::string& equate, const std::string& tip = {}, const std::string& message = {});
    int shown(const std::string& equate, std::string& value, const char* picture);
    // Print ("Print the report"), Cancel ("Cancel the report") and the progress bar, in that order.
    void printAndCancel();
    // A window's own pair in place of Print and Cancel (its print button
    // still runs Print()), with the progress bar only when it shows one.
    void printAndCancel(const SetUpButton& print, const SetUpButton& cancel, bool progressBar);

    classlib::Level Init() override;
    classlib::Level TakeAccepted() override;
    // What Print does before the window closes.
    virtual void Print() = 0;

    // Takes the controls' values into their variables, then runs `fill`
    // under the wait cursor; what `fill` answers.
    bool fillBusy(const std::function<bool()>& fill);

    // Shows the progress bar; then each step moves it to read of total (in
    // whole percent), redrawn only when it moves.
    void showProgress();
    void progress(long read, long total);

    int print_ = 0, cancel_ = 0;

  private:
    int percent_ = 0;
    int percentValue_ = 0;
};

}  // namespace shared
