// A shared library's start-up and shut-down bookkeeping. INIT and KILL each
// do their work once per process: the flag is set on entry, so libraries
// that start each other (directly or in a ring) stop at the second call, and
// a KILL without an INIT still runs once. INIT adopts the caller's error and
// settings objects; a step observer lets tests see the order.
#pragma once

#include <string_view>

namespace rt {

class ErrorClass;
class IniClass;

class LibraryModule {
public:
    using StepObserver = void (*)(std::string_view library, std::string_view step);

    explicit constexpr LibraryModule(std::string_view name) : name_(name) {}

    // True the first time only: the caller then does its own work and chains on.
    bool beginInit(ErrorClass* errors, IniClass* settings) {
        if (initialised_) return false;
        initialised_ = true;
        if (observer_) observer_(name_, "INIT");
        errors_ = errors;
        settings_ = settings;
        return true;
    }
    bool beginKill() {
        if (killed_) return false;
        killed_ = true;
        if (observer_) observer_(name_, "KILL");
        return true;
    }

    ErrorClass* errors() const { return errors_; }
    IniClass* settings() const { return settings_; }
    void setStepObserver(StepObserver observer) { observer_ = observer; }

private:
    std::string_view name_;
    bool initialised_ = false;
    bool killed_ = false;
    ErrorClass* errors_ = nullptr;
    IniClass* settings_ = nullptr;
    StepObserver observer_ = nullptr;
};

}  // namespace rt
