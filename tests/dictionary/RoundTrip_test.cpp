// Every keyed data file of the dictionary created, written and read back
// through the driver, with a record in which every field holds a value other
// than its default: layouts, keys and the driver's declarations agree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/LineFile.h"
#include "platform/storage/OdbcTable.h"
#include "tests/support/TarvelloSource.h"

namespace {

// A record image whose every field differs from a cleared record's.
std::vector<unsigned char> fullRecord(const storage::FileDeclaration& file) {
    // Bytes the switch leaves alone stay 0, and since the tests compare the whole record these
    // must come back as 0 too.
    std::vector<unsigned char> record(file.recordLength, 0);
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        const storage::FieldDeclaration& field = file.fields[i];
        unsigned char* at = record.data() + field.offset;
        // The field's one-based position is built into its value, so neighbouring fields of one
        // type differ and two swapped offsets show up in the comparison.
        const auto n = static_cast<std::uint32_t>(i + 1);
        using storage::FieldType;
        switch (field.type) {
            // The result lies between 1 and 250, so it cannot be mistaken for a cleared 0: n = 1
            // gives 2, n = 249 gives 250 and n = 250 gives 1.
            case FieldType::Byte:
                *at = static_cast<unsigned char>(n % 250 + 1);
                break;
            case FieldType::Short:
            case FieldType::UShort: {
                // Adding 300 puts the value beyond one byte, so a field stored as a single byte
                // would not come back whole: n = 1 gives 301. It goes in by memcpy because an
                // offset need not be aligned for its type.
                const auto v = static_cast<std::uint16_t>(n + 300);
                std::memcpy(at, &v, 2);
                break;
            }
            case FieldType::Long:
            case FieldType::ULong:
            case FieldType::Date: {
                // Anything above 65535 needs more than two bytes, so a field cut to 16 bits would
                // be noticed: n = 1 gives 70001. A date takes the same path, as a plain 32-bit
                // number.
                const std::uint32_t v = 70000 + n;
                std::memcpy(at, &v, 4);
                break;
            }
            case FieldType::SReal: {
                // A half has an exact binary form, so the value can be compared byte for byte
                // after the round trip: n = 1 gives 1.5.
                const float v = static_cast<float>(n) + 0.5f;
                std::memcpy(at, &v, 4);
                break;
            }
            case FieldType::Real: {
                // A quarter is exact in binary as well, which the bytewise comparison relies on.
                const double v = n + 0.25;
                std::memcpy(at, &v, 8);
                break;
            }
            case FieldType::Decimal:
                // A packed decimal holds two digits to a byte, with the sign in the last half
                // byte. A field of four bytes becomes 00 00 23 1C, the digits 231 and a plus sign;
                // a field of one byte has room for the digit 1 only.
                std::memset(at, 0, field.size);
                at[field.size - 1] = 0x1C;  // the last digit 1, positive
                if (field.size > 1) at[field.size - 2] = 0x23;
                break;
            case FieldType::String:
                // The letters fill the full width with no terminator or padding, so a lost last
                // character would show. Field n = 1 starts at 'B' and wraps round after 'Z'.
                for (std::uint32_t c = 0; c < field.size; ++c)
                    at[c] = static_cast<unsigned char>('A' + (n + c) % 26);
                break;
            case FieldType::CString:
                // The last byte is kept for the terminator, so the text is as long as the field
                // allows: with n = 1 a field of four bytes holds "bcd" and a 0.
                for (std::uint32_t c = 0; c + 1 < field.size; ++c)
                    at[c] = static_cast<unsigned char>('a' + (n + c) % 26);
                at[field.size - 1] = 0;
                break;
            // Fields of other types keep their zeros in the image. Those held outside the record
            // are filled through blob() by the keyed-file test.
            default:
                break;
        }
    }
    return record;
}

