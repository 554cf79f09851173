// PROQCLASS: any record queue written to and read from line files, CSV files
// (PROQCLASSLineFiles.cpp) and the small XML files the table browser keeps its
// settings in. The format is line oriented, one
// element per line, and read back line by line (no general XML parser):
//
//   <?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>
//   <root>
//   <Entry>
//   <attribute>CSVSeparator</attribute>
//   </Entry>
//   </root>
//
// Every line ends with CR LF, the last one too. A field's line is written only
// when its value is not blank. Values are escaped (& < > " ') and, so a value
// holding a line break can never make the rest of the file unreadable, CR and
// LF are written as "&#13;" and "&#10;" and read back as themselves. A file is
// replaced whole (written beside it, then renamed over it), so two windows
// writing the same file never leave a torn one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tablebrowser/classes/RecordQueue.h"

namespace classlib {
class FileManager;
}

namespace tablebrowser {

class PROQCLASS {
  public:
    std::int32_t MAXBUFSIZE = 1048575;  // the most bytes read from a file at once
    std::int32_t MAXLINESIZE = 1024;    // kept for callers: no line is cut at it

    // Line files: each row's whole record as a line (trailing blanks removed
    // with `clip`), CR LF after every line. 1 written, 0 failed (with a message).
    int EXPORTTOASC(const RecordQueue& queue, std::string_view fileName, bool clip);
    // Line ends by code: 2 LF CR, 3 CR, 4 LF, 5 TAB, 6 "|", any other CR LF; a
    // line longer than the record is cut. 1 read (or no such file), 0 failed.
    int IMPORTFROMASC(std::string_view fileName, RecordQueue& queue, int lineEndCode);
    // CSV files: an optional title line and header of the column names, then
    // one line per row, "," between the fields that are not groups.
    int EXPORTTOCSV(const RecordQueue& queue, std::string_view title, std::string_view fileName, bool header);
    // The first `rowsToDrop` rows read from the file are dropped (a header).
    int IMPORTFROMCSV(std::string_view fileName, RecordQueue& queue, std::int32_t rowsToDrop, bool append);
    // The columns of one CSV line, one row each, into the queue's first field.
    static void EXTRACTCOLUMNS(std::string_view line, RecordQueue& columns);
    // A value in double quotes loses them, and its doubled quotes become single.
    static void REMOVEQUOTES(std::string& text);

    // The exact first line the writer puts and the four-argument reader skips.
    static constexpr std::string_view kXmlFirstLine =
        R"(<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>)";

    // 1 written, 0 failed (with a message).
    int EXPORTTOXML(const RecordQueue& queue, std::string_view rootName, std::string_view fileName,
                    std::string_view rowName = {});
    // Row name "Entry", the exact first line. 1 read (or no such file), 0 stopped on an error.
    int IMPORTFROMXML(std::string_view fileName, RecordQueue& queue, std::string_view rootName, bool append);
    // The caller's row name, any "?xml" first line, leading blanks allowed.
    int IMPORTFROMXML(std::string_view fileName, RecordQueue& queue, std::string_view rootName,
                      std::string_view rowName, bool append);

    // The queue in the window "Queue": one column per field with a picture
    // worked out from the values, a record view of the highlighted row, CSV
    // and XML export (PROQCLASSVIEW.cpp). Returns when the window closes.
    void VIEW(RecordQueue& queue, std::string_view title = {});
    // One record's fields (an array's elements one row each) as names and values.
    void VIEWRECORD(const RecordRef& record, std::string_view title = {}, bool stripPrefix = true);

    // Every row of the queue added to the data file, the first bytes of each
    // row (as many as the file's record has) as the record; the file created
    // when missing. All or nothing: the rows, and the emptying asked for
    // first, are one transaction, so a row that cannot be added leaves the
    // file as it was (that row is shown with the error). A file of another
    // layout is refused, never removed. 1 every row added, else 0.
    int COPYTOFILE(classlib::FileManager& file, RecordQueue& queue, bool emptyFirst);
    // Every record of the file (in its natural order, those the filter holds
    // for when one is given; the file's fields by their labels) added to the
    // queue. 1 done, also when the file does not exist; 0 on a failure.
    int COPYFROMFILE(classlib::FileManager& file, RecordQueue& queue, bool append,
                     std::string_view filter = {});

    // Move and size a control of the calling thread's newest window (dialog units).
    static void MOVEX(std::int32_t feq, std::int32_t delta);
    static void MOVEY(std::int32_t feq, std::int32_t delta);
    static void MOVEXY(std::int32_t feq, std::int32_t deltaX, std::int32_t deltaY);
    static void RESIZEX(std::int32_t feq, std::int32_t delta);
    static void RESIZEY(std::int32_t feq, std::int32_t delta);
    static void RESIZEXY(std::int32_t feq, std::int32_t deltaX, std::int32_t deltaY);

    // A file name without folder: \\ / : * ? " < > | become "_".
    static std::string LEGALIZEFILENAME(std::string_view name);
    // & < > " ' as references; CR and LF too unless `keepLineBreaks`.
    static std::string escapeXml(std::string_view value, bool keepLineBreaks = false);
    static std::string unescapeXml(std::string_view value);

  private:
    static std::vector<std::string> splitColumns(std::string_view line);
    int importXml(std::string_view fileName, RecordQueue& queue, std::string_view rootName,
                  std::string_view rowName, bool append, bool lenient);
};

}  // namespace tablebrowser
