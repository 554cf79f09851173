// A shared library's start-up and shut-down bookkeeping, and its own error
// and settings objects.
//
// - INIT and KILL each do their work once per process: the flag is set on
//   entry, so libraries that start each other (directly or in a ring) stop at
//   the second call, and a KILL without an INIT still runs once.
// - From load on, the library reports through its own error object and keeps
//   its settings in "<library>.INI" (lower-case name) in the folder current
//   when it was loaded, the program folder; the name is made full at load, so
//   a later change of folder (choosing a data set) does not move the file.
// - INIT adopts the caller's error and settings objects, each only when it is
//   not null; a later INIT changes nothing.
// - Every module is found by its name while it lives, so a window can keep its
//   place through the settings object in use of the library that exports it.
// - A step observer lets tests see the order.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class ErrorClass;
class IniClass;

class LibraryModule {
  public:
    using StepObserver = void (*)(std::string_view library, std::string_view step);

    explicit LibraryModule(std::string_view name);
    ~LibraryModule();
    LibraryModule(const LibraryModule&) = delete;
    LibraryModule& operator=(const LibraryModule&) = delete;

    // True the first time only: the caller then does its own work and chains on.
    bool beginInit(ErrorClass* errors, IniClass* settings);
    bool beginKill();

    // The objects in use: the caller's once INIT received them, else the library's own.
    ErrorClass* errors();
    IniClass* settings();
    // The library's own objects.
    ErrorClass& ownErrors();
    IniClass& ownSettings();

    std::string_view name() const { return name_; }
    // The living module of that name (without regard to case), or null.
    static LibraryModule* find(std::string_view name);
    void setStepObserver(StepObserver observer) { observer_ = observer; }

  private:
    std::string_view name_;
    bool initialised_ = false;
    bool killed_ = false;
    // Made on first use: at load, other libraries' static tables may not be
    // built yet, so only the settings file's name is fixed then.
    std::unique_ptr<ErrorClass> ownErrors_;
    std::unique_ptr<IniClass> ownSettings_;
    std::string settingsFile_;
    ErrorClass* errors_ = nullptr;
    IniClass* settings_ = nullptr;
    StepObserver observer_ = nullptr;
};

}  // namespace rt
