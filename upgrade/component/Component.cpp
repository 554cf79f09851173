// The structure-upgrade component and its unit of work; see Component.h.
#include "upgrade/component/Component.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/storage/ReplaceFiles.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Upgrades.h"
#include "platform/classlib/FileManagerFields.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/RecordLayout.h"
#include "shared/ControlFiles.h"
#include "shared/DataVersion.h"
#include "upgrade/component/FieldRules.h"
#include "upgrade/component/OlderLayouts.h"
#include "upgrade/component/UpgradeRecord.h"

namespace upgrade {

namespace fs = std::filesystem;

namespace {

struct Declared {
    int file = -1;
    std::string name, prefix;
    int version = 0;
};

enum class Found { Missing, Current, Older, Unknown, InUse, Scratch };

struct Surveyed {
    const Declared* declared = nullptr;
    Found found = Found::Missing;
    fs::path path;
    const KnownVersion* older = nullptr;  // the version it is stored in, when Older
    std::string problem;  // the storage's error text for an unknown file
};

struct ComponentState {
    std::vector<std::string> calls;
    std::string upgPath;
    std::vector<Declared> files;
    std::vector<std::pair<std::string, std::string>> alternates;
    UnitResult result;
    void (*listener)(const Progress&) = nullptr;
    bool afrikaans = false;
    std::uintmax_t (*freeSpace)(const fs::path&) = nullptr;
};

ComponentState& S() {
    static ComponentState state;
    return state;
}

void recordCall(std::string line) {
    S().calls.push_back(std::move(line));
}

void tell(const std::string& file, long done, long total) {
    if (S().listener) S().listener(Progress{file, done, total});
}

constexpr std::uint8_t kRead = storage::open_mode::readOnly | storage::open_mode::denyNone;

Surveyed survey(const Declared& declared) {
    Surveyed s;
    s.declared = &declared;
    const dict::FileInfo& info = dict::fileAt(declared.file);
    if (info.threadCopy) {
        s.found = Found::Scratch;
        return s;
    }
    storage::KeyedFile now(*info.declaration);
    const int rc = now.open(kRead);
    s.path = now.databasePath();
    now.close();
    switch (rc) {
        case storage::NoError:
        case storage::KeysNeedRebuild:
            s.found = Found::Current;
            return s;
        case storage::FileNotFound:
        case storage::PathNotFound:
            s.found = Found::Missing;
            return s;
        case storage::AccessDenied:
            s.found = Found::InUse;
            return s;
        case storage::InvalidStructure: {
            // Which version it is, by its stored signature alone.
            const StoredVersion stored = storedVersion(declared.file, s.path);
            if (stored.as == StoredAs::Older) {
                s.found = Found::Older;
                s.older = stored.older;
                return s;
            }
            s.found = Found::Unknown;
            s.problem = stored.problem.empty() ? std::string(storage::errorText(rc)) : stored.problem;
            return s;
        }
        default:
            s.found = Found::Unknown;
            s.problem = std::string(storage::errorText(rc));
            return s;
    }
}

void fail(int code, std::string title, std::string message) {
    UnitResult& r = S().result;
    r.failure = code;
    r.title = std::move(title);
    r.message = std::move(message);
}

// Keys of the current layout, unique but optional, that the older layout
// did not have: a value two older records share is kept on the first and
// blanked on the later ones (the MRID number's key, for one).
std::vector<const storage::KeyDeclaration*> newOptionalUniqueKeys(const storage::FileDeclaration& older,
                                                                  const storage::FileDeclaration& current) {
    std::vector<const storage::KeyDeclaration*> keys;
    for (const storage::KeyDeclaration& k : current.keys) {
        if (!k.isUnique() || !k.isOptional()) continue;
        const bool had = std::any_of(older.keys.begin(), older.keys.end(), [&](const storage::KeyDeclaration& o) {
            return rt::upper(std::string(o.label)) == rt::upper(std::string(k.label));
        });
        if (!had) keys.push_back(&k);
    }
    return keys;
}

// The older file written at the current layout into `staging`; false (and
// the unit failed) when it cannot be. What was dropped or blanked on the
// way goes into `lines`.
bool convert(const Surveyed& s, const fs::path& staging, fs::path& staged, std::vector<std::string>& lines) {
    const Declared& d = *s.declared;
    const dict::FileInfo& info = dict::fileAt(d.file);
    const storage::FileDeclaration& olderDeclaration = s.older->declaration;
    storage::KeyedFile old(olderDeclaration);
    // Writers are shut out while the records are read.
    int opened = old.open(storage::open_mode::readOnly | storage::open_mode::denyWrite);
    if (opened == storage::AccessDenied) {
        fail(kInUse, say("Data Upgrade", "Data-opgradering"),
             say("The data set is in use by another program or station (file ",
                 "Die datastel word deur 'n ander program of werkstasie gebruik (lêer ") +
                 d.name +
                 say("); close it there and choose the set again.",
                     "); maak dit daar toe en kies die stel weer."));
        return false;
    }
    // Keys stored otherwise than the version declares them do not matter to a
    // reading in file order.
    if (opened == storage::KeysNeedRebuild) opened = storage::NoError;
    const std::string reasonOf = d.name + ": ";
    if (opened) {
        fail(kCannotConvert, say("Data Upgrade", "Data-opgradering"), reasonOf + std::string(storage::errorText(opened)));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> alternates = S().alternates;
    alternates.insert(alternates.end(), builtInAlternates().begin(), builtInAlternates().end());
    const RecordConverter converter(olderDeclaration, *info.declaration, alternates);
    const auto blanked = newOptionalUniqueKeys(olderDeclaration, *info.declaration);
    std::vector<std::set<std::string>> seen(blanked.size());

    const long total = old.records();
    staged = staging / s.path.filename();
    const std::string stagedName = rt::fromUtf8(staged.string());
    storage::FileDeclaration at = *info.declaration;
    at.physicalName = stagedName;
    at.nameVariable = {};
    storage::KeyedFile fresh(at);
    int rc = fresh.create();
    if (!rc) rc = fresh.open(storage::open_mode::readWrite | storage::open_mode::denyAll);
    if (!rc) rc = fresh.stream();
    long done = 0;
    std::string problem;
    tell(d.name, 0, total);
    if (!rc) {
        old.set(-1);
        std::vector<DroppedValue> dropped;
        while (old.next() == storage::NoError) {
            fresh.clearRecord();
            dropped.clear();
            if (!converter.convert(old.record(), fresh.record(), problem, dropped)) break;
            for (const auto& [to, from] : converter.blobs()) fresh.blob(to) = old.blob(from);
            for (const DroppedValue& v : dropped)
                lines.push_back("dropped " + d.name + " record " + std::to_string(done + 1) + " " + v.field + " = " +
                                v.value);
            for (std::size_t k = 0; k < blanked.size(); ++k) {
                std::string value;
                for (const storage::KeyComponent& c : blanked[k]->components)
                    value += rt::upper(classlib::fieldValueText(at.fields[c.field], fresh.record())) + '\x1f';
                bool empty = true;
                for (const storage::KeyComponent& c : blanked[k]->components)
                    empty = empty && classlib::fieldValueText(at.fields[c.field], fresh.record()).empty();
                if (empty || seen[k].insert(value).second) continue;
                for (const storage::KeyComponent& c : blanked[k]->components) {
                    lines.push_back("blanked " + d.name + " record " + std::to_string(done + 1) + " " +
                                    std::string(at.fields[c.field].label) + " = " +
                                    classlib::fieldValueText(at.fields[c.field], fresh.record()) +
                                    " (a duplicate on " + std::string(blanked[k]->label) + ")");
                    classlib::clearFieldValue(at.fields[c.field], fresh.record());
                }
            }
            if ((rc = fresh.add())) break;
            if (++done % 500 == 0) tell(d.name, done, total);
        }
        if (!rc && problem.empty() && old.error() != storage::NoRecord && old.error() != storage::NoError)
            rc = old.error();
    }
    if (!rc && problem.empty()) rc = fresh.flush();
    fresh.close();
    old.close();
    tell(d.name, done, total);
    if (rc || !problem.empty()) {
        fail(kCannotConvert, say("Data Upgrade", "Data-opgradering"),
             reasonOf + say("record ", "rekord ") + std::to_string(done + 1) + ": " +
                 (problem.empty() ? std::string(storage::errorText(rc)) : problem) +
                 say(". Nothing was changed.", ". Niks is verander nie."));
        return false;
    }
    lines.push_back("converted " + d.name + " from structure version " + std::to_string(s.older->version) + " (" +
                    std::string(s.older->source) + ") to " + std::to_string(d.version) + ": " + std::to_string(done) +
                    " records");
    return true;
}

// Room for the staged files: their older forms plus a tenth. False (and the
// unit refused, nothing changed) when the data folder's disk has less.
bool roomToStage(const fs::path& folder, const std::vector<Surveyed>& surveyed) {
    std::uintmax_t needed = 0;
    std::error_code e;
    for (const Surveyed& s : surveyed)
        if (s.found == Found::Older) needed += fs::file_size(s.path, e) * 11 / 10;
    const std::uintmax_t free =
        S().freeSpace ? S().freeSpace(folder) : fs::space(folder, e).available;
    if (free >= needed) return true;
    const auto megabytes = [](std::uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); };
    fail(kCannotReplace, say("Data Upgrade", "Data-opgradering"),
         say("There is not enough free disk space to convert the data set: ",
             "Daar is nie genoeg vrye skyfspasie om die datastel om te skakel nie: ") +
             megabytes(needed) + say(" MB needed, ", " MB nodig, ") + megabytes(free) +
             say(" MB free. Nothing was changed.", " MB vry. Niks is verander nie."));
    return false;
}

// The folders an earlier successful run kept, all but `keep`.
void removeOlderKeptFolders(const fs::path& folder, const fs::path& keep) {
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(folder, e)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(e) && name.rfind("Before-VlkConv-", 0) == 0 && entry.path() != keep)
            fs::remove_all(entry.path(), e);
    }
}

