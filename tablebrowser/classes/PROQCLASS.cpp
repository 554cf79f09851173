// PROQCLASS: record queues as line-oriented XML files.
#include "tablebrowser/classes/PROQCLASS.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"

namespace tablebrowser {

namespace {

// Longest value, escaped value and output line in characters, the CR LF not counted.
constexpr std::size_t kLineLimit = 1024;

void complain(std::string_view text, std::string_view caption) {
    rt::message(text, caption, rt::Icon::Exclamation);
}

// The file's lines, split at CR LF; nullopt-like false when it cannot be read.
bool readLines(std::string_view fileName, std::vector<std::string>& lines, bool& missing) {
    missing = !rt::fileExists(fileName);
    // A missing file is no error: it counts as read with no lines, so an import from it reports
    // success and adds no records.
    if (missing) return true;
    // A bare name is in the logical thread's current folder, as everywhere.
    std::ifstream in{rt::resolvePath(fileName), std::ios::binary};
    if (!in) {
        complain(said("Error Open %1", {std::string(fileName)}), said("Error Open"));
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        complain(said("Error Reading %1", {std::string(fileName)}), said("Error Reading"));
        return false;
    }
    const std::string text = all.str();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // The last line may lack its CR LF. It then runs to the end of the text, and the step of 2
        // behind it ends the loop. A lone LF does not split a line.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return true;
}

bool isTextField(const storage::FieldDeclaration& field) {
    using storage::FieldType;
    return field.type == FieldType::String || field.type == FieldType::CString ||
           field.type == FieldType::PString;
}

// A GROUP line only when every member is text: numbers inside a group have no
// text form that reads back, so they travel on their own lines only.
bool groupOfText(const RecordQueue& queue, std::size_t group) {
    const auto fields = queue.fields();
    for (std::size_t i = group + 1; i < fields.size(); ++i) {
        // Only direct members are looked at; members of an inner group are reached through the
        // recursive call. Members must stand behind their group in the field list, which also
        // makes the recursion end. A group without members counts as text.
        if (fields[i].parent != static_cast<std::int16_t>(group)) continue;
        if (fields[i].type == storage::FieldType::Group ? !groupOfText(queue, i) : !isTextField(fields[i]))
            return false;
    }
    return true;
}

}  // namespace

// Replaces each character that Windows forbids in file names by an underscore, so the length stays
// the same: "a/b:c" becomes "a_b_c". Separators are replaced too, so pass a bare name and not a
// path.
std::string PROQCLASS::LEGALIZEFILENAME(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    return out;
}

std::string PROQCLASS::escapeXml(std::string_view value, bool keepLineBreaks) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // As references, line breaks cannot split a value over two lines, which the
            // line-by-line import needs.
            case '\r': out += keepLineBreaks ? "\r" : "&#13;"; break;
            case '\n': out += keepLineBreaks ? "\n" : "&#10;"; break;
            default: out += c;
        }
    }
    return out;
}

