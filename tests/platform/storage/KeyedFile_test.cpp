#include "platform/storage/KeyedFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <tuple>

#include "platform/storage/Connection.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/ScratchFiles.h"
#include "platform/storage/Transaction.h"

#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::KeyedFile;

class KeyedFileTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        KeyedFile maker(animals);
        ASSERT_EQ(maker.create(), 0);
        ASSERT_EQ(file.open(), 0);
    }
    void fill() {
        ASSERT_EQ(addAnimal(file, 1, "AB12", "Bella", 100, "R1"), 0);
        ASSERT_EQ(addAnimal(file, 2, "cd34", "anna", 300), 0);
        ASSERT_EQ(addAnimal(file, 3, "EF56", "Bella", 200, "R3"), 0);
        ASSERT_EQ(addAnimal(file, 4, "gh78", "Carla", 300), 0);
        ASSERT_EQ(addAnimal(file, 5, "IJ90", "bella", 300, "r2"), 0);
    }
    KeyedFile file{animals};
};

TEST_F(KeyedFileTest, FileIsOneSqliteDatabaseNamedWithTps) {
    EXPECT_TRUE(std::filesystem::exists(folder() / "ZtAnimal.tps"));
    // Found again whatever the case of the name on disk.
    file.close();
    std::filesystem::rename(folder() / "ZtAnimal.tps", folder() / "ZTANIMAL.TPS");
    EXPECT_EQ(file.open(), 0);
    EXPECT_EQ(file.databasePath(), (folder() / "ZTANIMAL.TPS").string());
}

TEST_F(KeyedFileTest, KeyOrderWithEqualKeysInInsertionOrder) {
    fill();
    EXPECT_EQ(file.records(), 5);
    struct Case {
        int key;
        bool forward;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {-1, true, {1, 2, 3, 4, 5}},
        {NumberKey, false, {5, 4, 3, 2, 1}},
        {NameKey, true, {2, 1, 3, 5, 4}},   // no case: anna, Bella, Bella, bella (as added), Carla
        {NameKey, false, {4, 5, 3, 1, 2}},
        {RegKey, true, {1, 5, 3}},          // optional: blank registrations left out; r2 between R1 and R3
        {BirthKey, true, {2, 5, 4, 3, 1}},  // birth descending, then name: 300 anna, bella, Carla; 200; 100
        {BirthKey, false, {1, 3, 4, 5, 2}},
    };
    for (const Case& c : cases) {
        file.set(c.key);
        EXPECT_EQ(readAll(file, c.forward), c.expected) << "key " << c.key << (c.forward ? " next" : " previous");
    }
}

TEST_F(KeyedFileTest, SetFromBufferAndExactGet) {
    fill();
    // First record >= "BELLA" by name, reading on.
    file.clearRecord();
    SET_TEXT(animal(file).name, "BELLA");
    file.setFromRecord(NameKey);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{1, 3, 5, 4}));
    // Descending component: birth <= 200 first.
    file.clearRecord();
    animal(file).birth = 250;
    file.setFromRecord(BirthKey);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{3, 1}));

    file.clearRecord();
    SET_TEXT(animal(file).code, "ef56");
    ASSERT_EQ(file.get(CodeKey), 0);
    EXPECT_EQ(animal(file).number, 3u);
    EXPECT_EQ(TEXT(animal(file).code), "EF56");  // the stored spelling replaces the typed one

    file.clearRecord();
    SET_TEXT(animal(file).code, "none");
    animal(file).number = 77;
    EXPECT_EQ(file.get(CodeKey), storage::RecordNotFound);
    EXPECT_EQ(animal(file).number, 77u);  // a failed get leaves the buffer alone
    EXPECT_EQ(file.errorText(), "Record not found");
}

// A look-up of a few fields: the buffer holds them and the key's fields as
// stored, and nothing of the record it held before; such a record is not
// written back, and a failed look-up leaves the buffer alone.
TEST_F(KeyedFileTest, GetFieldsReadsTheNamedFieldsAndTheKeysOverACleanRecord) {
    fill();
    struct Seen {
        std::uint32_t number;
        std::string code, name;
        std::int32_t birth;
        std::string reg;
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [&] {
        const Animal& a = animal(file);
        return Seen{a.number, TEXT(a.code), TEXT(a.name), a.birth, TEXT(a.reg)};
    };
    struct Case {
        int key;
        const char* code;
        const char* name;
        std::vector<int> fields;
        Seen expected;
    } cases[] = {
        {CodeKey, "ef56", "", {2}, {0, "EF56", "Bella", 0, ""}},
        {CodeKey, "ef56", "", {0, 3}, {3, "EF56", "", 200, ""}},
        {NameKey, "", "BELLA", {0}, {1, "", "Bella", 0, ""}},  // of equal keys the first added
        {RegKey, "", "", {0}, {}},                             // optional: blank is no record
    };
    for (const Case& c : cases) {
        // The buffer holds another whole record first: none of it may stay.
        file.clearRecord();
        animal(file).number = 4;
        ASSERT_EQ(file.get(NumberKey), 0);
        SET_TEXT(animal(file).code, c.code);
        SET_TEXT(animal(file).name, c.name);
        SET_TEXT(animal(file).reg, "");
        const Animal before = animal(file);
        const int rc = file.getFields(c.key, c.fields);
        if (c.expected == Seen{}) {
            EXPECT_EQ(rc, storage::RecordNotFound) << c.key;
            EXPECT_EQ(std::memcmp(&before, file.record(), sizeof before), 0) << c.key;
            continue;
        }
        ASSERT_EQ(rc, 0) << c.key;
        EXPECT_EQ(seen(), c.expected) << c.key;
        EXPECT_EQ(animal(file).score, 0.0f);
        EXPECT_EQ(file.put(), storage::NoRecord) << c.key;
        EXPECT_EQ(file.erase(), storage::NoRecord) << c.key;
    }
    // The records read stand as stored.
    file.clearRecord();
    animal(file).number = 3;
    ASSERT_EQ(file.get(NumberKey), 0);
    EXPECT_EQ(seen(), (Seen{3, "EF56", "Bella", 200, "R3"}));
    EXPECT_EQ(file.getFields(NumberKey, {99}), storage::NotSupported);
}

TEST_F(KeyedFileTest, UniqueKeysRefuseDuplicatesWithoutRegardToCase) {
    fill();
    EXPECT_EQ(addAnimal(file, 6, "ab12", "Dup"), storage::DuplicateKey);
    EXPECT_EQ(addAnimal(file, 6, "ZZ", "Dup", 0, "R1 "), storage::DuplicateKey);
    EXPECT_EQ(addAnimal(file, 1, "ZZ", "Dup"), storage::DuplicateKey);
    // Optional unique key: any number of records with it blank.
    EXPECT_EQ(addAnimal(file, 7, "YY", "Blank"), 0);
    EXPECT_EQ(file.records(), 6);

    file.clearRecord();
    SET_TEXT(animal(file).code, "Cd34");
    EXPECT_TRUE(file.duplicate());
    // After a refused add the duplicated record is named even if it was the one last read.
    file.clearRecord();
    SET_TEXT(animal(file).code, "EF56");
    ASSERT_EQ(file.get(CodeKey), 0);
    animal(file).number = 50;
    EXPECT_EQ(file.add(), storage::DuplicateKey);
    EXPECT_TRUE(file.duplicate(CodeKey));
    file.clearRecord();
    SET_TEXT(animal(file).code, "Cd34");
    SET_TEXT(animal(file).code, "new");
    animal(file).number = 99;
    EXPECT_FALSE(file.duplicate());
}

TEST_F(KeyedFileTest, PutAndDeleteOfTheCurrentRecordKeepReadingCorrect) {
    fill();
    // Delete while reading by name.
    file.set(NameKey);
    std::vector<std::uint32_t> seen;
    while (file.next() == 0) {
        seen.push_back(animal(file).number);
        if (animal(file).number == 1) {
            ASSERT_EQ(file.erase(), 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{2, 1, 3, 5, 4}));
    EXPECT_EQ(file.records(), 4);

    // Rename every animal to a name further along: each is visited once.
    file.set(NameKey);
    seen.clear();
    while (file.next() == 0) {
        seen.push_back(animal(file).number);
        SET_TEXT(animal(file).name, numbered("Zulu ", animal(file).number));
        ASSERT_EQ(file.put(), 0);
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{2, 3, 5, 4}));

    // Another open of the file (an alias) adds a record ahead of the reader.
    KeyedFile alias(animals);
    ASSERT_EQ(alias.open(), 0);
    file.set(NumberKey);
    ASSERT_EQ(file.next(), 0);
    ASSERT_EQ(addAnimal(alias, 9, "NEW", "New"), 0);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{3, 4, 5, 9}));
    EXPECT_EQ(animal(file).number, 9u);  // the alias never touched this buffer
}

