// The query dictionary's two lists (see QueryEditing.h).
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "queries/QueryEditing.h"
#include "shared/FileListWindow.h"

namespace vlk06 {

// Builds two browse lists over ZTQ00 and ZTQ01 and takes them down again. The relation is opened
// first, and each view is made before the list built on it. Column and sort numbers are positions
// in the view's field vector, so reordering a vector changes what is shown.
QueryDictionaryLists::QueryDictionaryLists(classlib::WindowManager& window, int files, int columns,
                                           classlib::LocatorKind locator, ColumnsShown shown) {
    dict::Relate::ZTQ00().SetOpenRelated();
    dict::Relate::ZTQ00().Open();
    fileView = std::make_unique<classlib::RelationManagerView>(
        dict::Relate::ZTQ00(),
        std::vector<int>{shared::fieldIndex("Q00:FILEDESCRIPTION"), shared::fieldIndex("Q00:FILENUMBER")});
    fileList = std::make_unique<classlib::BrowseList>(window, files, *fileView);
    fileList->AddColumn({0, false});
    fileList->AddSortOrder({{0, false}}, locator);
    columnView = std::make_unique<classlib::RelationManagerView>(
        dict::Relate::ZTQ01(),
        std::vector<int>{shared::fieldIndex("Q01:FILENUMBER"), shared::fieldIndex("Q01:FIELDDESCRIPTION"),
                         shared::fieldIndex("Q01:FIELDNAME")});
    columnList = std::make_unique<classlib::BrowseList>(window, columns, *columnView);
    columnList->AddColumn({1, false});
    if (shown == ColumnsShown::Uncoupled) {
        columnList->AddColumn({2, false});
        // Fixes the leading sort field, Q01:FILENUMBER, at 0; the highlighted file plays no part
        // here.
        columnView->setRange({"0"});
        columnList->AddSortOrder({{0, false}, {1, false}}, classlib::LocatorKind::None);
    } else {
        columnList->AddSortOrder({{0, false}, {1, false}}, locator);
        // The child's range value comes from the ZTQ00 buffer: file number 7 there gives "7".
        fileList->AddChild(*columnList,
                           [] { return std::vector<std::string>{std::to_string(dict::Q00().FILENUMBER)}; });
    }
}

QueryDictionaryLists::~QueryDictionaryLists() {
    // Reset by hand, lists before their views, because members would otherwise outlive the Close
    // below.
    columnList.reset();
    fileList.reset();
    columnView.reset();
    fileView.reset();
    dict::Relate::ZTQ00().Close();
}

}  // namespace vlk06
