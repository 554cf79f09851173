// PROQCLASS: any record queue written to and read from the small XML files
// the table browser keeps its settings in. The format is line oriented, one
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

#include <string>
#include <string_view>

#include "tablebrowser/classes/RecordQueue.h"

namespace tablebrowser {

class PROQCLASS {
  public:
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

    // A file name without folder: \\ / : * ? " < > | become "_".
    static std::string LEGALIZEFILENAME(std::string_view name);
    // & < > " ' as references; CR and LF too unless `keepLineBreaks`.
    static std::string escapeXml(std::string_view value, bool keepLineBreaks = false);
    static std::string unescapeXml(std::string_view value);

  private:
    int importXml(std::string_view fileName, RecordQueue& queue, std::string_view rootName,
                  std::string_view rowName, bool append, bool lenient);
};

}  // namespace tablebrowser
