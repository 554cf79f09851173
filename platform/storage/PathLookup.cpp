#include "platform/storage/PathLookup.h"

#include <sys/stat.h>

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

// An absolute path in normal form: '/' separators only, no empty, "." or
// ".." component, no separator at the end, plain ASCII. Most paths this
// program makes of a folder and a name are.
bool normalAbsolute(const std::string& name) {
    if (name.size() < 2 || name.front() != '/' || name.back() == '/') return false;
    std::size_t partStart = 1;
    for (std::size_t i = 1; i <= name.size(); ++i) {
        if (i < name.size()) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c == '\\' || c == ':' || c == '\0' || c >= 0x80) return false;
            if (c != '/') continue;
        }
        const std::string_view part(name.data() + partStart, i - partStart);
        if (part.empty() || part == "." || part == "..") return false;
        partStart = i + 1;
    }
    return true;
}

// A name that needs no taking apart, as lookUpPath would spell it when it
// exists as given: a plain name joined with the current folder (kept in
// normal form), or a normal absolute path as it is. Empty for any other.
std::string asGivenPath(const std::string& name) {
    if (normalAbsolute(name)) return name;
    if (!plainName(name)) return {};
    std::string path = rt::currentFolder().native();
    if (path.empty() || path.front() != '/') return {};
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

// A file's status as std::filesystem::status gives it, from stat's mode.
std::filesystem::file_status statusOf(mode_t mode) {
    using std::filesystem::file_type;
    const file_type type = S_ISREG(mode)    ? file_type::regular
                           : S_ISDIR(mode)  ? file_type::directory
                           : S_ISCHR(mode)  ? file_type::character
                           : S_ISBLK(mode)  ? file_type::block
                           : S_ISFIFO(mode) ? file_type::fifo
                           : S_ISSOCK(mode) ? file_type::socket
                                            : file_type::unknown;
    return std::filesystem::file_status(type, static_cast<std::filesystem::perms>(mode & 07777));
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

bool lookUpAsGiven(const std::string& name, std::string& path, std::filesystem::file_status& found) {
    std::string joined = asGivenPath(name);
    struct stat st {};
    if (joined.empty() || ::stat(joined.c_str(), &st) != 0) return false;
    path = std::move(joined);
    found = statusOf(st.st_mode);
    return true;
}

std::filesystem::path lookUpPath(const std::string& name, std::filesystem::file_status& found) {
    found = std::filesystem::file_status();
    if (std::string given; lookUpAsGiven(name, given, found)) return given;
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
    // A plain name is in the current folder, spelled as given, whether that
    // folder is there or not: nothing to look at. A normal absolute path is
    // as given when its folder is there.
    if (std::string given = asGivenPath(name); !given.empty()) {
        if (plainName(name)) return given;
        struct stat st {};
        const std::string folder = given.substr(0, given.rfind('/'));
        if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return given;
    }
    const Named n = named(name);
    if (!n.valid) return {};
    if (folderAsGiven(n)) return normalForm(n, n.asGiven);
    return walk(n, false);
}

}  // namespace storage
