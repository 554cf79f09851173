// The derived fields the animal form keeps when it saves.
#pragma once

#include <string>
#include <string_view>

#include "dictionary/Records.h"

namespace vlk04 {

// Classes without a code prefix, number or history code (recipient,
// non-herd and historical animals).
bool codeless(int animalClass);
// Sets the code prefix, number and history code from the animal code: blank
// for a codeless class, kept as they are for a departed animal (status 9).
void splitCode(dict::ZTC10Record& animal);
// The registration number the form gives an animal of class 1 or 2 saved
// with none: the official breed code and the designation mark at their full
// widths, "F" or "M", the year part and the sequence number, cut to 15.
std::string formRegistrationNumber(std::string_view officialBreedCode, int sex, std::string_view mark,
                                   std::string_view yearLetter, int sequence);

}  // namespace vlk04