// Each TopSpeed file gets one record, which is read back without a key and then through every key.
// The whole record image is compared each time, so one shifted field is enough to fail.
TEST(RoundTrip, EveryKeyedFileKeepsARecordWithEveryFieldSet) {
    // The process id keeps runs at the same time apart, and the removal below clears what an
    // earlier run with the same id may have left.
    const auto root = std::filesystem::temp_directory_path() /
                      ("kovantra-dictionary-roundtrip-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // The loop changes the current folder for each file, so the starting one is remembered and put
    // back before the tree is removed.
    const auto before = rt::currentFolder();
    int tested = 0;
    for (const dict::FileInfo& info : dict::files()) {
        const storage::FileDeclaration& declaration = *info.declaration;
        if (declaration.driver != storage::Driver::TopSpeed) continue;
        SCOPED_TRACE(std::string(declaration.label));
        // With a folder to itself, no file can meet another of the same name. It is also made the
        // current folder, so that relative names end up in it.
        const auto folder = root / std::string(declaration.label);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(rt::setCurrentFolder(folder));
        // A declaration may take its path from a name variable, so all of them are pointed into
        // this folder. The file name is the part after the colon: "GLO:CS03" gives "CS03". Without
        // a colon, find() gives npos, npos + 1 wraps to 0 and the whole label is used, as for
        // "W50".
        for (const dict::NameVariableInfo& variable : dict::nameVariables())
            *variable.value =
                (folder / std::string(variable.label.substr(variable.label.find(':') + 1))).string();

        // declarationFor() gives the per-thread files a path of their own, worked out from the
        // name variables, so it is called after those are set.
        storage::KeyedFile file(dict::declarationFor(dict::indexOf(info)));
        ASSERT_EQ(file.create(), 0) << file.errorText();
        ASSERT_EQ(file.open(), 0) << file.errorText();
        const std::vector<unsigned char> expected = fullRecord(declaration);
        std::memcpy(file.record(), expected.data(), expected.size());
        // Fields kept outside the record are not part of the copied image. They are set by their
        // position in the declaration, before add() so that they are stored with the row.
        for (std::size_t i = 0; i < declaration.fields.size(); ++i)
            if (!storage::inRecord(declaration.fields[i])) file.blob(static_cast<int>(i)) = "photo bytes";
        ASSERT_EQ(file.add(), 0) << file.errorText();

        // The buffer still holds what was just added. Clearing it means the comparison can only
        // succeed with bytes that came from the file.
        file.clearRecord();
        ASSERT_EQ(file.set(), 0);
        ASSERT_EQ(file.next(), 0) << file.errorText();
        EXPECT_EQ(std::memcmp(file.record(), expected.data(), expected.size()), 0);
        for (std::size_t i = 0; i < declaration.fields.size(); ++i) {
            if (!storage::inRecord(declaration.fields[i])) {
                EXPECT_EQ(file.blob(static_cast<int>(i)), "photo bytes");
            }
        }
        // Read back through every key as well.
        for (int key = 0; key < static_cast<int>(declaration.keys.size()); ++key) {
            // For each key, next() returning 0 shows that the key has an entry leading to the
            // record.
            ASSERT_EQ(file.set(key), 0);
            ASSERT_EQ(file.next(), 0) << declaration.keys[key].label;
            EXPECT_EQ(std::memcmp(file.record(), expected.data(), expected.size()), 0)
                << declaration.keys[key].label;
        }
        EXPECT_EQ(file.records(), 1);
        file.close();
        ++tested;
    }
    rt::setCurrentFolder(before);
    std::filesystem::remove_all(root);
    // The fixed count keeps the test from passing when the loop skips files. It has to change
    // whenever a TopSpeed file joins or leaves the dictionary.
    EXPECT_EQ(tested, 123);
}

TEST(RoundTrip, TwoThreadsHoldTheWorkFilesExclusivelyAtTheSameTime) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-workfile-threads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Both threads start from this one name; the dictionary derives a different path from it for
    // each of them.
    dict::names::W50 = (folder / "ZtW50").string();

    // A result of -1 means the thread never got as far as opening, 0 means success and -2 a row
    // count other than one. Other values are error codes from open() or add().
    int results[2] = {-1, -1};
    std::string paths[2];
    // The body runs after window() has returned, so n is captured by value. The arrays are
    // captured by reference and outlive the threads, because runUntilIdle() finishes before the
    // test reads them.
    auto window = [&](int n) {
        return [&, n] {
            storage::KeyedFile work(dict::declarationFor(dict::file::ZTW50));
            work.create();
            // The open denies all sharing, and the file stays open across the yield below. If both
            // threads used one path, the second open would be refused.
            results[n] = work.open(storage::open_mode::readWrite | storage::open_mode::denyAll);
            auto& row = *reinterpret_cast<dict::ZTW50Record*>(work.record());
            row = dict::ZTW50Record{};
            row.ANIMALNUMBER = static_cast<std::uint32_t>(n + 1);
            // Each later step runs only while the result is 0, so the first error code is the one
            // reported.
            if (results[n] == 0) results[n] = work.add();
            rt::yield();  // the other window works while this one holds its file
            // By now the other thread has had its turn to add a row. This copy must still count
            // one; rows landing in a common file would give two, and so -2.
            if (results[n] == 0) results[n] = work.records() == 1 ? 0 : -2;
            paths[n] = work.databasePath();
            work.close();
        };
    };
    rt::start(window(0));
    rt::start(window(1));
    rt::runUntilIdle();
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    EXPECT_NE(paths[0], paths[1]);
    // Each copy is emptied when its thread ends and kept for a later thread; no journal is left.
    for (const auto& left : std::filesystem::directory_iterator(folder)) {
        const std::string path = left.path().string();
        // The folder's own lock file and the two copies with their "-lock" companions may stay.
        // Any other name counts as something left behind.
        if (left.path().filename() == storage::folderLockName) continue;
        if (path == paths[0] || path == paths[1] || path == paths[0] + "-lock" || path == paths[1] + "-lock")
            continue;
        ADD_FAILURE() << "left behind: " << left.path();
    }
    std::filesystem::remove_all(folder);
}

