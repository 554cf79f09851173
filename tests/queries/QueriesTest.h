// The fixture of the queries' tests: the cards' data-set folder with the
// shipped query dictionary seeded into it, a format (ZTQ10 1 with its
// columns) and a selection (ZTQ15 1 with its lines) built per test, and the
// result rows a run leaves in its thread's ZTQMAIN.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/QueryCatalogueSeeds.h"
#include "dictionary/Vlk01Access.h"
#include "tests/cards/CardsTest.h"

namespace queriestest {

using cardstest::Texts;
using codetabletest::Fields;

struct Column {
    std::string description;
    std::string field;
    std::string picture = "@s20";
    std::string type = "C";
    int total = 0;
    int average = 0;
};

class QueriesTest : public cardstest::CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        dict::seedQueryCatalogue(folder_);
        dict::GLO::Q00 = (folder_ / "ZtQ00").string();
        dict::GLO::QFILE = (folder_ / "ZtQ01").string();
        dict::GLO::QFIELD = (folder_ / "ZtQ02").string();
        add(dict::file::ZTQ10, {{"Q10:QUERYAUTONUMBER", "1"}, {"Q10:QUERYDESCRIPTION", "Format"}});
        add(dict::file::ZTQ15, {{"Q15:QUERYAUTONUMBER", "1"}, {"Q15:QUERYDESCRIPTION", "Bulls"}});
    }

    void format(const std::vector<Column>& columns) {
        int n = 0;
        for (const Column& c : columns) {
            ++n;
            add(dict::file::ZTQ11, {{"Q11:QUERYAUTONUMBER", "1"},
                                    {"Q11:DETAILNUMBER", std::to_string(n)},
                                    {"Q11:FIELDDESCRIPTION", c.description},
                                    {"Q11:FIELDNAME", c.field},
                                    {"Q11:FIELDPICTURE", c.picture},
                                    {"Q11:FIELDTYPE", c.type},
                                    {"Q11:COLHEADER", c.description},
                                    {"Q11:COLWIDTH", "40"},
                                    {"Q11:TOTALFIELD", std::to_string(c.total)},
                                    {"Q11:AVEFIELD", std::to_string(c.average)}});
        }
    }
    // Condition lines: expression text and the word joining it to the next.
    void selection(const std::vector<std::pair<std::string, std::string>>& lines) {
        dict::FileAccessClass& file = dict::Access::ZTQ16();
        file.Open();
        file.SetOrder(-1);
        while (file.TryNext() == 0) file.TryDeleteRecord();
        file.Close();
        int n = 0;
        for (const auto& [syntax, qualifier] : lines)
            add(dict::file::ZTQ16, {{"Q16:QUERIENUMBER", std::to_string(++n)},
                                    {"Q16:QUERYAUTONUMBER", "1"},
                                    {"Q16:QUERYSYNTAX", syntax},
                                    {"Q16:FIELDQUALIFIER", qualifier}});
    }

    // One result row: animal number, row key (clipped), totals mark, then the values.
    using Row = std::vector<std::string>;

    // Runs `body` with format 1 and selection 1 in the calling thread's buffers.
    static void withQuery(const std::function<void()>& body) {
        dict::Relate::ZTQ10().Open();
        dict::Relate::ZTQ15().Open();
        dict::Q10().QUERYAUTONUMBER = 1;
        dict::Access::ZTQ10().TryFetch(0);
        dict::Q15().QUERYAUTONUMBER = 1;
        dict::Access::ZTQ15().TryFetch(0);
        body();
        dict::Relate::ZTQ15().Close();
        dict::Relate::ZTQ10().Close();
    }

    // Runs a procedure on a thread of its own with the format and selection
    // in its buffers; `after` reads what it left on that thread.
    void runOnThread(void (*procedure)(), std::function<void()> after) {
        bool finished = false;
        host_.start([&, procedure] {
            withQuery([&] {
                procedure();
                if (after) after();
            });
            finished = true;
        });
        for (int i = 0; i < 2000 && !finished; ++i) host_.advance(std::chrono::milliseconds(20));
        ASSERT_TRUE(finished);
    }

    // The rows of ZTQMAIN as they were written.
    static std::vector<Row> resultRows(int values) {
        std::vector<Row> rows;
        dict::FileAccessClass& file = dict::Access::ZTQMAIN();
        file.Open();
        file.SetOrder(-1);
        while (file.TryNext() == 0) {
            Row row = {get(file, "QM:ANIMALNUMBER"), get(file, "QM:SORTFIELD1"), get(file, "QM:TOTALLINE")};
            for (int n = 1; n <= values; ++n) row.push_back(get(file, "QM:QUERYFIELD" + std::to_string(n)));
            rows.push_back(row);
        }
        file.Close();
        return rows;
    }

    // Writes result rows into the calling thread's ZTQMAIN: the animal number
    // (9999998 and 9999999 the totals rows), then the values of columns 1, 2 ...
    static void putResult(const std::vector<std::vector<std::string>>& data) {
        dict::FileAccessClass& file = dict::Access::ZTQMAIN();
        for (const auto& values : data) {
            file.ClearBuffer();
            dict::QM().ANIMALNUMBER = static_cast<std::uint32_t>(std::stoul(values[0]));
            dict::QM().TOTALLINE = values[0] == "9999998" || values[0] == "9999999" ? 1 : 0;
            dict::QM().SORTFIELD1 = values[0] == "9999998"   ? "zzzzzzzzzz0"
                                    : values[0] == "9999999" ? "zzzzzzzzzz1"
                                                             : " " + values[0];
            for (std::size_t i = 1; i < values.size(); ++i)
                set(file, "QM:QUERYFIELD" + std::to_string(i), values[i]);
            file.Insert();
        }
    }

    std::vector<Row> run(void (*procedure)(), int values) {
        std::vector<Row> rows;
        runOnThread(procedure, [&] { rows = resultRows(values); });
        return rows;
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : host.shown()) out.push_back(s.box.text);
        return out;
    }
};

}  // namespace queriestest
