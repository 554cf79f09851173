/*
 * Holds one separator text for the whole process behind a mutex. Readers get a copy, and a new
 * text is checked before the lock is taken, with a comma standing in for an unusable one.
 */
#include "platform/runtime/ListSeparator.h"

#include <mutex>

namespace rt {

namespace {

std::mutex& guard() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold guard() for as long as they use the reference.
std::string& setting() {
    static std::string separator = ",";
    return separator;
}

}  // namespace

std::string listSeparator() {
    const std::lock_guard lock(guard());
    return setting();
}

void setListSeparator(std::string_view separator) {
    while (!separator.empty() && separator.back() == ' ') separator.remove_suffix(1);
    const bool usable = !separator.empty() && separator.size() <= 3 &&
                        separator.find_first_of("\"\r\n") == std::string_view::npos;
    const std::lock_guard lock(guard());
    setting() = usable ? std::string(separator) : std::string(",");
}

}  // namespace rt
