// A query run and its result file: a write that fails part of the way leaves
// no row of the run behind; two runs on two threads each keep their own rows.
#include <sqlite3.h>

#include "dictionary/Vlk01.h"
#include "queries/Queries.h"
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::QueriesTest;

class QueryRunIsolationTest : public QueriesTest {
  protected:
    void SetUp() override {
        QueriesTest::SetUp();
        beast(1, "B1", 2, 0, "");
        beast(2, "B2", 2, 0, "");
        beast(3, "C3", 1, 0, "");
        format({{"Animal code", "C10:ANIMALCODE"}});
    }
    // Runs QueryMainDataFiles over `selectionNumber` on a thread of its own;
    // `before` runs on that thread with the result file open, first.
    void start(std::uint32_t selectionNumber, std::vector<std::string>& codes, bool& finished,
               std::function<void()> before = {}) {
        host_.start([=, &codes, &finished] {
            dict::Relate::ZTQ10().Open();
            dict::Relate::ZTQ15().Open();
            dict::Relate::ZTQMAIN().Open();
            dict::Q10().QUERYAUTONUMBER = 1;
            dict::Access::ZTQ10().TryFetch(0);
            dict::Q15().QUERYAUTONUMBER = selectionNumber;
            dict::Access::ZTQ15().TryFetch(0);
            if (before) before();
            vlk06::QueryMainDataFiles();
            for (const Row& row : resultRows(1)) codes.push_back(row.at(3));
            dict::Relate::ZTQMAIN().Close();
            dict::Relate::ZTQ15().Close();
            dict::Relate::ZTQ10().Close();
            finished = true;
        });
    }
    void wait(const bool& finished) {
        for (int i = 0; i < 2000 && !finished; ++i) host_.advance(std::chrono::milliseconds(20));
        ASSERT_TRUE(finished);
    }
};

// The second animal's row cannot be written (the storage refuses it): the run
// stops with the transaction error and the first animal's row is gone too.
TEST_F(QueryRunIsolationTest, AResultWriteThatFailsLeavesNothingOfTheRun) {
    selection({{"C10:SEX> 0", ""}});
    std::vector<std::string> codes;
    bool finished = false;
    start(1, codes, finished, [] {
        dict::Access::ZTQMAIN().UseFile();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dict::Access::ZTQMAIN().File()->databasePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.\"ANIMALNUMBER\" = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    });
    wait(finished);
    EXPECT_TRUE(codes.empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].starts_with("Transaction Error - ")) << messages()[0];
}

TEST_F(QueryRunIsolationTest, TwoRunsOnTwoThreadsKeepTheirOwnRows) {
    selection({{"C10:SEX= 2", ""}});
    add(dict::file::ZTQ15, {{"Q15:QUERYAUTONUMBER", "2"}, {"Q15:QUERYDESCRIPTION", "Cows"}});
    add(dict::file::ZTQ16, {{"Q16:QUERIENUMBER", "9"}, {"Q16:QUERYAUTONUMBER", "2"}, {"Q16:QUERYSYNTAX", "C10:SEX= 1"}});
    std::vector<std::string> bulls, cows;
    bool bullsDone = false, cowsDone = false;
    start(1, bulls, bullsDone);
    start(2, cows, cowsDone);
    wait(bullsDone);
    wait(cowsDone);
    EXPECT_EQ(bulls, (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(cows, std::vector<std::string>{"C3"});
    EXPECT_TRUE(messages().empty());
}

}  // namespace
