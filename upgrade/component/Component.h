// The structure-upgrade component: the calls the upgrade program makes to
// declare the data files of a set with the structure version it expects of
// each, and to open them so that a file stored under an older layout is
// brought to the current one first.
//
// What it promises:
// - The first ds_FileOpen runs one unit of work over every declared file:
//   survey (missing, current, older, unknown), then, when anything is older,
//   each older file is read under its older layout with writers shut out,
//   written at the current layout into a staging folder inside the data
//   folder, and every staged file is put in place in one step
//   (storage::replaceFiles). The files as they were are kept in
//   "Before-VlkConv-<yyyymmdd-hhmmss>". Killed at any moment, the set is as
//   before or converted; a failure leaves it as before.
// - A file's version is told by its stored layout signature (OlderLayouts.h);
//   an older file is read under that version and written field by field
//   under the rules of FieldRules.h. A file whose stored layout is no version
//   this program knows refuses the whole unit ("Invalid File"); nothing is
//   read under a guess, and nothing changes.
// - Before staging, the data folder's disk must have room for the staged
//   files plus a tenth; otherwise the unit refuses with nothing changed.
// - Scratch files (one copy per logical thread) are not surveyed: their rows
//   belong to one window's run.
// - The unit records what it found and did in the upgrade record "Upg.tps"
//   (UpgradeRecord.h), and there the decision on the old-set corrections,
//   taken once per data set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace upgrade {

// ---- the calls, under the names the program uses ---------------------------------

long ds_PassHandleForUpgrading();
void ds_SetUPGPath(const std::string& folder, int flags);
void ds_SetOption(std::string_view option, long value);
void ds_AddDriver(std::string_view extension, std::string_view driver, int flags, long* filled);
void ds_IgnoreDriver(std::string_view what, int flags);
// `file` is the dictionary's file index.
void ds_UsingFileEx(int file, std::string_view name, std::string_view prefix, int structureVersion, int flags);
void ds_AlternateFieldName(std::string_view field, std::string_view olderName);
// 0 when the file may now be opened at its current layout (the unit of
// work runs at the first call); otherwise the unit's failure (Failure codes).
int ds_FileOpen(int file, std::uint8_t mode);

// The login kit's set-up without a login, and its shut-down.
void ds_InitFileCallback();
void ds_SetAppName(std::string_view name);
void ds_SetPath(std::string_view a, std::string_view b, std::string_view c, int f1, int f2, int f3);
void ds_SetDefaultFont(std::string_view face, int size, int weight);
void ds_CloseTables();

// ---- the unit of work's outcome -------------------------------------------------

// Codes of a unit that did not complete; they are also the program's exit codes.
enum Failure : int {
    kNone = 0,
    kInvalidFile = 2,   // a file's layout is none this program knows
    kInUse = 3,         // someone else has a file of the set open for writing
    kCannotConvert = 4, // a value does not fit, a duplicate on a unique key
    kNewerData = 5,     // the set was written by a newer release
    kCorrections = 6,   // the old-set corrections could not be made
    kCannotReplace = 7, // the converted files could not be put in place
};

struct UnitResult {
    bool ran = false;
    int failure = kNone;
    std::string title;    // the message's title ("Invalid File" …)
    std::string message;  // what failed, in the user's language
    std::string keptFolder;  // where the files as they were went ("" when nothing was converted)
    bool correctionsPending = false;
};
const UnitResult& unitResult();

// Told before each file is converted and after each batch of its records.
struct Progress {
    std::string file;
    long done = 0, total = 0;
};
void setProgressListener(void (*listener)(const Progress&));

// Every call made so far, one line each ("ds_UsingFileEx ZtA10 A10 6 0"), for
// the test that compares the sequence with the declared one.
const std::vector<std::string>& recordedCalls();
// Forgets every declaration and the unit's result (a new run in the same process).
void reset();

namespace testing {
// The free space the unit sees on the data folder's disk (none: the disk's own).
void setFreeSpace(std::uintmax_t (*freeSpace)(const std::filesystem::path&));
}  // namespace testing

// The text in the user's language (set by the program from the user's choice).
void setAfrikaans(bool afrikaans);
std::string say(std::string_view english, std::string_view afrikaans);

}  // namespace upgrade
