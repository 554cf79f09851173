// The tag lists: the user tags animals, clients or left-herd reasons before a
// report or a group action works on them. The tag is a mark field in each
// record, written at once and read by the caller from the file afterwards.
#pragma once

namespace shared {

void MarkAnimals();    // C10:MARKRECORD "1"
void MarkClients();    // C30:MARK 1
void MarkLHReasons();  // L10:MARK 1

}  // namespace shared
