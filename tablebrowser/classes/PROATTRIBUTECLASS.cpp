// PROATTRIBUTECLASS: named settings in a small XML file.
//
// The file is written only when the settings differ from what was last read or
// written: after a successful write the change hash is taken again, so a later
// SAVE without changes writes nothing. The file is replaced whole.
#include "tablebrowser/classes/PROATTRIBUTECLASS.h"

#include <filesystem>

#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace tablebrowser {

namespace {

// Keeps a set of named settings in memory as fixed-width rows and moves them to and from one XML
// file. INIT comes first: it sets the name and folder that FILENAME joins, then loads the rows.
// ADD and SET change only the memory, and SAVE compares the rows' hash with QUEUEHASH to decide
// whether to write. ADD, SET and LOAD create the row queue when it is absent, while lookups and
// SAVE accept that there is none.
constexpr storage::FieldDeclaration kAttributeFields[] = {
    {.label = "ATTRIBUTE", .type = storage::FieldType::String, .offset = 0, .size = 30},
    {.label = "VALUE", .type = storage::FieldType::String, .offset = 30, .size = 255},
};
// The sum of the two field widths, 30 + 255; it must change together with the table above.
constexpr std::size_t kAttributeLength = 285;

std::string cut(std::string_view text, std::size_t width) {
    return rt::clip(text.substr(0, std::min(text.size(), width)));
}

// The folder of the running program file.
std::string programFolder() {
    // On Linux this link names the running executable; if it cannot be read, the result is an
    // empty string.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

// A colon also ends a folder, so a bare drive such as "C:" gets no slash added.
bool endsFolder(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\' || path.back() == ':');
}

}  // namespace

RecordQueue& PROATTRIBUTECLASS::queue() {
    if (!ATTRIBUTEQ) ATTRIBUTEQ = std::make_unique<RecordQueue>(kAttributeFields, kAttributeLength);
    return *ATTRIBUTEQ;
}

std::size_t PROATTRIBUTECLASS::find(std::string_view name) const {
    if (!ATTRIBUTEQ) return 0;
    RecordQueue reader = *ATTRIBUTEQ;
    // Cut the same way as ADD cuts names, so a name longer than 30 characters still finds its row.
    // The comparison is exact, so case counts.
    const std::string wanted = cut(name, 30);
    for (std::size_t row = 1; row <= reader.records(); ++row) {
        reader.get(row);
        if (reader.text(0) == wanted) return row;
    }
    return 0;
}

void PROATTRIBUTECLASS::INIT(std::string_view name, std::string_view folder) {
    NAME = cut(name, 40);
    std::string path = rt::clip(folder);
    if (path.empty()) {
        path = programFolder();
        if (!endsFolder(path)) path += '/';
    } else if (!endsFolder(path) && path.size() < 262) {
        path += '/';
    }
    const auto last = path.find_last_of("/\\:");
    // Keeps everything up to and including the last separator: "/data/sets" was extended to
    // "/data/sets/" above and is kept whole. With the name "browse", FILENAME then gives
    // "/data/sets/setting_browse.xml".
    SAVEPATH = last == std::string::npos ? std::string() : path.substr(0, last + 1);
    LOAD();
}

std::string PROATTRIBUTECLASS::FILENAME() const {
    return rt::clip(SAVEPATH) + "setting_" + rt::clip(NAME) + ".xml";
}

void PROATTRIBUTECLASS::LOAD() {
    RecordQueue& settings = queue();
    // The rows go before the file is looked for, so a missing file leaves an empty set rather than
    // the previous one.
    settings.free();
    const std::string file = FILENAME();
    if (!rt::fileExists(file)) return;
    files_.IMPORTFROMXML(file, settings, NAME, false);
    // This is the baseline for SAVE: until a row changes, the hashes match and nothing is written.
    QUEUEHASH = settings.changeHash();
}

void PROATTRIBUTECLASS::ADD(std::string_view name, std::string_view value) {
    RecordQueue& settings = queue();
    // An existing setting keeps its value, so ADD can supply defaults after a load; SET is the one
    // that overwrites.
    if (find(name)) return;
    const std::string wanted = cut(name, 30);
    std::size_t position = 1;
    for (; position <= settings.records(); ++position) {
        settings.get(position);
        // Stops at the first row that sorts after the new name. With rows "a" and "c", adding "b"
        // stops at 2; if no row sorts after it, position ends at records() + 1 and the row goes
        // last.
        if (rt::compareText(settings.text(0), wanted) > 0) break;
    }
    settings.clearRecord();
    settings.setText(0, wanted);
    settings.setText(1, value.substr(0, std::min<std::size_t>(value.size(), 255)));
    settings.insert(position);
}

void PROATTRIBUTECLASS::SET(std::string_view name, std::string_view value) {
    RecordQueue& settings = queue();
    if (const std::size_t row = find(name)) {
        settings.get(row);
        settings.setText(1, value.substr(0, std::min<std::size_t>(value.size(), 255)));
        settings.put();
        return;
    }
    ADD(name, value);
}

std::string PROATTRIBUTECLASS::VALUE(std::string_view name) const {
    const std::size_t row = find(name);
    // An unknown name gives an empty string, just like a setting stored empty. A row other than 0
    // also proves that the queue exists, which the next line relies on.
    if (!row) return {};
    RecordQueue reader = *ATTRIBUTEQ;
    reader.get(row);
    return reader.text(1);
}

void PROATTRIBUTECLASS::SAVE() {
    if (!ATTRIBUTEQ) return;
    const std::uint64_t hash = ATTRIBUTEQ->changeHash();
    if (DEBUGON)
        rt::message("CHANGES(SELF.AttributeQ): " + std::to_string(hash) +
                    "|SELF.QueueHash: " + std::to_string(QUEUEHASH));
    if (hash == QUEUEHASH) return;
    // The hash moves on only when the export reports success, so after a failed write the next
    // SAVE tries again.
    if (files_.EXPORTTOXML(*ATTRIBUTEQ, NAME, FILENAME(), "Entry")) QUEUEHASH = hash;
}

void PROATTRIBUTECLASS::KILL() {
    // Unsaved changes are lost here. Afterwards VALUE returns empty strings and SAVE does nothing
    // until LOAD, ADD or SET creates a new queue.
    ATTRIBUTEQ.reset();
}

}  // namespace tablebrowser
