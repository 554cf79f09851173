// PROQCLASS: record queues as line files and CSV files.
//
// A line file holds one queue row per line, the row's whole record as text.
// The CSV files hold one row per line, the fields that are not groups
// separated by ",", a column that is numeric in every row unquoted and every
// other value in double quotes. A double quote inside a value is written
// doubled and read back single, and neither the line length nor the number of
// commas or quotes of a line is limited, so every value that was written
// reads back as it was.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROQCLASS.h"

namespace tablebrowser {

namespace {

constexpr std::size_t kMaxFields = 1024;

std::string_view lineEnd(int code) {
    switch (code) {
        case 2: return "\n\r";
        case 3: return "\r";
        case 4: return "\n";
        case 5: return "\t";
        case 6: return "|";
        default: return "\r\n";
    }
}

// The whole file, read a chunk at a time; false (with the message) when it
// cannot be read. A file that is not there reads as nothing and `missing`.
bool readFile(std::string_view fileName, std::int32_t chunk, std::string& bytes, bool& missing) {
    missing = !rt::fileExists(fileName);
    if (missing) return true;
    // A bare name is in the logical thread's current folder, as everywhere.
    std::ifstream in{rt::resolvePath(fileName), std::ios::binary};
    if (!in) {
        rt::message(fileName, said("Error Open"), rt::Icon::Exclamation);
        return false;
    }
    std::vector<char> buffer(static_cast<std::size_t>(std::max<std::int32_t>(chunk, 1)));
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        rt::message(said("Error Reading"), "", rt::Icon::Exclamation);
        return false;
    }
    return true;
}

// The file's lines: each line end closes one; text after the last line end is
// a last line of its own.
std::vector<std::string> splitLines(const std::string& bytes, std::string_view end) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t at = bytes.find(end, start);
        if (at == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, at - start));
        start = at + end.size();
    }
    return lines;
}

bool isGroup(const RecordQueue& queue, std::size_t field) {
    return queue.fields()[field].type == storage::FieldType::Group;
}

}  // namespace

int PROQCLASS::EXPORTTOASC(const RecordQueue& queue, std::string_view fileName, bool clip) {
    std::string out;
    RecordQueue reader = queue;
    for (std::size_t row = 1; row <= queue.records(); ++row) {
        reader.get(row);
        const std::string_view record(reinterpret_cast<const char*>(reader.record()), reader.recordLength());
        out += clip ? rt::clip(record) : std::string(record);
        out += "\r\n";
    }
    if (!rt::writeWholeFile(fileName, out)) {
        rt::message(said("Error WriteFile"), "", rt::Icon::Exclamation);
        return 0;
    }
    return 1;
}

int PROQCLASS::IMPORTFROMASC(std::string_view fileName, RecordQueue& queue, int lineEndCode) {
    std::string bytes;
    bool missing = false;
    if (!readFile(fileName, MAXBUFSIZE, bytes, missing)) return 0;
    if (missing) return 1;
    queue.free();
    for (const std::string& line : splitLines(bytes, lineEnd(lineEndCode))) {
        queue.clearRecord();
        std::memcpy(queue.record(), line.data(), std::min(line.size(), queue.recordLength()));
        queue.add();
    }
    return 1;
}

