// CheckPassword: the access-code window in front of the table browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tablebrowser {

// The login kit's setting that holds the access codes' hashes.
inline constexpr std::string_view kAccessCodeSetting = "TableBrowserAccessCodes";

void CheckPassword();
// The entry as a code: its number's decimal text without leading zeros, or
// nothing when the entry is not a whole number.
std::optional<std::string> canonicalCode(std::string_view entry);
void tooManyWrongCodes();

}  // namespace tablebrowser