// The key collations compare the stored UTF-8 texts as their Windows-1252
// bytes, trailing blanks not significant, KVNOCASE over the upper case; a
// character Windows-1252 lacks sorts after every other.
TEST_F(KeyedFileTest, KeyCollationsCompareTheTextsAsWindows1252) {
    const struct Case {
        const char *a, *b;  // UTF-8
        int noCase, exact;
    } cases[] = {
        {"abc", "ABC", 0, 1},
        {"abc", "abc   ", 0, 0},
        {"ab", "abc", -1, -1},
        {"ab", "ab\x01", 1, 1},
        {"M\xC3\xBCller", "MULLER", 1, 1},
        {"M\xC3\xBCLLER", "m\xC3\x9Cller", 0, -1},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 0, 1},
        {"z", "\xC3\xA9", -1, -1},
        {"a\xE2\x82\xAC", "a~", 1, 1},
        {"a\xE4\xB8\x80", "a\xC3\xBF", 1, 1},
        {"KALF10", "kalf9", -1, -1},
        {"", "   ", 0, 0},
    };
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file.connection()->db(),
                                 "SELECT (?1 > ?2 COLLATE KVNOCASE) - (?1 < ?2 COLLATE KVNOCASE), "
                                 "(?1 > ?2 COLLATE KVTEXT) - (?1 < ?2 COLLATE KVTEXT)",
                                 -1, &s, nullptr),
              SQLITE_OK);
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            sqlite3_bind_text(s, 1, swapped ? c.b : c.a, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, swapped ? c.a : c.b, -1, SQLITE_STATIC);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            const int sign = swapped ? -1 : 1;
            EXPECT_EQ(sqlite3_column_int(s, 0), sign * c.noCase) << c.a << " / " << c.b;
            EXPECT_EQ(sqlite3_column_int(s, 1), sign * c.exact) << c.a << " / " << c.b;
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
}

// A range read for a few fields: each record holds those fields and the
// key's, everything else blank, in the key's order across batches; such a
// record is not written back; the next range reads whole records again.
TEST_F(KeyedFileTest, ARangeReadForSomeFieldsGivesThoseAndTheKeysOnly) {
    for (std::uint32_t n = 1; n <= 40; ++n)
        ASSERT_EQ(addAnimal(file, n, numbered("C", n), numbered("Name", 100 - n), n % 2 ? 300 : 200,
                            numbered("R", n)),
                  0);
    std::vector<std::uint32_t> whole;
    const auto range300 = [&](const std::vector<int>* fields) {
        file.clearRecord();
        animal(file).birth = 300;
        return fields ? file.setRange(BirthKey, 1, *fields) : file.setRange(BirthKey, 1);
    };
    ASSERT_EQ(range300(nullptr), 0);
    while (file.next() == 0) whole.push_back(animal(file).number);
    ASSERT_EQ(whole.size(), 20u);

    const std::vector<int> codeOnly{1};  // AN:CODE; the key gives birth and name
    ASSERT_EQ(range300(&codeOnly), 0);
    std::size_t read = 0;
    while (file.next() == 0) {
        const Animal& a = animal(file);
        ASSERT_LT(read, whole.size());
        const std::uint32_t n = whole[read++];
        EXPECT_EQ(TEXT(a.code), numbered("C", n));
        EXPECT_EQ(TEXT(a.name), numbered("Name", 100 - n));
        EXPECT_EQ(a.birth, 300);
        EXPECT_EQ(a.number, 0u) << "not asked for";
        EXPECT_EQ(TEXT(a.reg), "") << "not asked for";
        if (read == 3) {
            EXPECT_EQ(file.put(), storage::NoRecord);
            EXPECT_EQ(file.erase(), storage::NoRecord);
        }
    }
    EXPECT_EQ(read, whole.size());
    EXPECT_EQ(file.records(), 40);

    ASSERT_EQ(range300(nullptr), 0);
    ASSERT_EQ(file.next(), 0);
    EXPECT_EQ(animal(file).number, whole[0]);
    EXPECT_EQ(TEXT(animal(file).reg), numbered("R", whole[0]));
    SET_TEXT(animal(file).reg, "RX");
    EXPECT_EQ(file.put(), 0);
}

// Each add stores the buffer as it stands, whatever was added before from it:
// fields changed or not since the last add, text made shorter or longer or
// blank, text outside ASCII, after a refused add and after the file was
// opened again.
TEST_F(KeyedFileTest, EachAddStoresTheBufferWhateverTheAddsBeforeIt) {
    struct Step {
        std::uint32_t number;
        const char* code;
        const char* name;  // Windows-1252
        std::int32_t birth;
        const char* reg;
        bool reopen;  // the file closed and opened again first
        bool refused;  // a duplicate code
    };
    const Step steps[] = {
        {1, "AB12", "Bella", 100, "R1", false, false},
        {2, "AB13", "Bella", 100, "R2", false, false},       // only the number, code and reg change
        {3, "AB14", "Bo", 100, "", false, false},            // a shorter name, a blank reg
        {4, "AB14", "Bo", 100, "R4", false, true},           // the code taken
        {5, "AB15", "B\xe9lla von Gr\xfcn", 100, "R5", false, false},
        {6, "AB16", "B\xe9lla von Gr\xfcn", 200, "R6", false, false},
        {7, "AB17", "B\xe9lla von Gr\xfcn", 200, "R7", true, false},
        {8, "AB18", "", 0, "", false, false},
    };
    std::vector<std::pair<std::uint32_t, std::vector<unsigned char>>> added;
    file.clearRecord();
    for (const Step& step : steps) {
        if (step.reopen) {
            std::vector<unsigned char> kept(file.record(), file.record() + file.recordLength());
            ASSERT_EQ(file.close(), 0);
            ASSERT_EQ(file.open(), 0);
            std::memcpy(file.record(), kept.data(), kept.size());
        }
        Animal& a = animal(file);
        a.number = step.number;
        SET_TEXT(a.code, step.code);
        SET_TEXT(a.name, step.name);
        a.birth = step.birth;
        SET_TEXT(a.reg, step.reg);
        a.score = static_cast<float>(step.number) / 2;
        if (step.refused) {
            EXPECT_EQ(file.add(), storage::DuplicateKey) << step.number;
            continue;
        }
        ASSERT_EQ(file.add(), 0) << step.number;
        added.emplace_back(step.number, std::vector<unsigned char>(file.record(), file.record() + file.recordLength()));
    }
    EXPECT_EQ(file.records(), static_cast<long>(added.size()));
    KeyedFile reader(animals);
    ASSERT_EQ(reader.open(), 0);
    for (const auto& [number, image] : added) {
        reader.clearRecord();
        animal(reader).number = number;
        ASSERT_EQ(reader.get(NumberKey), 0) << number;
        EXPECT_EQ(std::vector<unsigned char>(reader.record(), reader.record() + reader.recordLength()), image)
            << number;
    }
}

