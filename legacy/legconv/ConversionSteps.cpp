/*
 * Walks source tables in file order, from the file or from images held in memory, with each record
 * handed over in the table's own buffer so that one callback serves both. The walks add to the
 * caller's done, so progress runs on from table to table.
 */
#include "legacy/legconv/ConversionSteps.h"

#include <algorithm>

namespace legconv {

std::uint32_t recordsIn(legacy::SourceTable& table) {
    classlib::FileManager& file = table.file();
    if (file.TryOpen()) return 0;
    const long n = file.Records();
    file.Close();
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

bool eachSourceRecord(legacy::SourceTable& table, std::uint32_t total, const Progress& progress, std::uint32_t& done,
                      const std::function<bool(std::uint32_t record)>& each) {
    classlib::FileManager& file = table.file();
    if (file.TryOpen()) return true;
    file.SetOrder(-1);
    std::uint32_t record = 0;
    bool going = true;
    while (going && file.TryNext() == 0) {
        going = each(++record);
        // The record that stops the reading is counted too: stopping at the third with done at 10
        // leaves 13.
        ++done;
        if (progress) progress(done, total);
    }
    file.Close();
    return going;
}

bool holdRecords(legacy::SourceTable& table, HeldRecords& held, const std::function<void()>& each) {
    held = {};
    classlib::FileManager& file = table.file();
    if (file.TryOpen()) return false;
    file.SetOrder(-1);
    const std::size_t length = table.declaration().recordLength;
    while (file.TryNext() == 0) {
        // A copy, since the next read puts another record in the same buffer.
        held.images.emplace_back(table.buffer(), table.buffer() + length);
        each();
    }
    if (file.Dbase()) held.found = file.Dbase()->diagnostics();
    file.Close();
    return true;
}

bool eachHeldRecord(legacy::SourceTable& table, const HeldRecords& held, std::uint32_t total,
                    const Progress& progress, std::uint32_t& done,
                    const std::function<bool(std::uint32_t record)>& each) {
    std::uint32_t record = 0;
    for (const std::vector<unsigned char>& image : held.images) {
        // The image must come from this same table: its length is that table's record length, and
        // nothing here checks it.
        std::copy(image.begin(), image.end(), table.buffer());
        const bool going = each(++record);
        ++done;
        if (progress) progress(done, total);
        if (!going) return false;
    }
    return true;
}

}  // namespace legconv
