// The code files behind the animal form's fields: the numbered pickers of its
// dispatcher with the keys their codes are checked by, and the descriptions
// shown beside the codes, re-read from the codes on the form.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vlk04::animalform {

using FieldPairs = std::vector<std::pair<const char*, const char*>>;

// A code field checked against its file, with its numbered picker.
struct CodeCheck {
    const char* field;  // the form's field
    int file;
    const char* key;
    FieldPairs keyFields;  // code-file field <- form field
    FieldPairs copyBack;   // form field <- code-file field
};

// In the dispatcher's numbering (1 first).
const std::vector<CodeCheck>& codeChecks();
const std::vector<std::function<void()>>& numberedPickers();

// A description shown beside a code: the code file's record read by `key`
// from the form's fields, its `description` field shown (blank when the
// code is not there).
struct Description {
    int file;
    const char* key;
    FieldPairs keyFields;  // code-file field <- form field
    const char* description;
};
const std::vector<Description>& descriptions();
// Reads every description's record anew from the codes in the ZTC10 buffer.
void readDescriptions();

}  // namespace vlk04::animalform
