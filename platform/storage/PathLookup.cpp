#include "platform/storage/PathLookup.h"

#include <system_error>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace storage {
namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (rt::upperChar(a[i]) != rt::upperChar(b[i])) return false;
    return true;
}

}  // namespace

std::filesystem::path lookUpPath(const std::string& name) {
    // A drive letter stands for the folder set for it; without one, for no file.
    std::string text = rt::mapDriveLetter(name);
    if (text.empty() && !name.empty()) return {};
    for (char& c : text)
        if (c == '\\') c = '/';
    std::filesystem::path given(rt::toUtf8(text));
    std::filesystem::path base = given.is_absolute() ? std::filesystem::path("/") : rt::currentFolder();
    std::error_code error;
    // Mostly the name is spelled as on disk: one look at the whole path
    // finds it without a look at each of its folders in turn.
    std::filesystem::path asGiven = base;
    for (const auto& part : given.relative_path())
        if (!part.empty() && part != ".") asGiven /= part;
    if (std::filesystem::exists(asGiven, error)) return asGiven.lexically_normal();
    std::filesystem::path result = base;
    for (const auto& part : given.relative_path()) {
        const std::string wanted = part.string();
        if (wanted.empty() || wanted == ".") continue;
        std::filesystem::path exact = result / part;
        if (wanted == ".." || std::filesystem::exists(exact, error)) {
            result = exact;
            continue;
        }
        std::filesystem::path found;
        const std::string wanted1252 = rt::fromUtf8(wanted);
        for (const auto& entry : std::filesystem::directory_iterator(result, error)) {
            if (sameNoCase(rt::fromUtf8(entry.path().filename().string()), wanted1252)) {
                found = entry.path();
                break;
            }
        }
        result = found.empty() ? exact : found;
    }
    return result.lexically_normal();
}

}  // namespace storage
