// Windows-1252 <-> Qt text (see QtText.h).
#include "platform/qt/QtText.h"

#include "platform/runtime/Text.h"

namespace qthost {

namespace {

// Whether the text is well-formed UTF-8 holding at least one character
// beyond ASCII. The program's texts are Windows-1252, but a message written
// into the source as it reads ("Lêer ...") arrives in UTF-8 already;
// converting it again would show "LÃªer". A Windows-1252 text practically
// never forms valid multi-byte UTF-8 (it would need a letter such as "Ã"
// followed by a symbol), and this only decides how a text is shown.
bool alreadyUtf8(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    bool beyondAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = at(i);
        std::size_t extra = 0;
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size() && extra > 0) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((at(i + k) & 0xC0) != 0x80) return false;
        // No overlong three-byte forms and no surrogates.
        if (extra == 2 && ((lead == 0xE0 && at(i + 1) < 0xA0) || (lead == 0xED && at(i + 1) >= 0xA0))) return false;
        if (extra > 0) beyondAscii = true;
        i += extra + 1;
    }
    return beyondAscii;
}

}  // namespace

QString toQt(std::string_view cp1252) {
    if (alreadyUtf8(cp1252)) return QString::fromUtf8(cp1252.data(), static_cast<qsizetype>(cp1252.size()));
    return QString::fromStdString(rt::toUtf8(cp1252));
}

std::string fromQt(const QString& text) { return rt::fromUtf8(text.toStdString()); }

}  // namespace qthost
