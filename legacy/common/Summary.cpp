/*
 * Gathers a run's lines in three lists and joins them into one text, its sections in a fixed order
 * whatever order they were told in. The reader's findings become lines in the same list as single
 * values, and writeLog appends the text as it stands when called, so it belongs after the last
 * line is added.
 */
#include "legacy/common/Summary.h"

#include <cstdio>
#include <fstream>

#include "legacy/common/ProgramMain.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"

namespace legacy {

void Summary::listed(std::string_view table, std::uint32_t record, std::string_view column, std::string_view text,
                     std::string_view stored) {
    values_.push_back(std::string(table) + say(" record ", " rekord ") + std::to_string(record) + " " +
                      std::string(column) + ": \"" + std::string(text) +
                      say("\" stored as ", "\" gestoor as ") + std::string(stored));
}

void Summary::listed(std::string_view table, const std::vector<storage::DbaseDiagnostic>& found) {
    using Kind = storage::DbaseDiagnostic::Kind;
    for (const storage::DbaseDiagnostic& d : found) {
        switch (d.kind) {
            case Kind::NotANumber:
            case Kind::NotADate: listed(table, d.record, d.column, d.text, "0"); break;
            case Kind::DeletionFlag:
                values_.push_back(
                    std::string(table) + say(" record ", " rekord ") + std::to_string(d.record) +
                    say(": skipped, its deletion flag is \"", ": oorgeslaan, sy skrapmerk is \"") + d.text +
                    "\"");
                break;
            case Kind::ShortTable:
                // d.record is the first record not there: 101 with the text 120 reads as ending at
                // record 100 of the 120.
                values_.push_back(std::string(table) +
                                  say(": the table ends at record ", ": die tabel eindig by rekord ") +
                                  std::to_string(d.record - 1) + say(" of the ", " van die ") + d.text +
                                  say(" its header counts", " wat sy kop tel"));
                break;
        }
    }
}

std::string Summary::text() const {
    std::string out;
    for (const auto* lines : {&steps_, &warnings_, &values_})
        for (const std::string& line : *lines) out += line + "\r\n";
    // Left out until keptFolder has given a name.
    if (!kept_.empty())
        out += say("The files replaced are kept in ", "Die vervangde lêers word bewaar in ") + kept_ + "\r\n";
    return out;
}

bool Summary::writeLog(std::string_view folder, std::string_view program) const {
    // Appending keeps the entries of earlier runs; binary keeps CR LF as written, where text mode
    // on Windows would add a second CR.
    std::ofstream log(rt::nativePath(rt::joinPath(folder, std::string(program) + ".log")),
                      std::ios::binary | std::ios::app);
    if (!log) return false;
    const std::int64_t today = rt::today();
    char when[64];
    // The clock counts hundredths of a second: 5070000 / 360000 gives hour 14, and 5070000 / 6000
    // is 845 minutes, whose % 60 leaves 5.
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", rt::year(today), rt::month(today), rt::day(today),
                  static_cast<int>(rt::clock() / 360000), static_cast<int>(rt::clock() / 6000 % 60));
    log << program << say(" run by ", " uitgevoer deur ") << rt::userName().value_or("")
        << say(" on ", " op ") << when << "\r\n"
        << text() << "\r\n";
    // Flushed before the test, so a write failing only as the buffer empties also gives false.
    return static_cast<bool>(log.flush());
}

}  // namespace legacy
