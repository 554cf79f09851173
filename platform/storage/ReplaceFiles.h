// Replacing a set of files in one step: a restore's data set, a conversion's
// files, the rotation of backup generations.
//
// Guarantees:
// - Every target that is a data file (".tps") is held deny-all for the
//   replace, and the folder's transaction lock is held, so no open of ours
//   sees a mixture; a target someone has open refuses the whole replace with
//   storage::AccessDenied and nothing moves.
// - Before anything moves, a journal "<id>.tpr" listing the renames is
//   written, checksummed and synced with its folder. Each staged file is named
//   in it by its identity (device and inode) as well as its name, so a chain
//   of renames (02 over 03, 01 over 02, new over 01) is rolled forward exactly
//   once: a pair whose staged name no longer holds that file is done.
// - The journal's removal is the commit point. Killed before it, whoever next
//   calls recoverReplacements (or replaceFiles) on the folder rolls the
//   journal forward; doing it twice changes nothing more. A journal whose
//   checksum fails was never complete (nothing had moved yet): it is removed
//   and nothing is renamed.
// - Replaced targets go into the keep folder when one is given, else they
//   are removed. A pair without a staged file moves its target into the keep
//   folder (a file the new set does not have).
// - Journals are only read from their own folder under their exact name, and
//   every name in one must be a plain relative name inside that folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace storage {

struct StagedFile {
    std::filesystem::path staged;  // empty: the target is only moved aside
    std::filesystem::path target;
};

// Returns 0, storage::AccessDenied when a target is in use, or another
// storage error code; `reason` names what failed. Staged files, targets and
// the keep folder lie inside `folder` (the keep folder is made when missing).
int replaceFiles(const std::filesystem::path& folder, const std::vector<StagedFile>& files,
                 const std::filesystem::path& keepFolder, std::string* reason = nullptr);

// Rolls forward every complete journal of the folder whose owner is gone and
// removes those that fail their check. Returns the number rolled forward.
int recoverReplacements(const std::filesystem::path& folder);

// "<stamp>" for kept folders: yyyymmdd-hhmmss, local time.
std::string keepStamp();

namespace testing {
// Called at each step of a replace ("locked", "journal", "moved",
// "renamed", "commit"): tests end the process there.
void setReplaceHook(std::function<void(const char* step)> hook);
}  // namespace testing

}  // namespace storage
