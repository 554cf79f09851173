// Windows-1252 <-> Qt text (see QtText.h).
#include "platform/qt/QtText.h"

#include "platform/runtime/Text.h"

namespace qthost {

QString toQt(std::string_view cp1252) { return QString::fromStdString(rt::toUtf8(cp1252)); }

std::string fromQt(const QString& text) { return rt::fromUtf8(text.toStdString()); }

}  // namespace qthost