TEST(RoundTrip, LineFilesKeepALineOfTheirFullWidth) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-linefiles-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto before = rt::currentFolder();
    ASSERT_TRUE(rt::setCurrentFolder(folder));
    // The name variable and the current folder both point into the test folder, so the files stay
    // there whether their path comes from a variable or is relative.
    dict::GLO::EXPORT = (folder / "query.Csv").string();
    for (const int index : {dict::file::JWA90, dict::file::ZTWEXP}) {
        const storage::FileDeclaration& declaration = dict::declarationFor(index);
        SCOPED_TRACE(std::string(declaration.label));
        storage::LineFile file(declaration);
        ASSERT_EQ(file.create(), 0) << file.errorText();
        ASSERT_EQ(file.open(), 0) << file.errorText();
        // The line is exactly as long as the declared record, the widest that should fit, so
        // losing even one character makes the texts differ.
        const std::string line(declaration.recordLength, 'x');
        file.setText(line);
        ASSERT_EQ(file.add(), 0) << file.errorText();
        // Closing and opening again makes the read start from the stored file and not from a state
        // left by writing.
        file.close();
        ASSERT_EQ(file.open(), 0) << file.errorText();
        EXPECT_EQ(file.records(), 1);
        ASSERT_EQ(file.set(), 0);
        ASSERT_EQ(file.next(), 0) << file.errorText();
        EXPECT_EQ(file.text(), line);
        file.close();
    }
    rt::setCurrentFolder(before);
    std::filesystem::remove_all(folder);
}

// The recorder's tables as a data source "Tarvello" holds them: every column
// text, named as the field without its prefix.
TEST(RoundTrip, EveryRecorderTableKeepsARowWithEveryColumnSet) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-recorder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The tables below are opened from their declarations alone, so the data source has to be in
    // place before the loop.
    const testsupport::TarvelloSource source(folder);
    int tested = 0;
    for (const dict::FileInfo& info : dict::files()) {
        const storage::FileDeclaration& declaration = *info.declaration;
        if (declaration.driver != storage::Driver::Odbc) continue;
        SCOPED_TRACE(std::string(declaration.label));
        // These tables are not ours to create, so the declaration must say so, and the test opens
        // them without the create() call that the keyed files need.
        EXPECT_FALSE(declaration.createWhenMissing());
        storage::OdbcTable table(declaration);
        ASSERT_EQ(table.open(), 0) << table.errorText();
        const std::vector<unsigned char> expected = fullRecord(declaration);
        std::memcpy(table.record(), expected.data(), expected.size());
        ASSERT_EQ(table.add(), 0) << table.errorText();
        // Zeroing the buffer makes sure that the values compared below were fetched by next().
        std::memset(table.record(), 0, expected.size());
        ASSERT_EQ(table.set(), 0) << table.errorText();
        ASSERT_EQ(table.next(), 0) << table.errorText();
        // The columns hold text, so each number is turned into text and back before this
        // comparison. Simple fractions such as 1.5 come through that without rounding.
        EXPECT_EQ(std::memcmp(table.record(), expected.data(), expected.size()), 0);
        EXPECT_EQ(table.records(), 1);
        table.close();
        ++tested;
    }
    // As with the keyed files, the count must follow the dictionary when a recorder table is added
    // or dropped.
    EXPECT_EQ(tested, 22);
    std::filesystem::remove_all(folder);
}

}  // namespace
