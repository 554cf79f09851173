// The query engine (see QueryEngine.h).
#include "queries/QueryEngine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "dictionary/Dictionary.h"
#include "dictionary/QueryCatalogueSeeds.h"
#include "dictionary/QueryConditions.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/Transaction.h"
#include "queries/Queries.h"
#include "queries/QueryRecords.h"
#include "shared/Globals.h"
#include "shared/TransactionError.h"

namespace vlk06 {

namespace {

// The joins every runner has: the sire and dam with their phases and breeding
// values, the index values, the departure record, the animal's own phases and
// breeding values.
const std::vector<QueryJoin> animalJoins = {
    {"ZTC10S", "C10S:ANIMALNUMBERKEY", "C10:SIRENUMBER"},
    {"ZTP10S", "P10S:ANIMALNUMBERKEY", "C10S:ANIMALNUMBER"},
    {"ZTB91S", "B91S:ANIMALNRKEY", "C10S:ANIMALNUMBER"},
    {"ZTB92S", "B92S:ANIMALNRKEY", "C10S:ANIMALNUMBER"},
    {"ZTC10DAM", "C10DAM:ANIMALCODEKEY", "C10:DAMCODE"},
    {"ZTP10DAM", "P10DAM:ANIMALNUMBERKEY", "C10DAM:ANIMALNUMBER"},
    {"ZTB91D", "B91D:ANIMALNRKEY", "C10DAM:ANIMALNUMBER"},
    {"ZTB92D", "B92D:ANIMALNRKEY", "C10DAM:ANIMALNUMBER"},
    {"ZTC12", "C12:KEYANIMALINDEXCODE", "C10:ANIMALNUMBER"},
    {"ZTC90", "C90:ANIMALNUMBERKEY", "C10:ANIMALNUMBER"},
    {"ZTP10", "P10:ANIMALNUMBERKEY", "C10:ANIMALNUMBER"},
    {"ZTB91", "B91:ANIMALNRKEY", "C10:ANIMALNUMBER"},
    {"ZTB92", "B92:ANIMALNRKEY", "C10:ANIMALNUMBER"},
};
const std::vector<QueryJoin> calvingJoins = {
    {"ZTC15", "C15:ANIMALNUMBERKEY", "C10:ANIMALNUMBER"},
    {"ZTC16", "C16:CALVINGNUMBERKEY", "C15:CALVINGNUMBER"},
    {"ZTC10CV", "C10CV:ANIMALCODEKEY", "C16:CALFCODE"},
    {"ZTP10CV", "P10CV:ANIMALNUMBERKEY", "C10CV:ANIMALNUMBER"},
    {"ZTC10CVS", "C10CVS:ANIMALNUMBERKEY", "C15:SIRENUMBER"},
    {"ZTP10CVS", "P10CVS:ANIMALNUMBERKEY", "C10CVS:ANIMALNUMBER"},
};
const std::vector<QueryJoin> breedingJoins = {
    {"ZTA10", "A10:ANIMALNUMBERKEY", "C10:ANIMALNUMBER"},
    {"ZTC10AI", "C10AI:ANIMALNUMBERKEY", "A10:SIRENUMBER"},
    {"ZTA11", "A11:ANIMALNUMBERKEY", "C10:ANIMALNUMBER"},
    {"ZTC10SP", "C10SP:ANIMALNUMBERKEY", "A11:SIRENUMBER"},
};
const std::vector<QueryJoin> veterinaryJoins = {
    {"ZTV20", "V20:ANIMALNUMBERKEY", "C10:ANIMALNUMBER"},
    {"ZTV10", "V10:AILMENTCODEKEY", "V20:AILMENTCODE"},
    {"ZTV11", "V11:TREATMENTCODEKEY", "V20:TREATMENTCODE"},
};

std::vector<QueryJoin> joined(std::initializer_list<const std::vector<QueryJoin>*> branches) {
    std::vector<QueryJoin> all;
    for (const auto* branch : branches) all.insert(all.end(), branch->begin(), branch->end());
    return all;
}

const QueryRunnerDesign runners[] = {
    {"QueryMainDataFiles", "Query Main Data Files", animalJoins, {{"C10:ANIMALNUMBER"}}},
    {"QueryCalvDataFiles",
     "Query Calving Data Files",
     joined({&animalJoins, &calvingJoins}),
     {{"C10:ANIMALNUMBER"}, {"C15:CALVINGNUMBER"}, {"C16:CALFCODE"}}},
    {"QueryAIDataFiles",
     "Query Breeding Data Files",
     joined({&animalJoins, &breedingJoins}),
     {{"C10:ANIMALNUMBER"},
      {"A10:LACTNUMBER"},
      {"A10:CYCLEDATE"},
      {"A10:TYPEOFCYCLE"},
      {"A11:CHOICESEQUENCE"},
      {"A11:SIRENUMBER"}}},
    {"QueryVetDataFiles",
     "Query Vet Data Files",
     joined({&animalJoins, &veterinaryJoins}),
     {{"C10:ANIMALNUMBER"},
      {"V20:LACTATIONNUMBER"},
      {"V20:VETERINARYDATE"},
      {"V20:AILMENTCODE"},
      {"V20:TREATMENTCODE"},
      {"V20:REMARKS"}}},
    {"QueryBigFileSet",
     "Query Data Files",
     joined({&animalJoins, &calvingJoins, &breedingJoins, &veterinaryJoins}),
     {{"C10:ANIMALNUMBER"},
      {"C15:CALVINGNUMBER"},
      {"C16:CALFCODE"},
      {"A10:LACTNUMBER"},
      {"A10:CYCLEDATE"},
      {"A11:CHOICESEQUENCE"},
      {"V20:VETERINARYDATE"}}},
};

constexpr std::uint32_t firstTotalsRow = 9999998;
constexpr std::uint32_t secondTotalsRow = 9999999;
constexpr int resultFields = 20;

dict::FieldInfo fieldOf(std::string_view label) {
    const auto field = dict::findField(label);
    if (!field) throw std::logic_error("the query engine names an unknown field " + std::string(label));
    return *field;
}

int keyOf(std::string_view label) {
    const auto key = dict::findKey(label);
    if (!key) throw std::logic_error("the query engine names an unknown key " + std::string(label));
    return key->index;
}

std::string prefixOf(std::string_view label) {
    const std::size_t colon = label.find(':');
    return rt::upper(colon == std::string_view::npos ? std::string_view() : label.substr(0, colon));
}

// Every file prefix a text names ("C10S" of "Upper(C10S:NAME)"), upper-cased.
void collectPrefixes(std::string_view text, std::set<std::string>& prefixes) {
    const auto nameChar = [](char c) { return rt::isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ':') continue;
        std::size_t start = i;
        while (start > 0 && nameChar(text[start - 1])) --start;
        if (start < i) prefixes.insert(rt::upper(text.substr(start, i - start)));
    }
}

// The phase file a phase column is compared with, told by its field's prefix.
bool isPhasePrefix(const std::string& prefix) {
    return prefix == "P10" || prefix == "P10S" || prefix == "P10DAM" || prefix == "P10CV" || prefix == "P10CVS";
}

// A field's value in its file's buffer: a number as its digits, a text field at its width.
std::string keyPiece(const dict::FieldInfo& field) {
    const unsigned char* buffer = dict::access(dict::indexOf(*field.file)).Buffer();
    std::string text = classlib::ViewFile::fieldText(*field.declaration, buffer);
    if (classlib::ViewFile::numericField(*field.declaration)) return rt::trim(text);
    text = rt::clip(text);
    const std::size_t width = field.declaration->type == storage::FieldType::CString
                                  ? field.declaration->size - 1
                                  : field.declaration->size;
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The phase a column's description has in the query field list; a format
// saved under the other language finds its description among the shipped
// names of that language, which carry the same phases.
int columnPhase(std::string_view description, std::string_view fieldName) {
    dict::FileAccessClass& fields = dict::Access::ZTQ01();
    dict::Q01().FIELDDESCRIPTION = std::string(description);
    if (fields.TryFetch(keyOf("Q01:KEYFIELDDESCRIPTION")) == 0)
        return static_cast<int>(rt::takenAsNumber<long>(dict::Q01().CODESPECIFIC.view()));
    const std::string wanted = rt::upper(rt::clip(description));
    for (const dict::QueryFieldSeed& seed : dict::queryFieldSeeds())
        if ((rt::upper(seed.english) == wanted || rt::upper(seed.afrikaans) == wanted) &&
            rt::equalNoCase(seed.name, rt::clip(fieldName)))
            return seed.phase;
    return 0;
}

}  // namespace

const QueryRunnerDesign& queryRunnerDesign(QueryRunnerKind kind) { return runners[static_cast<int>(kind)]; }

QueryRunnerKind chooseQueryRunner(const std::vector<std::string>& fieldNames) {
    struct Group {
        std::vector<std::string_view> markers;
        QueryRunnerKind runner;
    };
    static const Group groups[] = {
        {{"C15:", "C16:", "C10CV", "P10CV"}, QueryRunnerKind::Calving},
        {{"C10AI", "A10:", "A11:", "C10SP"}, QueryRunnerKind::Breeding},
        {{"V20:", "V10:", "V11:"}, QueryRunnerKind::Veterinary},
    };
    std::set<int> found;
    for (const std::string& name : fieldNames) {
        const std::string head = rt::upper(std::string_view(name).substr(0, std::min<std::size_t>(10, name.size())));
        for (int g = 0; g < 3; ++g) {
            const auto& markers = groups[g].markers;
            if (std::any_of(markers.begin(), markers.end(),
                            [&](std::string_view m) { return head.find(m) != std::string::npos; })) {
                found.insert(g);
                break;
            }
        }
    }
    if (found.empty()) return QueryRunnerKind::Main;
    if (found.size() > 1) return QueryRunnerKind::Big;
    return groups[*found.begin()].runner;
}

std::vector<int> queryRunnerFiles() {
    std::vector<int> files = {dict::file::ZTQ01, dict::file::ZTQ10,   dict::file::ZTQ11,
                              dict::file::ZTQ15, dict::file::ZTQ16,   dict::file::ZTQMAIN,
                              dict::file::ZTC10};
    for (const QueryJoin& join : queryRunnerDesign(QueryRunnerKind::Big).joins)
        files.push_back(dict::indexOf(*dict::findFile(join.file)));
    return files;
}

struct QueryRun::State {
    struct Column {
        int number = 0;
        std::string fieldName;
        int phase = 0;
        std::string picture;
        bool total = false;
        bool average = false;
        bool phaseColumn = false;
        expr::Expression value;
        expr::Expression phaseNumber;  // the phase file's PHASENUMBER, for a phase column
        rt::Decimal sum;
        long counted = 0;
    };
    // A result row of the animal being walked, written when the walk leaves the animal.
    struct Pending {
        std::string foldedKey;
        dict::ZTQMAINRecord record{};
    };

