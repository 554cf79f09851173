// Qt's own texts (standard buttons, the font, page set-up and file dialogs)
// in the user's language. Where Debian ships Qt's translations for the
// language (qt6-translations-l10n: "qtbase_<code>.qm") those are loaded;
// for Afrikaans, which Qt does not translate, the program gives its own
// texts for the buttons and the dialogs it opens. English needs nothing.
#pragma once

#include <QString>
#include <string>

namespace qthost {

// Installs the translations for a language code ("en", "af", "de" ...),
// replacing those of the language before.
void useLanguage(const std::string& code);
// The program's own text for one of Qt's (context, source); empty when it has none.
QString ownQtText(const std::string& code, const char* context, const char* source);

}  // namespace qthost
