// What the breeding-group windows share: the inbreeding question before a
// cow is put with a group's bull, and the groups the cows had before their
// first change while ReGroup is open on this thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vlk06 {

// Whether the cow in the ZTC10 buffer may go into the group in the ZTG11
// buffer: yes when the group's bull is neither her sire nor one of her
// grandsires (a bull not on file is neither), else as the user answers the
// warning ("Continue"). The ZTC10S buffer is left as it was.
bool inbreedingAllowed();

// The cow's breeding group before her first change while ReGroup is open on
// this thread; later changes keep the first.
void rememberGroupBeforeChange(std::uint32_t cow, std::string_view group);
// Those groups, by cow, handed over and forgotten.
std::map<std::uint32_t, std::string> takeGroupsBeforeChange();

}  // namespace vlk06
