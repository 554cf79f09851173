// kvzip as a process over small folders, and the extraction's refusals of
// hostile archives built here with libzip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include "backup/archive/Archive.h"
#include "backup/archive/Manifest.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/ShareLock.h"
#include "tests/backup/BackupFolders.h"

namespace {

using namespace backuptest;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// An archive that can't be listed gives an empty vector and the reason in `outcome` is dropped, so
// a failed listing shows up in the caller as missing names.
std::vector<std::string> entryNames(const fs::path& archive) {
    backup::Outcome outcome;
    std::vector<std::string> names;
    if (auto entries = backup::listArchive(archive, outcome))
        for (const auto& entry : *entries) names.push_back(entry.name);
    return names;
}

// Each test gets its own program folder with the data set "Herd A" below it, so archives made by
// one test are never seen by another.
class KvzipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program = freshFolder("prog");
        // The data folder must lie directly below the program folder: kvzip runs in it, and the
        // mask "..\zk*.tps" has to reach the shared code files one level up.
        data = program / "Herd A";
        fs::create_directories(data);
        write(program / "ZkS03.tps", "shared codes");
        // The capital extension checks that "zk*.tps" matches without regard to case, and
        // "Other.tps" that the same mask doesn't take whatever lies in the program folder.
        write(program / "zks10.TPS", "more codes");
        write(program / "Other.tps", "not a code file");
        write(data / "ZtC10.tps", std::string(5000, 'a'));
        write(data / "CbC61.tps", "calf book");
        write(data / "Tworx.Ini", "[SPECS]\r\nVersion=4.0e\r\n");
        // The lock, the scratch file and the journal must stay out of the archive. "ZtW50_T2.tps"
        // is the telling one, since it fits the mask "*.tps" and has to be left out by its name.
        write(data / "ZtC10.tps-lock", "");
        write(data / "ZtW50_T2.tps", "scratch of a thread");
        write(data / "ab.tpj", "journal");
    }
    void TearDown() override { fs::remove_all(program); }

    fs::path program, data;
};

