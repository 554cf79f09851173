// Calf-book numbers: the next number of the calf book of the breed whose
// record is in the thread's ZTB10 buffer.
//
// Guarantees: each number is issued inside a transaction on the breed file
// (one-second lock wait; the caller's, when one is open, is joined) from the
// breed record as it stands on disk under that lock, so two windows issuing
// numbers for one breed never get the same number, whatever their buffers
// held. A book used up without a spare book issues nothing and leaves the
// record as it was, and the caller's transaction goes on; a write that fails
// is undone (with the transaction it joined) and shown as "Transaction
// Error - " with the driver's text.
#pragma once

#include <string>
#include <string_view>

namespace vlk3b {

struct CalfBookNumber {
    enum class Outcome { Issued, UsedUp, NoBreed, Failed };
    Outcome outcome = Outcome::NoBreed;
    // The current book's prefix (both characters), a blank and the number in
    // plain digits; blank unless issued.
    std::string number;
};

// Issues the next number and leaves the breed record as written (or as read) in the buffer.
CalfBookNumber issueCalfBookNumber();

// The message a run shows once when a breed's book is used up.
void showCalfBookUsedUp(std::string_view breedCode);

}  // namespace vlk3b
