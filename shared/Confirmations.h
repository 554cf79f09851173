// The questions and warnings the list procedures share, and the emptying of
// the two work files that windows fill for their reports. Messages are in the
// user's language (English, or Afrikaans when GLO:LANGUAGENO is 2).
#pragma once

#include <cstdint>

namespace shared {

// Asks before a record is deleted; 1 when the user answered Yes.
std::uint8_t FCDELETE();

// Warns about each fatal user mark of the animal in the ZTC10 buffer; 1 when
// at least one warning was shown.
std::uint8_t FCCHECKUSERMARK();

// Empty the thread's work file ZTW50 / ZTW51 in one transaction; on a failure
// nothing is deleted and the user is told.
void FCCLEARW50();
void FCCLEARW51();

}  // namespace shared