TEST_F(KvzipTest, CommandsGiveTheirRunCodesAndArchives) {
    // A backup as the backup program words it: masks without regard to case,
    // the program folder's codes through "..\", our own lock, journal and
    // scratch files left out, the manifest added.
    ASSERT_EQ(kvzip(data, {"-add", "VLK01", "*.tps", "*.ini", "..\\zk*.tps"}).code, 0);
    // The order of the entries is left open, but the set is exact: a seventh entry, such as the
    // scratch file or "Other.tps", fails just as a missing one does.
    EXPECT_THAT(entryNames(data / "VLK01.Zip"),
                UnorderedElementsAre("CbC61.tps", "ZtC10.tps", "Tworx.Ini", "ZkS03.tps", "zks10.TPS",
                                     "Kovantra-backup.txt"));
    const auto manifestText = backup::readEntry(data / "VLK01.Zip", backup::kManifestName);
    ASSERT_TRUE(manifestText);
    int badLine = -1;
    const auto manifest = backup::parseManifest(*manifestText, badLine);
    ASSERT_TRUE(manifest);
    // The flag `program` tells the files taken through "..\" from those of the data folder. Here
    // it must be true for the two code files and false for the other files listed.
    for (const auto& file : manifest->files)
        EXPECT_EQ(file.program, file.name == "ZkS03.tps" || file.name == "zks10.TPS") << file.name;

    struct Case {
        std::vector<std::string> words;
        int code;
    };
    // The -test rows need the VLK01.Zip made above, so they can't run before the first -add. The
    // codes tell a command that can't be understood (1) from one that finds no file to work on
    // (2).
    const std::vector<Case> cases = {
        {{"-add", "X", "*.tps", "nothing*.xyz"}, 0},  // a mask that matches nothing is no error
        {{"-add", "Y", "nothing*.xyz"}, 2},           // no file at all
        {{"-test", "VLK01.Zip"}, 0},
        {{"-test", "vlk01"}, 0},  // the ".Zip" rule, found without regard to case
        {{"-test", "Missing"}, 2},
        {{"-ext"}, 1},
        {{"-frobnicate", "VLK01"}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(kvzip(data, c.words).code, c.code) << c.words[0] << " " << c.words[1];
    // A run that matched no file must not leave an empty archive behind, which could later pass
    // for a backup.
    EXPECT_FALSE(fs::exists(data / "Y.Zip"));

    // Damage: a cut archive and a flipped byte inside an entry's data.
    std::string bytes = read(data / "VLK01.Zip");
    // A ZIP file keeps its central directory at the end, so the first half has lost the index of
    // entries. The test must answer 3, damaged, and not 2 as for a missing archive.
    write(data / "Cut.Zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(kvzip(data, {"-test", "Cut"}).code, 3);
    fs::copy_file(data / "VLK01.Zip", data / "Flip.Zip");
    {
        zip_t* zip = zip_open((data / "Flip.Zip").c_str(), ZIP_RDONLY, nullptr);
        zip_stat_t stat;
        zip_stat(zip, "ZtC10.tps", 0, &stat);
        zip_close(zip);
        // The entry's data lies after its local header; flip a byte well inside it.
        std::string flip = read(data / "Flip.Zip");
        // The first occurrence of the name is taken as the one in the local header. Skipping its 9
        // characters and 5 bytes more lands in the packed data, so the headers stay readable and
        // the damage has to be found in the content.
        const auto at = flip.find("ZtC10.tps") + 9 + 5;
        // XOR with a value other than zero changes the byte whatever it held, so the copy is sure
        // to differ from the good archive.
        flip[at] = static_cast<char>(flip[at] ^ 0x55);
        write(data / "Flip.Zip", flip);
    }
    EXPECT_EQ(kvzip(data, {"-test", "Flip"}).code, 3);
}

// Extracts the same archive twice: whole into an empty folder, and by mask into a folder that
// already holds one of the files under another spelling.
TEST_F(KvzipTest, ExtractionTakesEveryEntryOrTheMasked) {
    ASSERT_EQ(kvzip(data, {"-add", "VLK01", "*.tps", "*.ini", "..\\zk*.tps"}).code, 0);
    const fs::path all = freshFolder("all"), codes = freshFolder("codes");
    write(codes / "ZKS03.TPS", "old codes");  // replaced under its own spelling
    // The archive is named without its extension here and with it in the next call, so both ways
    // of naming it are covered for a full path as well.
    ASSERT_EQ(kvzip(all, {"-ext", "-over=all", (data / "VLK01").string()}).code, 0);
    ASSERT_EQ(kvzip(codes, {"-ext", "-over=all", (data / "VLK01.Zip").string(), "zk*.tps"}).code, 0);
    EXPECT_EQ(read(all / "ZtC10.tps"), std::string(5000, 'a'));
    EXPECT_EQ(read(all / "CbC61.tps"), "calf book");
    EXPECT_TRUE(fs::exists(all / "Kovantra-backup.txt"));
    auto restored = contents(codes);
    // Two files prove two things: "ZkS03.tps" was not set beside the existing "ZKS03.TPS" as a
    // third file, and the manifest, which the mask doesn't match, was not extracted.
    EXPECT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored["ZKS03.TPS"], "shared codes");
    EXPECT_EQ(restored["zks10.TPS"], "more codes");
    fs::remove_all(all);
    fs::remove_all(codes);
}

TEST_F(KvzipTest, ADataFileInUseIsNotArchived) {
    // The lock is held by the test process while kvzip runs as another process, so the refusal
    // shows that the lock works between processes.
    storage::ShareLock writer;
    ASSERT_EQ(writer.acquire((data / "ZtC10.tps-lock").string(),
                             storage::open_mode::readWrite | storage::open_mode::denyNone),
              0);
    EXPECT_EQ(kvzip(data, {"-add", "VLK01", "*.tps"}).code, 8);
    // One file in use stops the whole archive: a backup lacking that file must not appear under
    // the final name.
    EXPECT_FALSE(fs::exists(data / "VLK01.Zip"));
    writer.release();
    // The same command succeeds once the lock is released, so the 8 came from the lock and not
    // from the files or the masks.
    EXPECT_EQ(kvzip(data, {"-add", "VLK01", "*.tps"}).code, 0);
}

TEST_F(KvzipTest, ProgressLinesArriveAndEndAtAHundred) {
    const RunResult run = kvzip(data, {"-add", "VLK01", "*.tps", "*.ini"}, true);
    ASSERT_EQ(run.code, 0);
    // A progress line ends with a tab, the file name and a line feed. What stands before the tab
    // is left open here, because it depends on the sizes.
    EXPECT_NE(run.progress.find("\tZtC10.tps\n"), std::string::npos);
    // The closing line "100\t\n" has 5 characters. The check also keeps `size() - 2` below from
    // wrapping round on an empty text.
    ASSERT_GE(run.progress.size(), 5u);
    // The search starts before the final line feed, so it finds the one that ends the line before,
    // and the text after it is the last line. With a single line nothing is found, npos + 1
    // becomes 0 and the whole text is compared.
    EXPECT_EQ(run.progress.substr(run.progress.rfind('\n', run.progress.size() - 2) + 1), "100\t\n");
}

// ---- hostile archives ---------------------------------------------------------

struct Hostile {
    // Names both the archive and its staging folder, so two cases must not share a label.
    std::string label;
    std::vector<std::pair<std::string, std::string>> entries;  // name, content
    mode_t mode = 0;            // Unix mode for the first entry, when set
    bool shrinkDeclared = false;  // declare the first entry's size as 1
    // Handed to the extraction as the free space to reckon with, so a full disk can be tested
    // without filling one. Left empty, no figure is given.
    std::optional<std::uint64_t> freeSpace;
    int code;
};

// Writes the archive with libzip directly, because kvzip itself wouldn't produce such names, and
// patches the finished file where libzip would not write the wrong value.
fs::path buildArchive(const fs::path& folder, const Hostile& hostile) {
    const fs::path file = folder / (hostile.label + ".zip");
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    std::vector<std::string> keep;
    // libzip keeps pointers to these buffers and reads them in zip_close. Without the reserve a
    // growing vector would move the strings, and the characters of short ones with them, leaving
    // the pointers dangling.
    keep.reserve(hostile.entries.size());
    for (std::size_t i = 0; i < hostile.entries.size(); ++i) {
        keep.push_back(hostile.entries[i].second);
        zip_source_t* source = zip_source_buffer(zip, keep.back().data(), keep.back().size(), 0);
        const zip_int64_t index = zip_file_add(zip, hostile.entries[i].first.c_str(), source, ZIP_FL_ENC_RAW);
        // Storing without compression keeps the content as it is: in the case "declared" the full
        // 1048576 bytes stand in the file while the header says 1.
        zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
        if (i == 0 && hostile.mode)
            zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(hostile.mode) << 16);
    }
    // The entries are written only now, so `keep` must live up to here and the patching below must
    // come after it.
    zip_close(zip);
    if (hostile.shrinkDeclared) {
        // The uncompressed size in the local header (offset 22) and in the
        // central directory entry (offset 24) of the first entry become 1.
        std::string bytes = read(file);
        // The sizes are four bytes, lowest first, so 1 is written as 1, 0, 0, 0. Both copies are
        // changed, so that they agree with each other and only the data contradicts them.
        auto setSize = [&](std::size_t at) { bytes[at] = 1, bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0; };
        setSize(22);
        setSize(bytes.find("PK\x01\x02") + 24);
        write(file, bytes);
    }
    return file;
}

TEST(KvzipRefusalTest, HostileArchivesAreRefusedWithNothingWritten) {
    const std::string megabyte(1 << 20, 'x');
    // Code 4 stands for a refused name or kind of entry, 3 for content that doesn't fit its
    // declared size, 7 for too little room: 1048576 bytes against 1000 free. In "bycase" each name
    // is fine alone, but the two would be one file without regard to case.
    const std::vector<Hostile> cases = {
        {"dotdot", {{"../x", "a"}}, 0, false, {}, 4},
        {"absolute", {{"/abs", "a"}}, 0, false, {}, 4},
        {"backslash", {{"a\\b", "a"}}, 0, false, {}, 4},
        {"slash", {{"a/b", "a"}}, 0, false, {}, 4},
        {"drive", {{"C:x", "a"}}, 0, false, {}, 4},
        {"control", {{"a\nb", "a"}}, 0, false, {}, 4},
        {"link", {{"ZtC10.tps", "/etc/passwd"}}, S_IFLNK | 0777, false, {}, 4},
        {"bycase", {{"ZtC10.tps", "a"}, {"ZTC10.TPS", "b"}}, 0, false, {}, 4},
        {"declared", {{"ZtC10.tps", megabyte}}, 0, true, {}, 3},
        {"room", {{"ZtC10.tps", megabyte}}, 0, false, 1000, 7},
    };
    const fs::path scratch = freshFolder("hostile");
    for (const Hostile& hostile : cases) {
        const fs::path archive = buildArchive(scratch, hostile);
        const fs::path staging = scratch / ("staging-" + hostile.label);
        fs::create_directories(staging);
        // A file already in the staging folder shows that a refusal neither changes nor clears
        // what was there.
        write(staging / "Keep.tps", "as it was");
        const auto outcome = backup::extractArchive(archive, staging, {}, {}, hostile.freeSpace);
        EXPECT_EQ(outcome.code, hostile.code) << hostile.label << ": " << outcome.reason;
        EXPECT_FALSE(outcome.reason.empty()) << hostile.label;
        EXPECT_EQ(contents(staging), (std::map<std::string, std::string>{{"Keep.tps", "as it was"}}))
            << hostile.label;
        // `contents` sees regular files only. Counting the directory's own entries also catches an
        // empty folder left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(staging), fs::directory_iterator()), 1) << hostile.label;
    }
    // Nothing reached the folders around the staging folders.
    EXPECT_FALSE(fs::exists(scratch / "x"));
    EXPECT_FALSE(fs::exists("/abs"));
    // The same refusal through the program.
    EXPECT_EQ(kvzip(scratch / "staging-dotdot", {"-ext", "-over=all", (scratch / "dotdot.zip").string()}).code, 4);
    fs::remove_all(scratch);
}

// Writes a manifest and reads it back, then feeds in faulty texts to see which line is reported.
TEST(ManifestTest, ReadsWhatItWritesAndNamesTheBadLine) {
    backup::Manifest manifest;
    manifest.date = "2026-12-17";
    manifest.time = "11:45:00";
    manifest.folder = "/data/Herd A";
    manifest.files = {{"ZtC10.tps", false, 5000, 0x1234abcd}, {"ZkS03.tps", true, 12, 0}};
    const std::string text = backup::writeManifest(manifest);
    // Fixes the form of a line on disk: place, size in decimal, then the checksum in hexadecimal,
    // ended by CR LF. A round trip alone would not notice a change that writer and reader both
    // made.
    EXPECT_NE(text.find("ZtC10.tps=data;5000;1234abcd\r\n"), std::string::npos);
    int badLine = -1;
    const auto read = backup::parseManifest(text, badLine);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->folder, "/data/Herd A");
    ASSERT_EQ(read->files.size(), 2u);
    EXPECT_TRUE(read->files[1].program);
    EXPECT_EQ(read->files[0].crc, 0x1234abcdu);

    // Lines count from 1: in the first text the size "x" stands on the fourth line. A key before
    // any section is refused on its own line, while a text that merely stops too early gives 0, as
    // no line is to blame.
    const std::vector<std::pair<std::string, int>> bad = {
        {"[Backup]\r\nTool=kvzip\r\n[Files]\r\nA=data;x;0\r\n", 4},
        {"[Backup]\r\n[Files]\r\nA=elsewhere;1;0\r\n", 3},
        {"[Backup\r\n", 1},
        {"Tool=kvzip\r\n", 1},
        {"[Backup]\r\n", 0},
    };
    for (const auto& [text, line] : bad) {
        EXPECT_FALSE(backup::parseManifest(text, badLine)) << text;
        EXPECT_EQ(badLine, line) << text;
    }
}

}  // namespace