// Staging folders a killed run left: what they hold was never put in place
// (a replace that was under way has been finished or undone by now).
void removeStaleStaging(const fs::path& folder) {
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(folder, e))
        if (entry.is_directory(e) && entry.path().filename().string().rfind(".vlkconv-", 0) == 0)
            fs::remove_all(entry.path(), e);
}

std::string decideCorrections(const std::string& version, bool anyOlder) {
    if (!version.empty()) {
        if (const auto below = shared::compareDataVersions(version, "3.0")) return *below < 0 ? kPending : kNotNeeded;
    }
    // No readable version: only a set still holding older files is an old one.
    return anyOlder ? kPending : kNotNeeded;
}

// Writes the survey's decision and the lines into the upgrade record of `folder`.
// 0 or the storage error.
int writeRecord(const fs::path& folder, const std::optional<std::string>& recorded, const std::string& decision,
                const std::string& version, const std::vector<std::pair<const Declared*, long>>& converted,
                const std::vector<std::string>& lines) {
    if (int rc = createUpgradeRecord(folder)) return rc;
    UpgradeTable state(folder, UpgradeTable::State), files(folder, UpgradeTable::Files),
        log(folder, UpgradeTable::Log);
    for (UpgradeTable* table : {&state, &files, &log})
        if (int rc = table->open()) return rc;
    if (!recorded) {
        if (int rc = state.setValue("corrections", decision)) return rc;
        if (int rc = state.setValue("version", version.empty() ? "-" : version)) return rc;
    }
    for (const auto& [declared, records] : converted) {
        storage::RecordLayout layout;
        std::string problem;
        layout.build(*dict::fileAt(declared->file).declaration, "records", problem);
        if (int rc = files.addFile(declared->name, declared->version, signatureDigest(layout.layoutSignature())))
            return rc;
    }
    for (const std::string& line : lines)
        if (int rc = log.addLine(line)) return rc;
    return 0;
}