// Two files of one connection (an alias of the same data) adding in turn:
// each add stores its own buffer, whatever the other added in between.
TEST_F(KeyedFileTest, AddsOfTwoFilesOfOneConnectionInTurnStoreEachItsOwnBuffer) {
    KeyedFile other(animals);
    ASSERT_EQ(other.open(), 0);
    ASSERT_EQ(addAnimal(file, 11, "AA11", "Annie", 110, "R11"), 0);
    ASSERT_EQ(addAnimal(other, 12, "BB12", "Bess", 120, "R12"), 0);
    ASSERT_EQ(addAnimal(file, 13, "AA13", "Annie", 110, "R13"), 0);  // the name and birth as in its last add
    ASSERT_EQ(addAnimal(other, 14, "BB14", "Bess", 120, "R14"), 0);
    for (const auto& [number, name, reg] : {std::tuple{13u, "Annie", "R13"}, std::tuple{14u, "Bess", "R14"}}) {
        KeyedFile reader(animals);
        ASSERT_EQ(reader.open(), 0);
        animal(reader).number = number;
        ASSERT_EQ(reader.get(NumberKey), 0) << number;
        EXPECT_EQ(TEXT(animal(reader).name), name) << number;
        EXPECT_EQ(TEXT(animal(reader).reg), reg) << number;
    }
}

// On a unique key no other record shares the key of the record last read,
// unless a write since gave another record that key: reading on then finds it.
TEST_F(KeyedFileTest, ReadingOnAUniqueKeyFindsARecordGivenTheKeyOfTheOneLastRead) {
    fill();
    file.set(NumberKey);
    for (std::uint32_t n = 1; n <= 4; ++n) {  // the first batch, read through
        ASSERT_EQ(file.next(), 0);
        ASSERT_EQ(animal(file).number, n);
    }
    KeyedFile other(animals);
    ASSERT_EQ(other.open(), 0);
    other.clearRecord();
    animal(other).number = 4;
    ASSERT_EQ(other.get(NumberKey), 0);
    animal(other).number = 40;
    ASSERT_EQ(other.put(), 0);
    ASSERT_EQ(addAnimal(other, 4, "NEW4", "Dora"), 0);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{4, 5, 40}));
}

TEST_F(KeyedFileTest, RangeOfAKeyPrefix) {
    fill();
    ASSERT_EQ(addAnimal(file, 6, "KL12", "Bella", 250), 0);
    auto range300 = [&] {
        file.clearRecord();
        animal(file).birth = 300;
        return file.setRange(BirthKey, 1);  // birth = 300, in name order
    };
    ASSERT_EQ(range300(), 0);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{2, 5, 4}));
    range300();
    EXPECT_EQ(readAll(file, false), (std::vector<std::uint32_t>{4, 5, 2}));
    // A position taken inside the range brings the range back with it.
    range300();
    file.next();
    file.next();
    const std::string position = file.position();
    file.next();
    file.reset(position);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{5, 4}));
    // Into another order the position carries its own key, without the range.
    file.set(NameKey);
    file.reset(position);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{5, 4, 6, 3, 1}));
}

// A scan reads one key's records in one statement: its optional key's own
// condition, a range of leading components and a field condition narrow it;
// only the named fields come back, and the buffer and order stay as they were.
TEST_F(KeyedFileTest, ScanReadsOnlyTheNamedFieldsOfAKeysRange) {
    fill();
    struct Seen {
        std::uint32_t number;
        std::string name;
        std::int32_t birth;
        bool operator==(const Seen&) const = default;
    };
    auto scan = [&](int key, int components, const storage::FieldCondition* condition) {
        Animal range{};
        range.birth = 300;
        std::vector<Seen> seen;
        EXPECT_EQ(
            file.scan(key, reinterpret_cast<const unsigned char*>(&range), components, condition, {0, 3},
                      [&](const unsigned char* image) {
                          const Animal& a = *reinterpret_cast<const Animal*>(image);
                          seen.push_back({a.number, TEXT(a.name), a.birth});
                      }),
            0);
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.number < b.number; });
        return seen;
    };
    file.set(NameKey);
    ASSERT_EQ(file.next(), 0);
    const Animal before = animal(file);
    storage::FieldCondition above;
    above.field = 0;
    above.op = storage::FieldCondition::Op::Greater;
    above.number = 2;
    struct Case {
        int key, components;
        const storage::FieldCondition* condition;
        std::vector<Seen> seen;
    } cases[] = {
        {NumberKey, 0, nullptr, {{1, "", 100}, {2, "", 300}, {3, "", 200}, {4, "", 300}, {5, "", 300}}},
        {RegKey,
         0,
         nullptr,
         {{1, "", 100}, {3, "", 200}, {5, "", 300}}},  // optional: a blank number left out
        {BirthKey, 1, nullptr, {{2, "", 300}, {4, "", 300}, {5, "", 300}}},
        {BirthKey, 1, &above, {{4, "", 300}, {5, "", 300}}},
    };
    for (const Case& c : cases) EXPECT_EQ(scan(c.key, c.components, c.condition), c.seen) << c.key;
    EXPECT_EQ(std::memcmp(&before, file.record(), sizeof before), 0);
    EXPECT_EQ(file.next(), 0);  // the order goes on where it was
    storage::FieldCondition unreadable;
    unreadable.field = 6;  // a REAL: no field condition
    EXPECT_EQ(file.scan(NumberKey, nullptr, 0, &unreadable, {0}, [](const unsigned char*) {}),
              storage::NotSupported);
}

// The records in the order they were added, with only the named fields, and
// each one's place: the same place a read in file order gives, by which the
// whole record is read again.
TEST_F(KeyedFileTest, ScanInFileOrderGivesTheNamedFieldsAndEachRecordsPlace) {
    fill();
    file.clearRecord();
    animal(file).number = 3;
    ASSERT_EQ(file.get(NumberKey), 0);
    ASSERT_EQ(file.erase(), 0);
    ASSERT_EQ(addAnimal(file, 6, "KL12", "Dora", 400), 0);
    std::vector<std::string> places;
    file.set(-1);
    while (file.next() == 0) places.push_back(file.position());
    file.set(NameKey);
    ASSERT_EQ(file.next(), 0);
    const Animal before = animal(file);
    std::vector<std::string> names, seenPlaces;
    std::vector<std::uint32_t> numbers;
    ASSERT_EQ(file.scanInFileOrder({2},
                                   [&](const unsigned char* image, const std::string& place) {
                                       const Animal& a = *reinterpret_cast<const Animal*>(image);
                                       names.push_back(TEXT(a.name));
                                       numbers.push_back(a.number);
                                       seenPlaces.push_back(place);
                                   }),
              0);
    EXPECT_EQ(names, (std::vector<std::string>{"Bella", "anna", "Carla", "bella", "Dora"}));
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>(5, 0)));  // not read
    EXPECT_EQ(seenPlaces, places);
    EXPECT_EQ(std::memcmp(&before, file.record(), sizeof before), 0);
    EXPECT_EQ(file.next(), 0);  // the order goes on where it was
    ASSERT_EQ(file.getByPosition(seenPlaces[2]), 0);
    EXPECT_EQ(animal(file).number, 4u);
}

