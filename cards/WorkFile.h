// The files a set-up window that fills the thread's work file ZTW50 from the
// animals opens (its writes go in one transaction: shared::inWorkFileTransaction).
#pragma once

namespace vlk3a {

// The files of a window that fills the work file from the animals: the
// animal file (and its sire alias) and ZTW50, opened with the window and
// closed with it.
void openAnimalsAndWorkFile();
void closeAnimalsAndWorkFile();

}  // namespace vlk3a