void recordNotWritten(int rc) {
    fail(kCannotReplace, say("Data Upgrade", "Data-opgradering"),
         say("The upgrade record Upg.tps could not be written (", "Die opgraderingsrekord Upg.tps kon nie geskryf word nie (") +
             std::string(storage::errorText(rc)) + ").");
}

void runUnit() {
    ComponentState& c = S();
    UnitResult& r = c.result;
    r.ran = true;
    const fs::path folder = rt::currentFolder();
    storage::recoverReplacements(folder);
    removeStaleStaging(folder);

    std::string version = rt::clip(rt::getIni("SPECS", "Version", "", rt::fromUtf8((folder / "Tworx.Ini").string())));
    version = version.substr(0, 5);
    if (!version.empty()) {
        const auto age = shared::compareDataVersions(version, shared::FCVERSION());
        if (age && *age > 0) {
            fail(kNewerData, say("Data Upgrade", "Data-opgradering"),
                 say("The data of this set were written by a newer release (", "Die data van hierdie stel is deur 'n nuwer weergawe (") +
                     version + say("). Nothing was changed.", ") geskryf. Niks is verander nie."));
            return;
        }
    }

    std::vector<Surveyed> surveyed;
    for (const Declared& d : c.files) surveyed.push_back(survey(d));
    bool anyOlder = false;
    for (const Surveyed& s : surveyed) {
        if (s.found == Found::InUse) {
            fail(kInUse, say("Data Upgrade", "Data-opgradering"),
                 say("The data set is in use by another program or station (file ",
                     "Die datastel word deur 'n ander program of werkstasie gebruik (lêer ") +
                     s.declared->name +
                     say("); close it there and choose the set again.",
                         "); maak dit daar toe en kies die stel weer."));
            return;
        }
        if (s.found == Found::Unknown) {
            fail(kInvalidFile, "Invalid File",
                 say("The file ", "Die lêer ") + rt::fromUtf8(s.path.filename().string()) +
                     say(" is stored in a layout this program does not know (", " is gestoor in 'n uitleg wat hierdie program nie ken nie (") +
                     s.problem + say("). Nothing was changed.", "). Niks is verander nie."));
            return;
        }
        anyOlder = anyOlder || s.found == Found::Older;
    }

    const std::optional<std::string> recorded = recordedCorrections(folder);
    const std::string decision = recorded ? *recorded : decideCorrections(version, anyOlder);
    r.correctionsPending = decision == kPending;

    std::vector<std::string> lines;
    long missing = 0, current = 0;
    for (const Surveyed& s : surveyed) {
        missing += s.found == Found::Missing;
        current += s.found == Found::Current;
    }
    lines.push_back("survey: " + std::to_string(current) + " current, " + std::to_string(missing) + " missing, " +
                    std::to_string(std::count_if(surveyed.begin(), surveyed.end(),
                                                 [](const Surveyed& s) { return s.found == Found::Older; })) +
                    " older; corrections " + decision);

    if (!anyOlder) {
        if (int rc = writeRecord(folder, recorded, decision, version, {}, lines)) recordNotWritten(rc);
        return;
    }

    if (!roomToStage(folder, surveyed)) return;

    // Every older file converted on a copy, then all put in place in one step.
    const std::string stamp = storage::keepStamp();
    const fs::path staging = folder / (".vlkconv-" + stamp);
    const fs::path keep = folder / ("Before-VlkConv-" + stamp);
    std::error_code e;
    fs::remove_all(staging, e);
    fs::create_directory(staging, e);
    if (e) {
        fail(kCannotReplace, say("Data Upgrade", "Data-opgradering"), rt::fromUtf8(staging.string()) + ": " + e.message());
        return;
    }
    std::vector<storage::StagedFile> pairs;
    std::vector<std::pair<const Declared*, long>> converted;
    for (const Surveyed& s : surveyed) {
        if (s.found != Found::Older) continue;
        fs::path staged;
        if (!convert(s, staging, staged, lines)) {
            fs::remove_all(staging, e);
            return;
        }
        pairs.push_back({staged, s.path});
        converted.emplace_back(s.declared, 0);
    }
    lines.push_back("kept folder " + rt::fromUtf8(keep.filename().string()));
    const fs::path upg = folder / "Upg.tps";
    if (fs::exists(upg, e)) fs::copy_file(upg, staging / "Upg.tps", e);
    const int written = e ? storage::AccessDenied : writeRecord(staging, recorded, decision, version, converted, lines);
    if (written) {
        fs::remove_all(staging, e);
        recordNotWritten(written);
        return;
    }
    pairs.push_back({staging / "Upg.tps", upg});
    std::string reason;
    const int replaced = storage::replaceFiles(folder, pairs, keep, &reason);
    fs::remove_all(staging, e);
    if (replaced) {
        fail(replaced == storage::AccessDenied ? kInUse : kCannotReplace, say("Data Upgrade", "Data-opgradering"),
             say("The converted files could not be put in place: ", "Die omgeskakelde lêers kon nie in plek gesit word nie: ") +
                 reason + say(". Nothing was changed.", ". Niks is verander nie."));
        return;
    }
    r.keptFolder = rt::fromUtf8(keep.string());
    removeOlderKeptFolders(folder, keep);
}

}  // namespace

