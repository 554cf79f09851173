// Find and replace in a browse window: one list column at a time, from the
// highlighted row on, through the records of the window's view (its order and
// filter). Each column keeps its last search in its settings, which the
// table's "_browse.xml" keeps between openings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/classlib/Window.h"
#include "tablebrowser/classes/BrowseSettings.h"

namespace classlib {
struct ViewRow;
class BrowseList;
class ViewSource;
class WindowManager;
}  // namespace classlib
namespace storage {
struct FileDeclaration;
class KeyedFile;
class OdbcTable;
}  // namespace storage

namespace tablebrowser {

// FINDTYPE: 1 the whole column, 2 anywhere in it, 3 a wildcard pattern ("*"
// any run of characters, "?" any one character).
enum FindType : std::uint8_t { FindWhole = 1, FindAnywhere = 2, FindWildcard = 3 };

// Whether a field's plain value text (a number as its digits, a date as its
// day number) matches the column's search; trailing blanks never count.
bool MatchFindValue(std::string_view value, const ColumnSettings& settings);

// What the find window is told of the column it searches.
struct FindColumn {
    std::string fieldName;  // the column's heading
    std::string label;      // the field's label with its prefix ("C10:ANIMALCODE")
    std::string picture;    // the column's picture: values are typed as shown
    std::string sortOrder;  // the view's order, to warn when a replace changes it
    classlib::FontSpec font;  // the browse window's (none: the font chosen for "Find" last)
};

// The window "Find and Replace" over the column's settings: true after Find
// (the settings stored back), false after Cancel (the settings unchanged).
bool AskFindSettings(ColumnSettings& settings, const FindColumn& column);

// The browse window's search: which column it runs on (0: none) and the
// records it walks. `viewField` is the column's field in the view's rows,
// `declaredField` its field in the table's declaration.
class BrowseFind {
  public:
    // `declaration` is the table's, `buffer` its record buffer, and the
    // transaction of "All" is taken on its keyed `file` or, for a data
    // source's table, on `table`'s connection.
    BrowseFind(classlib::BrowseList& list, classlib::ViewSource& view,
               const storage::FileDeclaration& declaration, unsigned char* buffer, storage::KeyedFile* file,
               storage::OdbcTable* table = nullptr)
        : list_(list), view_(view), declaration_(declaration), buffer_(buffer), file_(file), table_(table) {}

    bool active() const { return column_ != 0; }
    int column() const { return column_; }
    // The find window for list column `column` (1-based); Cancel ends the search.
    bool ask(int column, ColumnSettings& settings, const FindColumn& about, int viewField, int declaredField);
    // From the highlighted row (after it when `skip`) to the next match, which
    // the list then shows; in replace mode it asks what to do there. The end
    // of the view ends the search without a word.
    void next(bool skip);
    void stop() { column_ = 0; }
    // Off: replacing is refused (the browse object's ALLOWCHANGE).
    bool allowChange = true;

  private:
    bool replaceAt();
    void replaceAll(const classlib::ViewRow& from);

    classlib::BrowseList& list_;
    classlib::ViewSource& view_;
    const storage::FileDeclaration& declaration_;
    unsigned char* buffer_;
    storage::KeyedFile* file_;
    storage::OdbcTable* table_;
    int column_ = 0;
    int viewField_ = 0;
    int declaredField_ = 0;
    ColumnSettings* settings_ = nullptr;
    std::string label_;  // the column's heading, named in the question
    std::string picture_;
};

}  // namespace tablebrowser
