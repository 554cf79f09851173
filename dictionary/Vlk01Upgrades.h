// Data files written under an earlier layout of their declaration, brought to
// the current one when they are first opened, keeping every record and value:
//
// - ZTH10 (herds) gained H10:WEIGHLISTBUNDLENR, the weigh-list export's own
//   bundle counter beside the birth export's H10:INTERGISBUNDLENR; an upgraded
//   herd starts it at the shared counter's value, so neither export repeats a
//   bundle number it has sent.
// - ZTG11 (breeding groups) holds the group's bull in G11:SIRENUMBER as a
//   full animal number (ULONG); it held 16 bits, in which a bull numbered
//   70000 wrapped.
//
// The upgrade reads the old file whole, writes the records in the new layout
// to a file of its own beside it and renames that over the old one, so a
// failure at any point leaves the old file as it was.
#pragma once

#include <optional>

#include "platform/storage/Declaration.h"

namespace dict {

// The earlier layout of a file that has one (the same name and keys), else none.
const storage::FileDeclaration* earlierDeclaration(int file);

// Brings the calling thread's file to the current layout when it is stored
// under its earlier one. True when it did; false when the file has no earlier
// layout, is not stored under it, or could not be converted (nothing changed).
bool upgradeFileLayout(int file);

// One record of the file in its earlier layout (`earlier`) written into a
// cleared record image of the current layout (`current`), value by value as
// the upgrade at open does. False when the file has no earlier layout.
bool upgradeRecord(int file, const unsigned char* earlier, unsigned char* current);

}  // namespace dict
