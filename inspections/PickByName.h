// A picker of another library, run by its registered name on this thread
// with the select request (the caller's request put back afterwards). Not
// registered, it says "Procedure not defined" and counts as cancelled.
#pragma once

#include <string_view>

#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"

namespace vlk07 {

// True when the user chose: the choice is then in the picked file's record buffer.
inline bool pickByName(std::string_view picker) {
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    classlib::GlobalResponse() = 0;
    classlib::callProcedure(picker);
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

}  // namespace vlk07
