/*
 * Tests lengths in bytes, control characters and case-blind equality, and answers with one message
 * per kind of value rather than one per broken rule.
 */
#include "platform/login/UserRules.h"

#include <algorithm>
#include <cctype>

namespace login {

namespace {

bool hasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](char c) {
        // Plain char may be signed: without the cast 0xE9 would be negative, fall below 0x20 and
        // be refused as a control character.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

}  // namespace

bool sameLoginName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<MessageId> checkLoginName(std::string_view loginName) {
    const std::size_t length = loginName.size();
    // The empty test comes first because front() and back() need at least one character.
    if (length == 0 || length > kLoginNameMax || hasControlCharacter(loginName) || loginName.front() == ' ' ||
        loginName.back() == ' ')
        return MessageId::LoginNameInvalid;
    return std::nullopt;
}

std::optional<MessageId> checkDisplayName(std::string_view displayName) {
    // An empty display name passes.
    if (displayName.size() > kDisplayNameMax || hasControlCharacter(displayName))
        return MessageId::DisplayNameInvalid;
    return std::nullopt;
}

std::optional<MessageId> checkPassword(std::string_view password, std::string_view loginName) {
    const std::size_t length = password.size();
    if (length < kPasswordMin || length > kPasswordMax || sameLoginName(password, loginName))
        return MessageId::PasswordInvalid;
    return std::nullopt;
}

}  // namespace login
