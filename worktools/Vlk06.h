// The library VLK06 (herd work tools and queries): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <cstdint>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk06 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// Told of each INIT and KILL as it does its own work ("VLK06", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

// The procedures the library exports, each registered under its name at
// INIT; those with arguments as typed entries of these signatures.

// The "Warning" question before a cow is bred back to a close relative:
// `message` (cut to 60) above "Do you want to continue ?"; YES sets `answer`
// to 1, NO to 0, and any other close leaves it as the caller set it.
void Continue(std::string_view message, std::uint8_t& answer);
using ContinueSignature = void(std::string_view, std::uint8_t&);

// Raw record lists.
void CycleRecords();
void EditCycleRecords();
void CalvingRecords();
void EditCalvingRecords();

}  // namespace vlk06
