// vlkmr: merges the herd of one data set (FROM) into another (TO, the data
// set the program was started in). The frame `Main` starts `MergeDataSets`,
// where the user names the FROM set (typed, or picked in `SelectDataSet`);
// `MergeData` then copies code tables by code, sires by code under new
// numbers, and every animal with its dependent records under new numbers.
//
// The merge works on a copy of the TO set (legacy::Staging) and on copies of
// the FROM set's herd files in that staging folder under their "f" names;
// the FROM set itself is only read. The TO set's files are replaced in one
// step only when the whole merge has ended; a stop, "Cancel" or a kill
// leaves both sets as they were.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/common/Staging.h"
#include "platform/storage/Declaration.h"

namespace vlkmr {

int Vlkmr(const std::vector<std::string>& arguments);
void Main();
void MergeDataSets();
void SelectDataSet();
void MergeData();

// While a Merge Data Sets window is open (one merge at a time).
bool& merging();

// The 41 herd files the merge knows, in the order of their FROM copies'
// renames: the dictionary's file index, or -1 for the three the current
// release no longer has (they are neither copied nor opened).
struct HerdFile {
    const char* label;  // "ZTA10"
    int file;           // dict::file index, or -1
};
const std::vector<HerdFile>& herdFiles();

// The FROM copy's declaration of a herd file: the dictionary's, with the
// prefix + "F" and the physical name + "f" ("ZtA10f"), in the staging folder.
const storage::FileDeclaration& fromDeclaration(int file);
// The physical names of the FROM copies ("ZtA10f" …), never carried into the set.
std::vector<std::string> fromCopyNames();

// Copies the FROM set's herd files into `staging` under their "f" names,
// each brought to the current layout there (VLK01's earlier layouts, then the
// upgrade component's "UpgradeDataFolder" on the copies); a copy that cannot
// be brought up to date refuses the merge. A file the FROM set lacks is left out (the merge creates
// it empty).
// The FROM set is read under its folder's read lock and a deny-write share
// of each file, and never written. False with the reason.
bool copyFromSet(const std::filesystem::path& fromFolder, const std::filesystem::path& staging, std::string& problem);

// The merge in hand: the TO set's staging and the FROM folder, set by
// "&Start" of Merge Data Sets before it calls MergeData.
struct MergeRun {
    legacy::Staging staging{"vlkmr"};
    std::filesystem::path fromFolder;
    bool merged = false;  // MergeData put the merged set in place
};
MergeRun& mergeRun();

// The data-set list of the program folder (JWS90), read where it lies.
struct DataSetEntry {
    int number = 0;
    std::string name;       // clipped
    std::string directory;  // clipped, as stored
};
std::vector<DataSetEntry> dataSetList(const std::string& programFolder);
// The entry SelectDataSet's "&Select" left.
DataSetEntry& pickedDataSet();
// A stored directory made absolute (a relative one is taken against the program folder).
std::filesystem::path dataSetFolder(const std::string& programFolder, const std::string& directory);

}  // namespace vlkmr