TEST_F(KeyedFileTest, PositionAndReset) {
    fill();
    file.set(NameKey);
    file.next();
    file.next();  // record 1
    const std::string position = file.position();
    file.next();
    ASSERT_EQ(file.reset(position), 0);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{1, 3, 5, 4}));
    ASSERT_EQ(file.getByPosition(position), 0);
    EXPECT_EQ(animal(file).number, 1u);
}

// A reset back to a record of the batch in hand (or of the rows read just
// before it) reads on from there, but never past a write made since: the
// changed record is read as it is now.
TEST_F(KeyedFileTest, AResetIntoTheBatchInHandReadsOnAndSeesWritesSince) {
    fill();
    file.set(NumberKey);
    ASSERT_EQ(file.next(), 0);
    ASSERT_EQ(file.next(), 0);
    const std::string second = file.position();
    ASSERT_EQ(file.next(), 0);
    ASSERT_EQ(file.reset(second), 0);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{2, 3, 4, 5}));
    // Read past the first batch (of four): the rows read before stay in hand.
    ASSERT_EQ(file.reset(second), 0);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{2, 3, 4, 5}));
    ASSERT_EQ(file.reset(second), 0);
    ASSERT_EQ(file.next(), 0);
    EXPECT_EQ(TEXT(animal(file).name), "anna");

    file.set(NumberKey);
    ASSERT_EQ(file.next(), 0);
    ASSERT_EQ(file.next(), 0);
    ASSERT_EQ(file.next(), 0);
    KeyedFile other(animals);
    ASSERT_EQ(other.open(), 0);
    other.clearRecord();
    animal(other).number = 3;
    ASSERT_EQ(other.get(NumberKey), 0);
    SET_TEXT(animal(other).name, "Zelda");
    ASSERT_EQ(other.put(), 0);
    ASSERT_EQ(file.reset(second), 0);
    ASSERT_EQ(file.next(), 0);
    EXPECT_EQ(animal(file).number, 2u);
    ASSERT_EQ(file.next(), 0);
    EXPECT_EQ(animal(file).number, 3u);
    EXPECT_EQ(TEXT(animal(file).name), "Zelda");
}

// Reading on from any record's position, either way, gives the rest of the
// key's order; every statement such a read runs searches the key's index
// (asked of SQLite's planner, so a scan shows whatever the file's size).
TEST_F(KeyedFileTest, PositionedReadsSearchTheKeysIndex) {
    fill();
    for (std::uint32_t n = 6; n <= 14; ++n)  // equal names and births, blank and set registrations
        ASSERT_EQ(addAnimal(file, n, numbered("x", n), n % 2 ? "BELLA" : "Anna", 300 - 100 * (n % 3),
                            n % 3 ? numbered("R", n) : ""),
                  0);
    std::vector<std::string> seeks;
    bool capturing = false;
    struct Capture {
        std::vector<std::string>* seeks;
        bool* on;
    } capture{&seeks, &capturing};
    sqlite3_trace_v2(
        file.connection()->db(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto* c = static_cast<Capture*>(context);
            const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (*c->on && sql.find(" LIMIT ") != std::string::npos) c->seeks->push_back(sql);  // reads in an order
            return 0;
        },
        &capture);
    const struct Case {
        int key;
        const char* index;
    } cases[] = {
        {-1, "INTEGER PRIMARY KEY"}, {NumberKey, "records.NUMBERKEY"}, {CodeKey, "records.CODEKEY"},
        {NameKey, "records.NAMEKEY"}, {RegKey, "records.REGKEY"},       {BirthKey, "records.BIRTHKEY"},
    };
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            file.set(c.key);
            const std::vector<std::uint32_t> order = readAll(file, forward);
            std::vector<std::string> positions;
            file.set(c.key);
            while ((forward ? file.next() : file.previous()) == 0) positions.push_back(file.position());
            seeks.clear();
            capturing = true;
            for (std::size_t i = 0; i < positions.size(); ++i) {
                file.set(c.key);  // nothing in hand: the reset reads from the file (a batch in hand would
                                  // serve it)
                ASSERT_EQ(file.reset(positions[i]), 0);
                EXPECT_EQ(readAll(file, forward), std::vector<std::uint32_t>(order.begin() + i, order.end()))
                    << "key " << c.key << " from " << i << (forward ? " next" : " previous");
                if (c.key < 0 || !forward) continue;
                // The first record at or after the record's own key values.
                ASSERT_EQ(file.getByPosition(positions[i]), 0);
                file.setFromRecord(c.key);
                const std::vector<std::uint32_t> rest = readAll(file);
                ASSERT_FALSE(rest.empty());
                EXPECT_TRUE(std::equal(rest.rbegin(), rest.rend(), order.rbegin()))
                    << "key " << c.key << " set from " << i;
            }
            capturing = false;
            ASSERT_FALSE(seeks.empty());
            for (const std::string& sql : seeks) {
                sqlite3_stmt* plan = nullptr;
                ASSERT_EQ(sqlite3_prepare_v2(file.connection()->db(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan,
                                             nullptr),
                          SQLITE_OK);
                while (sqlite3_step(plan) == SQLITE_ROW) {
                    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
                    EXPECT_TRUE(detail.starts_with("SEARCH ") && detail.find(c.index) != std::string::npos)
                        << detail << "\n  for " << sql;
                }
                sqlite3_finalize(plan);
            }
        }
    }
    sqlite3_trace_v2(file.connection()->db(), 0, nullptr, nullptr);
}

