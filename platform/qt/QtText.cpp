// Windows-1252 <-> Qt text (see QtText.h).
#include "platform/qt/QtText.h"

#include <QStringDecoder>
#include <algorithm>

#include "platform/runtime/Text.h"

namespace qthost {

// The program's texts are Windows-1252, but a message written into the source
// as it reads ("Lêer ...") arrives in UTF-8 already; converting it again
// would show "LÃªer". Text beyond ASCII that decodes as UTF-8 without an error
// is shown as it is: a Windows-1252 text practically never does (it would need
// a letter such as "Ã" followed by a symbol), and this only decides how a text
// is shown.
QString toQt(std::string_view cp1252) {
    const QByteArrayView bytes(cp1252.data(), static_cast<qsizetype>(cp1252.size()));
    if (std::all_of(cp1252.begin(), cp1252.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString shown = utf8.decode(bytes);
    if (!utf8.hasError()) return shown;
    return QString::fromStdString(rt::toUtf8(cp1252));
}

std::string fromQt(const QString& text) { return rt::fromUtf8(text.toStdString()); }

}  // namespace qthost
