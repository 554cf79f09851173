// The texts of the classes' own message boxes (and their captions and button
// lists) in the user's language. Their Afrikaans comes with the program
// (shared/texts/vlk01-TableBrowser.tsv); a text without a pair shows as
// written.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tablebrowser {

// The text in the user's language, then "%1", "%2" … replaced by the values
// in order (values are shown as given: names, numbers, error texts).
std::string said(std::string_view english, std::initializer_list<std::string> values = {});

// A long run's time taken as h:mm:ss.
std::string elapsedText(std::chrono::steady_clock::duration taken);

// An error text of the storage, the runtime or the expression evaluator in
// the user's language: their texts, and their forms that carry a name, a
// value or a position, have Afrikaans pairs; any other text shows as it came.
std::string saidError(std::string_view text);

// What the last failed write says, in the user's language: the runtime's
// error text, else the storage's text of its code.
std::string writeErrorText();

}  // namespace tablebrowser
