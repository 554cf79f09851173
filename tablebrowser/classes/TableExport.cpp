// The table export: CSV, XML or JSON lines through one buffer, into a file
// that is put in place only when the run completed.
#include "tablebrowser/classes/TableExport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/classlib/ViewSource.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/PROQCLASS.h"

namespace tablebrowser {

namespace {

// Turns the rows of a view into CSV, XML or JSON text and writes it to a file. run() drives it:
// head(), then record() for each row read in batches, then tail(), with the Add... methods
// appending to one shared buffer that flush() empties to disk. columnNo_ counts the values since
// the last line end and decides whether a separator is due, so each line must be finished with
// AddExportLineEnd. Output goes to a temporary name, which replaces the target only after writing
// and closing have both succeeded.
constexpr std::size_t kBufferSize = 10'000'000;
// The view is read in batches of this many rows, so a long table is not held in memory whole.
constexpr int kRowsPerRead = 1000;

// Puts a backslash before quotes, backslashes and slashes, and writes the listed control
// characters as their two-character forms. Other bytes pass unchanged.
std::string escapeJson(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

ExportFormat exportFormatOf(std::string_view fileName) {
    const auto slash = fileName.find_last_of("/\\");
    const auto dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "data.v2/list" has its dot at 4 and its
    // slash at 7, so it has no extension and becomes CSV.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return ExportFormat::Csv;
    const std::string extension = rt::lower(fileName.substr(dot + 1, 20));
    if (extension == "xml") return ExportFormat::Xml;
    if (extension == "json") return ExportFormat::Json;
    return ExportFormat::Csv;
}

TableExport::TableExport(ExportFormat format, std::string label, std::vector<ExportColumn> columns,
                         std::string separator, bool header)
    : format_(format),
      label_(rt::clip(label)),
      columns_(std::move(columns)),
      separator_(rt::clip(separator).empty() ? std::string(",") : rt::clip(separator)),
      header_(header) {}

void TableExport::AddExportText(std::string_view text) {
    buffer_ += rt::clipView(text);
}

// Also restarts the value count, so the next value on the new line gets no separator in front.
void TableExport::AddExportLineEnd() {
    buffer_ += "\r\n";
    columnNo_ = 0;
}

// Writes the value without quotes, for numbers; text that may hold the separator belongs in
// AddCsvQuotedValue.
void TableExport::AddCsvValue(std::string_view value) {
    if (columnNo_ > 0) buffer_ += separator_;
    buffer_ += rt::clipView(value);
    ++columnNo_;
}

void TableExport::AddCsvQuotedValue(std::string_view value) {
    if (columnNo_ > 0) buffer_ += separator_;
    buffer_ += '"';
    // A quote in the value is doubled, so the value reads back whole.
    std::string_view rest = rt::clipView(value);
    // Each round copies up to and including a quote, adds a second one and goes on behind it. The
    // value 5" pipe is written as "5"" pipe".
    for (std::size_t quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
        buffer_.append(rest.substr(0, quote + 1));
        buffer_ += '"';
        rest.remove_prefix(quote + 1);
    }
    buffer_.append(rest);
    buffer_ += '"';
    ++columnNo_;
}

// Inserts the value as it is. Text with markup characters has to come through AddXmlEscapedValue.
void TableExport::AddXmlValue(std::string_view name, std::string_view value) {
    const std::string element(rt::clipView(name));
    buffer_ += "<" + element + ">";
    buffer_ += rt::clipView(value);
    buffer_ += "</" + element + ">\r\n";
    ++columnNo_;
}

void TableExport::AddXmlEscapedValue(std::string_view name, std::string_view value) {
    if (rt::clipView(value).empty()) return;
    AddXmlValue(name, PROQCLASS::escapeXml(rt::clipView(value), true));
}

void TableExport::AddJsonValue(std::string_view name, std::string_view value) {
    // The comma ends the previous pair, so it is written only when one exists on this record; the
    // last pair is left without one.
    if (columnNo_ > 0) buffer_ += ",\r\n";
    buffer_ += "\"";
    buffer_ += rt::clipView(name);
    buffer_ += "\": \"";
    buffer_ += rt::clipView(value);
    buffer_ += "\"";
    ++columnNo_;
}

void TableExport::AddJsonEscapedValue(std::string_view name, std::string_view value) {
    // Returning before AddJsonValue leaves columnNo_ alone, so a skipped value leaves no stray
    // comma behind.
    if (rt::clipView(value).empty()) return;
    AddJsonValue(name, escapeJson(rt::clipView(value)));
}

void TableExport::head() {
    switch (format_) {
        case ExportFormat::Csv:
            // Without a header, a CSV file starts directly with its first record.
            if (!header_) return;
            for (const ExportColumn& column : columns_) AddCsvQuotedValue(column.name);
            AddExportLineEnd();
            return;
        case ExportFormat::Xml:
            AddExportText(R"(<?xml version="1.0" encoding="ISO-8859-1" standalone="yes" ?>)");
            AddExportLineEnd();
            AddExportText("<" + label_ + ">");
            AddExportLineEnd();
            return;
        case ExportFormat::Json:
            AddExportText("{");
            AddExportLineEnd();
            AddExportText("\"" + label_ + "\": {");
            AddExportLineEnd();
            // Opens the array that tail() closes; the "]" and two "}" there match this bracket and
            // the two braces above, innermost first.
            AddExportText("\"Record\": [");
            AddExportLineEnd();
            return;
    }
}

void TableExport::record(const std::vector<std::string>& fields) {
    if (format_ == ExportFormat::Xml) {
        AddExportText("<Record>");
        AddExportLineEnd();
    } else if (format_ == ExportFormat::Json) {
        // The separating comma is written before each record but the first, since it isn't known
        // while writing a record whether another follows.
        if (records_ > 0) {
            AddExportText(",");
            AddExportLineEnd();
        }
        AddExportText("{");
        AddExportLineEnd();
    }
    for (const ExportColumn& column : columns_) {
        // at() throws std::out_of_range if a column points outside the row, instead of reading
        // past its end.
        const std::string& raw = fields.at(static_cast<std::size_t>(column.viewField));
        // A number written through its picture may contain separators or signs of its own, so it
        // is treated as text from here on.
        const bool asText = column.text || column.formatted;
        std::string formatted;
        if (column.formatted) formatted = rt::format(raw, column.picture).substr(0, 1024);
        const std::string& value = column.formatted ? formatted : raw;
        switch (format_) {
            case ExportFormat::Csv:
                // CSV keeps empty and zero values, because a value's column is known only by its
                // position.
                asText ? AddCsvQuotedValue(value) : AddCsvValue(value);
                break;
            case ExportFormat::Xml:
                if (asText)
                    AddXmlEscapedValue(column.name, value);
                else if (rt::clip(value) != "0")
                    AddXmlValue(column.name, value);
                break;
            case ExportFormat::Json:
                if (asText)
                    AddJsonEscapedValue(column.name, value);
                else if (rt::clip(value) != "0")
                    AddJsonValue(column.name, value);
                break;
        }
    }
    if (format_ == ExportFormat::Csv) {
        AddExportLineEnd();
    } else if (format_ == ExportFormat::Xml) {
        AddExportText("</Record>");
        AddExportLineEnd();
    } else {
        // Ends the line of the last pair, which AddJsonValue leaves open, and resets the count for
        // the next record.
        AddExportLineEnd();
        AddExportText("}");
        AddExportLineEnd();
    }
    ++records_;
}

void TableExport::tail() {
    if (format_ == ExportFormat::Xml) {
        AddExportText("</" + label_ + ">");
        AddExportLineEnd();
    } else if (format_ == ExportFormat::Json) {
        for (const char* line : {"]", "}", "}"}) {
            AddExportText(line);
            AddExportLineEnd();
        }
    }
}

// Writes once the buffer has reached kBufferSize, or whatever is left when `last` is true. It is
// called between records, so the buffer can exceed the limit by part of a record. A short write
// returns false with the reason in error_.
bool TableExport::flush(bool last) {
    if (!last && buffer_.size() < kBufferSize) return true;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        error_ = std::strerror(errno);
        return false;
    }
    buffer_.clear();
    return true;
}

bool TableExport::run(classlib::ViewSource& view, const std::string& fileName) {
    // Clears what an earlier run left, so the same object can be run again.
    records_ = 0;
    error_.clear();
    buffer_.clear();
    const std::filesystem::path target(fileName);
    std::filesystem::path written = target;
    // Appends to the name and not as a folder: "list.csv" becomes "list.csv.exporting" in the same
    // directory.
    written += ".exporting";
    // Binary mode keeps the CR LF pairs as they are; text mode on Windows would turn each LF into
    // another CR LF.
    file_ = std::fopen(written.c_str(), "wb");
    if (!file_) {
        error_ = std::strerror(errno);
        return false;
    }
    bool ok = true;
    head();
    std::vector<classlib::ViewRow> rows = view.read(nullptr, kRowsPerRead, true);
    while (ok && !rows.empty()) {
        for (const classlib::ViewRow& row : rows) {
            record(row.fields);
            if (!(ok = flush(false))) break;
        }
        // Continues after the last row of this batch. An empty batch ends the loop, and an empty
        // view still gets its head and tail.
        if (ok) rows = view.read(&rows.back(), kRowsPerRead, true);
    }
    if (ok) {
        tail();
        ok = flush(true);
    }
    // Closing may write out bytes the C library still holds, so it can fail too. An earlier error
    // keeps its message.
    if (std::fclose(file_) != 0 && ok) {
        error_ = std::strerror(errno);
        ok = false;
    }
    file_ = nullptr;
    // The file has to be closed before it is moved over the target.
    if (ok)
        if (const std::error_code failed = rt::replaceFile(written, target)) {
            error_ = failed.message();
            ok = false;
        }
    if (!ok) {
        // The result of the removal is ignored, so error_ keeps telling why the export failed.
        std::error_code ignored;
        std::filesystem::remove(written, ignored);
    }
    return ok;
}

}  // namespace tablebrowser
