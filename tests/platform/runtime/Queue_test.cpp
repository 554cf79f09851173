/*
 * Checks an in-memory table of rows that is worked through a single row buffer. add and put copy
 * the buffer into the table, get copies a row out, and a current position counted from 1 decides
 * which row put and remove act on. An order built from member pointers serves sorted adds, lookups
 * by key, sorting and sorted puts. The change hash is compared before and after edits to tell
 * whether the content differs.
 */
#include "platform/runtime/Queue.h"

#include <gtest/gtest.h>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/FixedString.h"

namespace {

// changeHash without an argument works on the bytes of a row, so a field that leaves a gap could
// make equal rows hash differently. Twelve characters followed by four-byte fields leave none.
struct Candidate {
    rt::FixedString<12> code;  // no padding: the row hashes as its bytes
    std::int32_t adgIndex = 0;
    std::int32_t adaIndex = 0;
    std::uint32_t animalNumber = 0;
};

// The animal number stands for the whole row, so a test can compare the order of rows as one short
// list.
std::vector<std::uint32_t> numbers(const rt::Queue<Candidate>& queue) {
    std::vector<std::uint32_t> result;
    for (const auto& row : queue.rows()) result.push_back(row.animalNumber);
    return result;
}

void addRow(rt::Queue<Candidate>& queue, const char* code, int adg, int ada, std::uint32_t number) {
    queue.buffer() = {code, adg, ada, number};
    queue.add();
}

TEST(Queue, AddInKeyOrderKeepsEqualKeysInTheOrderAdded) {
    rt::Queue<Candidate> queue;
    auto byCode = rt::QueueOrder<Candidate>().ascending(&Candidate::code);
    // Trailing spaces do not count in a code, so "A  " equals "A" and 4 goes behind 2. Each new
    // row lands after its equals: A gives 2, 4, then B gives 1, 3, 6, then C gives 5.
    const std::pair<const char*, std::uint32_t> rows[] = {{"B", 1},   {"A", 2}, {"B", 3},
                                                          {"A  ", 4}, {"C", 5}, {"B", 6}};
    for (auto [code, number] : rows) {
        queue.buffer() = {code, 0, 0, number};
        queue.add(byCode);
    }
    EXPECT_EQ(numbers(queue), (std::vector<std::uint32_t>{2, 4, 1, 3, 6, 5}));
    EXPECT_EQ(queue.pointer(), 5u);  // the last added, "B" 6
}

TEST(Queue, MultiFieldSortAscendingAndDescendingIsStable) {
    rt::Queue<Candidate> queue;
    addRow(queue, "a", 110, 90, 30);
    addRow(queue, "b", 120, 80, 20);
    addRow(queue, "c", 110, 95, 10);
    addRow(queue, "d", 110, 90, 5);
    addRow(queue, "e", 120, 80, 20);
    // The 120 rows come first; b and e tie on all three fields and keep the order they were added
    // in. Among the 110 rows c leads with 95, then d comes before a because 5 is less than 30.
    queue.sort(rt::QueueOrder<Candidate>()
                   .descending(&Candidate::adgIndex)
                   .descending(&Candidate::adaIndex)
                   .ascending(&Candidate::animalNumber));
    std::vector<std::string> codes;
    for (const auto& row : queue.rows()) codes.emplace_back(row.code.clippedView());
    EXPECT_EQ(codes, (std::vector<std::string>{"b", "e", "c", "d", "a"}));
}

TEST(Queue, GetPutDeleteThroughTheBuffer) {
    rt::Queue<Candidate> queue;
    for (std::uint32_t n = 1; n <= 3; ++n) addRow(queue, "X", 0, 0, n * 10);
    auto byNumber = rt::QueueOrder<Candidate>().ascending(&Candidate::animalNumber);

    // A lookup by order needs just the key field filled in; get then loads the whole row, and put
    // writes the edited buffer back to it.
    queue.buffer().animalNumber = 20;
    ASSERT_TRUE(queue.get(byNumber));
    EXPECT_EQ(queue.pointer(), 2u);
    queue.buffer().code = "changed";
    ASSERT_TRUE(queue.put());
    EXPECT_EQ(queue.at(2).code, rt::FixedString<12>("changed"));

    // remove takes the row out of the table but leaves the buffer alone, which is why the add
    // below can put number 10 back.
    ASSERT_TRUE(queue.get(1));
    ASSERT_TRUE(queue.remove());
    EXPECT_EQ(numbers(queue), (std::vector<std::uint32_t>{20, 30}));
    EXPECT_FALSE(queue.put());  // nothing read since the delete
    EXPECT_EQ(rt::errorCode(), rt::kEntryNotFound);

    ASSERT_TRUE(queue.add(1));  // the buffer (number 10) back at the front
    EXPECT_EQ(rt::errorCode(), 0);
    EXPECT_EQ(numbers(queue), (std::vector<std::uint32_t>{10, 20, 30}));
    queue.buffer().animalNumber = 99;
    ASSERT_TRUE(queue.add(9));  // past the end: at the end
    EXPECT_EQ(queue.pointer(), 4u);

    // With four rows the valid positions are 1 to 4, so 0 and 5 are the nearest bad ones on either
    // side.
    for (std::size_t bad : {std::size_t{0}, std::size_t{5}}) EXPECT_FALSE(queue.get(bad)) << bad;
    queue.buffer().animalNumber = 77;
    EXPECT_FALSE(queue.get(byNumber));
    EXPECT_EQ(queue.buffer().animalNumber, 77u);  // a failed GET leaves the buffer

    queue.free();
    EXPECT_EQ(queue.records(), 0u);
    EXPECT_EQ(queue.pointer(), 0u);
}

TEST(Queue, PutInOrderMovesTheRowAfterItsEquals) {
    rt::Queue<Candidate> queue;
    auto byAdg = rt::QueueOrder<Candidate>().ascending(&Candidate::adgIndex);
    for (auto [adg, number] : {std::pair{100, 1}, {200, 2}, {300, 3}, {300, 4}}) {
        queue.buffer() = {"", adg, 0, static_cast<std::uint32_t>(number)};
        queue.add(byAdg);
    }
    queue.get(1);
    queue.buffer().adgIndex = 300;
    // The row moves from key 100 to 300 and goes behind the two rows that already have 300, from
    // position 1 to 4. The current position follows it.
    ASSERT_TRUE(queue.put(byAdg));
    EXPECT_EQ(numbers(queue), (std::vector<std::uint32_t>{2, 3, 4, 1}));
    EXPECT_EQ(queue.pointer(), 4u);

    // position reports where the buffer's key would go and moves nothing: the keys are now 200,
    // 300, 300, 300, so 250 belongs at 2 and 999 at 5, one past the last row.
    queue.buffer().adgIndex = 250;
    EXPECT_EQ(queue.position(byAdg), 2u);
    queue.buffer().adgIndex = 999;
    EXPECT_EQ(queue.position(byAdg), 5u);
}

TEST(Queue, ChangeHashFollowsTheContent) {
    rt::Queue<Candidate> queue;
    addRow(queue, "A", 1, 2, 3);
    addRow(queue, "B", 4, 5, 6);
    const auto original = queue.changeHash();

    queue.get(2);
    queue.put();  // unchanged
    EXPECT_EQ(queue.changeHash(), original);

    // put leaves row 2 current, so the following puts and the remove act on it without another
    // get. The hash depends on content and not on history: restoring 5, or adding the removed row
    // again, brings back the first value.
    queue.buffer().adaIndex = 7;
    queue.put();
    EXPECT_NE(queue.changeHash(), original);
    queue.buffer().adaIndex = 5;
    queue.put();
    EXPECT_EQ(queue.changeHash(), original);

    queue.remove();
    EXPECT_NE(queue.changeHash(), original);
    addRow(queue, "B", 4, 5, 6);
    EXPECT_EQ(queue.changeHash(), original);

    // Swapped rows are a change too.
    queue.sort(rt::QueueOrder<Candidate>().descending(&Candidate::code));
    EXPECT_NE(queue.changeHash(), original);
}

TEST(Queue, RowsOwningMemoryHashThroughTheCallersFunction) {
    struct Setting {
        std::string key;
        std::string value;
    };
    rt::Queue<Setting> queue;
    queue.buffer() = {"Mode", "SAVE"};
    queue.add();
    // A std::string refers to its text through a pointer, so the bytes of the row would not follow
    // the content. The zero character keeps key and value apart; without it "ab" with "c" would
    // hash like "a" with "bc".
    auto hash = [](const Setting& s) { return std::hash<std::string>()(s.key + '\0' + s.value); };
    auto before = queue.changeHash(hash);
    queue.get(1);
    queue.buffer().value = "ASK";
    queue.put();
    EXPECT_NE(queue.changeHash(hash), before);
}

}  // namespace
