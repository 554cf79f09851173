// Orders a query result by the run's sort options (ZTQ17) and writes the
// subtotal rows of its groups.
//
// Every data row's key is one blank followed by its sort pieces (the first 40
// characters stored), so no data key sorts after the two totals rows and a
// key that is a prefix of another still sorts first. The subtotal and
// separator rows of a closing group take the full key of the group's last
// data row and follow it because equal keys keep the order in which they were
// written. Levels close nested: a change of one sort column closes its level
// and every level inside it, the innermost first; the first data row closes
// nothing. Sums are exact; an average of no values stays empty. The rows of an
// earlier sort are removed first, so sorting twice gives the same rows. Each
// pass is one transaction; a write that fails undoes that pass.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewFile.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "queries/Queries.h"
#include "queries/QueryRecords.h"
#include "queries/SortPieces.h"
#include "shared/WorkFileClearing.h"

namespace vlk06 {

namespace {

constexpr std::uint32_t separatorRow = 9999995;
constexpr std::uint32_t subtotalRow = 9999996;
constexpr std::size_t keyArea = 64;
constexpr std::size_t storedKey = 40;

int keyOf(std::string_view label) { return dict::findKey(label)->index; }

// Column n of a result row (1 to 20), as stored.
std::string value(const dict::ZTQMAINRecord& row, int n) {
    if (n < 1 || n > 20) return {};
    const auto field = dict::findField("QM:QUERYFIELD" + std::to_string(n));
    return rt::clip(classlib::ViewFile::fieldText(*field->declaration, reinterpret_cast<const unsigned char*>(&row)));
}

void setValue(dict::ZTQMAINRecord& row, int n, std::string_view text) {
    if (n < 1 || n > 20) return;
    const auto field = dict::findField("QM:QUERYFIELD" + std::to_string(n));
    classlib::ViewFile::setFieldText(*field->declaration, reinterpret_cast<unsigned char*>(&row), text);
}

// "QM:QueryField12" -> 12; 0 for any other name.
int columnNumber(std::string_view resultName) {
    const std::string name = rt::upper(rt::clip(resultName));
    static const std::string head = "QM:QUERYFIELD";
    if (!name.starts_with(head)) return 0;
    return static_cast<int>(rt::takenAsNumber<long>(name.substr(head.size())));
}

struct SortColumn {
    int column = 0;
    int length = 0;
    char type = 'C';
    int places = 0;
    bool subtotals = false;
};

struct FormatColumn {
    std::string picture;
    bool total = false;
    bool average = false;
};

std::vector<FormatColumn> summedColumns() {
    std::vector<FormatColumn> columns;
    for (const dict::ZTQ11Record& column : formatColumns())
        columns.push_back({rt::clip(column.FIELDPICTURE.view()), column.TOTALFIELD != 0, column.AVEFIELD != 0});
    return columns;
}

std::vector<SortColumn> sortColumns(const std::vector<FormatColumn>& format) {
    dict::FileAccessClass& options = dict::Access::ZTQ17();
    options.UseFile();
    dict::Q17().SEQUENCE = 1;
    options.SetOrderFromBuffer(keyOf("Q17:KEYFIELDSEQUENCE"));
    std::vector<dict::ZTQ17Record> records;
    while (options.TryNext() == 0)
        if (dict::Q17().SEQUENCE != 0) records.push_back(dict::Q17());
    std::vector<SortColumn> columns;
    for (const dict::ZTQ17Record& option : records) {
        SortColumn column;
        column.column = columnNumber(option.FIELDNAME.view());
        column.length = option.FIELDLENGTH;
        column.subtotals = option.SUBTOTALS != 0;
        dict::Q01().FIELDDESCRIPTION = option.FIELDDESCRIPTION.clipped();
        if (dict::Access::ZTQ01().TryFetch(keyOf("Q01:KEYFIELDDESCRIPTION")) == 0) {
            const std::string type = rt::upper(rt::clip(dict::Q01().FIELDTYPE.view()));
            if (!type.empty()) column.type = type[0];
        }
        if (column.column >= 1 && column.column <= static_cast<int>(format.size()))
            column.places = rt::Picture::parse(format[static_cast<std::size_t>(column.column - 1)].picture).decimals;
        columns.push_back(column);
    }
    return columns;
}

std::string sortKey(const dict::ZTQMAINRecord& row, const std::vector<SortColumn>& columns) {
    std::string key = " ";
    std::size_t p = 1;
    for (const SortColumn& column : columns) {
        if (p + static_cast<std::size_t>(column.length) > keyArea) break;
        key += sortPiece(value(row, column.column), column.type, column.length, column.places);
        p += static_cast<std::size_t>(column.length);
    }
    if (key.size() > storedKey) key.resize(storedKey);
    return key;
}

bool isDataRow(const dict::ZTQMAINRecord& row) { return row.ANIMALNUMBER > 0 && row.ANIMALNUMBER < 999999; }

// Pass 1: every data row gets its key; the subtotal and separator rows of an earlier sort go.
bool writeKeys(const std::vector<SortColumn>& columns) {
    dict::FileAccessClass& results = dict::Access::ZTQMAIN();
    results.ClearBuffer();
    results.SetOrder(-1);
    while (results.TryNext() == 0) {
        dict::ZTQMAINRecord& row = dict::QM();
        if (row.TOTALLINE == 1) continue;
        if (row.TOTALLINE == 2) {
            if (results.TryDeleteRecord() != 0) return false;
            continue;
        }
        row.SORTFIELD1 = sortKey(row, columns);
        if (results.TryUpdate() != 0) return false;
    }
    return true;
}

struct Accumulator {
    rt::Decimal sum;
    long count = 0;
};

// Pass 2: the groups' subtotal rows, each level's between separators.
bool writeSubtotals(const std::vector<SortColumn>& levels, const std::vector<FormatColumn>& format) {
    dict::FileAccessClass& results = dict::Access::ZTQMAIN();
    struct DataRow {
        std::string key;
        std::vector<std::string> levelValues;
        std::map<int, rt::Decimal> summed;
    };
    std::vector<DataRow> rows;
    dict::QM().SORTFIELD1 = "";
    results.SetOrderFromBuffer(keyOf("QM:KEYSORTFIELD1"));
    while (results.TryNext() == 0) {
        const dict::ZTQMAINRecord& row = dict::QM();
        if (!isDataRow(row)) continue;
        DataRow data;
        data.key = std::string(row.SORTFIELD1.view());
        // Changes compare as the key does: without regard to case or trailing blanks.
        for (const SortColumn& level : levels) data.levelValues.push_back(rt::upper(value(row, level.column)));
        for (std::size_t n = 1; n <= format.size() && n <= 20; ++n)
            if (format[n - 1].total || format[n - 1].average)
                data.summed[static_cast<int>(n)] = rt::takenAsNumber(value(row, static_cast<int>(n)));
        rows.push_back(std::move(data));
    }
    std::vector<std::map<int, Accumulator>> sums(levels.size());
    const auto add = [&](dict::ZTQMAINRecord& record) {
        dict::QM() = record;
        return results.TryInsert() == 0;
    };
    const auto separator = [&](const std::string& key) {
        dict::ZTQMAINRecord record{};
        record.ANIMALNUMBER = separatorRow;
        record.TOTALLINE = 2;
        record.SORTFIELD1 = key;
        for (const auto& [n, ignored] : rows.front().summed) setValue(record, n, std::string(n <= 10 ? 63 : 40, '*'));
        return add(record);
    };
    // Closes the levels from the innermost down to `outermost`, after the group ending with `key`.
    const auto closeLevels = [&](std::size_t outermost, const std::string& key) {
        if (!separator(key)) return false;
        for (std::size_t level = levels.size(); level-- > outermost;) {
            dict::ZTQMAINRecord record{};
            record.ANIMALNUMBER = subtotalRow;
            record.TOTALLINE = 2;
            record.SORTFIELD1 = key;
            for (auto& [n, accumulator] : sums[level]) {
                const FormatColumn& column = format[static_cast<std::size_t>(n - 1)];
                if (column.total)
                    setValue(record, n, rt::trim(rt::format(accumulator.sum, column.picture)));
                else if (accumulator.count > 0)
                    setValue(record, n,
                             rt::trim(rt::format(accumulator.sum / rt::Decimal(accumulator.count), column.picture)));
                accumulator = {};
            }
            if (!add(record) || !separator(key)) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DataRow& row = rows[i];
        if (i > 0) {
            std::size_t changed = levels.size();
            for (std::size_t level = 0; level < levels.size(); ++level)
                if (rt::clip(row.levelValues[level]) != rt::clip(rows[i - 1].levelValues[level])) {
                    changed = level;
                    break;
                }
            if (changed < levels.size() && !closeLevels(changed, rows[i - 1].key)) return false;
        }
        for (const auto& [n, x] : row.summed) {
            if (x.isZero()) continue;
            for (auto& level : sums) {
                level[n].sum += x;
                ++level[n].count;
            }
        }
    }
    if (!rows.empty() && !closeLevels(0, rows.back().key)) return false;
    return true;
}

}  // namespace

void UpdateSort() {
    const std::vector<FormatColumn> format = summedColumns();
    const std::vector<SortColumn> columns = sortColumns(format);
    if (!shared::inFileTransaction(dict::Access::ZTQMAIN(), [&] { return writeKeys(columns); })) return;
    std::vector<SortColumn> levels;
    for (const SortColumn& column : columns)
        if (column.subtotals) levels.push_back(column);
    if (levels.empty()) return;
    shared::inFileTransaction(dict::Access::ZTQMAIN(), [&] { return writeSubtotals(levels, format); });
}

}  // namespace vlk06
