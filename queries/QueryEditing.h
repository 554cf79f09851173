// What the query windows share: finding a queryable field by the description
// typed into a cell (the picker when none has it), the editors' form that
// reserves its new header's number before it opens, and the dictionary's
// file and column lists.
#pragma once

#include <memory>
#include <string>

#include "codetables/CodeForm.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"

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
    // The header's description entry, with its prompt, recalled by the history key.
    void AddDescription(const std::string& field, const char* prompt);
    // Whether the header holds lines now.
    virtual bool HasLines() const = 0;
    classlib::Level Kill() override;
};

// The query dictionary's files by description (ZTQ00, open with its columns
// while this lives) in one list, and in the other the columns (ZTQ01) of the
// file highlighted there, or those that belong to no file (number 0, with
// their field names). The picker and the maintenance windows list them so.
enum class ColumnsShown { OfHighlightedFile, Uncoupled };
struct QueryDictionaryLists {
    QueryDictionaryLists(classlib::WindowManager& window, int files, int columns, classlib::LocatorKind locator,
                         ColumnsShown shown);
    ~QueryDictionaryLists();
    QueryDictionaryLists(const QueryDictionaryLists&) = delete;
    QueryDictionaryLists& operator=(const QueryDictionaryLists&) = delete;

    std::unique_ptr<classlib::RelationManagerView> fileView, columnView;
    std::unique_ptr<classlib::BrowseList> fileList, columnList;
};

}  // namespace vlk06
