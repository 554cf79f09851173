#include "platform/storage/PathLookup.h"

#include <system_error>
#include <vector>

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

// The entry of `folder` named `wanted` without regard to case, or empty.
std::filesystem::path findInFolder(const std::filesystem::path& folder, const std::string& wanted) {
    std::error_code error;
    const std::string wanted1252 = rt::fromUtf8(wanted);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (sameNoCase(rt::fromUtf8(entry.path().filename().string()), wanted1252)) return entry.path();
    return {};
}

// A name split as the lookups need it: the folder it is taken against and
// its components, as given.
struct Named {
    std::filesystem::path base, given, asGiven;
    std::size_t parts = 0;  // components after the base
    bool valid = true;
    bool normal = false;  // asGiven is in normal form already
};

// A plain file name: no folder, no drive letter, not "." or "..", plain
// ASCII. Most names of data files are, taken against the current folder.
bool plainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

Named named(const std::string& name) {
    Named n;
    if (plainName(name)) {
        // The current folder is kept in normal form: the path needs no
        // taking apart and putting together again.
        n.given = name;
        n.base = rt::currentFolder();
        n.asGiven = n.base / name;
        n.parts = 1;
        n.normal = true;
        return n;
    }
    // A drive letter stands for the folder set for it; without one, for no file.
    std::string text = rt::mapDriveLetter(name);
    if (text.empty() && !name.empty()) {
        n.valid = false;
        return n;
    }
    for (char& c : text)
        if (c == '\\') c = '/';
    n.given = std::filesystem::path(rt::toUtf8(text));
    n.base = n.given.is_absolute() ? std::filesystem::path("/") : rt::currentFolder();
    n.asGiven = n.base;
    for (const auto& part : n.given.relative_path())
        if (!part.empty() && part != ".") {
            n.asGiven /= part;
            ++n.parts;
        }
    return n;
}

// Whether the folder of the name's last component exists as given: then
// only that component can be spelled otherwise on disk.
bool folderAsGiven(const Named& n) {
    if (n.parts == 0 || n.asGiven.filename() == "..") return false;
    std::error_code error;
    return std::filesystem::is_directory(n.asGiven.parent_path(), error);
}

std::filesystem::path normalForm(const Named& n, const std::filesystem::path& path) {
    return n.normal ? path : path.lexically_normal();
}

// The components of `n` from its base, each existing one spelled as on disk
// (the last one only when `lookLast`).

std::filesystem::path walk(const Named& n, bool lookLast) {
    std::error_code error;
    std::vector<std::filesystem::path> parts;
    for (const auto& part : n.given.relative_path()) {
        const std::string wanted = part.string();
        if (!wanted.empty() && wanted != ".") parts.push_back(part);
    }
    std::filesystem::path result = n.base;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::filesystem::path& part = parts[i];
        const bool last = i + 1 == parts.size();
        std::filesystem::path exact = result / part;
        if (part == ".." || (last && !lookLast) || std::filesystem::exists(exact, error)) {
            result = std::move(exact);
            continue;
        }
        const std::filesystem::path found = findInFolder(result, part.string());
        result = found.empty() ? exact : found;
    }
    return result.lexically_normal();
}

}  // namespace

std::filesystem::path lookUpPath(const std::string& name, std::filesystem::file_status& found) {
    found = std::filesystem::file_status();
    const Named n = named(name);
    if (!n.valid) return {};
    std::error_code error;
    // Mostly the name is spelled as on disk: one look at the whole path
    // finds it without a look at each of its folders in turn.
    const std::filesystem::file_status status = std::filesystem::status(n.asGiven, error);
    if (std::filesystem::exists(status)) {
        found = status;
        return normalForm(n, n.asGiven);
    }
    // A file not (yet) there in a folder that is: only the folder is read
    // for another spelling of its name.
    if (folderAsGiven(n)) {
        const std::filesystem::path other =
            findInFolder(n.asGiven.parent_path(), n.asGiven.filename().string());
        if (other.empty() && status.type() == std::filesystem::file_type::not_found) found = status;
        return normalForm(n, other.empty() ? n.asGiven : other);
    }
    return walk(n, true);
}

std::filesystem::path lookUpPath(const std::string& name) {
    std::filesystem::file_status ignored;
    return lookUpPath(name, ignored);
}

std::filesystem::path lookUpFolderOf(const std::string& name) {
    const Named n = named(name);
    if (!n.valid) return {};
    if (folderAsGiven(n)) return normalForm(n, n.asGiven);
    return walk(n, false);
}

}  // namespace storage
