// The table export of a browse window: the rows of its view, in the view's
// order and under its filter, written as CSV, XML or JSON.
//
//   CSV   an optional header of the column names in double quotes; per record
//         the values, text in double quotes (inner quotes doubled, so every
//         value reads back), numbers plain, the separator between them.
//   XML   <?xml version="1.0" encoding="ISO-8859-1" standalone="yes" ?>, <LABEL>,
//         per record <Record>, one <name>value</name> line per value, </Record>;
//         </LABEL>. Values escaped (& < > " '); zero numbers and empty texts left out.
//   JSON  {, "LABEL": {, "Record": [, per record { with one "name": "value" pair
//         per line, }, a "," line between records; ], }, }. Every value a string,
//         escaped with a backslash; zero numbers and empty texts left out.
//
// Every line ends with CR LF, the last one too; the records' bytes are written
// as held. The file is written beside its name and put in place only when the
// whole run succeeded: a failed write stops the run, removes the partial file
// and leaves an existing file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {
class ViewSource;
}

namespace tablebrowser {

enum class ExportFormat { Csv = 1, Xml = 2, Json = 3 };

// The format a file name asks for: ".csv", ".xml", ".json" in any case;
// anything else, no extension included, is CSV.
ExportFormat exportFormatOf(std::string_view fileName);

struct ExportColumn {
    int viewField = 0;  // 0-based field of the view's rows
    std::string name;   // EXPORTFIELDNAME
    bool text = false;  // a string field
    std::string picture;
    bool formatted = false;    // written through its picture
    bool formattable = false;  // its picture changes how a value looks, so it may be tagged for formatting
};

class TableExport {
  public:
    TableExport(ExportFormat format, std::string label, std::vector<ExportColumn> columns,
                std::string separator, bool header);
    // Writes every row of the view; false with `error()` saying why.
    bool run(classlib::ViewSource& view, const std::string& fileName);
    std::uint64_t records() const { return records_; }
    const std::string& error() const { return error_; }

    // The line pieces, as the writers of the old export named them.
    void AddExportText(std::string_view text);
    void AddExportLineEnd();
    void AddCsvValue(std::string_view value);
    void AddCsvQuotedValue(std::string_view value);
    void AddXmlValue(std::string_view name, std::string_view value);
    void AddXmlEscapedValue(std::string_view name, std::string_view value);
    void AddJsonValue(std::string_view name, std::string_view value);
    void AddJsonEscapedValue(std::string_view name, std::string_view value);
    // What has been put together and not yet written.
    const std::string& pending() const { return buffer_; }

  private:
    void head();
    void record(const std::vector<std::string>& fields);
    void tail();
    bool flush(bool last);

    ExportFormat format_;
    std::string label_;
    std::vector<ExportColumn> columns_;
    std::string separator_;
    bool header_;
    std::string buffer_;
    int columnNo_ = 0;
    std::uint64_t records_ = 0;
    std::string error_;
    std::FILE* file_ = nullptr;
};

}  // namespace tablebrowser
