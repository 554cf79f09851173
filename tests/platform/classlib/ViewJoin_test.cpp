// Views joined to related files: one-to-many joins, nested joins three deep,
// related records missing, paging, loading and filters over the combined row.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <stdexcept>

#include "HerdFiles.h"
#include "platform/classlib/FileManager.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/expr/Bind.h"
#include "platform/expr/Expression.h"
#include "platform/runtime/ErrorClass.h"

using namespace classlib;

namespace {

struct HerdJoin : herdfiles::HerdFiles {
    ViewFile herdView{*herds, {0, 1}};
    HerdJoin() { herdView.setOrder({{0, false}}); }

    // herd code, name | animal code | weighing date, mass, staff code | staff name
    void join(ViewJoin& joined, bool innerAnimals = false, bool innerWeighings = false) {
        joined.addJoin({.file = animals.get(),
                        .key = 0,
                        .link = {{0, 1}},
                        .fields = {0},
                        .inner = innerAnimals,
                        .many = true});
        joined.addJoin({.file = weighings.get(),
                        .key = 0,
                        .link = {{2, 0}},
                        .fields = {1, 2, 3},
                        .inner = innerWeighings,
                        .many = true});
        joined.addJoin({.file = staff.get(), .key = 0, .link = {{5, 0}}, .fields = {1}});
    }
    static std::vector<std::string> texts(const std::vector<ViewRow>& rows) {
        std::vector<std::string> out;
        for (const ViewRow& row : rows) {
            std::string text;
            for (const std::string& f : row.fields) text += (text.empty() ? "" : "|") + f;
            out.push_back(text);
        }
        return out;
    }
};

const std::vector<std::string> everyRow = {
    "H1|Home|A1|80000|300|S1|Sipho",  // weighings in date order under their animal
    "H1|Home|A1|80010|320|S9|",       // the weigher is not on the staff
    "H1|Home|A2|0|0||",               // an animal without weighings: one row, cleared
    "H2|Empty||0|0||",                // a herd without animals: one row, every nested join cleared
    "H3|Hill|A3|80005|410|S1|Sipho",
};

TEST_F(HerdJoin, OneRowPerRelatedRecordNestedThreeDeepWithOuterAndInnerJoins) {
    {
        ViewJoin joined(herdView);
        join(joined);
        EXPECT_EQ(joined.fieldCount(), 7);
        const std::vector<ViewRow> rows = joined.read(nullptr, 50, true);
        EXPECT_EQ(texts(rows), everyRow);
        std::set<std::uint64_t> positions;
        for (const ViewRow& row : rows) positions.insert(row.position);
        EXPECT_EQ(positions.size(), rows.size());  // a list tells every row apart
    }
    {
        ViewJoin joined(herdView);
        join(joined, true, false);
        EXPECT_EQ(texts(joined.read(nullptr, 50, true)),
                  (std::vector<std::string>{everyRow[0], everyRow[1], everyRow[2], everyRow[4]}));
    }
    {
        ViewJoin joined(herdView);
        join(joined, false, true);
        EXPECT_EQ(texts(joined.read(nullptr, 50, true)),
                  (std::vector<std::string>{everyRow[0], everyRow[1], everyRow[4]}));
    }
    ViewJoin joined(herdView);
    EXPECT_THROW(joined.addJoin({.file = staff.get(), .key = 0, .link = {{5, 0}}, .fields = {1}}),
                 std::invalid_argument);
}

TEST_F(HerdJoin, PagesOfAnySizeEitherWayGiveEveryRowOnce) {
    ViewJoin joined(herdView);
    join(joined);
    for (int size : {1, 2, 3}) {
        std::vector<ViewRow> forward = joined.read(nullptr, size, true);
        for (std::vector<ViewRow> page = forward; !page.empty();) {
            page = joined.read(&forward.back(), size, true);
            forward.insert(forward.end(), page.begin(), page.end());
        }
        EXPECT_EQ(texts(forward), everyRow) << size;
        std::vector<ViewRow> backward = joined.read(nullptr, size, false);
        for (std::vector<ViewRow> page = backward; !page.empty();) {
            page = joined.read(&backward.back(), size, false);
            backward.insert(backward.end(), page.begin(), page.end());
        }
        EXPECT_EQ(texts(backward), std::vector<std::string>(everyRow.rbegin(), everyRow.rend())) << size;
    }
    const std::vector<ViewRow> rows = joined.read(nullptr, 50, true);
    EXPECT_EQ(texts(joined.read(&rows[1], 2, true, true)),
              (std::vector<std::string>{everyRow[1], everyRow[2]}));
    EXPECT_EQ(texts(joined.read(&rows[1], 1, false, false)), std::vector<std::string>{everyRow[0]});
    EXPECT_EQ(texts(joined.locate("H3", 5)), std::vector<std::string>{everyRow[4]});
}

TEST_F(HerdJoin, LoadingARowLoadsItsRelatedRecordsOrClearsThem) {
    ViewJoin joined(herdView);
    join(joined);
    const std::vector<ViewRow> rows = joined.read(nullptr, 50, true);
    joined.load(rows[1]);
    EXPECT_EQ(field(*herds, 1), "Home");
    EXPECT_EQ(field(*animals, 0), "A1");
    EXPECT_EQ(field(*weighings, 2), "320");  // the second weighing, not the first
    EXPECT_EQ(field(*staff, 1), "");
    EXPECT_EQ(joined.current().position, rows[1].position);
    EXPECT_EQ(texts({joined.current()}), std::vector<std::string>{everyRow[1]});
    joined.load(rows[3]);
    EXPECT_EQ(field(*herds, 1), "Empty");
    EXPECT_EQ(field(*animals, 0), "");
    EXPECT_EQ(field(*weighings, 2), "0");
    joined.load(rows[0]);
    EXPECT_EQ(field(*staff, 1), "Sipho");
    EXPECT_EQ(joined.current().position, rows[0].position);
}

// Loading a row takes the related records its read found only while nothing
// was written to their files since: a record rewritten after the read is
// loaded as it stands now, whether it was read whole or for its fields alone.
TEST_F(HerdJoin, LoadingARowAfterItsRelatedRecordsWereRewrittenLoadsThemAsTheyAreNow) {
    ViewJoin joined(herdView);
    join(joined);
    const std::vector<ViewRow> rows = joined.read(nullptr, 50, true);
    const auto rewrite = [](storage::KeyedFile& file, const std::vector<std::string>& key, int f,
                            const std::string& value) {
        file.clearRecord();
        for (std::size_t i = 0; i < key.size(); ++i)
            ViewFile::setFieldText(file.declaration().fields[i], file.record(), key[i]);
        ASSERT_EQ(file.get(0), 0);
        ViewFile::setFieldText(file.declaration().fields[static_cast<std::size_t>(f)], file.record(), value);
        ASSERT_EQ(file.put(), 0);
    };
    rewrite(*weighings, {"A1", "80000"}, 2, "333");
    joined.load(rows[0]);
    EXPECT_EQ(field(*weighings, 2), "333");
    EXPECT_EQ(field(*staff, 1), "Sipho");
    rewrite(*staff, {"S1"}, 1, "Sipho M");
    joined.load(rows[4]);
    EXPECT_EQ(field(*weighings, 2), "410");
    EXPECT_EQ(field(*staff, 1), "Sipho M");
}

// A list's rows look a related record up for the fields they show only;
// loading a row still puts the whole related record in its file's buffer,
// and what the buffer held before reading is back after it.
TEST_F(HerdJoin, RowsReadTheJoinedFieldsOnlyAndLoadingTheWholeRecord) {
    ViewFile animalView{*animals, {1, 0}};
    animalView.setOrder({{0, false}, {1, false}});
    ViewJoin joined(animalView);
    joined.addJoin({.file = herds.get(), .key = 0, .link = {{0, 0}}, .fields = {0}});
    herds->clearRecord();
    ViewFile::setFieldText(herdfiles::herdFile.fields[0], herds->record(), "H9");
    ViewFile::setFieldText(herdfiles::herdFile.fields[1], herds->record(), "Before");
    const std::vector<ViewRow> rows = joined.read(nullptr, 50, true);
    EXPECT_EQ(texts(rows), (std::vector<std::string>{"H1|A1|H1", "H1|A2|H1", "H3|A3|H3"}));
    EXPECT_EQ(field(*herds, 1), "Before");
    joined.load(rows[2]);
    EXPECT_EQ(field(*herds, 1), "Hill");
    joined.load(rows[0]);
    EXPECT_EQ(field(*herds, 1), "Home");
}

// A process's walk: every combined row once, in the order reads give them,
// whatever the portion, with the row's records in the buffers; it stops when asked.
TEST_F(HerdJoin, AWalkVisitsEveryRowOnceWithItsRecordsLoaded) {
    ViewJoin joined(herdView);
    join(joined);
    const std::vector<std::string> expected = {"Home|A1|300|Sipho", "Home|A1|320|", "Home|A2|0|",
                                               "Empty||0|", "Hill|A3|410|Sipho"};
    for (int portion : {1, 2, 50}) {
        std::vector<std::string> seen;
        std::optional<ViewRow> after;
        while (joined.walk(after, portion, [&] {
            seen.push_back(field(*herds, 1) + "|" + field(*animals, 0) + "|" + field(*weighings, 2) + "|" +
                           field(*staff, 1));
            return true;
        })) {
        }
        EXPECT_EQ(seen, expected) << portion;
    }
    int visited = 0;
    std::optional<ViewRow> after;
    EXPECT_FALSE(joined.walk(after, 50, [&] { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);
}

// A report's pass loading each row straight after its read takes the records
// that read found: the same rows with the same records in the buffers as a
// plain load, a row without a related record cleared, whatever the page.
TEST_F(HerdJoin, APassLoadingFromItsReadsSeesWhatPlainLoadsSee) {
    ViewJoin joined(herdView);
    join(joined);
    joined.setLoadFromRead(true);
    const std::vector<std::string> expected = {"Home|A1|300|Sipho", "Home|A1|320|", "Home|A2|0|", "Empty||0|",
                                               "Hill|A3|410|Sipho"};
    for (int page : {1, 2, 50}) {
        std::vector<std::string> seen;
        std::optional<ViewRow> last;
        for (;;) {
            const std::vector<ViewRow> rows = joined.read(last ? &*last : nullptr, page, true);
            if (rows.empty()) break;
            for (const ViewRow& row : rows) {
                joined.load(row);
                seen.push_back(field(*herds, 1) + "|" + field(*animals, 0) + "|" + field(*weighings, 2) +
                               "|" + field(*staff, 1));
                last = row;
            }
        }
        EXPECT_EQ(seen, expected) << page;
    }
}

// Forms and report bands read the file manager's buffer of a joined file,
// not the driver's record: loading a row puts the related record there too.
TEST_F(HerdJoin, LoadingARowFillsTheBufferOfTheJoinedFilesManager) {
    rt::ErrorClass errors;
    std::array<unsigned char, 13> buffer{};
    FileManager manager;
    manager.Init(&herdfiles::staffFile, buffer.data(), "ZtS20", &errors);
    ASSERT_EQ(manager.UseFile(), 0);
    auto inBuffer = [&] {
        return ViewFile::fieldText(herdfiles::staffFile.fields[1], buffer.data());
    };
    ViewJoin joined(herdView);
    joined.addJoin({.file = animals.get(), .key = 0, .link = {{0, 1}}, .fields = {0}, .many = true});
    joined.addJoin({.file = weighings.get(), .key = 0, .link = {{2, 0}}, .fields = {1, 2, 3}, .many = true});
    joined.addJoin({.file = manager.File(), .key = 0, .link = {{5, 0}}, .fields = {1}});
    const std::vector<ViewRow> rows = joined.read(nullptr, 50, true);
    ASSERT_EQ(texts(rows), everyRow);
    joined.load(rows[0]);
    EXPECT_EQ(inBuffer(), "Sipho");
    joined.load(rows[1]);  // the weigher is not on the staff
    EXPECT_EQ(inBuffer(), "");
    joined.load(rows[4]);
    EXPECT_EQ(inBuffer(), "Sipho");
    joined.clearBuffer();
    EXPECT_EQ(inBuffer(), "");
    manager.Kill();
}

TEST_F(HerdJoin, FiltersSeeTheCombinedRow) {
    weighings->clearRecord();
    ViewJoin joined(herdView);
    join(joined);
    joined.setFilterText("M10:MASS >= 310");
    EXPECT_EQ(texts(joined.read(nullptr, 50, true)), (std::vector<std::string>{everyRow[1], everyRow[4]}));
    joined.setFilterText("S20:NAME = '' AND H10:HERDCODE = 'H1'");  // cleared related fields count as empty
    EXPECT_EQ(texts(joined.read(nullptr, 50, true)), (std::vector<std::string>{everyRow[1], everyRow[2]}));
    // Paging on through a filter still gives each row once.
    const std::vector<ViewRow> first = joined.read(nullptr, 1, true);
    EXPECT_EQ(texts(joined.read(&first.back(), 5, true)), std::vector<std::string>{everyRow[2]});
    joined.setFilterText("");
    joined.setFilter([](const ViewRow& row) { return row.fields[2] == "A1"; });
    EXPECT_EQ(texts(joined.read(nullptr, 50, true)), (std::vector<std::string>{everyRow[0], everyRow[1]}));
    EXPECT_EQ(field(*weighings, 0), "");  // reading left the buffers alone
}

// A walk whose visitor tests the whole filter keeps the same rows when the
// primary is first narrowed to the filter's part on its own fields, across
// ANDs and ORs over the joined files; only the herds that cannot pass are
// left unvisited.
TEST_F(HerdJoin, NarrowingThePrimaryToTheFiltersOwnPartKeepsEveryRowTheFilterPasses) {
    struct Case {
        std::string filter;
        std::string narrowed;
        std::vector<std::string> rows;
        int visited;  // rows the narrowed walk visits, of six
    };
    const Case cases[] = {
        {"H10:NAME = 'Home' AND M10:MASS >= 310", "H10:NAME = 'Home'", {"H1|A1|320"}, 3},
        {"(H10:HERDCODE = 'H1' AND M10:MASS = 300) OR (S20:NAME = 'Sipho' AND H10:HERDCODE = 'H3')",
         "(H10:HERDCODE = 'H1') OR (H10:HERDCODE = 'H3')",
         {"H1|A1|300", "H3|A3|410"},
         4},
        {"H10:HERDCODE = 'H3' OR M10:MASS = 300", "", {"H1|A1|300", "H3|A3|410"}, 5},
        {"NOT (H10:HERDCODE = 'H1') AND C10:ANIMALCODE = ''", "NOT (H10:HERDCODE = 'H1')", {"H2||0"}, 2},
    };
    expr::BindScope names;
    for (const storage::KeyedFile* file : {herds.get(), animals.get(), weighings.get(), staff.get()})
        expr::bindRecord(file->declaration(), file->record());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        herdView.setFilterText("");
        ViewJoin joined(herdView);
        join(joined);
        expr::Filter whole(c.filter);
        int visited = 0;
        auto passing = [&] {
            std::vector<std::string> seen;
            visited = 0;
            std::optional<ViewRow> after;
            while (joined.walk(after, 2, [&] {
                ++visited;
                if (whole.passes())
                    seen.push_back(field(*herds, 0) + "|" + field(*animals, 0) + "|" + field(*weighings, 2));
                return true;
            })) {
            }
            return seen;
        };
        EXPECT_EQ(passing(), c.rows);
        EXPECT_EQ(visited, 5);
        EXPECT_EQ(joined.narrowPrimary(c.filter), c.narrowed);
        EXPECT_EQ(passing(), c.rows);
        EXPECT_EQ(visited, c.visited);
        EXPECT_FALSE(whole.failed());
    }
}

// A walk narrowed by a join reads only the primary records that some related
// record passing the join's own part of the filter names, each by its value,
// whatever the portion; the filter passes the same rows as unnarrowed.
TEST_F(HerdJoin, NarrowingTheWalkByAJoinVisitsOnlyThePrimaryRecordsItsPassingRecordsName) {
    put(*herds, {"H4", "Veld"});  // no animals either: two herds of four have animals
    struct Case {
        std::string filter;
        std::string narrowed;
        std::vector<std::string> rows;
        int visited;  // rows the narrowed walk visits, of five
    };
    const Case cases[] = {
        {"C10:ANIMALCODE = 'A3' OR (C10:ANIMALCODE = 'A2' AND M10:MASS = 0)",
         "((C10:ANIMALCODE = 'A3') OR (C10:ANIMALCODE = 'A2'))",
         {"H1|A2|0", "H3|A3|410"},
         4},
        // A herd without animals has its animal cleared, which passes: nothing narrowed.
        {"C10:ANIMALCODE = '' OR M10:MASS = 410", "", {"H2||0", "H3|A3|410", "H4||0"}, 6},
        // A join beneath another narrows nothing.
        {"M10:MASS = 320", "", {"H1|A1|320"}, 6},
        // Beside the primary's own part: only the herds both let through.
        {"H10:NAME <> 'Hill' AND C10:ANIMALCODE <> ''",
         "(C10:ANIMALCODE <> '')",
         {"H1|A1|300", "H1|A1|320", "H1|A2|0"},
         3},
        {"Upper(C10:ANIMALCODE) = 'A9'", "(UPPER(C10:ANIMALCODE) = 'A9')", {}, 0},
    };
    expr::BindScope names;
    for (const storage::KeyedFile* file : {herds.get(), animals.get(), weighings.get(), staff.get()})
        expr::bindRecord(file->declaration(), file->record());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        herdView.setFilterText("");
        ViewJoin joined(herdView);
        join(joined);
        joined.narrowPrimary(c.filter);
        EXPECT_EQ(joined.narrowWalk(c.filter), c.narrowed);
        expr::Filter whole(c.filter);
        // The herds read backwards give the same rows, the herds' order turned round.
        herdView.setOrder({{0, true}});
        {
            std::vector<std::string> herdsSeen;
            std::optional<ViewRow> after;
            while (joined.walk(after, 1, [&] {
                if (whole.passes() && (herdsSeen.empty() || herdsSeen.back() != field(*herds, 0)))
                    herdsSeen.push_back(field(*herds, 0));
                return true;
            })) {
            }
            std::vector<std::string> expected;
            for (auto row = c.rows.rbegin(); row != c.rows.rend(); ++row) {
                const std::string herd = row->substr(0, row->find('|'));
                if (expected.empty() || expected.back() != herd) expected.push_back(herd);
            }
            EXPECT_EQ(herdsSeen, expected);
        }
        herdView.setOrder({{0, false}});
        for (int portion : {1, 2, 50}) {
            std::vector<std::string> seen;
            int visited = 0;
            std::optional<ViewRow> after;
            while (joined.walk(after, portion, [&] {
                ++visited;
                if (whole.passes())
                    seen.push_back(field(*herds, 0) + "|" + field(*animals, 0) + "|" + field(*weighings, 2));
                return true;
            })) {
            }
            EXPECT_EQ(seen, c.rows) << portion;
            EXPECT_EQ(visited, c.visited) << portion;
        }
        EXPECT_FALSE(whole.failed());
    }
}

// Once the values a join names are most of the primary's records, a look-up
// for each costs more than reading them all in order: the walk is not
// narrowed, and gives the same rows.
TEST_F(HerdJoin, AWalkWhoseValuesNameMostOfThePrimaryRecordsIsNotNarrowed) {
    const std::string filter = "C10:ANIMALCODE <> ''";
    expr::BindScope names;
    for (const storage::KeyedFile* file : {herds.get(), animals.get(), weighings.get(), staff.get()})
        expr::bindRecord(file->declaration(), file->record());
    const auto walked = [&](ViewJoin& joined) {
        expr::Filter whole(filter);
        std::vector<std::string> seen;
        std::optional<ViewRow> after;
        while (joined.walk(after, 2, [&] {
            if (whole.passes()) seen.push_back(field(*herds, 0) + "|" + field(*animals, 0));
            return true;
        })) {
        }
        return seen;
    };
    put(*herds, {"H4", "Veld"});
    {
        ViewJoin joined(herdView);
        join(joined);
        EXPECT_EQ(joined.narrowWalk(filter), "(C10:ANIMALCODE <> '')");  // half the herds
        EXPECT_EQ(walked(joined), (std::vector<std::string>{"H1|A1", "H1|A1", "H1|A2", "H3|A3"}));
    }
    put(*animals, {"A4", "H2"});
    ViewJoin joined(herdView);
    join(joined);
    EXPECT_EQ(joined.narrowWalk(filter), "");  // three herds of four
    EXPECT_EQ(walked(joined), (std::vector<std::string>{"H1|A1", "H1|A1", "H1|A2", "H2|A4", "H3|A3"}));
}

}  // namespace
