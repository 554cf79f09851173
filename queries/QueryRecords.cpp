// The query's columns and condition lines (see QueryRecords.h).
#include "queries/QueryRecords.h"

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Access.h"

namespace vlk06 {

// Both functions collect a header's lines alike: the number in the header's buffer and a line
// number of zero set the starting place in the key, and reading stops at another header's record
// or a failed read.
std::vector<dict::ZTQ11Record> formatColumns() {
    dict::FileAccessClass& file = dict::Access::ZTQ11();
    file.UseFile();
    const std::uint32_t format = dict::Q10().QUERYAUTONUMBER;
    dict::Q11().QUERYAUTONUMBER = format;
    dict::Q11().DETAILNUMBER = 0;
    file.SetOrderFromBuffer(dict::findKey("Q11:KEYQUERYAUTONUMBERDETAILNUMBER")->index);
    std::vector<dict::ZTQ11Record> columns;
    while (file.TryNext() == 0 && dict::Q11().QUERYAUTONUMBER == format) columns.push_back(dict::Q11());
    return columns;
}

std::vector<dict::ZTQ16Record> selectionLines() {
    dict::FileAccessClass& file = dict::Access::ZTQ16();
    file.UseFile();
    const std::uint32_t selection = dict::Q15().QUERYAUTONUMBER;
    dict::Q16().QUERYAUTONUMBER = selection;
    dict::Q16().QUERIENUMBER = 0;
    // Both key fields must be filled before this call, which takes its starting place from the
    // buffer.
    file.SetOrderFromBuffer(dict::findKey("Q16:KEYQUERYAUTONUMBERQUERIENUMBER")->index);
    // Each line is copied out, as the next read reuses the same ZTQ16 buffer.
    std::vector<dict::ZTQ16Record> lines;
    while (file.TryNext() == 0 && dict::Q16().QUERYAUTONUMBER == selection) lines.push_back(dict::Q16());
    return lines;
}

}  // namespace vlk06
