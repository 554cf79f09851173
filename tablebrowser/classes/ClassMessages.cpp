// The classes' message texts in the user's language (see ClassMessages.h).
#include "tablebrowser/classes/ClassMessages.h"

#include <cstdio>

#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace tablebrowser {

namespace {

// The shipped pairs' procedure (structure "Messages" under application "vlk01").
constexpr const char* kMessages = "TableBrowser";

}  // namespace

std::string said(std::string_view english, std::initializer_list<std::string> values) {
    const std::string text = classlib::translateText(kMessages, std::string(english));
    if (values.size() == 0) return text;
    // One pass, so a value holding "%1" stays as it is.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += *(values.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string elapsedText(std::chrono::steady_clock::duration taken) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(taken).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string writeErrorText() {
    const std::string text = rt::clip(rt::errorText());
    return text.empty() ? std::string(storage::errorText(rt::errorCode())) : text;
}

}  // namespace tablebrowser