long ds_PassHandleForUpgrading() {
    recordCall("ds_PassHandleForUpgrading");
    return 1;
}

void ds_SetUPGPath(const std::string& folder, int flags) {
    recordCall("ds_SetUPGPath " + folder + " " + std::to_string(flags));
    S().upgPath = folder;
}

void ds_SetOption(std::string_view option, long value) {
    recordCall("ds_SetOption " + std::string(option) + " " + std::to_string(value));
}

void ds_AddDriver(std::string_view extension, std::string_view driver, int flags, long* filled) {
    recordCall("ds_AddDriver " + std::string(extension) + " " + std::string(driver) + " " + std::to_string(flags));
    if (filled) *filled = 0;
}

void ds_IgnoreDriver(std::string_view what, int flags) {
    recordCall("ds_IgnoreDriver " + std::string(what) + " " + std::to_string(flags));
}

void ds_UsingFileEx(int file, std::string_view name, std::string_view prefix, int structureVersion, int flags) {
    recordCall("ds_UsingFileEx " + std::string(name) + " " + std::string(prefix) + " " +
               std::to_string(structureVersion) + " " + std::to_string(flags));
    S().files.push_back({file, std::string(name), std::string(prefix), structureVersion});
}

void ds_AlternateFieldName(std::string_view field, std::string_view olderName) {
    recordCall("ds_AlternateFieldName " + std::string(field) + " " + std::string(olderName));
    S().alternates.emplace_back(field, olderName);
}

