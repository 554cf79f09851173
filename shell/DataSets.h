// Data sets: the list of herds' data folders, where the user chooses, adds,
// edits and removes them, and the activation of the chosen set.
#pragma once

namespace shell {

// The selection window; runs on a logical thread of its own.
void DataSets();
// The form of one data set (request from GlobalRequest: insert, change, view).
void EditDataSets();
// Copies the chosen set's sort setting into the process (a window that closes at once).
void SetSortingMethod();
// After a separate program worked on the active set (a restore may bring back
// an older data version): the set's data version checked again, and an older
// one upgraded and stamped as activation does.
void CheckActiveDataVersion();

}  // namespace shell
