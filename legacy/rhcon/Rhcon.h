// Rhcon: converts the dBase tables of Ve3 into a data set. The frame `Main`
// finds the data set and starts `GetFzPath` at once; "&Convert Fz" (enabled
// once a folder is set) starts `ConvertData`, which works on a copy of the
// set and replaces the set's files only when every pass has ended.
#pragma once

#include <string>
#include <vector>

namespace rhcon {

int Rhcon(const std::vector<std::string>& arguments);
void Main();
void GetFzPath();
void ConvertData();

// The folder of the Ve3 tables as "OK" of GetFzPath set it; empty before.
std::string& fzFolder();
// Tells the frame a folder is set: "&Convert Fz" is enabled.
void fzFolderSet();
// While a conversion window is open (one at a time).
bool& converting();

// Whether `folder` may be the Fz folder: an existing folder holding
// "Ve3Data.dbf" (any letter case), no longer than the 128 characters the
// names hold. Empty when it may; else the message to show.
std::string fzFolderProblem(const std::string& folder);

}  // namespace rhcon