    const QueryRunnerDesign& design;
    std::vector<Column> columns;
    std::optional<expr::Expression> filter;
    bool filterErrorShown = false;
    std::vector<dict::FieldInfo> rowKey;

    // The animals are only read: a view over the file itself, whose rows the
    // walk copies into the file manager's buffer (a relation manager's view
    // would read each animal a second time, for updates a run never makes).
    std::unique_ptr<classlib::ViewFile> animals;
    std::uint64_t animalLoaded = 0;
    std::unique_ptr<classlib::ViewJoin> view;
    std::optional<classlib::ViewRow> after;

    std::uint32_t animal = 0;
    std::vector<Pending> pending;
    // Phase values seen under each row key of the animal: column number -> value.
    std::map<std::string, std::map<int, std::string>> phaseValues;

    bool totals = false;
    bool failed = false;
    // The progress: the animal number walked last against the file's first
    // and last numbers (the animal view's field holding the number).
    int numberField = 0;
    std::uint64_t firstNumber = 0;
    std::uint64_t lastNumber = 0;
    bool walked = false;

    explicit State(const QueryRunnerDesign& d) : design(d) {}

    void readColumns();
    std::string readFilter();
    void openView(const std::set<std::string>& named);
    bool takeViewRow();
    bool settle();
    bool store(const dict::ZTQMAINRecord& record);
    void stop(int code);
};

namespace {

// QM:QUERYFIELDn's declaration (n = 1 ... 20).
const storage::FieldDeclaration& resultField(int n) {
    static const std::vector<const storage::FieldDeclaration*> fields = [] {
        std::vector<const storage::FieldDeclaration*> all;
        for (int i = 1; i <= resultFields; ++i) all.push_back(fieldOf("QM:QUERYFIELD" + std::to_string(i)).declaration);
        return all;
    }();
    return *fields[static_cast<std::size_t>(n - 1)];
}

// Columns past the twentieth store nothing.
void setResult(dict::ZTQMAINRecord& record, int n, std::string_view text) {
    if (n < 1 || n > resultFields) return;
    classlib::ViewFile::setFieldText(resultField(n), reinterpret_cast<unsigned char*>(&record), text);
}

std::string resultText(const dict::ZTQMAINRecord& record, int n) {
    return rt::clip(classlib::ViewFile::fieldText(resultField(n), reinterpret_cast<const unsigned char*>(&record)));
}

}  // namespace

void QueryRun::State::readColumns() {
    const std::vector<dict::ZTQ11Record> records = formatColumns();
    int n = 0;
    for (const dict::ZTQ11Record& record : records) {
        Column column;
        column.number = ++n;
        column.fieldName = record.FIELDNAME.clipped();
        column.phase = columnPhase(record.FIELDDESCRIPTION.view(), column.fieldName);
        column.picture = rt::clip(record.FIELDPICTURE.view());
        column.total = record.TOTALFIELD != 0;
        column.average = record.AVEFIELD != 0;
        column.value = expr::Expression(column.fieldName);
        const std::string prefix = prefixOf(column.fieldName);
        column.phaseColumn = isPhasePrefix(prefix);
        if (column.phaseColumn) column.phaseNumber = expr::Expression(prefix + ":PHASENUMBER");
        columns.push_back(std::move(column));
    }
}

std::string QueryRun::State::readFilter() { return dict::selectionFilter(selectionLines()); }

void QueryRun::State::openView(const std::set<std::string>& named) {
    // Walk a join only when it or a join beneath it is named (parents come first).
    std::vector<bool> walked(design.joins.size(), false);
    std::set<std::string> needed = named;
    for (std::size_t j = design.joins.size(); j-- > 0;) {
        const QueryJoin& join = design.joins[j];
        if (!needed.count(rt::upper(dict::findFile(join.file)->prefix()))) continue;
        walked[j] = true;
        needed.insert(prefixOf(join.link));
    }
    // The fields each walked file is linked from, in the combined row.
    std::map<std::string, int> place;
    std::vector<int> animalFields;
    for (std::size_t j = 0; j < design.joins.size(); ++j) {
        if (!walked[j] || prefixOf(design.joins[j].link) != "C10") continue;
        const std::string link = rt::upper(design.joins[j].link);
        if (place.count(link)) continue;
        place[link] = static_cast<int>(animalFields.size());
        animalFields.push_back(fieldOf(link).index);
    }
    std::string number = "C10:ANIMALNUMBER";
    if (!place.count(number)) {
        place[number] = static_cast<int>(animalFields.size());
        animalFields.push_back(fieldOf(number).index);
    }
    dict::FileAccessClass& animalFile = dict::Access::ZTC10();
    animalFile.UseFile();
    animals = std::make_unique<classlib::ViewFile>(*animalFile.File(), animalFields);
    numberField = place[number];
    animals->setOrder({{numberField, false}});
    view = std::make_unique<classlib::ViewJoin>(*animals);
    int width = static_cast<int>(animalFields.size());
    for (std::size_t j = 0; j < design.joins.size(); ++j) {
        if (!walked[j]) continue;
        const QueryJoin& join = design.joins[j];
        const dict::FileInfo& info = *dict::findFile(join.file);
        dict::FileAccessClass& access = dict::access(dict::indexOf(info));
        access.UseFile();
        const int key = keyOf(join.key);
        classlib::ViewJoinSpec related;
        related.file = access.File();
        related.key = key;
        related.link = {{place.at(rt::upper(join.link)), info.declaration->keys[static_cast<std::size_t>(key)].components[0].field}};
        related.many = true;
        // The fields the walked joins beneath this one link from.
        const std::string prefix = rt::upper(info.prefix());
        for (std::size_t k = j + 1; k < design.joins.size(); ++k) {
            const std::string link = rt::upper(design.joins[k].link);
            if (!walked[k] || prefixOf(link) != prefix || place.count(link)) continue;
            place[link] = width++;
            related.fields.push_back(fieldOf(link).index);
        }
        view->addJoin(std::move(related));
    }
}

void QueryRun::State::stop(int code) {
    storage::rollback();
    failed = true;
    shared::transactionError(code);
}

bool QueryRun::State::store(const dict::ZTQMAINRecord& record) {
    dict::FileAccessClass& results = dict::Access::ZTQMAIN();
    dict::QM() = record;
    if (results.TryInsert() != 0) {
        stop(results.GetError());
        return false;
    }
    return true;
}

// Writes the animal's result rows with their phase columns, and counts their totals.
bool QueryRun::State::settle() {
    for (Pending& row : pending) {
        const auto values = phaseValues.find(row.foldedKey);
        for (Column& column : columns) {
            if (!column.phaseColumn || values == phaseValues.end()) continue;
            const auto value = values->second.find(column.number);
            if (value == values->second.end()) continue;
            setResult(row.record, column.number, value->second);
            if (column.total || column.average) totals = true;
        }
        for (Column& column : columns) {
            if ((!column.total && !column.average) || column.number > resultFields) continue;
            const rt::Decimal value = rt::takenAsNumber(resultText(row.record, column.number));
            if (value == rt::Decimal()) continue;
            column.sum += value;
            ++column.counted;
        }
        if (!store(row.record)) return false;
    }
    pending.clear();
    phaseValues.clear();
    return true;
}

bool QueryRun::State::takeViewRow() {
    const std::uint32_t number = dict::C10().ANIMALNUMBER;
    if (number != animal) {
        if (!settle()) return false;
        animal = number;
    }
    bool passes = false;
    const expr::Result result = filter->evaluate();
    if (!result.ok()) {
        if (!filterErrorShown) {
            filterErrorShown = true;
            const bool afrikaans = shared::GLO().LANGUAGENO == 2;
            rt::message((afrikaans ? "Fout " : "Error ") + std::to_string(result.error.code) + " -- " +
                        result.error.textIn(afrikaans));
        }
    } else {
        passes = result.text() == "1";
    }
    std::string key;
    for (const dict::FieldInfo& piece : rowKey) key += keyPiece(piece);
    if (key.size() > 40) key.resize(40);
    const std::string folded = rt::upper(rt::clip(key));
    const bool known = std::any_of(pending.begin(), pending.end(),
                                   [&](const Pending& p) { return p.foldedKey == folded; });
    if (!known && passes) {
        Pending row;
        row.foldedKey = folded;
        row.record.ANIMALNUMBER = number;
        row.record.SORTFIELD1 = key;
        for (Column& column : columns) {
            if (column.phaseColumn) continue;
            setResult(row.record, column.number, column.value.evaluate().text());
            if (column.total || column.average) totals = true;
        }
        pending.push_back(std::move(row));
    }
    // A phase column takes its value from the view row that brings its phase's record.
    for (Column& column : columns) {
        if (!column.phaseColumn) continue;
        const expr::Result phase = column.phaseNumber.evaluate();
        if (!phase.ok() || rt::takenAsNumber<long>(phase.text()) != column.phase) continue;
        phaseValues[folded][column.number] = column.value.evaluate().text();
    }
    return true;
}

QueryRun::QueryRun(const QueryRunnerDesign& design) : state_(std::make_unique<State>(design)) {}
QueryRun::~QueryRun() = default;

void QueryRun::start() {
    State& s = *state_;
    FcClearQMain();
    s.readColumns();
    const std::string filter = s.readFilter();
    s.filter.emplace(filter);
    std::set<std::string> named;
    collectPrefixes(filter, named);
    for (const auto& column : s.columns) collectPrefixes(column.fieldName, named);
    for (const RowKeyPiece& piece : s.design.rowKey) {
        s.rowKey.push_back(fieldOf(piece.field));
        named.insert(prefixOf(piece.field));
    }
    s.openView(named);
    // An animal whose own fields fail the selection gives no row under any
    // key, so the part of the selection on those fields is tested before the
    // joins look anything up; nor does an animal none of whose records of a
    // file joined by its number (its treatments, say) passes the part on that
    // file, so only the animals such records name are walked. A selection
    // that cannot be evaluated is left to the walk, which says why.
    // The whole file's first and last numbers, before any narrowing.
    const auto numberAt = [&](bool first) -> std::uint64_t {
        const std::vector<classlib::ViewRow> rows = s.animals->read(nullptr, 1, first);
        return rows.empty() ? 0 : rt::takenAsNumber<std::uint64_t>(rows.front().fields.at(s.numberField));
    };
    s.firstNumber = numberAt(true);
    s.lastNumber = numberAt(false);
    if (!s.filter->check()) {
        s.view->narrowPrimary(filter);
        s.view->narrowWalk(filter);
    }
}

bool QueryRun::portion(int animals) {
    State& s = *state_;
    if (s.failed) return false;
    dict::FileAccessClass& results = dict::Access::ZTQMAIN();
    results.UseFile();
    storage::KeyedFile* const enlisted[] = {results.File()};
    if (const int rc = storage::logout(std::chrono::seconds(1), enlisted)) {
        s.failed = true;
        shared::transactionError(rc);
        FcClearQMain();
        return false;
    }
    bool more = false;
    {
        // The animals and their related records are only read while the
        // portion walks them: each file keeps its read lock for the portion.
        storage::ReadPass pass;
        dict::FileAccessClass& animalFile = dict::Access::ZTC10();
        more = s.view->walk(s.after, animals, [&] {
            if (s.after->position != s.animalLoaded) {
                std::memcpy(animalFile.Buffer(), animalFile.File()->record(), animalFile.RecordLength());
                s.animalLoaded = s.after->position;
            }
            return s.takeViewRow();
        });
    }
    if (!more) s.walked = true;
    // A portion ends with an animal: its rows are complete.
    if (!s.failed) s.settle();
    s.animal = 0;
    if (s.failed) {
        FcClearQMain();
        return false;
    }
    if (const int rc = storage::commit()) {
        s.failed = true;
        shared::transactionError(rc);
        FcClearQMain();
        return false;
    }
    return more;
}

void QueryRun::finish() {
    State& s = *state_;
    if (s.failed || !s.totals) return;
    dict::ZTQMAINRecord stars{};
    stars.ANIMALNUMBER = firstTotalsRow;
    stars.TOTALLINE = 1;
    stars.SORTFIELD1 = "zzzzzzzzzz0";
    dict::ZTQMAINRecord sums{};
    sums.ANIMALNUMBER = secondTotalsRow;
    sums.TOTALLINE = 1;
    sums.SORTFIELD1 = "zzzzzzzzzz1";
    for (const State::Column& column : s.columns) {
        if ((!column.total && !column.average) || column.number > resultFields) continue;
        setResult(stars, column.number, std::string(column.number <= 10 ? 63 : 40, '*'));
        if (column.total)
            setResult(sums, column.number, rt::trim(rt::format(column.sum, column.picture)));
        else if (column.counted > 0)
            setResult(sums, column.number,
                      rt::trim(rt::format(column.sum / rt::Decimal(column.counted), column.picture)));
    }
    dict::FileAccessClass& results = dict::Access::ZTQMAIN();
    storage::KeyedFile* const enlisted[] = {results.File()};
    if (const int rc = storage::logout(std::chrono::seconds(1), enlisted)) {
        shared::transactionError(rc);
        return;
    }
    if (!s.store(stars) || !s.store(sums)) {
        FcClearQMain();
        return;
    }
    if (const int rc = storage::commit()) {
        s.failed = true;
        shared::transactionError(rc);
        FcClearQMain();
    }
}

int QueryRun::percent() const {
    const State& s = *state_;
    // The animals are walked in number order, passing over those that cannot
    // give a row, so the bar moves with the numbers passed, not the rows read.
    if (s.walked) return 100;
    if (!s.after || s.lastNumber < s.firstNumber) return 0;
    const std::uint64_t at = rt::takenAsNumber<std::uint64_t>(s.after->fields.at(s.numberField));
    if (at < s.firstNumber) return 0;
    return static_cast<int>(
        std::min<std::uint64_t>(100, (at - s.firstNumber + 1) * 100 / (s.lastNumber - s.firstNumber + 1)));
}

bool QueryRun::failed() const { return state_->failed; }

}  // namespace vlk06
