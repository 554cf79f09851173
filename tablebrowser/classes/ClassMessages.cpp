// The classes' message texts in the user's language (see ClassMessages.h).
#include "tablebrowser/classes/ClassMessages.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"

namespace tablebrowser {

namespace {

// The shipped pairs' procedure (structure "Messages" under application "vlk01").
constexpr const char* kMessages = "TableBrowser";

// The evaluator's texts that carry values, "%1" and "%2" where the values go
// (in that order). The detail of a syntax error is itself one of its texts,
// said again; names, numbers and positions show as they came.
struct ErrorForm {
    std::string_view form;
    bool detail = false;
};
constexpr ErrorForm kErrorForms[] = {
    {"Bad expression syntax: %1", true},
    {"Expression too complex: %1", true},
    {"unexpected \"%1\" at position %2"},
    {"the number %1 has too many digits"},
    {"Unknown name in expression: %1"},
    {"Unknown function in expression: %1"},
    {"Wrong number of arguments for %1"},
};

// The values of `text` when it has the form, in their order.
std::optional<std::vector<std::string>> valuesOf(std::string_view form, std::string_view text) {
    std::vector<std::string_view> pieces;  // the form's texts around its placeholders
    std::size_t start = 0;
    for (std::size_t at = form.find('%'); at != std::string_view::npos; at = form.find('%', start)) {
        pieces.push_back(form.substr(start, at - start));
        start = at + 2;
    }
    pieces.push_back(form.substr(start));
    if (!text.starts_with(pieces.front())) return std::nullopt;
    std::vector<std::string> values;
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        if (last) {
            if (!text.ends_with(pieces[i]) || text.size() < at + pieces[i].size()) return std::nullopt;
            values.emplace_back(text.substr(at, text.size() - pieces[i].size() - at));
        } else {
            const std::size_t next = text.find(pieces[i], at);
            if (pieces[i].empty() || next == std::string_view::npos) return std::nullopt;
            values.emplace_back(text.substr(at, next - at));
            at = next + pieces[i].size();
        }
    }
    return values;
}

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

std::string saidError(std::string_view text) {
    for (const ErrorForm& known : kErrorForms)
        if (const auto values = valuesOf(known.form, text)) {
            if (values->size() == 1)
                return said(known.form, {known.detail ? saidError(values->front()) : values->front()});
            return said(known.form, {(*values)[0], (*values)[1]});
        }
    return said(text);
}

std::string writeErrorText() {
    const std::string text = rt::clip(rt::errorText());
    return saidError(text.empty() ? storage::errorText(rt::errorCode()) : text);
}

}  // namespace tablebrowser
