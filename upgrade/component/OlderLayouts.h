// The older-layout registry: every earlier record layout of a data file that
// a data set of ours can hold, so the upgrade can tell which one a file is
// stored in and read it under that one.
//
// The layouts come from upgrade/layouts/*.kvd (the generator writes their
// fields, keys and packed records, checking each length), and from the
// dictionary's own earlier layouts that files are also brought forward from
// when opened (dict::earlierDeclaration). A file's layout names at most one
// version: no two versions of a file are stored alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Declaration.h"

namespace upgrade {

// One version of the generated table.
struct OlderLayout {
    std::string_view label;   // the file's label ("ZTC10")
    int version = 0;          // its structure version, below the current one
    std::string_view source;  // the earlier program that wrote files this way
    std::uint32_t recordLength = 0;
    std::span<const storage::FieldDeclaration> fields;
    std::span<const storage::KeyDeclaration> keys;
};
std::span<const OlderLayout> olderLayouts();

// A version of a file as the upgrade reads it: the file's current declaration
// (name, folder, flags) with the older fields, keys and length.
struct KnownVersion {
    int version = 0;
    std::string_view source;
    storage::FileDeclaration declaration;
    std::string layoutSignature;
};

// The older versions of a data file (dictionary index), newest first.
const std::vector<KnownVersion>& olderVersionsOf(int file);

// Which older version of `file` is stored with `layoutSignature`; none when no
// older version is.
const KnownVersion* olderVersionStoredAs(int file, const std::string& layoutSignature);

// The table a keyed file's declaration names ("" for a file of one table).
std::string_view tableOf(const storage::FileDeclaration& declaration);

// What the survey finds a declared data file to be.
enum class StoredAs { Missing, Current, Older, Unknown, Unreadable };
struct StoredVersion {
    StoredAs as = StoredAs::Unknown;
    const KnownVersion* older = nullptr;  // the version, when Older
    std::string problem;                  // why, when Unknown or Unreadable
};
// The version `file` is stored in at `path` (the file's database), by its
// stored signature alone.
StoredVersion storedVersion(int file, const std::filesystem::path& path);

// True when the data folder holds a data file stored in an older layout of
// any file the dictionary declares (scratch files aside). Registered by name
// (see OlderLayoutProcedure) for programs that must refuse such a set.
bool holdsOlderLayout(const std::filesystem::path& dataFolder);

// The first data file of `folder` that is one the dictionary declares but is
// stored in neither its current layout nor a registered older one, or cannot
// be read ("ZtC10.tps"); empty when there is none. Registered by name (see
// UpgradeInit.h) for the restore's check of the files it has unpacked.
std::string unknownLayoutIn(const std::filesystem::path& folder);

namespace testing {
// Registers one more older version of `file`, as the newest (its signature is
// worked out here): a layout no earlier program wrote, for a test.
void addOlderVersion(int file, KnownVersion version);
}  // namespace testing

}  // namespace upgrade
