// Qt's own texts in the user's language (see QtTranslations.h).
#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>
#include <memory>

namespace qthost {

namespace {

// Switches Qt's built-in texts between languages by keeping at most one translator installed in
// the application. useLanguage takes out the previous translator, then tries Qt's own translation
// file for the code, and for "af" falls back to the table below. When Qt looks up a text, the
// fallback translator passes the context and source to ownQtText, which searches that table. A
// text with no entry comes back null, so Qt shows its English source. The application object must
// exist before useLanguage is called.
struct OwnText {
    // The Qt class that asks for the text. It is part of the key, so the same English word can
    // have an entry under more than one class, as "Open" has.
    const char* context;
    // Compared byte for byte with Qt's source text, so the "&", the line breaks and the space at
    // the end of "Show " all belong to the key. An entry that differs in one of them is never
    // found.
    const char* english;
    // A "%1" must stay in the translation, since Qt puts the file name there. The "&" marks the
    // shortcut letter and may move to another one, as in "Stri&keout" to "&Deurgehaal".
    const char* afrikaans;  // UTF-8
};

// Qt's standard buttons, and the labels of the dialogs the program opens.
const OwnText kAfrikaans[] = {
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
    {"QFileDialog", "Open", "Open"},
    {"QFileDialog", "Save As", "Stoor as"},
    {"QFileDialog", "Find Directory", "Soek gids"},
    {"QFileDialog", "Directory:", "Gids:"},
    {"QFileDialog", "Directories", "Gidse"},
    {"QFileDialog", "Back", "Terug"},
    {"QFileDialog", "Go back", "Gaan terug"},
    {"QFileDialog", "Forward", "Vorentoe"},
    {"QFileDialog", "Go forward", "Gaan vorentoe"},
    {"QFileDialog", "Parent Directory", "Ouergids"},
    {"QFileDialog", "Go to the parent directory", "Gaan na die ouergids"},
    {"QFileDialog", "Create New Folder", "Skep nuwe vouer"},
    {"QFileDialog", "Create a New Folder", "Skep 'n nuwe vouer"},
    {"QFileDialog", "List View", "Lysaansig"},
    {"QFileDialog", "Change to list view mode", "Skakel oor na lysaansig"},
    {"QFileDialog", "Detail View", "Detailaansig"},
    {"QFileDialog", "Change to detail view mode", "Skakel oor na detailaansig"},
    {"QFileDialog", "Sidebar", "Kantbalk"},
    {"QFileDialog", "List of places and bookmarks", "Lys van plekke en boekmerke"},
    {"QFileDialog", "Files", "Lêers"},
    {"QFileDialog", "All Files (*)", "Alle lêers (*)"},
    {"QFileDialog", "Recent Places", "Onlangse plekke"},
    {"QFileDialog", "Show ", "Wys "},
    {"QFileDialog", "&Rename", "&Hernoem"},
    {"QFileDialog", "&Delete", "&Skrap"},
    {"QFileDialog", "Show &hidden files", "Wys &versteekte lêers"},
    {"QFileDialog", "&New Folder", "&Nuwe vouer"},
    {"QFileDialog", "New Folder", "Nuwe vouer"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 bestaan reeds.\nWil u dit vervang?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nLêer nie gevind nie.\nMaak asseblief seker dat die regte lêernaam gegee is."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nGids nie gevind nie.\nMaak asseblief seker dat die regte gidsnaam gegee is."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' is skryfbeskerm.\nWil u dit tog skrap?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Is u seker u wil '%1' skrap?"},
    {"QFileDialog", "Could not delete directory.", "Kon nie die gids skrap nie."},
    {"QFileSystemModel", "Name", "Naam"},
    {"QFileSystemModel", "Size", "Grootte"},
    {"QFileSystemModel", "Type", "Tipe"},
    {"QFileSystemModel", "Date Modified", "Datum gewysig"},
    {"QFileSystemModel", "Computer", "Rekenaar"},
    {"QAbstractFileIconProvider", "Drive", "Skyf"},
    {"QAbstractFileIconProvider", "Folder", "Vouer"},
};

// Answers Qt's own texts from the table above.
class OwnTranslator : public QTranslator {
  public:
    explicit OwnTranslator(std::string code) : code_(std::move(code)) {}
    // The disambiguation and the plural count are ignored, so a context and source pair has one
    // translation wherever Qt uses it.
    QString translate(const char* context, const char* source, const char*, int) const override {
        return ownQtText(code_, context, source);
    }
    // A QTranslator with no file loaded reports itself empty, and Qt then sends no language change
    // event on installing it. The texts here come from the table, so the answer must be false.
    bool isEmpty() const override { return false; }

  private:
    std::string code_;
};

// Owns the translator now in use; null means Qt shows its English texts. Qt keeps only a plain
// pointer to an installed translator, so the object has to live here for as long as it is
// installed.
std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

// Searches the table from the top and returns the first entry whose context and source both match.
// For example, "QFileDialog" with "&Save" gives "&Stoor", while "QPlatformTheme" with "Save" gives
// "Stoor".
QString ownQtText(const std::string& code, const char* context, const char* source) {
    // Only the exact code "af" has texts; "af_ZA" or "AF" gets none. Null pointers are turned away
    // because strcmp can't take them.
    if (code != "af" || !context || !source) return {};
    for (const OwnText& text : kAfrikaans)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.english, source) == 0)
            return QString::fromUtf8(text.afrikaans);
    // A null string, not merely an empty one, tells Qt to go on to the next translator or the
    // source text.
    return {};
}

void useLanguage(const std::string& code) {
    // Without an application there is nothing to install into; the code isn't remembered, so the
    // call has to be repeated once the application exists.
    if (!QCoreApplication::instance()) return;
    if (installed()) {
        // Taken out before it is destroyed, so Qt isn't left with a pointer to a deleted
        // translator.
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    // Comes after the removal, so going from "af" to "en" brings back the English texts.
    if (code.empty() || code == "en") return;
    auto qt = std::make_unique<QTranslator>();
    // QTranslator shortens a name it can't find, so "qtbase_de_AT" can still load the file for
    // "de".
    if (qt->load(QString::fromStdString("qtbase_" + code),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed() = std::move(qt);
    } else if (code == "af") {
        // Reached only when no file could be loaded, so a Qt file for Afrikaans would win over the
        // table.
        installed() = std::make_unique<OwnTranslator>(code);
    } else {
        // The old translator is already gone, so an unsupported language shows English rather than
        // the language before.
        return;
    }
    QCoreApplication::installTranslator(installed().get());
}

}  // namespace qthost
