// The one place where text crosses between the model's Windows-1252 and
// Qt's Unicode. Every text the host shows or takes from the user goes
// through these two.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qthost {

QString toQt(std::string_view cp1252);
// Characters Windows-1252 lacks become '?'.
std::string fromQt(const QString& text);

}  // namespace qthost
