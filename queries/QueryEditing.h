// What the two query editors share: finding a queryable field by the
// description typed into a cell, the picker when none has it, and the form
// that reserves its new header's number before it opens.
#pragma once

#include <string>

#include "codetables/CodeForm.h"

namespace vlk06 {

// The thread's ZTQ01 buffer holds the field with this description (case
// ignored, the first in key order) or the one the user picks in
// SelectQueryFields; false when neither.
bool fetchQueryField(const std::string& description);

// An editor's form over a header file whose number is automatic (ZTQ10,
// ZTQ15): a new header is stored with its number as the form opens, so its
// lines can name it at once, and is removed again when the form closes
// without OK while it holds no lines (with lines it is kept, as OK keeps it).
class QueryHeaderForm : private vlk02::CodeFormFile, public classlib::FormManager {
  protected:
    QueryHeaderForm(int file, std::string procedure, std::string title);
    // Whether the header holds lines now.
    virtual bool HasLines() const = 0;
    classlib::Level Kill() override;
};

}  // namespace vlk06