int PROQCLASS::EXPORTTOCSV(const RecordQueue& queue, std::string_view title, std::string_view fileName,
                           bool header) {
    const auto fields = queue.fields();
    std::string out;
    auto addLine = [&out](const std::string& text) {
        out += rt::clip(text);
        out += "\r\n";
    };
    if (!rt::clip(title).empty() && header) addLine(std::string(title));
    if (header) {
        std::string names;
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (isGroup(queue, field)) continue;
            names += (names.empty() ? "\"" : ",\"") + queue.columnName(field) + "\"";
        }
        addLine(names);
    }
    std::size_t written = fields.size();
    if (written > kMaxFields) {
        rt::message(said("%1 more than max %2", {std::to_string(fields.size()), std::to_string(kMaxFields)}),
                    said("Too many fields"), rt::Icon::Exclamation);
        written = kMaxFields;
    }
    // A column is numeric when its value is a number in every row.
    std::vector<bool> numeric(written, true);
    RecordQueue reader = queue;
    for (std::size_t row = 1; row <= queue.records(); ++row) {
        reader.get(row);
        for (std::size_t field = 0; field < written; ++field)
            if (numeric[field] && !isGroup(queue, field) && !rt::isNumeric(rt::clip(reader.text(field))))
                numeric[field] = false;
    }
    for (std::size_t row = 1; row <= queue.records(); ++row) {
        reader.get(row);
        std::string line;
        bool first = true;
        for (std::size_t field = 0; field < written; ++field) {
            if (isGroup(queue, field)) continue;
            if (!first) line += ",";
            first = false;
            const std::string value = rt::clip(reader.text(field));
            if (numeric[field]) {
                line += value;
                continue;
            }
            line += '"';
            for (char c : value) line += c == '"' ? std::string("\"\"") : std::string(1, c);
            line += '"';
        }
        addLine(line);
    }
    if (!rt::writeWholeFile(fileName, out)) {
        rt::message(said("Error WriteFile"), "", rt::Icon::Exclamation);
        return 0;
    }
    return 1;
}

int PROQCLASS::IMPORTFROMCSV(std::string_view fileName, RecordQueue& queue, std::int32_t rowsToDrop, bool append) {
    if (!append) queue.free();
    std::string bytes;
    bool missing = false;
    if (!readFile(fileName, MAXBUFSIZE, bytes, missing)) return 0;
    if (missing) return 1;
    const std::size_t before = queue.records();
    const auto fields = queue.fields();
    for (const std::string& line : splitLines(bytes, "\r\n")) {
        const std::vector<std::string> columns = splitColumns(line);
        queue.clearRecord();
        std::size_t column = 0;
        for (std::size_t field = 0; field < fields.size() && column < columns.size(); ++field)
            if (!isGroup(queue, field)) queue.setText(field, rt::clip(columns[column++]));
        queue.add();
    }
    // The rows to drop are the first rows read from the file (a header line).
    for (std::int32_t i = 0; i < rowsToDrop && queue.records() > before; ++i)
        if (queue.get(before + 1)) queue.remove();
    return 1;
}

std::vector<std::string> PROQCLASS::splitColumns(std::string_view line) {
    std::vector<std::string> columns;
    const std::string clipped = rt::clip(line);
    if (clipped.empty()) return columns;
    std::size_t quotes = 0;
    for (char c : clipped)
        if (c == '"') ++quotes;
    if (quotes % 2 != 0)
        rt::message(said("Un-even number of \" in record: %1|%2", {std::to_string(quotes), clipped}),
                    clipped.substr(0, 30) + "..", rt::Icon::Exclamation);
    // A comma between an opening quote and its closing one is part of the
    // value; a doubled quote inside a value closes and opens again at once.
    bool quoted = false;
    std::size_t start = 0;
    auto take = [&](std::size_t end) {
        std::string value = clipped.substr(start, end - start);
        REMOVEQUOTES(value);
        columns.push_back(std::move(value));
    };
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        if (clipped[i] == '"') {
            quoted = !quoted;
        } else if (clipped[i] == ',' && !quoted) {
            take(i);
            start = i + 1;
        }
    }
    take(clipped.size());
    return columns;
}

void PROQCLASS::EXTRACTCOLUMNS(std::string_view line, RecordQueue& columns) {
    columns.free();
    for (const std::string& value : splitColumns(line)) {
        columns.clearRecord();
        columns.setText(0, value);
        columns.add();
    }
}

void PROQCLASS::REMOVEQUOTES(std::string& text) {
    const std::string clipped = rt::clip(text);
    if (clipped.size() < 2 || clipped.front() != '"' || clipped.back() != '"') return;
    const std::string inner = clipped.substr(1, clipped.size() - 2);
    text.clear();
    for (std::size_t i = 0; i < inner.size(); ++i) {
        text += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;  // a doubled quote
    }
}

}  // namespace tablebrowser
