// What makes a login name, a display name and a password acceptable.
// Passwords follow length rules only (no character classes), and a password
// may not be the login name itself.
#pragma once

#include "platform/login/LoginTexts.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace login {

inline constexpr std::size_t kLoginNameMax = 32;
inline constexpr std::size_t kDisplayNameMax = 64;
inline constexpr std::size_t kPasswordMin = 8;
inline constexpr std::size_t kPasswordMax = 128;

// Each returns the message that explains the fault, or nothing when the value is fine.
// Text is Windows-1252, one byte a character, as everywhere in the program.
std::optional<MessageId> checkLoginName(std::string_view loginName);
std::optional<MessageId> checkDisplayName(std::string_view displayName);
std::optional<MessageId> checkPassword(std::string_view password, std::string_view loginName);

// Login names compare without regard to ASCII case, as the store's index does.
bool sameLoginName(std::string_view a, std::string_view b);

}  // namespace login