// A condition that a key component be not blank: reading from the start
// lists the same records in the same order as testing every record would,
// whether the component leads the key or follows a range, runs up or down,
// and whatever sorts below a blank (a control character, also after
// leading blanks); the reads cross batches.
TEST_F(KeyedFileTest, ANotBlankConditionOnAKeyComponentListsWhatTestingEachRecordWould) {
    static constexpr KeyComponent byBirthNameDown[] = {{3, false}, {2, true}};
    static constexpr KeyDeclaration downKeys[] = {
        {.label = "AN:NUMBERKEY", .flags = kf::primary | kf::noCase, .components = byNumber},
        {.label = "AN:BIRTHNAMEDOWN", .flags = kf::noCase, .components = byBirthNameDown},
    };
    static constexpr storage::FileDeclaration down = {
        .label = "ZTAD", .prefix = "AN", .physicalName = "ZtDown", .flags = storage::file_flags::create,
        .recordLength = 54, .fields = animalFields, .keys = downKeys};
    KeyedFile downward(down);
    ASSERT_EQ(KeyedFile(down).create(), 0);
    ASSERT_EQ(downward.open(), 0);
    const struct {
        std::int32_t birth;
        const char* name;
    } records[] = {
        {300, ""},     {300, "\x01x"}, {300, " \x02"}, {300, "anna"}, {300, "Bella"}, {300, ""},
        {300, "carla"}, {300, " "},     {300, "Dora"},  {300, ""},     {300, "eve"},   {300, "Fay"},
        {200, ""},      {200, "Zed"},   {400, ""},      {400, "Abe"},  {300, "bella"},
    };
    std::uint32_t number = 0;
    for (const auto& r : records) {
        ++number;
        ASSERT_EQ(addAnimal(file, number, numbered("C", number), r.name, r.birth), 0);
        ASSERT_EQ(addAnimal(downward, number, numbered("C", number), r.name, r.birth), 0);
    }
    storage::FieldCondition named;
    named.field = 2;  // AN:NAME
    named.op = storage::FieldCondition::Op::NotEqual;
    named.isText = true;
    const auto condition = std::make_shared<const storage::FieldCondition>(named);
    auto named300 = [&](const std::vector<std::uint32_t>& numbers, bool all) {
        std::vector<std::uint32_t> kept;
        for (std::uint32_t n : numbers) {
            const std::string name = records[n - 1].name;
            if (name.find_first_not_of(' ') != std::string::npos && (all || records[n - 1].birth == 300))
                kept.push_back(n);
        }
        return kept;
    };
    const struct Case {
        KeyedFile* file;
        int key;
        bool ranged;  // birth = 300
    } cases[] = {{&file, NameKey, false}, {&file, BirthKey, true}, {&downward, 1, true}};
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.file->declaration().label << " key " << c.key
                                            << (forward ? " next" : " previous"));
            auto start = [&] {
                c.file->clearRecord();
                animal(*c.file).birth = 300;
                return c.ranged ? c.file->setRange(c.key, 1) : c.file->set(c.key);
            };
            ASSERT_EQ(c.file->setCondition(nullptr), 0);
            ASSERT_EQ(start(), 0);
            const std::vector<std::uint32_t> expected = named300(readAll(*c.file, forward), !c.ranged);
            ASSERT_GE(expected.size(), 6u);
            ASSERT_EQ(c.file->setCondition(condition), 0);
            ASSERT_EQ(start(), 0);
            EXPECT_EQ(readAll(*c.file, forward), expected);
        }
        c.file->setCondition(nullptr);
    }
}

