// The kit's own texts, in English and Afrikaans. In a message "|" starts a
// new line, as in every message of the system.
#pragma once

#include <string_view>

namespace login {

enum class Language { English, Afrikaans };

// "Afrik.Irf" selects Afrikaans; any other kit language file English.
Language languageFromFileName(std::string_view kitLanguageFile);

enum class MessageId {
    AccessRestricted,  // the user may not run the procedure
    LoginFailed,       // unknown name, wrong password or disabled login
    LoginLocked,       // too many failed attempts
    SupervisorOnly,    // an operation only a supervisor may do
    LoginNameInvalid,
    LoginNameTaken,
    DisplayNameInvalid,
    PasswordInvalid,
    PasswordsDiffer,
    NoSuchUser,
    LastSupervisor,  // the last supervisor who can still log in may not be disabled
    AccessStringInvalid,
    AccessCodeInvalid,  // a code that its setting does not take
};

std::string_view messageText(MessageId id, Language language);
// One of a bilingual pair of texts, for the kit's windows.
inline std::string_view inLanguage(Language language, std::string_view english, std::string_view afrikaans) {
    return language == Language::Afrikaans ? afrikaans : english;
}

// The title of the kit's message windows and of its login window's messages.
std::string_view messageTitle(Language language);

}  // namespace login
