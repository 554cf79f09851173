/*
 * Keeps the kit's messages in a fixed table, both languages side by side, and looks them up by id.
 * A language file's name is first turned into a Language, which then picks the text in messageText
 * and the title in messageTitle. The texts are views of string literals, so callers may hold them
 * as long as they like.
 */
#include "platform/login/LoginTexts.h"

#include <algorithm>
#include <cctype>

namespace login {

namespace {

struct Texts {
    MessageId id;
    std::string_view english;
    std::string_view afrikaans;
};

// Rows are found by id, so their order is free, but a new MessageId needs a row here. The limits
// are written out in the texts and must follow the rules they describe; 251, for one, is also in
// the store's check on access strings.
constexpr Texts texts[] = {
    {MessageId::AccessRestricted, "You do not have access to this part of the program.",
     "Jy het nie toegang tot hierdie deel van die program nie."},
    {MessageId::LoginFailed, "The login name or password is not correct.",
     "Die aanmeldnaam of wagwoord is nie korrek nie."},
    {MessageId::LoginLocked,
     "This login is locked for a while after too many failed attempts.|Try again later, or ask a supervisor "
     "to "
     "set a new password.",
     "Hierdie aanmelding is vir 'n ruk gesluit na te veel mislukte pogings.|Probeer later weer, of vra 'n "
     "toesighouer om 'n nuwe wagwoord te stel."},
    {MessageId::SupervisorOnly, "Only a supervisor may do this.", "Slegs 'n toesighouer mag dit doen."},
    {MessageId::LoginNameInvalid,
     "A login name has 1 to 32 characters without control characters or leading or trailing blanks.",
     "'n Aanmeldnaam het 1 tot 32 karakters sonder beheerkarakters of voor- of agterspasies."},
    {MessageId::LoginNameTaken, "That login name is already in use.",
     "Daardie aanmeldnaam is reeds in gebruik."},
    {MessageId::DisplayNameInvalid, "A name has at most 64 characters without control characters.",
     "'n Naam het hoogstens 64 karakters sonder beheerkarakters."},
    {MessageId::PasswordInvalid, "A password has 8 to 128 characters and may not be the login name.",
     "'n Wagwoord het 8 tot 128 karakters en mag nie die aanmeldnaam wees nie."},
    {MessageId::PasswordsDiffer, "The two passwords are not the same.",
     "Die twee wagwoorde is nie dieselfde nie."},
    {MessageId::NoSuchUser, "There is no user with that login name.",
     "Daar is geen gebruiker met daardie aanmeldnaam nie."},
    {MessageId::LastSupervisor, "The last supervisor who can log in may not be disabled.",
     "Die laaste toesighouer wat kan aanmeld, mag nie gedeaktiveer word nie."},
    {MessageId::AccessStringInvalid, "Access rights hold at most 251 places of 0 or 1.",
     "Toegangsregte bevat hoogstens 251 plekke van 0 of 1."},
    {MessageId::AccessCodeInvalid, "An access code is a whole number of up to six digits.",
     "'n Toegangskode is 'n heelgetal van hoogstens ses syfers."},
};

}  // namespace

Language languageFromFileName(std::string_view kitLanguageFile) {
    // Keep this in lower case, since only the argument's letters are folded.
    constexpr std::string_view afrikaans = "afrik.irf";
    // Lengths must agree as well: "AFRIK.IRF" matches, while a name with a folder in front gives
    // English.
    const bool same = std::ranges::equal(kitLanguageFile, afrikaans, [](char a, char b) {
        // Without the cast, a byte above 127 could reach tolower as a negative number, which is
        // undefined.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return same ? Language::Afrikaans : Language::English;
}

std::string_view messageText(MessageId id, Language language) {
    for (const auto& t : texts)
        if (t.id == id) return language == Language::Afrikaans ? t.afrikaans : t.english;
    // Reached only by an id that has no row.
    return {};
}

std::string_view messageTitle(Language language) {
    return language == Language::Afrikaans ? "Aanmelding" : "Login";
}

}  // namespace login
