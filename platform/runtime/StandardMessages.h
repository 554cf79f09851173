// The error objects' standard messages in the user's language: the layer
// that knows the language sets a translation of their texts (titles and
// texts with their placeholders, before the placeholders are filled).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

using MessageTranslation = std::function<std::string(std::string_view text)>;

// Replaces the translation (an empty one shows the texts as written).
void setStandardMessageTranslation(MessageTranslation translation);
// The text in the user's language, or as written.
std::string translatedStandardMessage(std::string_view text);

}  // namespace rt
