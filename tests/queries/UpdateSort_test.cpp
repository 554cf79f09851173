// Sorting a query result: the pieces of the sort key, the order of the rows,
// and the subtotal rows of one and of two nested levels.
#include "queries/Queries.h"
#include "queries/SortPieces.h"

#include <algorithm>
#include <set>
#include "tests/queries/QueriesTest.h"

namespace {

using queriestest::Column;
using queriestest::QueriesTest;

TEST(SortPieces, PiecesOrderAsTheirValues) {
    // Numbers with two places in eight characters; the last saturates.
    const char* numbers[] = {"-2.5", "-1", "0", "0.25", "7", "12", "12345", "123456"};
    std::vector<std::string> pieces;
    for (const char* n : numbers) pieces.push_back(vlk06::sortPiece(n, 'N', 8, 2));
    for (const std::string& piece : pieces) EXPECT_EQ(piece.size(), 8u) << piece;
    EXPECT_TRUE(std::is_sorted(pieces.begin(), pieces.end()));
    EXPECT_EQ(std::set<std::string>(pieces.begin(), pieces.end()).size(), pieces.size());
    EXPECT_EQ(vlk06::sortPiece("-0.001", 'N', 8, 2), vlk06::sortPiece("0", 'N', 8, 2));
    EXPECT_EQ(vlk06::sortPiece("7", 'N', 4, 0), "1007");
    EXPECT_EQ(vlk06::sortPiece("abc", 'N', 1, 0), "1");
    // Day numbers past 99999 still follow the earlier ones.
    EXPECT_LT(vlk06::sortPiece("72687", 'D', 12, 0), vlk06::sortPiece("100004", 'D', 12, 0));
    EXPECT_EQ(vlk06::sortPiece("72687", 'D', 12, 0), "000000072687");
    // The first characters, then the leading blanks go.
    EXPECT_EQ(vlk06::sortPiece("  Bella Vista", 'C', 5, 0), "Bel  ");
    EXPECT_EQ(vlk06::sortPiece("AB", 'C', 4, 0), "AB  ");
}

class UpdateSortTest : public QueriesTest {
  protected:
    struct Option {
        std::string description;
        int sequence;
        int length;
        int subtotals;
    };
    // The run's result (animal number, column values), its sort options and
    // format, then UpdateSort; the rows in key order: kind, key, values.
    std::vector<Row> sorted(const std::vector<std::vector<std::string>>& data, const std::vector<Option>& options,
                            int values, int times = 1) {
        std::vector<Row> rows;
        host_.start([&] {
            dict::Relate::ZTQ10().Open();
            dict::Relate::ZTQ01().Open();
            dict::Relate::ZTQ17().Open();
            dict::Relate::ZTQMAIN().Open();
            dict::Q10().QUERYAUTONUMBER = 1;
            int n = 0;
            for (const Option& o : options) {
                ++n;
                dict::Access::ZTQ17().ClearBuffer();
                dict::Q17().FIELDDESCRIPTION = o.description;
                dict::Q17().FIELDNAME = "QM:QueryField" + std::to_string(n);
                dict::Q17().SEQUENCE = static_cast<std::uint16_t>(o.sequence);
                dict::Q17().FIELDLENGTH = static_cast<std::uint16_t>(o.length);
                dict::Q17().SUBTOTALS = static_cast<std::uint8_t>(o.subtotals);
                dict::Access::ZTQ17().Insert();
            }
            putResult(data);
            for (int i = 0; i < times; ++i) vlk06::UpdateSort();
            dict::FileAccessClass& file = dict::Access::ZTQMAIN();
            dict::QM().SORTFIELD1 = "";
            file.SetOrderFromBuffer(dict::findKey("QM:KEYSORTFIELD1")->index);
            while (file.TryNext() == 0) {
                Row row = {get(file, "QM:ANIMALNUMBER"), rt::clip(std::string(dict::QM().SORTFIELD1.view()))};
                for (int v = 1; v <= values; ++v) row.push_back(get(file, "QM:QUERYFIELD" + std::to_string(v)));
                rows.push_back(row);
            }
            for (auto* relate : {&dict::Relate::ZTQMAIN(), &dict::Relate::ZTQ17(), &dict::Relate::ZTQ01(),
                                 &dict::Relate::ZTQ10()})
                relate->Close();
        });
        host_.settle();
        return rows;
    }
};

TEST_F(UpdateSortTest, RowsFollowTheirSortColumnsWithTheTotalsLast) {
    format({{"Name", "C10:NAME", "@s20"}, {"Mass weaning", "P10:MASS", "@n5", "N"}});
    const std::vector<std::vector<std::string>> data = {
        {"1", "bob", "250"}, {"2", "Ann", "-3"}, {"3", "ANN", "12"}, {"4", "\xCA" "dith", "7"},
        {"9999998", "", "*"}, {"9999999", "", "266"}};
    // By name then mass: case does not count, and a name starting beyond "z" stays before the totals.
    EXPECT_EQ(sorted(data, {{"Name", 1, 10, 0}, {"Mass weaning", 2, 10, 0}}, 2),
              (std::vector<Row>{{"2", " Ann       0999999997", "Ann", "-3"},
                                {"3", " ANN       1000000012", "ANN", "12"},
                                {"1", " bob       1000000250", "bob", "250"},
                                {"4", " \xCA" "dith     1000000007", "\xCA" "dith", "7"},
                                {"9999998", "zzzzzzzzzz0", "", "*"},
                                {"9999999", "zzzzzzzzzz1", "", "266"}}));
    // No sort column: the rows keep the order the run wrote them in.
    std::vector<std::string> order;
    for (const Row& row : sorted(data, {{"Name", 0, 10, 0}, {"Mass weaning", 0, 10, 0}}, 2)) order.push_back(row[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4", "9999998", "9999999"}));
}

TEST_F(UpdateSortTest, ALongSortColumnPastTheKeyAreaIsLeftOut) {
    format({{"Date of birth", "C10:DATEOFBIRTH", "d17", "D"}, {"Name", "C10:NAME"}, {"Remarks", "C10:REMARKS"}});
    const auto rows = sorted({{"1", "80000", "Bella", "zzz"}}, {{"Date of birth", 1, 12, 0}, {"Name", 2, 30, 0}, {"Remarks", 3, 30, 0}}, 3);
    EXPECT_EQ(rows[0][1], " 000000080000Bella");
}

TEST_F(UpdateSortTest, SubtotalsCloseEachGroupAndNestedLevelsCloseInnerFirst) {
    format({{"Herd", "C10:HERDCODE"}, {"Sex", "C10:SEX"}, {"Mass", "P10:MASS", "@n6.1", "N", 1, 0},
            {"Mass", "P10:MASS", "@n6.1", "N", 0, 1}});
    const std::vector<std::vector<std::string>> data = {
        {"1", "A", "1", "10", "10"}, {"2", "A", "1", "0", "0"}, {"3", "A", "2", "20", "20"}, {"4", "B", "2", "6", "6"}};
    const std::string stars(63, '*');
    // One level on the herd: A, A, A then B.
    const auto one = sorted(data, {{"Herd", 1, 4, 1}, {"Sex", 2, 4, 0}, {"Mass", 0, 10, 0}, {"Mass", 0, 10, 0}}, 4);
    std::vector<std::string> kinds;
    for (const Row& row : one) kinds.push_back(row[0]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"1", "2", "3", "9999995", "9999996", "9999995", "4", "9999995",
                                               "9999996", "9999995"}));
    EXPECT_EQ(one[4], (Row{"9999996", one[2][1], "", "", "30.0", "15.0"}));  // the zero counts for nothing
    EXPECT_EQ(one[3], (Row{"9999995", one[2][1], "", "", stars, stars}));
    EXPECT_EQ(one[8], (Row{"9999996", one[6][1], "", "", "6.0", "6.0"}));
    // Sorting again with the same options gives the same rows.
    EXPECT_EQ(sorted(data, {{"Herd", 1, 4, 1}, {"Sex", 2, 4, 0}, {"Mass", 0, 10, 0}, {"Mass", 0, 10, 0}}, 4, 2),
              one);

    // Two levels, herd outside sex: a change of sex closes sex; a change of herd closes both, sex first.
    const auto two = sorted(data, {{"Herd", 1, 4, 1}, {"Sex", 2, 4, 1}, {"Mass", 0, 10, 0}, {"Mass", 0, 10, 0}}, 4);
    std::vector<std::string> totals;
    for (const Row& row : two)
        totals.push_back(row[0] == "9999996" ? "sub " + row[4] : row[0] == "9999995" ? "-" : row[2 + 0] + row[3]);
    EXPECT_EQ(totals, (std::vector<std::string>{"A1", "A1", "-", "sub 10.0", "-", "A2", "-", "sub 20.0", "-",
                                                "sub 30.0", "-", "B2", "-", "sub 6.0", "-", "sub 6.0", "-"}));
}

}  // namespace