TEST_F(KeyedFileTest, FieldValuesRoundTripAndTextIsUtf8OnDisk) {
    file.clearRecord();
    Animal& a = animal(file);
    a.number = 4000000000u;
    SET_TEXT(a.code, "\xC9T\xC9");  // ÉTÉ in Windows-1252
    SET_TEXT(a.name, "M\xFCller \x80");
    a.birth = -5;
    const unsigned char mass[4] = {0x12, 0x34, 0x56, 0x7D};  // -123456.7 -> DECIMAL(7,2) -12345.67
    std::memcpy(a.mass, mass, 4);
    a.score = 1.5f;
    ASSERT_EQ(file.add(), 0);
    const Animal written = a;
    file.clearRecord();
    SET_TEXT(animal(file).code, "\xE9t\xE9");  // no-case match on accented letters
    ASSERT_EQ(file.get(CodeKey), 0);
    EXPECT_EQ(std::memcmp(&animal(file), &written, sizeof written), 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT NAME, MASS FROM records", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "M\xC3\xBCller \xE2\x82\xAC");
    EXPECT_EQ(sqlite3_column_int64(s, 1), -1234567);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(KeyedFileTest, ErrorsOfOpen) {
    EXPECT_EQ(file.open(), storage::FileAlreadyOpen);
    file.close();

    constexpr storage::FileDeclaration missing = {.label = "M", .prefix = "AN", .physicalName = "Nowhere",
                                                  .recordLength = 54, .fields = animalFields};
    KeyedFile none(missing);
    EXPECT_EQ(none.open(), storage::FileNotFound);

    // A declaration whose layout differs from the stored one.
    FieldDeclaration wider[std::size(animalFields)];
    std::copy(std::begin(animalFields), std::end(animalFields), wider);
    wider[6] = {.label = "AN:SCORE", .type = FieldType::Real, .offset = 50, .size = 8};
    storage::FileDeclaration changed = animals;
    changed.fields = wider;
    changed.recordLength = 58;
    KeyedFile other(changed);
    EXPECT_EQ(other.open(), storage::InvalidStructure);

    // Keys that differ: 46 until the keys are built.
    storage::FileDeclaration fewerKeys = animals;
    fewerKeys.keys = std::span(animalKeys).first(3);
    KeyedFile rekeyed(fewerKeys);
    EXPECT_EQ(rekeyed.open(), storage::KeysNeedRebuild);
    EXPECT_EQ(rekeyed.build(), 0);
    EXPECT_EQ(rekeyed.open(), 0);
    rekeyed.close();
    EXPECT_EQ(file.open(), storage::KeysNeedRebuild);
    EXPECT_EQ(file.build(), 0);
    EXPECT_EQ(file.open(), 0);
    file.close();

    // An index dropped by another tool.
    sqlite3* db = nullptr;
    sqlite3_open(file.databasePath().c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, "DROP INDEX \"records.NAMEKEY\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(file.open(), storage::KeysNeedRebuild);
    std::vector<std::pair<int, std::string>> progress;
    file.setBuildProgress([&](int percent, std::string_view key) { progress.emplace_back(percent, key); });
    EXPECT_EQ(file.build(), 0);
    EXPECT_EQ(progress, (std::vector<std::pair<int, std::string>>{{0, "AN:NUMBERKEY"},
                                                                   {20, "AN:CODEKEY"},
                                                                   {40, "AN:NAMEKEY"},
                                                                   {60, "AN:REGKEY"},
                                                                   {80, "AN:BIRTHKEY"},
                                                                   {100, ""}}));
    EXPECT_EQ(file.open(), 0);
}

// A declaration's layout is built once for all its opens; a declaration
// changed in place, or made anew where another was, is known by its contents
// and opens as what it now declares.
TEST_F(KeyedFileTest, ADeclarationChangedInPlaceOpensAsItNowDeclares) {
    file.close();
    FieldDeclaration fields[std::size(animalFields)];
    std::copy(std::begin(animalFields), std::end(animalFields), fields);
    KeyDeclaration keys[std::size(animalKeys)];
    std::copy(std::begin(animalKeys), std::end(animalKeys), keys);
    storage::FileDeclaration declaration = animals;
    declaration.fields = fields;
    declaration.keys = keys;
    const auto opens = [&] {
        KeyedFile f(declaration);
        return f.open();
    };
    ASSERT_EQ(opens(), 0);

    fields[6].type = FieldType::Long;  // the same width, another type
    EXPECT_EQ(opens(), storage::InvalidStructure);
    fields[6].type = FieldType::SReal;
    fields[1].label = "AN:KODE";  // another column name
    EXPECT_EQ(opens(), storage::InvalidStructure);
    fields[1].label = "AN:CODE;";  // a name SQL cannot take
    EXPECT_EQ(opens(), storage::InvalidStructure);
    fields[1].label = "AN:CODE";
    keys[2].flags = kf::unique | kf::noCase;
    EXPECT_EQ(opens(), storage::KeysNeedRebuild);
    keys[2].flags = kf::noCase;
    EXPECT_EQ(opens(), 0);

    // Another declaration over the same fields, as a thread's copy of a work
    // file is, opens as what it declares: with the same keys as the first,
    // with fewer keys as a file whose keys need building.
    std::vector<storage::FileDeclaration> others(2, declaration);
    others[1].keys = std::span<const KeyDeclaration>(keys, std::size(keys) - 1);
    const int expected[] = {0, storage::KeysNeedRebuild};
    for (std::size_t i = 0; i < others.size(); ++i) {
        KeyedFile f(others[i]);
        EXPECT_EQ(f.open(), expected[i]) << i;
    }
    EXPECT_EQ(opens(), 0);
}

// A connection a logical thread let go of serves the next thread that opens
// the file, with the pages it kept: that thread reads what another program
// wrote meanwhile, and a file put in place of the one it had open.
TEST_F(KeyedFileTest, TheNextThreadReadsTheFileAsItIsNow) {
    fill();
    file.close();
    const auto nameOnAnotherThread = [&](std::uint32_t number) {
        std::string name;
        rt::start([&] {
            KeyedFile f(animals);
            ASSERT_EQ(f.open(), 0);
            f.clearRecord();
            animal(f).number = number;
            if (f.get(NumberKey) == 0) name = TEXT(animal(f).name);
        });
        rt::runUntilIdle();
        return name;
    };
    EXPECT_EQ(nameOnAnotherThread(3), "Bella");
    const std::filesystem::path path = folder() / "ZtAnimal.tps", kept = folder() / "kept.tps";
    std::filesystem::copy_file(path, kept);
    {
        int error = 0;
        const auto other = storage::Connection::openPrivate(path.string(), error);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->exec("UPDATE records SET NAME = 'Dora' WHERE NUMBER = 3"), SQLITE_OK);
    }
    EXPECT_EQ(nameOnAnotherThread(3), "Dora");
    std::filesystem::rename(kept, path);
    EXPECT_EQ(nameOnAnotherThread(3), "Bella");
    // The bytes of the file written over in place, as a copy over it does.
    std::filesystem::copy_file(path, kept);
    {
        int error = 0;
        const auto other = storage::Connection::openPrivate(path.string(), error);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->exec("UPDATE records SET NAME = 'Erin' WHERE NUMBER = 3"), SQLITE_OK);
    }
    EXPECT_EQ(nameOnAnotherThread(3), "Erin");
    std::filesystem::copy_file(kept, path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(nameOnAnotherThread(3), "Bella");
}

// A folder removed and made anew has a lock file of its own: the writer
// lock of an open there is held on that file, not on the one removed with
// the old folder, which a thread of this process had last worked under.
TEST_F(KeyedFileTest, AFolderMadeAnewIsLockedThroughItsOwnLockFile) {
    ASSERT_EQ(addAnimal(file, 1, "AB12", "Bella"), 0);
    file.close();
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    KeyedFile maker(animals);
    ASSERT_EQ(maker.create(), 0);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.stream(), 0);  // holds the folder's writer lock until its flush
    const int probe = ::open((folder() / storage::folderLockName).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_TRUE(storage::files::byteHeldElsewhere(probe, 0).value_or(false));
    ::close(probe);
    EXPECT_EQ(file.flush(), 0);
}

// A thread's scratch file keeps its journal, emptied, between commits (the
// next write opens it again instead of making a new file) and still rolls
// back through it; a data file's journal goes after each commit.
TEST_F(KeyedFileTest, AScratchFileKeepsItsEmptiedJournalBetweenCommits) {
    const std::filesystem::path scratchPath = folder() / "ZtScratch";
    storage::markScratchFile(scratchPath.string());
    storage::FileDeclaration declaration = animals;
    declaration.physicalName = "ZtScratch";
    {
        KeyedFile scratch(declaration);
        ASSERT_EQ(scratch.create(), 0);
        ASSERT_EQ(scratch.open(), 0);
        ASSERT_EQ(addAnimal(scratch, 1, "AB12", "Bella"), 0);
        const std::filesystem::path journal = folder() / "ZtScratch.tps-journal";
        ASSERT_TRUE(std::filesystem::exists(journal));
        EXPECT_EQ(std::filesystem::file_size(journal), 0u);
        KeyedFile* const enlisted[] = {&scratch};
        ASSERT_EQ(storage::logout(std::chrono::seconds(1), enlisted), 0);
        ASSERT_EQ(addAnimal(scratch, 2, "CD34", "Anna"), 0);
        ASSERT_EQ(storage::rollback(), 0);
        EXPECT_EQ(scratch.records(), 1);
    }
    storage::forgetScratchFile(scratchPath.string());
    fill();
    EXPECT_FALSE(std::filesystem::exists(folder() / "ZtAnimal.tps-journal"));
}

// The lock file beside a data file goes with it when nobody holds it, and a
// new lock file made afterwards keeps the sharing modes.
TEST_F(KeyedFileTest, RemoveAndRenameTakeTheLockFileAlong) {
    fill();
    const std::filesystem::path lock = folder() / "ZtAnimal.tps-lock", movedLock = folder() / "ZtMoved.tps-lock";
    ASSERT_TRUE(std::filesystem::exists(lock));
    KeyedFile alias(animals);
    ASSERT_EQ(alias.open(), 0);
    file.close();
    EXPECT_EQ(file.remove(), storage::AccessDenied);  // held by the alias: file and lock file stay
    EXPECT_EQ(file.rename("ZtMoved"), storage::AccessDenied);
    EXPECT_TRUE(std::filesystem::exists(lock));
    alias.close();

    EXPECT_EQ(file.rename("ZtMoved"), 0);
    EXPECT_FALSE(std::filesystem::exists(lock));
    storage::FileDeclaration moved = animals;
    moved.physicalName = "ZtMoved";
    KeyedFile first(moved), second(moved);
    ASSERT_EQ(first.open(storage::open_mode::readWrite | storage::open_mode::denyAll), 0);
    EXPECT_EQ(second.open(), storage::AccessDenied);
    EXPECT_EQ(first.records(), 5);
    first.close();
    EXPECT_EQ(second.remove(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder() / "ZtMoved.tps"));
    EXPECT_FALSE(std::filesystem::exists(movedLock));
    EXPECT_EQ(second.remove(), storage::FileNotFound);  // and makes no lock file for a missing one
    EXPECT_EQ(file.rename("ZtMoved"), storage::FileNotFound);
    EXPECT_FALSE(std::filesystem::exists(movedLock));
    EXPECT_FALSE(std::filesystem::exists(lock));

    // Made again, the file is shared through a fresh lock file.
    ASSERT_EQ(file.create(), 0);
    ASSERT_EQ(file.open(storage::open_mode::readWrite | storage::open_mode::denyAll), 0);
    EXPECT_EQ(alias.open(), storage::AccessDenied);

    // Never renamed over a file someone has open.
    file.close();
    ASSERT_EQ(first.create(), 0);
    ASSERT_EQ(first.open(), 0);
    EXPECT_EQ(file.rename("ZtMoved"), storage::AccessDenied);
    EXPECT_TRUE(std::filesystem::exists(folder() / "ZtAnimal.tps"));
    EXPECT_EQ(first.records(), 0);
    first.close();
    EXPECT_EQ(file.rename("ZtMoved"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder() / "ZtAnimal.tps"));
    EXPECT_FALSE(std::filesystem::exists(lock));
}

TEST_F(KeyedFileTest, DamagedOrForeignFilesGiveErrorsNotCrashes) {
    fill();
    file.close();
    const std::filesystem::path path = folder() / "ZtAnimal.tps";
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"text file", [&] { std::ofstream(path, std::ios::trunc) << "this is not a data file\n"; }},
        {"empty file", [&] { std::ofstream(path, std::ios::trunc); }},
        {"foreign database",
         [&] {
             std::filesystem::remove(path);
             sqlite3* db;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        c.damage();
        KeyedFile f(animals);
        const int rc = f.open();
        EXPECT_EQ(rc, storage::InvalidStructure) << c.what;
    }
    // Pages overwritten in the middle of a real file.
    KeyedFile maker(animals);
    ASSERT_EQ(maker.create(), 0);
    ASSERT_EQ(maker.open(), 0);
    maker.stream();
    for (std::uint32_t i = 0; i < 500; ++i) addAnimal(maker, i + 1, numbered("C", i), numbered("Name ", i));
    maker.flush();
    maker.close();
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 3);
        const std::string junk(8192, '\x5A');
        f.write(junk.data(), junk.size());
    }
    KeyedFile damaged(animals);
    int rc = damaged.open();
    if (rc == 0) {
        damaged.set(NameKey);
        while ((rc = damaged.next()) == 0) {
        }
    }
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, storage::NoRecord);
}

