// The data-upgrade program VlkConv: run by the main program, without
// arguments, with the data set's folder as the current folder, whenever the
// set's data version is not the program's. It declares every data file of
// the set with the structure version this release expects, opens each (the
// upgrade component converts older files first, all in one step), makes the
// old-set corrections once when the set needs them, and ends.
//
// Its result is the process's exit code: 0 when every file is at its current
// layout and the corrections are done or not needed; otherwise one of
// upgrade::Failure's codes (1 for a file that could not be opened), with
// nothing changed on disk.
#pragma once

namespace rt {
class IniClass;
}

namespace vlkconv {

// The program main; returns the exit code.
int VlkConv();
// The frame "Orvane File Integrity Checker".
void Main();
// The frame's settings object (its position).
rt::IniClass& settings();
// The exit code the frame left.
int& exitCode();

}  // namespace vlkconv
