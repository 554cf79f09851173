/*
 * Walks the message ids by number so that a text missing in either language is noticed, and checks
 * how a file name selects the language.
 */
#include "platform/login/LoginTexts.h"

#include <gtest/gtest.h>

namespace login {
namespace {

TEST(LoginTexts, EveryMessageInBothLanguages) {
    // Relies on the ids running from 0 without gaps and on AccessCodeInvalid being the last.
    for (int id = 0; id <= static_cast<int>(MessageId::AccessCodeInvalid); ++id) {
        const auto english = messageText(static_cast<MessageId>(id), Language::English);
        const auto afrikaans = messageText(static_cast<MessageId>(id), Language::Afrikaans);
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_FALSE(afrikaans.empty()) << id;
        EXPECT_NE(english, afrikaans) << id;
    }
    EXPECT_EQ(languageFromFileName("AFRIK.IRF"), Language::Afrikaans);
    EXPECT_EQ(languageFromFileName("Eng.Irf"), Language::English);
    EXPECT_EQ(languageFromFileName(""), Language::English);
}

}  // namespace
}  // namespace login