TEST_F(KeyedFileTest, WatchDetectsChangeByAnotherOpen) {
    fill();
    KeyedFile other(animals);
    ASSERT_EQ(other.open(), 0);
    file.clearRecord();
    animal(file).number = 2;
    file.watch();
    ASSERT_EQ(file.get(NumberKey), 0);
    other.clearRecord();
    animal(other).number = 2;
    ASSERT_EQ(other.get(NumberKey), 0);
    SET_TEXT(animal(other).name, "Changed");
    ASSERT_EQ(other.put(), 0);
    SET_TEXT(animal(file).name, "Mine");
    EXPECT_EQ(file.put(), storage::ChangedByOther);
    file.watch();
    ASSERT_EQ(file.get(NumberKey), 0);
    EXPECT_EQ(TEXT(animal(file).name), "Changed");
    SET_TEXT(animal(file).name, "Mine");
    EXPECT_EQ(file.put(), 0);
}

TEST_F(KeyedFileTest, ModesAndEmpty) {
    fill();
    EXPECT_EQ(file.empty(), storage::AccessDenied);  // needs an exclusive open
    file.close();
    ASSERT_EQ(file.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0);
    EXPECT_EQ(addAnimal(file, 8, "RO", "Read only"), storage::AccessDenied);
    file.close();
    ASSERT_EQ(file.open(storage::open_mode::readWrite | storage::open_mode::denyAll), 0);
    KeyedFile second(animals);
    EXPECT_EQ(second.open(), storage::AccessDenied);
    EXPECT_EQ(file.empty(), 0);
    EXPECT_EQ(file.records(), 0);
    file.close();
    EXPECT_EQ(second.open(), 0);
}

// A second open is refused when the first denies what it does or does what
// it denies, in every mix of access and sharing; the old platform's
// compatibility mode (0) denies writing.
TEST_F(KeyedFileTest, SharingModesRefuseWhatTheOtherOpenDeniesOrDoes) {
    namespace mode = storage::open_mode;
    file.close();
    const struct Case {
        std::uint8_t first, second;
        bool refused;
    } cases[] = {
        {mode::readWrite | mode::denyNone, mode::readWrite | mode::denyNone, false},
        {mode::readWrite | mode::denyNone, mode::readOnly | mode::denyWrite, true},
        {mode::readOnly | mode::denyNone, mode::readOnly | mode::denyWrite, false},
        {mode::readOnly | mode::denyWrite, mode::readOnly | mode::denyNone, false},
        {mode::readOnly | mode::denyWrite, mode::readWrite | mode::denyNone, true},
        {mode::readOnly | mode::denyWrite, mode::writeOnly | mode::denyNone, true},
        {mode::writeOnly | mode::denyNone, mode::readOnly | mode::denyRead, false},
        {mode::writeOnly | mode::denyNone, mode::writeOnly | mode::denyRead, false},
        {mode::readOnly | mode::denyNone, mode::readOnly | mode::denyRead, true},
        {mode::writeOnly | mode::denyRead, mode::readOnly | mode::denyNone, true},
        {mode::writeOnly | mode::denyRead, mode::writeOnly | mode::denyNone, false},
        {mode::writeOnly | mode::denyWrite, mode::readOnly | mode::denyRead, false},
        {mode::readOnly | mode::denyWrite, mode::writeOnly | mode::denyRead, true},
        {mode::readWrite | mode::denyAll, mode::readOnly | mode::denyNone, true},
        {mode::readOnly | mode::denyNone, mode::readWrite | mode::denyAll, true},
        {mode::writeOnly | mode::denyNone, mode::readOnly | mode::denyAll, true},
        {mode::readOnly, mode::readOnly | mode::denyNone, false},
        {mode::readOnly, mode::readWrite | mode::denyNone, true},
        {mode::readOnly | mode::denyNone, mode::readOnly, false},
        {mode::readWrite | mode::denyNone, mode::readOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << "first 0x" << int(c.first) << ", second 0x" << int(c.second));
        KeyedFile first(animals), second(animals);
        ASSERT_EQ(first.open(c.first), 0);
        EXPECT_EQ(second.open(c.second), c.refused ? storage::AccessDenied : storage::NoError);
        first.close();
        if (c.refused) {
            EXPECT_EQ(second.open(c.second), 0);  // nothing of the refused open stays behind
        }
        second.close();
        // Closed, neither open holds anything any more.
        const int probe = ::open((folder() / "ZtAnimal.tps-lock").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(probe, 0);
        EXPECT_FALSE(storage::files::bytesHeldElsewhere(probe, 0, 5).value_or(true));
        ::close(probe);
    }
}

TEST_F(KeyedFileTest, StreamCommitsOnFlush) {
    ASSERT_EQ(file.stream(), 0);
    for (std::uint32_t i = 1; i <= 100; ++i) ASSERT_EQ(addAnimal(file, i, numbered("S", i), "Streamed"), 0);
    ASSERT_EQ(file.flush(), 0);
    KeyedFile other(animals);
    ASSERT_EQ(other.open(), 0);
    EXPECT_EQ(other.records(), 100);
}

}  // namespace

namespace {

using namespace fixture;
using storage::KeyedFile;

class KeyedFileNamesTest : public TempFolder {};

TEST_F(KeyedFileNamesTest, SeveralTablesInOneDatabase) {
    storage::FileDeclaration forms = animals, menus = animals;
    forms.physicalName = "Lang\\!FORMS";
    menus.physicalName = "LANG\\!Menus";
    KeyedFile a(forms), b(menus);
    EXPECT_EQ(a.open(), storage::FileNotFound);
    ASSERT_EQ(a.create(), 0);
    EXPECT_EQ(b.open(), storage::FileNotFound);  // the database is there, the table not yet
    ASSERT_EQ(b.create(), 0);
    ASSERT_EQ(a.open(), 0);
    ASSERT_EQ(b.open(), 0);
    ASSERT_EQ(addAnimal(a, 1, "A", "Form"), 0);
    ASSERT_EQ(addAnimal(b, 1, "A", "Menu"), 0);
    ASSERT_EQ(addAnimal(b, 2, "B", "Menu"), 0);
    EXPECT_EQ(a.records(), 1);
    EXPECT_EQ(b.records(), 2);
    EXPECT_EQ(a.databasePath(), b.databasePath());
    // Lang.tps, its lock file and the folder's lock file
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 3);
}

