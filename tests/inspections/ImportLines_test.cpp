// The imports' line work: the split, the quoted value, the history name, the
// parse of each kind of line (good, short, heading, quoted comma, too many
// digits, negative or too large values), and the bounded line reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "inspections/ImportLines.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LineReader.h"

namespace {

using namespace vlk07::imports;
using Fields = std::vector<std::string>;

// The second argument of splitFields is the greatest width of one field, not a number of fields,
// as the case with 45 characters shows.
TEST(ImportLinesTest, TheSplitCutsOnEveryCommaAndTheQuotedValueTakesUpToTheNextQuote) {
    // The empty field between two commas is kept, so the fields after it hold their positions, but
    // the empty text after the last comma gives no field.
    EXPECT_EQ(splitFields("a,,b,", 40), (Fields{"a", "", "b"}));
    EXPECT_EQ(splitFields("a,b   ", 40), (Fields{"a", "b"}));
    EXPECT_EQ(splitFields("", 40), Fields{});
    EXPECT_EQ(splitFields("    ", 40), Fields{});
    // The comma inside the quotes cuts this value in two and would shift later fields by one. The
    // line parsers therefore refuse such a line, which commaInQuotes detects.
    EXPECT_EQ(splitFields("\"x,y\",z", 40), (Fields{"\"x", "y\"", "z"}));  // no quoting rules
    // The five characters beyond the width are dropped and do not spill into the next field, so y
    // is still the second one.
    EXPECT_EQ(splitFields(std::string(45, 'x') + ",y", 40), (Fields{std::string(40, 'x'), "y"}));
    EXPECT_EQ(quotedValue("\"1234567890\""), "1234567890");
    EXPECT_EQ(quotedValue("1234567890"), "");
    EXPECT_EQ(quotedValue("\"12\"34\""), "12");
    EXPECT_EQ(quotedValue("\""), "");
    EXPECT_TRUE(commaInQuotes("\"1\",\"a,b\",3"));
    // The commas here all lie between closed pairs of quotes, and the quote left open at the end
    // has no comma after it.
    EXPECT_FALSE(commaInQuotes("\"1\",\"ab\",3,\"x"));
}

TEST(ImportLinesTest, TheHistoryNameStaysInTheFilesOwnFolder) {
    // The name is cut at the first dot after the last separator, so blup.2021.csv loses both
    // endings while the dot in the folder a.b stays. When nothing stands before the dot, or no
    // file name is given, the result is empty instead of a bare ".his".
    const std::pair<const char*, const char*> cases[] = {
        {"/herd/blup.csv", "/herd/blup.his"},
        {"/herd/blup.2021.csv", "/herd/blup.his"},
        {"/herd/blup", "/herd/blup.his"},
        {"/herd/a.b/blup.csv", "/herd/a.b/blup.his"},
        {"c:\\Herd\\blup.csv", "c:\\Herd\\blup.his"},
        {"blup.csv", "blup.his"},
        {"/herd/.csv", ""},
        {"/herd/", ""},
    };
    for (const auto& [path, history] : cases) EXPECT_EQ(historyName(path), history) << path;
}

// Builds a full line of 46 fields. The indexes count from 0 while refusals count from 1, so f[2],
// the accuracy, is reported as field 3.
std::string intergisLine(const std::string& id, const std::string& date, const std::string& birth = "1.5",
                         const std::string& accuracy = "60") {
    Fields f(46, "0");
    f[0] = "\"" + id + "\"";
    f[1] = birth;
    f[2] = accuracy;
    f[37] = "\"Q123\"";
    f[45] = "\"" + date + "\"";
    std::string line;
    // An empty line marks the first field, which takes no comma before it. This works because the
    // first field holds at least its two quotes.
    for (const std::string& field : f) line += (line.empty() ? "" : ",") + field;
    return line;
}

TEST(ImportLinesTest, NationalSchemeValueLines) {
    const IntergisValuesLine good = parseIntergisValues(intergisLine("123456789", "20210301", "1.255", "60.9"));
    EXPECT_EQ(good.refusal.reason, BadReason::None);
    // Nine digits are filled with a leading zero to the ten of a stored identity; without it the
    // animal would not be matched.
    EXPECT_EQ(good.id, "0123456789");
    EXPECT_EQ(good.date, rt::dayNumber(2021, 3, 1));
    // 1.255 becomes 1.26, held as 126 with two decimals, whereas the accuracy 60.9 becomes 60. The
    // two kinds of value are rounded differently.
    EXPECT_EQ(good.values[0], rt::Decimal::fromParts(126, 2));  // half away from zero
    EXPECT_EQ(good.accuracies[0], 60);                          // cut toward zero
    EXPECT_EQ(good.animalCode, "Q123          ");
    EXPECT_FALSE(good.heading);

    const IntergisValuesLine minus = parseIntergisValues(intergisLine("0123456789", "20210301", "-2.345"));
    EXPECT_EQ(minus.id, "0123456789");
    // -2.345 goes to -2.35, so the rounding is symmetric around zero.
    EXPECT_EQ(minus.values[0], rt::Decimal::fromParts(-235, 2));

    // Fields missing at the end of a line are not an error: numbers and the date become 0 and the
    // animal code 14 blanks.
    const IntergisValuesLine shortLine = parseIntergisValues("\"55\",3.25");
    EXPECT_EQ(shortLine.refusal.reason, BadReason::None);
    EXPECT_EQ(shortLine.date, 0);
    EXPECT_EQ(shortLine.values[0], rt::Decimal::fromParts(325, 2));
    EXPECT_EQ(shortLine.accuracies[0], 0);
    EXPECT_EQ(shortLine.animalCode, std::string(14, ' '));

    EXPECT_TRUE(parseIntergisValues("\"ID\",\"Birth\",\"Acc\"").heading);
    EXPECT_TRUE(parseIntergisValues("").empty);

    // Here field counts from 1, and 0 means that the refusal concerns the whole line. The bad
    // values include an identity of eleven digits, one more than fits, and an accuracy of 65536,
    // one more than 16 unsigned bits hold.
    struct Bad {
        std::string line;
        BadReason reason;
        int field;
    } bad[] = {
        {intergisLine("12345678901", "20210301"), BadReason::DoesNotFit, 1},
        {intergisLine("12", "20210301", "1", "-5"), BadReason::DoesNotFit, 3},
        {intergisLine("12", "20210301", "1", "65536"), BadReason::DoesNotFit, 3},
        {intergisLine("12", "20210301", "100000"), BadReason::DoesNotFit, 2},
        {"\"12\",\"a,b\",3", BadReason::CommaInQuotes, 0},
    };
    for (const Bad& b : bad) {
        const IntergisValuesLine parsed = parseIntergisValues(b.line);
        EXPECT_EQ(parsed.refusal.reason, b.reason) << b.line;
        EXPECT_EQ(parsed.refusal.field, b.field) << b.line;
    }
    // The second argument is the language number, 1 for English and 2 for Afrikaans.
    EXPECT_EQ(refusalText({BadReason::DoesNotFit, 3}, 1), "field 3: a value that does not fit its field");
    EXPECT_EQ(refusalText({BadReason::DoesNotFit, 3}, 2), "veld 3: 'n waarde wat nie in sy veld pas nie");
}

// The field count can be lowered to make a short line. The index is the 18th field and the
// efficiency the 38th, and each is set only if the line reaches it, which keeps the writes inside
// the vector.
std::string indexLine(const std::string& phase, const std::string& index, const std::string& efficiency,
                      int fields = 40) {
    Fields f(static_cast<std::size_t>(fields), "\"0\"");
    f[0] = "\"77\"";
    f[1] = "\"" + phase + "\"";
    if (fields >= 18) f[17] = "\"" + index + "\"";
    if (fields >= 38) f[37] = "\"" + efficiency + "\"";
    std::string line;
    for (const std::string& field : f) line += (line.empty() ? "" : ",") + field;
    return line;
}

TEST(ImportLinesTest, NationalSchemeIndexLines) {
    // A11, A21, B11 and B21 stand for phases 1 to 4, and another spelling gives phase 0 without a
    // refusal. The index is unsigned and cut toward zero, so 99.9 gives 99 and -1 is refused. The
    // efficiency is signed: -3 is kept, but 40000 exceeds 32767.
    struct Case {
        std::string line;
        std::uint16_t phase, index;
        std::int16_t efficiency;
        BadReason reason;
    } cases[] = {
        {indexLine("A11", "105", "87"), 1, 105, 87, BadReason::None},
        {indexLine("A21", "99.9", "-3"), 2, 99, -3, BadReason::None},
        {indexLine("B11", "100", "0"), 3, 100, 0, BadReason::None},
        {indexLine("B21", "100", "0"), 4, 100, 0, BadReason::None},
        {indexLine("a11", "100", "0"), 0, 100, 0, BadReason::None},  // case counts
        {indexLine("A21", "110", "", 20), 2, 110, 0, BadReason::None},
        {indexLine("A11", "-1", "0"), 0, 0, 0, BadReason::DoesNotFit},
        {indexLine("A11", "1", "40000"), 0, 0, 0, BadReason::DoesNotFit},
    };
    for (const Case& c : cases) {
        const IntergisIndexLine parsed = parseIntergisIndex(c.line);
        EXPECT_EQ(parsed.refusal.reason, c.reason) << c.line;
        // The values of a refused line are not compared; the zeros in those rows are only fillers.
        if (c.reason != BadReason::None) continue;
        EXPECT_EQ(parsed.id, "0000000077");
        EXPECT_EQ(parsed.phase, c.phase) << c.line;
        EXPECT_EQ(parsed.index, c.index) << c.line;
        EXPECT_EQ(parsed.efficiency, c.efficiency) << c.line;
    }
}

TEST(ImportLinesTest, BreedPlanRunAndDataLines) {
    // The run type stands in column 21 with the date, as day, month and two-digit year, directly
    // after it.
    const BreedPlanRun run = parseBreedPlanRun(std::string(20, ' ') + "G01/06/21");
    EXPECT_EQ(run.type, 'G');
    EXPECT_EQ(run.date, rt::dayNumber(2021, 6, 1));
    // A line that ends before the type column gives a blank type.
    EXPECT_EQ(parseBreedPlanRun("short").type, ' ');
    const BreedPlanLine data = parseBreedPlanLine("XYZ1234            99FA");
    // The identity is a fixed 19 columns wide and keeps its blanks. The animal code is what
    // follows the first three characters, without the trailing blanks, and the rest of the line is
    // filled with blanks to a constant width.
    EXPECT_EQ(data.identity, "XYZ1234            ");
    EXPECT_EQ(data.animalCode, "1234");
    EXPECT_EQ(data.text.size(), kBreedPlanTextWidth);
    EXPECT_EQ(data.text.substr(0, 5), "99FA ");
    EXPECT_EQ(parseBreedPlanLine("XYZW1234").animalCode, "W1234");  // a four-character mark shifts the code
}

TEST(ImportLinesTest, ScaleLines) {
    // A dollar sign in front makes it a date line, here with a four-digit year.
    const ScaleLine date = parseScaleLine("$15/03/2021");
    EXPECT_TRUE(date.dateLine);
    EXPECT_EQ(date.date, rt::dayNumber(2021, 3, 15));
    const ScaleLine weighing = parseScaleLine("1234,450,128,3.5");
    EXPECT_EQ(weighing.animalCode, "1234");
    EXPECT_EQ(weighing.mass, 450);
    EXPECT_FLOAT_EQ(weighing.shoulderHeight, 128);
    EXPECT_FLOAT_EQ(weighing.conditionScore, 3.5f);
    // The empty third field reads as 0 and keeps its place, so 2 is still the condition score.
    const ScaleLine missing = parseScaleLine("1235,398,,2");
    EXPECT_EQ(missing.mass, 398);
    EXPECT_FLOAT_EQ(missing.shoulderHeight, 0);
    EXPECT_FLOAT_EQ(missing.conditionScore, 2);
    // A code longer than 14 characters is cut, while a mass that is too large or negative refuses
    // the line.
    EXPECT_EQ(parseScaleLine("ABCDEFGHIJKLMNOPQ,1").animalCode, "ABCDEFGHIJKLMN");
    EXPECT_TRUE(parseScaleLine("").empty);
    EXPECT_EQ(parseScaleLine("1,70000").refusal.reason, BadReason::DoesNotFit);
    EXPECT_EQ(parseScaleLine("1,-4").refusal.reason, BadReason::DoesNotFit);
}

TEST(LineReaderTest, LinesEndByLfOrCrLfAndALongLineIsCutAndFlagged) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kovantra-linereader.txt";
    {
        // Binary mode keeps the line ends as written, and the enclosing block closes the stream so
        // that all bytes are on disk before the reader opens the file.
        std::ofstream out(file, std::ios::binary);
        out << "one\r\ntwo\n" << std::string(25, 'x') << "\r\n" << std::string(10, 'y') << "\r\nlast";
    }
    rt::LineReader reader(10);
    ASSERT_TRUE(reader.open(file.string()));
    std::string line;
    bool tooLong = false;
    std::vector<std::pair<std::string, bool>> read;
    while (reader.next(line, tooLong)) read.emplace_back(line, tooLong);
    // Of the 25 x only the first 10 are returned and the rest is skipped up to the line end, so
    // the next read starts at the y. Ten y exactly fill the limit and are not flagged, because the
    // carriage return does not count. The last line needs no line end.
    EXPECT_EQ(read, (std::vector<std::pair<std::string, bool>>{{"one", false},
                                                               {"two", false},
                                                               {std::string(10, 'x'), true},
                                                               {std::string(10, 'y'), false},
                                                               {"last", false}}));
    // The count includes line ends and the skipped part of a long line; otherwise it would stay
    // below the file size.
    EXPECT_EQ(reader.bytesRead(), reader.size());
    // The file is closed first because Windows does not remove a file that is still open.
    reader.close();
    std::filesystem::remove(file);
    EXPECT_FALSE(reader.open((std::filesystem::temp_directory_path() / "kovantra-no-such-file").string()));
}

}  // namespace