// Goes through the text once and never looks at its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the listed references is copied as it is.
std::string PROQCLASS::unescapeXml(std::string_view value) {
    static constexpr std::pair<std::string_view, char> references[] = {
        {"&amp;", '&'}, {"&lt;", '<'},   {"&gt;", '>'},   {"&quot;", '"'},
        {"&apos;", '\''}, {"&#13;", '\r'}, {"&#10;", '\n'},
    };
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        bool replaced = false;
        if (value[i] == '&') {
            for (const auto& [reference, character] : references) {
                if (value.substr(i, reference.size()) == reference) {
                    out += character;
                    i += reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += value[i++];
    }
    return out;
}

// Builds the whole text in memory and writes it with one call at the end. Each record becomes a
// row tag, one line per field that is not blank, and the closing row tag, which is the form
// importXml reads back.
int PROQCLASS::EXPORTTOXML(const RecordQueue& queue, std::string_view rootName, std::string_view fileName,
                           std::string_view rowName) {
    const std::string root = rt::clip(rootName);
    std::string row = rt::clip(rowName.substr(0, std::min<std::size_t>(rowName.size(), 40)));
    // The same default that the import without a row name looks for.
    if (row.empty()) row = "Entry";
    std::string out;
    auto line = [&out](std::string text) {
        // Cut before the CR LF is added, so even a shortened line keeps its line end.
        if (text.size() > kLineLimit) text.resize(kLineLimit);
        out += text;
        out += "\r\n";
    };
    line(std::string(kXmlFirstLine));
    line("<" + root + ">");
    // Reading a record moves the queue's current record, so this is done on a copy and the
    // caller's queue stays where it was.
    RecordQueue reader = queue;
    const auto fields = queue.fields();
    // Record positions count from 1.
    for (std::size_t position = 1; position <= queue.records(); ++position) {
        reader.get(position);
        line("<" + row + ">");
        for (std::size_t field = 0; field < fields.size(); ++field) {
            // A group that is skipped loses nothing, since its members come up later in this loop
            // as fields of their own.
            if (fields[field].type == storage::FieldType::Group && !groupOfText(queue, field)) continue;
            std::string value = reader.text(field);
            if (value.size() > kLineLimit) value.resize(kLineLimit);
            value = rt::clip(value);
            // Blank fields get no line. The import clears the record at each row start, so they
            // read back as cleared.
            if (value.empty()) continue;
            std::string escaped = escapeXml(value);
            if (escaped.size() > kLineLimit) escaped.resize(kLineLimit);
            const std::string name = queue.columnName(field);
            line("<" + name + ">" + escaped + "</" + name + ">");
        }
        line("</" + row + ">");
    }
    line("</" + root + ">");
    if (!rt::writeWholeFile(fileName, out)) {
        complain(said("Error WriteFile %1", {std::string(fileName)}), said("Error WriteFile"));
        return 0;
    }
    return 1;
}

int PROQCLASS::IMPORTFROMXML(std::string_view fileName, RecordQueue& queue, std::string_view rootName,
                             bool append) {
    // The strict form: tags must start at the first character, and only the exact first line that
    // the export writes is skipped as a declaration.
    return importXml(fileName, queue, rootName, "Entry", append, false);
}

int PROQCLASS::IMPORTFROMXML(std::string_view fileName, RecordQueue& queue, std::string_view rootName,
                             std::string_view rowName, bool append) {
    // The lenient form: leading spaces are dropped, and any first line whose tag begins with
    // "?xml", in any case, counts as the declaration.
    return importXml(fileName, queue, rootName, rowName, append, true);
}

// Reads line by line as a small state machine: outside the root, in the root, in a row. A record
// enters the queue only at its closing row tag. Without `append` the queue is emptied before the
// file is opened, so a failed read leaves it empty; when a bad line stops the import, the rows
// added before it stay.
int PROQCLASS::importXml(std::string_view fileName, RecordQueue& queue, std::string_view rootName,
                         std::string_view rowName, bool append, bool lenient) {
    if (!append) queue.free();
    std::vector<std::string> lines;
    bool missing = false;
    if (!readLines(fileName, lines, missing)) return 0;
    const std::string root = rt::clip(rootName);
    const std::string row = rt::clip(rowName);
    enum class State { Outside, InRoot, InRow } state = State::Outside;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        std::string_view line = lines[number];
        // A line of spaces only becomes empty here, and the check below refuses it.
        if (lenient) line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        // The search starts at index 2, so a tag has at least one character and "<>" is refused.
        const std::size_t close = line.size() >= 3 ? line.find('>', 2) : std::string_view::npos;
        if (line.empty() || line[0] != '<' || close == std::string_view::npos) {
            complain(rt::clip(line), said("Illegal"));
            return 0;
        }
        const std::string tag(line.substr(1, std::min<std::size_t>(close - 1, 64)));
        std::string value;
        const std::string closing = "</" + tag + ">";
        // In "<Name>Bob</Name>" the first ">" is at 5 and the closing tag at 9, so the value is
        // the 3 characters from 6. Without a closing tag on the same line, as with root and row
        // tags, the value stays empty.
        if (const auto end = line.find(closing, close + 1); end != std::string_view::npos)
            value = unescapeXml(line.substr(close + 1, end - close - 1));
        // Only the first line may be a declaration. If it is none, it is handled like any other
        // tag, so a file may begin with its root.
        if (number == 0) {
            const bool declaration = lenient ? rt::lower(tag.substr(0, 4)) == "?xml"
                                             : "<" + tag + ">" == kXmlFirstLine;
            if (declaration) continue;
        }
        const std::string name = rt::clip(tag);
        auto fail = [&](std::string_view caption) {
            complain(rt::clip(line), caption);
            return 0;
        };
        // Root and row names are compared with case, and the root first, so the two names must
        // differ for rows to be recognised. The number in each error caption tells which step came
        // in the wrong state.
        if (name == root) {
            if (state != State::Outside) return fail("Err 1");
            state = State::InRoot;
        } else if (name == "/" + root) {
            if (state != State::InRoot) return fail("Err 2");
            state = State::Outside;
        } else if (name == row) {
            if (state != State::InRoot) return fail("Err 3");
            queue.clearRecord();
            state = State::InRow;
        } else if (name == "/" + row) {
            if (state != State::InRow) return fail("Err 4");
            queue.add();
            queue.clearRecord();
            state = State::InRoot;
        } else {
            if (state != State::InRow) return fail("Err 5");
            const std::string clipped = rt::clip(value);
            if (clipped.empty()) continue;
            // Column names, unlike root and row, are matched against the tag in lower case. A tag
            // that matches no column is passed over without a message.
            const std::string column = rt::lower(name);
            for (std::size_t field = 0; field < queue.fields().size(); ++field) {
                if (queue.columnName(field) == column) {
                    queue.setText(field, clipped);
                    break;
                }
            }
        }
    }
    return 1;
}

}  // namespace tablebrowser
