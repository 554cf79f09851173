// The mark a copy of the program leaves on the folder of the data set it
// works in, so that no copy removes a set that is open.
//
// Guarantees:
// - While a set is active, this process holds a presence on the set folder's
//   own lock file (the storage layer's folder lock, storage::FolderPresence);
//   it goes when another set is chosen or the process ends, a crash included
//   (the system drops the locks of a dead process), so a stale mark never
//   blocks anything.
// - dataSetFolderInUse asks whether any copy holds that presence, this one
//   included, without waiting.
#pragma once

#include <string>

namespace shell {

// Marks `folder` (Windows-1252 text) as in use by this copy and lets go of
// the folder marked before. False when no mark could be made there.
bool holdDataSetFolder(const std::string& folder);
// Lets go of the folder this copy marked (tests; the end of the process does it too).
void releaseDataSetFolder();
// Whether a copy of the program (this one included) works in `folder`.
bool dataSetFolderInUse(const std::string& folder);

}  // namespace shell
