/*
 * Checks reading and writing of text lines, and reading of fixed-size blocks, against real files
 * in a temporary folder. A constexpr declaration gives the record size and file name, and the
 * object under test is built from it. Writing goes through create, open, setText, add and close,
 * and the raw bytes are compared after close. Reading starts from a file made with ofstream and
 * calls next() until it returns NoRecord.
 */
#include "platform/storage/LineFile.h"

#include <fstream>
#include <sstream>

#include "tests/platform/storage/Fixture.h"

namespace {

using namespace fixture;
using storage::LineFile;

constexpr FieldDeclaration lineField[] = {{.label = "A90:LINE", .type = FieldType::String, .offset = 0, .size = 12}};
constexpr storage::FileDeclaration exportLines = {.label = "JWA90", .prefix = "A90", .physicalName = "JWA90",
                                                  .driver = storage::Driver::Ascii, .flags = storage::file_flags::create,
                                                  .recordLength = 12, .fields = lineField};

// Binary mode keeps the CR LF pairs visible. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LineFileTest : public TempFolder {};

TEST_F(LineFileTest, WritesClippedCrlfLinesAndAppends) {
    LineFile f(exportLines);
    EXPECT_EQ(f.open(), storage::FileNotFound);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.open(), 0);
    // Trailing blanks are dropped, leading ones stay, an empty text still makes a line, and the
    // byte E9 is written unchanged.
    for (const char* text : {"first  ", "", "  indented", "\xE9t\xE9"}) {
        f.setText(text);
        ASSERT_EQ(f.add(), 0);
    }
    EXPECT_EQ(f.records(), 4);
    f.close();
    EXPECT_EQ(contents(folder() / "JWA90"), "first\r\n\r\n  indented\r\n\xE9t\xE9\r\n");
    // Adding to an existing file appends.
    ASSERT_EQ(f.open(), 0);
    f.setText("more");
    f.add();
    f.close();
    EXPECT_EQ(contents(folder() / "JWA90").substr(contents(folder() / "JWA90").size() - 6), "more\r\n");
}

TEST_F(LineFileTest, ReadsLfAndCrlfAndReportsLongLines) {
    // The temporary stream closes at the end of the statement, so the data is written before
    // open(). The last line has no line end but still counts as the fourth record.
    std::ofstream(folder() / "jwa90", std::ios::binary) << "one\r\ntwo\nthis line is too long\r\nlast";
    LineFile f(exportLines);
    ASSERT_EQ(f.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0);  // found without regard to case
    EXPECT_EQ(f.records(), 4);
    std::vector<std::string> lines;
    std::vector<std::pair<int, long>> errors;
    for (;;) {
        const int rc = f.next();
        if (rc == storage::NoRecord) break;
        errors.emplace_back(rc, f.lineNumber());
        lines.push_back(f.text());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "this line is", "last"}));
    // The long line is reported with its number, and the next shorter one
    // leaves nothing of it behind.
    EXPECT_EQ(errors, (std::vector<std::pair<int, long>>{{0, 1}, {0, 2}, {storage::LineTooLong, 3}, {0, 4}}));
    // NoRecord leaves the last line in the buffer: 4 letters and 8 blanks fill the 12 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.record()), 12), "last        ");
    EXPECT_EQ(f.add(), storage::AccessDenied);
    f.set();
    ASSERT_EQ(f.next(), 0);
    EXPECT_EQ(f.text(), "one");
}

TEST_F(LineFileTest, RenameAndRemove) {
    LineFile f(exportLines);
    ASSERT_EQ(f.create(), 0);
    ASSERT_EQ(f.rename("Export.txt"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder() / "Export.txt"));
    // rename() does not change the name the object uses, so remove() looks for JWA90, which is
    // gone.
    EXPECT_EQ(f.remove(), storage::FileNotFound);
}

}  // namespace

#include "platform/storage/ByteFile.h"

namespace {

TEST_F(LineFileTest, ByteFileReadsBlocksWithAShortLastOne) {
    static constexpr FieldDeclaration block[] = {{.label = "B:BYTES", .type = FieldType::String, .offset = 0, .size = 4}};
    static constexpr storage::FileDeclaration bytes = {.label = "BYTES", .prefix = "B", .physicalName = "data.bin",
                                                       .driver = storage::Driver::Dos, .recordLength = 4,
                                                       .fields = block};
    std::ofstream(folder() / "DATA.BIN", std::ios::binary) << std::string("0123456789", 10);
    storage::ByteFile f(bytes);
    ASSERT_EQ(f.open(), 0);
    EXPECT_EQ(f.records(), 3);
    std::string read;
    std::vector<std::size_t> sizes;
    while (f.next() == 0) {
        // 10 bytes in blocks of 4 come as 4, 4 and 2, so bytesRead() and not the record length
        // says how much to take.
        read.append(reinterpret_cast<const char*>(f.record()), f.bytesRead());
        sizes.push_back(f.bytesRead());
    }
    EXPECT_EQ(f.error(), storage::NoRecord);
    EXPECT_EQ(read, "0123456789");
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 4, 2}));
    EXPECT_EQ(f.add(4), storage::AccessDenied);
}

}  // namespace