TEST_F(KeyedFileNamesTest, NameVariableIsReadAtEachOpen) {
    char variable[128];
    std::filesystem::create_directory(folder() / "English");
    std::filesystem::create_directory(folder() / "Afrikaans");
    auto point = [&](const std::string& path) {
        std::memset(variable, ' ', sizeof variable);
        std::memcpy(variable, path.data(), path.size());
    };
    storage::FileDeclaration codes = animals;
    codes.physicalName = {};
    codes.nameVariable = {.label = "GLO:CS03", .bytes = variable, .width = sizeof variable};
    KeyedFile f(codes);
    point((folder() / "English" / "ZkS03E").string());
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    point((folder() / "Afrikaans" / "ZkS03A").string());
    ASSERT_EQ(addAnimal(f, 1, "E", "English"), 0);  // the open file stays where it was
    f.close();
    EXPECT_EQ(f.open(), storage::FileNotFound);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    EXPECT_EQ(f.records(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder() / "English" / "ZkS03E.tps"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "Afrikaans" / "ZkS03A.tps"));
}

TEST_F(KeyedFileNamesTest, BlobTravelsWithItsRecord) {
    static constexpr FieldDeclaration photoFields[] = {
        {.label = "F55:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
        {.label = "F55:FOTO", .type = FieldType::Blob},
    };
    static constexpr KeyComponent photoKey[] = {{0, false}};
    static constexpr KeyDeclaration photoKeys[] = {{.label = "F55:KEY", .flags = kf::primary, .components = photoKey}};
    static constexpr storage::FileDeclaration photos = {.label = "ZTF055", .prefix = "F55", .physicalName = "ZTF055",
                                                        .recordLength = 4, .fields = photoFields, .keys = photoKeys};
    KeyedFile f(photos);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    const std::string image("\x89PNG\0\x01\x02", 7);
    *reinterpret_cast<std::uint32_t*>(f.record()) = 5;
    f.blob(1) = image;
    ASSERT_EQ(f.add(), 0);
    f.clearRecord();
    EXPECT_TRUE(f.blob(1).empty());
    *reinterpret_cast<std::uint32_t*>(f.record()) = 5;
    ASSERT_EQ(f.get(0), 0);
    EXPECT_EQ(f.blob(1), image);
}

}  // namespace

#include "platform/storage/Transaction.h"

namespace {

TEST_F(KeyedFileNamesTest, MemoryTablesLiveInTheProcessWithoutTransactions) {
    storage::FileDeclaration memory = animals;
    memory.driver = storage::Driver::Memory;
    memory.physicalName = "BrowseRows";
    KeyedFile f(memory), g(memory);
    EXPECT_EQ(f.open(), storage::FileNotFound);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    ASSERT_EQ(addAnimal(f, 2, "B", "second"), 0);
    ASSERT_EQ(addAnimal(f, 1, "A", "first"), 0);
    ASSERT_EQ(g.open(), 0);  // another open sees the same rows
    g.set(NumberKey);
    EXPECT_EQ(readAll(g), (std::vector<std::uint32_t>{1, 2}));
    KeyedFile* list[] = {&f};
    EXPECT_EQ(storage::logout(std::chrono::seconds(1), list), storage::NotSupported);
    EXPECT_EQ(f.empty(), 0);
    EXPECT_EQ(g.records(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

// Clearing a whole file in one statement, shared with other opens: inside a
// transaction the records come back with its rollback; read-only refuses.
TEST_F(KeyedFileTest, EraseAllGoesWithItsTransaction) {
    fill();
    KeyedFile reader(animals);
    ASSERT_EQ(reader.open(), 0);
    KeyedFile* list[] = {&file};
    ASSERT_EQ(storage::logout(std::chrono::seconds(1), list), 0);
    EXPECT_EQ(file.eraseAll(), 0);
    EXPECT_EQ(file.records(), 0);
    ASSERT_EQ(storage::rollback(), 0);
    file.set(NumberKey);
    EXPECT_EQ(readAll(file), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));

    EXPECT_EQ(file.eraseAll(), 0);  // outside a transaction it is made at once
    EXPECT_EQ(reader.records(), 0);
    ASSERT_EQ(addAnimal(reader, 7, "NEW", "After"), 0);
    reader.close();
    ASSERT_EQ(reader.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0);
    EXPECT_EQ(reader.eraseAll(), storage::AccessDenied);
    EXPECT_EQ(file.records(), 1);
}

}  // namespace

// Decimals too long for an integer column are stored as their plain text, and
// their keys still order, find and position by value.
TEST_F(KeyedFileNamesTest, LongDecimalKeysOrderByValue) {
    static constexpr FieldDeclaration fields[] = {
        {.label = "LD:NUMBER", .type = FieldType::ULong, .offset = 0, .size = 4},
        {.label = "LD:AMOUNT", .type = FieldType::Decimal, .offset = 4, .size = 13, .digits = 25, .places = 2},
    };
    static constexpr KeyComponent byAmount[] = {{1, false}};
    static constexpr KeyComponent byAmountDescending[] = {{1, true}};
    static constexpr KeyDeclaration keys[] = {
        {.label = "LD:AMOUNTKEY", .flags = kf::optional, .components = byAmount},
        {.label = "LD:DOWNKEY", .flags = kf::unique, .components = byAmountDescending},
    };
    static constexpr storage::FileDeclaration amounts = {.label = "LD", .prefix = "LD", .physicalName = "Amounts",
                                                  .flags = storage::file_flags::create, .recordLength = 17,
                                                  .fields = fields, .keys = keys};
    KeyedFile f(amounts);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    auto put = [&](std::uint32_t number, const std::string& amount) {
        std::memcpy(f.record(), &number, 4);
        storage::packText(f.record() + 4, 13, 2, amount);
    };
    const char* values[] = {"10", "-100.5", "9.99", "123456789012345678901.25", "0", "-2", "100", "-0.01"};
    for (std::uint32_t i = 0; i < std::size(values); ++i) {
        put(i + 1, values[i]);
        ASSERT_EQ(f.add(), 0) << values[i];
    }
    put(99, "10.00");
    EXPECT_EQ(f.add(), storage::DuplicateKey);  // the same value however it was written

    auto numbers = [&](bool forward) {
        std::vector<std::uint32_t> out;
        while ((forward ? f.next() : f.previous()) == 0) out.push_back(*reinterpret_cast<std::uint32_t*>(f.record()));
        return out;
    };
    f.set(0);  // optional: zero left out
    EXPECT_EQ(numbers(true), (std::vector<std::uint32_t>{2, 6, 8, 3, 1, 7, 4}));
    f.set(1);
    EXPECT_EQ(numbers(true), (std::vector<std::uint32_t>{4, 7, 1, 3, 5, 8, 6, 2}));
    put(0, "5");
    f.setFromRecord(0);
    EXPECT_EQ(numbers(true), (std::vector<std::uint32_t>{3, 1, 7, 4}));
    put(0, "-2");
    f.setFromRecord(1);
    EXPECT_EQ(numbers(false), (std::vector<std::uint32_t>{6, 8, 5, 3, 1, 7, 4}));
    put(0, "100.00");
    ASSERT_EQ(f.get(1), 0);
    EXPECT_EQ(*reinterpret_cast<std::uint32_t*>(f.record()), 7u);

    // What other tools read stays the plain decimal.
    sqlite3* db = nullptr;
    sqlite3_open(f.databasePath().c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"AMOUNT\" FROM records WHERE \"NUMBER\" = 4", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "123456789012345678901.25");
    sqlite3_finalize(s);
    sqlite3_close(db);
}
