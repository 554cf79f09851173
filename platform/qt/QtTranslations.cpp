// Qt's own texts in the user's language (see QtTranslations.h).
#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <cstring>
#include <memory>

namespace qthost {

namespace {

struct OwnText {
    const char* context;
    const char* english;
    const char* afrikaans;  // UTF-8
};

// Qt's standard buttons, and the labels of the dialogs the program opens.
const std::array<OwnText, 53> kAfrikaans{{
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Stoor"},
    {"QPlatformTheme", "Save All", "Stoor alles"},
    {"QPlatformTheme", "Open", "Open"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja vir &alles"},
    {"QPlatformTheme", "&No", "&Nee"},
    {"QPlatformTheme", "N&o to All", "N&ee vir alles"},
    {"QPlatformTheme", "Abort", "Staak"},
    {"QPlatformTheme", "Retry", "Probeer weer"},
    {"QPlatformTheme", "Ignore", "Ignoreer"},
    {"QPlatformTheme", "Close", "Sluit"},
    {"QPlatformTheme", "Cancel", "Kanselleer"},
    {"QPlatformTheme", "Discard", "Verwerp"},
    {"QPlatformTheme", "Help", "Hulp"},
    {"QPlatformTheme", "Apply", "Pas toe"},
    {"QPlatformTheme", "Reset", "Herstel"},
    {"QPlatformTheme", "Restore Defaults", "Herstel verstekwaardes"},
    {"QFontDialog", "Select Font", "Kies lettertipe"},
    {"QFontDialog", "&Font", "&Lettertipe"},
    {"QFontDialog", "Font st&yle", "Lettertipe&styl"},
    {"QFontDialog", "&Size", "&Grootte"},
    {"QFontDialog", "Effects", "Effekte"},
    {"QFontDialog", "Stri&keout", "&Deurgehaal"},
    {"QFontDialog", "&Underline", "&Onderstreep"},
    {"QFontDialog", "Sample", "Voorbeeld"},
    {"QFontDialog", "Wr&iting System", "&Skryfstelsel"},
    {"QPageSetupWidget", "Form", "Bladsyopstelling"},
    {"QPageSetupWidget", "Paper", "Papier"},
    {"QPageSetupWidget", "Page size:", "Bladsygrootte:"},
    {"QPageSetupWidget", "Width:", "Breedte:"},
    {"QPageSetupWidget", "Height:", "Hoogte:"},
    {"QPageSetupWidget", "Paper source:", "Papierbron:"},
    {"QPageSetupWidget", "Orientation", "Oriëntasie"},
    {"QPageSetupWidget", "Portrait", "Staande"},
    {"QPageSetupWidget", "Landscape", "Liggende"},
    {"QPageSetupWidget", "Reverse landscape", "Omgekeerd liggende"},
    {"QPageSetupWidget", "Reverse portrait", "Omgekeerd staande"},
    {"QPageSetupWidget", "Margins", "Kantlyne"},
    {"QPageSetupWidget", "top margin", "boonste kantlyn"},
    {"QPageSetupWidget", "left margin", "linker kantlyn"},
    {"QPageSetupWidget", "right margin", "regter kantlyn"},
    {"QPageSetupWidget", "bottom margin", "onderste kantlyn"},
    {"QPageSetupWidget", "Page Layout", "Bladsyuitleg"},
    {"QPageSetupWidget", "Page order:", "Bladsyvolgorde:"},
    {"QPageSetupWidget", "Pages per sheet:", "Bladsye per vel:"},
    {"QPrintDialog", "Page Setup", "Bladsyopstelling"},
    {"QFileDialog", "Look in:", "Kyk in:"},
    {"QFileDialog", "File &name:", "&Lêernaam:"},
    {"QFileDialog", "Files of type:", "Lêertipe:"},
    {"QFileDialog", "&Open", "&Open"},
    {"QFileDialog", "&Save", "&Stoor"},
    {"QFileDialog", "&Choose", "&Kies"},
}};

// Answers Qt's own texts from the table above.
class OwnTranslator : public QTranslator {
  public:
    explicit OwnTranslator(std::string code) : code_(std::move(code)) {}
    QString translate(const char* context, const char* source, const char*, int) const override {
        return ownQtText(code_, context, source);
    }
    bool isEmpty() const override { return false; }

  private:
    std::string code_;
};

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

QString ownQtText(const std::string& code, const char* context, const char* source) {
    if (code != "af" || !context || !source) return {};
    for (const OwnText& text : kAfrikaans)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.english, source) == 0)
            return QString::fromUtf8(text.afrikaans);
    return {};
}

void useLanguage(const std::string& code) {
    if (!QCoreApplication::instance()) return;
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    if (code.empty() || code == "en") return;
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QString::fromStdString("qtbase_" + code),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed() = std::move(qt);
    } else if (code == "af") {
        installed() = std::make_unique<OwnTranslator>(code);
    } else {
        return;
    }
    QCoreApplication::installTranslator(installed().get());
}

}  // namespace qthost