int ds_FileOpen(int file, std::uint8_t mode) {
    recordCall("ds_FileOpen " + std::string(dict::fileAt(file).label()) + " " + std::to_string(mode));
    if (!S().result.ran) runUnit();
    return S().result.failure;
}

void ds_InitFileCallback() {
    recordCall("ds_InitFileCallback");
}

void ds_SetAppName(std::string_view name) {
    recordCall("ds_SetAppName " + std::string(name));
}

void ds_SetPath(std::string_view a, std::string_view b, std::string_view c, int f1, int f2, int f3) {
    recordCall("ds_SetPath '" + std::string(a) + "' '" + std::string(b) + "' '" + std::string(c) + "' " +
               std::to_string(f1) + " " + std::to_string(f2) + " " + std::to_string(f3));
}

void ds_SetDefaultFont(std::string_view face, int size, int weight) {
    recordCall("ds_SetDefaultFont " + std::string(face) + " " + std::to_string(size) + " " + std::to_string(weight));
}

void ds_CloseTables() {
    recordCall("ds_CloseTables");
}

const UnitResult& unitResult() {
    return S().result;
}

void setProgressListener(void (*listener)(const Progress&)) {
    S().listener = listener;
}

const std::vector<std::string>& recordedCalls() {
    return S().calls;
}

void reset() {
    const bool afrikaans = S().afrikaans;
    auto* listener = S().listener;
    auto* freeSpace = S().freeSpace;
    S() = ComponentState();
    S().afrikaans = afrikaans;
    S().listener = listener;
    S().freeSpace = freeSpace;
}

namespace testing {
void setFreeSpace(std::uintmax_t (*freeSpace)(const std::filesystem::path&)) {
    S().freeSpace = freeSpace;
}
}  // namespace testing

void setAfrikaans(bool afrikaans) {
    S().afrikaans = afrikaans;
}

std::string say(std::string_view english, std::string_view afrikaans) {
    // Written here in UTF-8; messages take Windows-1252.
    return rt::fromUtf8(S().afrikaans ? afrikaans : english);
}

}  // namespace upgrade
