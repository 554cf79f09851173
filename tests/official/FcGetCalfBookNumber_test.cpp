// Calf-book numbers: the spare book taking over, a used-up book without a
// spare issuing nothing, five-digit numbers kept whole, and a number issued
// from the breed record on disk when the caller's buffer is stale (another
// window issued numbers meanwhile).
#include <string>

#include "official/CalfBook.h"
#include "official/Vlk3b.h"
#include "tests/official/OfficialTest.h"

namespace {

using Outcome = vlk3b::CalfBookNumber::Outcome;

// Each test puts breeds on disk, issues numbers and reads the breed record back, so it checks both
// the number returned and what the book remembers.
class CalfBookTest : public officialtest::OfficialTest {
  protected:
    // The text members are plain pointers and own nothing: they point at literals in the test
    // cases, or at the two strings kept by onDisk.
    struct Book {
        const char* prefix;
        int start, end;
        const char* sparePrefix;
        int spareStart, spareEnd, lastUsed;
    };
    static void breed(const char* code, const Book& b) {
        add(dict::file::ZTB10, {{"B10:BREEDCODE", code},
                                {"B10:CURRENTCALFBOOKPREFIX", b.prefix},
                                {"B10:CURRENTSTARTINGNUMBER", std::to_string(b.start)},
                                {"B10:CURRENTENDINGNUMBER", std::to_string(b.end)},
                                {"B10:SPARECALFBOOKPREFIX", b.sparePrefix},
                                {"B10:SPARESTARTINGNUMBER", std::to_string(b.spareStart)},
                                {"B10:SPAREENDINGNUMBER", std::to_string(b.spareEnd)},
                                {"B10:LASTUSEDNUMBER", std::to_string(b.lastUsed)}});
    }
    // Fetches by code after clearing the buffer, so the result shows what was written and not what
    // an earlier call left in memory.
    static Book onDisk(const char* code) {
        dict::FileAccessClass& breeds = dict::Access::ZTB10();
        breeds.Open();
        breeds.ClearBuffer();
        dict::B10().BREEDCODE = code;
        EXPECT_EQ(breeds.Fetch(shared::keyIndex("B10:BREEDCODEKEY")), 0);
        breeds.Close();
        // Static, because the returned Book points into them. The next call overwrites both, so
        // only one result can be in use at a time.
        static std::string prefix, spare;
        const dict::ZTB10Record& b = dict::B10();
        prefix = b.CURRENTCALFBOOKPREFIX.clipped();
        spare = b.SPARECALFBOOKPREFIX.clipped();
        return {prefix.c_str(), b.CURRENTSTARTINGNUMBER, b.CURRENTENDINGNUMBER, spare.c_str(),
                b.SPARESTARTINGNUMBER, b.SPAREENDINGNUMBER, b.LASTUSEDNUMBER};
    }
    // Issues one number for the breed, its buffer primed with the code only.
    static vlk3b::CalfBookNumber issue(const char* code) {
        // Everything but the code is blank here, so the issuing function has to fetch the book
        // itself to know where it stands.
        dict::Access::ZTB10().ClearBuffer();
        dict::B10().BREEDCODE = code;
        return vlk3b::issueCalfBookNumber();
    }
};

TEST_F(CalfBookTest, NumbersComeFromTheCurrentBookThenTheSpareAndStopWhenBothAreUsedUp) {
    // In "spare", 102 is the last number of A1, so B2 moves into the current book, the spare
    // fields are emptied and number 1 is issued. In "usedup" there is no spare and the record
    // stays as it was. "wide" goes from 12344 to 12345 without losing a digit.
    struct Case {
        const char* name;
        Book before;
        Outcome outcome;
        const char* number;
        Book after;
    } cases[] = {
        {"next", {"AB", 1, 50, "", 0, 0, 7}, Outcome::Issued, "AB 8", {"AB", 1, 50, "", 0, 0, 8}},
        {"spare", {"A1", 100, 102, "B2", 1, 50, 102}, Outcome::Issued, "B2 1", {"B2", 1, 50, "", 0, 0, 1}},
        {"usedup", {"A1", 100, 102, "", 0, 0, 102}, Outcome::UsedUp, "", {"A1", 100, 102, "", 0, 0, 102}},
        {"wide", {"AB", 1, 20000, "", 0, 0, 12344}, Outcome::Issued, "AB 12345", {"AB", 1, 20000, "", 0, 0, 12345}},
    };
    for (const Case& c : cases) {
        // The case name doubles as the breed code, so each case works on its own record.
        breed(c.name, c.before);
        const vlk3b::CalfBookNumber got = issue(c.name);
        EXPECT_EQ(got.outcome, c.outcome) << c.name << (host.shown().empty() ? "" : host.shown().back().box.text);
        EXPECT_EQ(got.number, c.number) << c.name;
        const Book after = onDisk(c.name);
        EXPECT_EQ(std::string(after.prefix), c.after.prefix) << c.name;
        EXPECT_EQ(std::string(after.sparePrefix), c.after.sparePrefix) << c.name;
        EXPECT_EQ((std::vector<int>{after.start, after.end, after.spareStart, after.spareEnd, after.lastUsed}),
                  (std::vector<int>{c.after.start, c.after.end, c.after.spareStart, c.after.spareEnd,
                                    c.after.lastUsed}))
            << c.name;
    }
    // A used-up book stays used up; a breed not on file gets nothing.
    EXPECT_EQ(issue("usedup").outcome, Outcome::UsedUp);
    EXPECT_EQ(issue("none").outcome, Outcome::NoBreed);
    // Neither outcome shows a message box; telling the user is left to the caller.
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(CalfBookTest, AStaleBufferStillGetsTheNextNumberOnDisk) {
    breed("BR", {"AB", 1, 50, "", 0, 0, 10});
    // Two windows each with the breed record read before either issued.
    std::vector<std::string> numbers;
    dict::Access::ZTB10().Open();
    dict::Access::ZTB10().ClearBuffer();
    dict::B10().BREEDCODE = "BR";
    ASSERT_EQ(dict::Access::ZTB10().Fetch(shared::keyIndex("B10:BREEDCODEKEY")), 0);
    // A copy by value of the record with 10 as last number used; later fetches into the shared
    // buffer do not change it.
    const dict::ZTB10Record stale = dict::B10();
    for (int i = 0; i < 3; ++i) {
        // Puts the old 10 back before each call. Counting from the buffer would give AB 11 every
        // time; counting from disk gives 11, 12 and 13.
        dict::B10() = stale;
        numbers.push_back(vlk3b::FCGETCALFBOOKNUMBER());
    }
    // The fourth number is asked for from a procedure started by the host, which loads its own
    // copy of the stale record. It writes to numbers by reference, so it has to be done before the
    // comparison below.
    host_.start([&numbers, stale] {
        dict::B10() = stale;
        numbers.push_back(vlk3b::FCGETCALFBOOKNUMBER());
    });
    dict::Access::ZTB10().Close();
    EXPECT_EQ(numbers, (std::vector<std::string>{"AB 11", "AB 12", "AB 13", "AB 14"}));
    EXPECT_EQ(onDisk("BR").lastUsed, 14);
}

}  // namespace
