// The upgrade program as a process, unattended (no screen), over small data
// sets written through the storage layer; and its calls to the upgrade
// component, recorded in-process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Upgrades.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/FileManagerFields.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/KeyedFile.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/Corrections.h"
#include "upgrade/component/OlderLayouts.h"
#include "upgrade/component/UpgradeInit.h"
#include "upgrade/component/UpgradeRecord.h"
#include "upgrade/vlkconv/StructureVersions.h"
#include "upgrade/vlkconv/VlkConv.h"

// POSIX leaves it to the program to declare this variable. run() copies from it to build the
// environment of the child process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The process id and a random number together keep test processes that run at the same time, and
// tests that run one after another, out of each other's folders.
fs::path freshFolder() {
    std::random_device random;
    fs::path folder = fs::temp_directory_path() /
                      ("kv-vlkconv-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(folder);
    return folder;
}

// The stream is a temporary, so it is flushed and closed when the statement ends, before a child
// process looks at the file. Earlier content is replaced, and binary mode keeps each "\r\n" as
// given.
void write(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string rather than as a failure, so a wrong path
// shows up only in the comparison the caller makes.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects relative names only, subfolders included. Two equal listings therefore show that
// nothing was created, removed or renamed, but say nothing of changed content; the tests read a
// record back for that.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    // Lock files beside the data files come and go with every open.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.path().string().ends_with("-lock")) names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// The registered older declaration of `file` at `version`.
const storage::FileDeclaration& olderOf(int file, int version) {
    for (const upgrade::KnownVersion& v : upgrade::olderVersionsOf(file))
        if (v.version == version) return v.declaration;
    ADD_FAILURE() << dict::fileAt(file).label() << " has no version " << version;
    // ADD_FAILURE lets the function go on, and a reference must be returned, so the current
    // declaration stands in. The test is already marked as failed by then.
    return *dict::fileAt(file).declaration;
}

// Sets a field of a record image by name, from text: the way a test writes
// records of an older layout, for which no record struct is at hand.
void put(const storage::FileDeclaration& declaration, unsigned char* record, std::string_view name,
         const std::string& value) {
    for (const storage::FieldDeclaration& f : declaration.fields) {
        // Labels carry a prefix, as in "C10:MRIDNUMBER", and the part after the colon is compared.
        // Without a colon find() gives npos, and npos + 1 wraps to 0, so the whole label is
        // compared.
        if (f.label.substr(f.label.find(':') + 1) != name) continue;
        unsigned char* p = record + f.offset;
        if (classlib::isTextField(f.type)) {
            classlib::writeText(f, p, value);
        } else if (classlib::isIntegerField(f.type)) {
            // std::stoll throws on text that does not begin with a number, which fails the test
            // instead of storing a wrong value.
            classlib::writeInteger(f, p, std::stoll(value));
        } else if (f.type == storage::FieldType::SReal) {
            const float v = std::stof(value);
            // Copied as bytes because the field may begin at any offset of the record, where
            // writing through a float pointer could be misaligned.
            std::memcpy(p, &v, 4);
        } else if (f.type == storage::FieldType::Decimal) {
            rt::packDecimal(p, f.size, f.digits, f.places, rt::Decimal::fromText(value));
        } else {
            ADD_FAILURE() << name << ": no test writer for its type";
        }
        return;
    }
    ADD_FAILURE() << declaration.label << " has no field " << name;
}

// Joins the text of the log records in the data folder, one line each. Every line takes the same
// 250 bytes of its record, filler included, so the tests look for substrings and not for whole
// lines. A log that cannot be opened gives an empty string, which then fails those searches.
std::string logOf(const fs::path& data) {
    std::string log;
    upgrade::UpgradeTable table(data, upgrade::UpgradeTable::Log);
    if (table.open()) return log;
    table.file().set(-1);
    while (table.file().next() == 0)
        log += std::string(reinterpret_cast<const char*>(table.file().record()) + 38, 250) + "\n";
    return log;
}

// Gives each test a program folder of its own with a data folder below it, which is the current
// folder while the test runs. The tests write records there with add() or addOlder(), start the
// real program with run(), and read the result back with all(). Tests that need a hook or a
// recorded call use the component in this process instead, since a child process would see
// neither.
class VlkConvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program = freshFolder();
        data = program / "Herd A";
        fs::create_directories(data);
        previous = rt::currentFolder();
        rt::setCurrentFolder(data);
    }
    void TearDown() override {
        // The current folder is put back first, so that the runtime is not left pointing at a
        // folder that has just been removed.
        rt::setCurrentFolder(previous);
        fs::remove_all(program);
    }

    // Writes the whole "Tworx.Ini" anew; `text` lands inside the SPECS section and must bring its
    // own line ends. An empty text gives a file without a version, which is a different case from
    // having no file at all.
    void version(const std::string& text) {
        write(data / "Tworx.Ini", "[SPECS]\r\nPath=" + program.string() + "\r\n" + text);
    }

    // Adds one record to a file of the set under `declaration` (the current one by default).
    template <class Record>
    void add(int file, const std::function<void(Record&)>& fill, const storage::FileDeclaration* declaration = nullptr) {
        storage::KeyedFile f(declaration ? *declaration : *dict::fileAt(file).declaration);
        if (f.open() == storage::FileNotFound) {
            ASSERT_EQ(f.create(), 0);
            ASSERT_EQ(f.open(), 0);
        }
        f.clearRecord();
        // The buffer is viewed as a Record, so the struct has to fit the declaration in use. With
        // an older declaration, a field whose size differs must be filled by its bytes, as the
        // ZTG11 test does with its 16-bit number.
        fill(*reinterpret_cast<Record*>(f.record()));
        // A failing ASSERT leaves only this function; the calling test goes on with the record
        // missing.
        ASSERT_EQ(f.add(), 0) << f.errorText();
    }

    // Adds one record of an older layout, its fields given by name.
    void addOlder(int file, int version, const std::vector<std::pair<std::string, std::string>>& values) {
        storage::KeyedFile f(olderOf(file, version));
        if (f.open() == storage::FileNotFound) {
            ASSERT_EQ(f.create(), 0);
            ASSERT_EQ(f.open(), 0);
        }
        f.clearRecord();
        // Fields that are not named keep the value clearRecord() gave them, so a test lists only
        // what its conversion rule is about.
        for (const auto& [name, value] : values) put(f.declaration(), f.record(), name, value);
        ASSERT_EQ(f.add(), 0) << f.errorText();
    }

    template <class Record>
    std::vector<Record> all(int file) {
        storage::KeyedFile f(*dict::fileAt(file).declaration);
        std::vector<Record> records;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(f.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0) << dict::fileAt(file).label();
        f.set(-1);
        while (f.next() == 0) records.push_back(*reinterpret_cast<Record*>(f.record()));
        return records;
    }

    // Runs VlkConv in the data folder without a screen (or on Qt's offscreen
    // one); its exit code, its standard error in `errors`. A run that has not
    // ended after a minute is killed.
    int run(bool offscreen = false) {
        std::vector<std::string> environment;
        // The three variables that could lead Qt to a real screen are left out, so the child has
        // none even when the tests are started from a desktop session.
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0)
                environment.emplace_back(v);
        }
        if (offscreen) environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        // The pointers refer into the strings of `environment`. That vector must be complete
        // before this loop, since growing it later could move the strings and leave the pointers
        // dangling.
        for (auto& s : environment) envp.push_back(s.data());
        envp.push_back(nullptr);
        // Hides the fixture's folder of the same name. The path has to be absolute, because the
        // child changes to the data folder before the program is started, and a relative path
        // would be looked up from there. argv needs writable characters, hence the copy.
        std::string program = VLKCONV_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        // Placed beside the data folder, as "Herd A.stderr", and not in it, so that it can never
        // appear in listing(data).
        const fs::path errorFile = data.parent_path() / (data.filename().string() + ".stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, data.c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // With WNOHANG waitpid gives 0 while the child still runs, which leaves room to check the
        // deadline every 20 milliseconds. A blocking wait would hang the tests if the program
        // waited for an answer.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "VlkConv did not end";
                kill(child, SIGKILL);
                // After the kill a blocking wait collects the child, so no zombie is left and
                // `status` is filled in for the result below.
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        errors = read(errorFile);
        fs::remove(errorFile);
        // An exit code is passed on as it is, and an end by signal is reported as a shell does:
        // SIGKILL, number 9, gives 137. Only the low eight bits of an exit code survive, so the
        // codes compared in the tests must lie within 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Type 3 serves as a marker in many tests: the corrections turn it into 2, so reading the
    // record back tells whether they were made.
    void cycle(std::uint32_t animal, std::uint16_t type) {
        add<dict::ZTA10Record>(dict::file::ZTA10, [&](auto& r) {
            r.ANIMALNUMBER = animal;
            r.TYPEOFCYCLE = type;
        });
    }

    fs::path program, data, previous;
    std::string errors;
};

// Each case starts from an emptied folder with one cycle of type 3 and runs the program twice. The
// files have the current layout here, so the version text alone decides between correcting,
// leaving alone and refusing.
TEST_F(VlkConvTest, TheDataVersionDecidesTheCorrectionsOnceAndANewerSetIsRefused) {
    struct Case {
        std::optional<std::string> ini;  // none: no "Tworx.Ini"
        int exit;
        bool corrected;
    };
    // Versions below 3.0 are corrected, 3.0 up to 4.0e in either case are left alone, and anything
    // later is refused. "10.0" shows that the number is compared and not the text, since as text
    // it would sort before "2.9".
    const std::vector<Case> cases = {
        {std::nullopt, 0, false},          {"", 0, false},
        {"Version=1\r\n", 0, true},        {"Version=2.9\r\n", 0, true},
        {"Version=3.0\r\n", 0, false},     {"Version=4.0d\r\n", 0, false},
        {"Version=4.0e\r\n", 0, false},    {"Version=4.0E\r\n", 0, false},
        {"Version=10.0\r\n", upgrade::kNewerData, false},    {"Version=5.0\r\n", upgrade::kNewerData, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.value_or("(no Tworx.Ini)"));
        for (const auto& entry : fs::directory_iterator(data)) fs::remove_all(entry.path());
        if (c.ini) version(*c.ini);
        cycle(1, 3);
        const auto before = listing(data);
        EXPECT_EQ(run(), c.exit) << errors;
        EXPECT_EQ(all<dict::ZTA10Record>(dict::file::ZTA10).at(0).TYPEOFCYCLE, c.corrected ? 2 : 3);
        if (c.exit) {
            // A refused run must not even create the missing files, which a successful run does.
            EXPECT_EQ(listing(data), before);
            EXPECT_THAT(errors, ::testing::HasSubstr("newer release"));
            continue;
        }
        EXPECT_EQ(upgrade::recordedCorrections(data), c.corrected ? upgrade::kDone : upgrade::kNotNeeded);
        // Missing files were created at the current layout.
        EXPECT_TRUE(all<dict::ZTC10Record>(dict::file::ZTC10).empty());
        // A second run makes no correction again, whatever the version says.
        EXPECT_EQ(run(), 0) << errors;
        // A second correction would show, because the renumbering also maps 2 to 1: a corrected
        // cycle would read 1 here instead of 2.
        EXPECT_EQ(all<dict::ZTA10Record>(dict::file::ZTA10).at(0).TYPEOFCYCLE, c.corrected ? 2 : 3);
    }
}

// Covers both kinds of correction in one run: the renumbered codes in three files, and the
// registration numbers rebuilt from breed, sex, herd mark, year and sequence number.
TEST_F(VlkConvTest, TheCorrectionsOfAnOldSet) {
    version("Version=2.9\r\n");
    // The old code is built into the key of each record, 100 + code for the cycles and 1 + code
    // for the calvings, so the checks can work out the old code from the key once the field itself
    // has been changed.
    for (std::uint16_t code = 0; code <= 6; ++code) {
        cycle(100 + code, code);
        add<dict::ZTC15Record>(dict::file::ZTC15, [&](auto& r) {
            r.CALVINGNUMBER = 1 + code;
            r.CONCEIVEDBY = code;
        });
    }
    // The breed supplies two prefixes: in the animals below, registration class 1 takes BON and
    // class 3 takes BOG.
    add<dict::ZTB10Record>(dict::file::ZTB10, [](auto& r) {
        r.BREEDCODE = "BO";
        r.OFFICIALBREEDCODE = "BON";
        r.GRADEBREEDCODE = "BOG";
    });
    // The fields down to `registration` are written to the file; the last two are what must be
    // found there after the run.
    struct Animal {
        std::uint32_t number;
        std::string breed;
        int regClass, sex;
        std::string year;
        std::uint16_t sequence;
        std::string mrid, registration;
        std::string newRegistration, newMrid;
    };
    // Animal 1 is put together as BON, F for sex 1, ABCD, 03 from "2003" and 0012 from 12. "K"
    // stays K and "A12" gives A1. An MRID number of "0" counts as blank, so OLD2 moves there. For
    // animal 8 the old number is longer than the MRID field, and only its first 12 characters
    // arrive.
    const std::vector<Animal> animals = {
        // The worked example; the old number moves into the blank MRID number.
        {1, "BO", 1, 1, "2003", 12, "", "OLD1", "BONFABCD030012", "OLD1"},
        {2, "BO", 1, 1, "K", 12, "0", "OLD2", "BONFABCDK0012", "OLD2"},
        // Breed unknown: three blanks; sequence 0: four blanks; a filled MRID stays.
        {3, "XX", 1, 2, "A12", 0, "MR3", "OLD3", "   MABCDA1", "MR3"},
        {4, "BO", 3, 2, "2003", 1, "", "OLD4", "BOGMABCD030001", "OLD4"},
        // Above four digits: both numbers kept.
        {5, "BO", 1, 1, "2003", 10000, "", "OLD5", "OLD5", ""},
        // Its new number is animal 8's old one: both numbers kept.
        {7, "BO", 1, 1, "2003", 99, "", "OLD7", "OLD7", ""},
        {8, "BO", 1, 1, "2003", 5, "", "BONFABCD030099", "BONFABCD030005", "BONFABCD0300"},
    };
    for (const Animal& a : animals)
        add<dict::ZTC10Record>(dict::file::ZTC10, [&](auto& r) {
            r.ANIMALNUMBER = a.number;
            char code[16];
            std::snprintf(code, sizeof code, "A%u", a.number);
            r.ANIMALCODE = code;
            r.BREEDCODE = a.breed;
            r.REGCLASS = a.regClass;
            r.SEX = a.sex;
            r.HERDDESIGNATIONMARK = "ABCD";
            r.YEARLETTER = a.year;
            r.SEQUENCENUMBER = a.sequence;
            r.MRIDNUMBER = a.mrid;
            r.REGISTRATIONNUMBER = a.registration;
            // Gives the codes 1 to 5 for animals 1 to 5, 0 for animal 7 and 1 for animal 8.
            // Animals 5 and 7 keep their registration numbers, yet their codes must still be
            // renumbered.
            r.CONCEIVEDBY = a.number % 7;
        });

    ASSERT_EQ(run(), 0) << errors;

    // Indexed by the old code: 2 joins 1, the codes 3 to 5 move down by one, and 0, 1 and 6 stay.
    // A cycle of animal 105 had code 5 and must now have 4.
    const std::vector<int> renumbered = {0, 1, 1, 2, 3, 4, 6};
    for (const auto& r : all<dict::ZTA10Record>(dict::file::ZTA10))
        EXPECT_EQ(r.TYPEOFCYCLE, renumbered[r.ANIMALNUMBER - 100]) << r.ANIMALNUMBER;
    for (const auto& r : all<dict::ZTC15Record>(dict::file::ZTC15))
        EXPECT_EQ(r.CONCEIVEDBY, renumbered[r.CALVINGNUMBER - 1]);
    // Keyed by animal number, so the checks do not depend on the order in which the file returns
    // its records.
    std::map<std::uint32_t, dict::ZTC10Record> stored;
    for (const auto& r : all<dict::ZTC10Record>(dict::file::ZTC10)) stored[r.ANIMALNUMBER] = r;
    for (const Animal& a : animals) {
        SCOPED_TRACE(a.number);
        EXPECT_EQ(stored[a.number].REGISTRATIONNUMBER.clipped(), a.newRegistration);
        EXPECT_EQ(stored[a.number].MRIDNUMBER.clipped(), a.newMrid);
        EXPECT_EQ(stored[a.number].CONCEIVEDBY, renumbered[a.number % 7]);
    }
    // The animals kept as they were, and the old number beside a filled MRID, are listed.
    const std::string log = logOf(data);
    EXPECT_THAT(log, ::testing::HasSubstr("animal 5 (A5): sequence number 10000"));
    EXPECT_THAT(log, ::testing::HasSubstr("animal 7 (A7): new registration number BONFABCD030099"));
    EXPECT_THAT(log, ::testing::HasSubstr("animal 3 (A3): MRID number MR3 kept; old registration number OLD3"));
    EXPECT_EQ(upgrade::recordedCorrections(data), upgrade::kDone);
}

TEST_F(VlkConvTest, AFileOfAnOlderLayoutIsConvertedInOneStepAndKept) {
    // No version: a set holding an older file is an old one.
    version("");
    const storage::FileDeclaration& earlier = *dict::earlierDeclaration(dict::file::ZTG11);
    add<dict::ZTG11Record>(dict::file::ZTG11, [](auto& r) {
        r.BREEDINGGROUP = "G1";
        std::uint16_t sire = 7;
        std::memcpy(&r.SIRENUMBER, &sire, sizeof sire);  // the older layout's 16 bits
    }, &earlier);
    cycle(1, 3);
    // Taken before the run, because the file of this name is replaced; the kept copy must match it
    // byte for byte.
    const std::string old = read(data / "ZTG11.tps");

    ASSERT_EQ(run(), 0) << errors;
    const auto groups = all<dict::ZTG11Record>(dict::file::ZTG11);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].BREEDINGGROUP.clipped(), "G1");
    EXPECT_EQ(groups[0].SIRENUMBER, 7u);
    // The same empty version with current files brings no correction, as the cases of the first
    // test show. Here the older ZTG11 file makes the difference, and the 3 becomes 2.
    EXPECT_EQ(all<dict::ZTA10Record>(dict::file::ZTA10).at(0).TYPEOFCYCLE, 2);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("Before-VlkConv-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0] / "ZTG11.tps"), old);

    // Run again: the set is current, nothing more is kept or corrected.
    ASSERT_EQ(run(), 0) << errors;
    EXPECT_EQ(all<dict::ZTA10Record>(dict::file::ZTA10).at(0).TYPEOFCYCLE, 2);
    EXPECT_EQ(all<dict::ZTG11Record>(dict::file::ZTG11).at(0).SIRENUMBER, 7u);
    EXPECT_TRUE(fs::exists(kept[0]));
}

// On a screen (Qt's offscreen one here) the program shows its frame while it
// converts, asks nothing when all goes well, and ends by itself with 0.
TEST_F(VlkConvTest, OnAScreenAnOlderSetIsConvertedAndTheProgramEndsByItself) {
    version("Version=4.0e\r\n");
    addOlder(dict::file::ZTC10, 39, {{"ANIMALNUMBER", "1"}, {"ANIMALCODE", "A1"}, {"MRIDNUMBER", "42"}});
    // If the program stopped to ask something, nobody would answer, and run() would report a
    // failure after its minute.
    ASSERT_EQ(run(true), 0) << errors;
    const auto animals = all<dict::ZTC10Record>(dict::file::ZTC10);
    ASSERT_EQ(animals.size(), 1u);
    EXPECT_EQ(animals[0].ANIMALCODE.clipped(), "A1");
    EXPECT_EQ(animals[0].MRIDNUMBER.clipped(), "42");
}

// A photo file whose picture BLOB has its older name "Foto", at another place
// among the fields: the picture arrives whole in the current FOTO.
TEST_F(VlkConvTest, ThePhotoUnderItsOlderNameFotoIsCopiedWhole) {
    version("Version=4.0e\r\n");
    const storage::FileDeclaration& current = *dict::fileAt(dict::file::ZTF055).declaration;
    // The older layout: no LINKS, the BLOB named "Foto".
    static std::vector<storage::FieldDeclaration> fields;
    // The vector is static and keeps its content, so without this a repeated run in the same
    // process would add every field a second time.
    fields.clear();
    int currentBlob = -1;
    std::uint32_t length = current.recordLength;
    for (std::size_t i = 0; i < current.fields.size(); ++i) {
        const storage::FieldDeclaration& f = current.fields[i];
        if (f.label == "F55:LINKS") {
            // The record becomes shorter by the field left out, so the length has to shrink with
            // it.
            length -= f.size;
            continue;
        }
        fields.push_back(f);
        if (f.type == storage::FieldType::Blob) {
            // This is the index in the current layout, used to read the picture back. In the older
            // list the field stands at another index once LINKS is gone.
            currentBlob = static_cast<int>(i);
            fields.back().label = "Foto";
        }
    }
    ASSERT_GE(currentBlob, 0);
    upgrade::KnownVersion older;
    older.version = 2;
    older.source = "a test";
    older.declaration = current;
    older.declaration.fields = fields;
    older.declaration.recordLength = length;
    // Registered in this process only, which is why the test calls the component directly: the
    // program started by run() would not know this layout.
    upgrade::testing::addOlderVersion(dict::file::ZTF055, older);

    std::string picture(70'000, '\0');
    // The pattern repeats every 251 bytes, a prime length, so it does not line up with blocks of a
    // power of two, and a lost or exchanged block changes the comparison. The 70,000 bytes also
    // exceed what a 16-bit length can hold.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 % 251);
    {
        storage::KeyedFile photos(older.declaration);
        ASSERT_EQ(photos.create(), 0) << photos.errorText();
        ASSERT_EQ(photos.open(), 0);
        photos.clearRecord();
        put(photos.declaration(), photos.record(), "ANIMALNUMBER", "5");
        // The index holds only while the BLOB is the last field of the older list.
        photos.blob(static_cast<int>(fields.size()) - 1) = picture;
        ASSERT_EQ(photos.add(), 0) << photos.errorText();
    }

    upgrade::reset();
    upgrade::ds_UsingFileEx(dict::file::ZTF055, "ZtF055", "F55", 3, 0);
    // Must stand between the declaration of the file and its opening, since the opening is what
    // converts. It pairs the current name with the older one, so that the picture is found
    // although its label has changed.
    upgrade::ds_AlternateFieldName("F55:Foto", "Foto");
    ASSERT_EQ(upgrade::ds_FileOpen(dict::file::ZTF055, 66), 0) << upgrade::unitResult().message;
    upgrade::reset();

    storage::KeyedFile photos(current);
    ASSERT_EQ(photos.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0);
    photos.set(-1);
    ASSERT_EQ(photos.next(), 0);
    EXPECT_EQ(reinterpret_cast<const dict::ZTF055Record*>(photos.record())->ANIMALNUMBER, 5u);
    EXPECT_EQ(photos.blob(currentBlob), picture);
}

// Puts six older files into one set, so that a single run covers widened codes, numbers turned
// into text, renamed and dropped fields, rounded decimals and a duplicate under a unique key.
TEST_F(VlkConvTest, EveryKindOfOlderFieldIsConvertedByItsRule) {
    version("Version=4.0e\r\n");
    using dict::file::ZTC10, dict::file::ZTC16, dict::file::ZTM10, dict::file::ZTR10, dict::file::ZTC41,
        dict::file::ZTB10;
    // The animals as the merge program wrote them: two-character codes, the MRID number a ULONG,
    // FGENERATION for GENERATION, and APPENDIX, which the current file has not.
    addOlder(ZTC10, 39, {{"ANIMALNUMBER", "1"}, {"ANIMALCODE", "A1"}, {"GROUPCODE", "G1"}, {"MRIDNUMBER", "123456"},
                         {"FGENERATION", "F2"}, {"APPENDIX", "X"}});
    addOlder(ZTC10, 39, {{"ANIMALNUMBER", "2"}, {"ANIMALCODE", "A2"}, {"MRIDNUMBER", "0"}});
    // The same MRID number twice: the current key is unique.
    addOlder(ZTC10, 39, {{"ANIMALNUMBER", "3"}, {"ANIMALCODE", "A3"}, {"MRIDNUMBER", "123456"}});
    // Calves as the Tarn Holt converter wrote them: the statuses BYTEs, one under its older name.
    addOlder(ZTC16, 16, {{"CALVINGNUMBER", "1"}, {"CALFCODE", "C1"}, {"FEEDINGSTATUSCODE", "3"},
                         {"REARSTATUSCODE", "0"}, {"COLOURCODE", "RD"}});
    addOlder(ZTM10, 8, {{"ANIMALNUMBER", "1"}, {"AVEDAYAGE", "12.345"}, {"AVEDAILYGAIN", "-0.125"}});
    addOlder(ZTR10, 5, {{"REGISTERNUMBER", "1"}, {"DESCRIPTION", "Cows"}, {"TAXVALUE", "12345.67"}});
    addOlder(ZTC41, 1, {{"DETAILNUMBER", "5"}, {"ANIMALNUMBER", "1"}, {"TRAITNUMBER", "12"}, {"LINEARSCORE", "7"}});
    addOlder(ZTB10, 6, {{"BREEDCODE", "BO"}, {"BREEDABREVCODE", "BON"}});

    upgrade::INIT();
    const auto* holdsOlder = classlib::findProcedure<bool(std::string)>("HoldsOlderLayout");
    ASSERT_NE(holdsOlder, nullptr);
    // Asked before and after the run through the same pointer: the answer must turn from true to
    // false once the files are converted.
    EXPECT_TRUE((*holdsOlder)(data.string()));

    ASSERT_EQ(run(), 0) << errors;
    EXPECT_FALSE((*holdsOlder)(data.string()));

    std::map<std::uint32_t, dict::ZTC10Record> animals;
    for (const auto& r : all<dict::ZTC10Record>(ZTC10)) animals[r.ANIMALNUMBER] = r;
    ASSERT_EQ(animals.size(), 3u);
    EXPECT_EQ(animals[1].GROUPCODE.clipped(), "G1");
    EXPECT_EQ(animals[1].MRIDNUMBER.clipped(), "123456");
    EXPECT_EQ(animals[1].GENERATION.clipped(), "F2");
    // A zero in the older numeric field means no number, so it arrives as blank text and not as
    // "0". The calf's REARSTATUSCODE follows the same rule.
    EXPECT_EQ(animals[2].MRIDNUMBER.clipped(), "");
    // Record 1 already holds 123456 and the current key is unique, so the later record loses the
    // number but is itself kept; the log names the value that was blanked.
    EXPECT_EQ(animals[3].MRIDNUMBER.clipped(), "");
    const auto calves = all<dict::ZTC16Record>(ZTC16);
    ASSERT_EQ(calves.size(), 1u);
    EXPECT_EQ(calves[0].FEADINGSTATUSCODE.clipped(), "3");
    EXPECT_EQ(calves[0].REARSTATUSCODE.clipped(), "");
    EXPECT_EQ(calves[0].COLOURCODE.clipped(), "RD");
    const auto masses = all<dict::ZTM10Record>(ZTM10);
    ASSERT_EQ(masses.size(), 1u);
    // Halves are rounded away from zero on both sides: 12.345 becomes 12.35 and -0.125 becomes
    // -0.13.
    EXPECT_EQ(masses[0].AVEDAYAGE.toString(), "12.35");
    EXPECT_EQ(masses[0].AVEDAILYGAIN.toString(), "-0.13");
    EXPECT_EQ(all<dict::ZTR10Record>(ZTR10).at(0).TAXVALUE.toString(), "12345.67");
    const auto traits = all<dict::ZTC41Record>(ZTC41);
    ASSERT_EQ(traits.size(), 1u);
    EXPECT_EQ(traits[0].CLASSIFICATIONNUMBER, 5u);
    EXPECT_EQ(traits[0].TRAITCODE.clipped(), "12");
    EXPECT_EQ(traits[0].SCORECODE.clipped(), "7");
    EXPECT_EQ(all<dict::ZTB10Record>(ZTB10).at(0).BREEDABREVCODE.clipped(), "BON");

    const std::string log = logOf(data);
    // All three records are counted, the one with the blanked number among them, because a field
    // was lost there and not a record.
    EXPECT_THAT(log, ::testing::HasSubstr("converted ZtC10 from structure version 39 (vlkmr) to 42: 3 records"));
    EXPECT_THAT(log, ::testing::HasSubstr("dropped ZtC10 record 1 APPENDIX = X"));
    EXPECT_THAT(log, ::testing::HasSubstr("blanked ZtC10 record 3 C10:MRIDNUMBER = 123456"));
    EXPECT_THAT(log, ::testing::HasSubstr("dropped ZtC41 record 1 ANIMALNUMBER = 1"));
}

TEST_F(VlkConvTest, AConversionThatCannotBeMadeChangesNothing) {
    version("Version=4.0e\r\n");
    cycle(1, 3);
    // A linear score of three digits does not fit the two-character score code.
    addOlder(dict::file::ZTC41, 1, {{"DETAILNUMBER", "5"}, {"TRAITNUMBER", "12"}, {"LINEARSCORE", "123"}});
    const auto before = listing(data);
    EXPECT_EQ(run(), upgrade::kCannotConvert);
    EXPECT_THAT(errors, ::testing::HasSubstr("LINEARSCORE \"123\" does not fit C41:SCORECODE"));
    // The missing files have not been created either, so the refusal came before any of the set
    // was touched.
    EXPECT_EQ(listing(data), before);

    // No room on the disk for the staged files: refused before anything is written.
    fs::remove(data / "ZTC41.tps");
    // The file was removed just above so that this creates it anew; otherwise the record with the
    // score 123 would still be in it and stop the conversion for the earlier reason.
    addOlder(dict::file::ZTC41, 1, {{"DETAILNUMBER", "5"}, {"TRAITNUMBER", "12"}, {"LINEARSCORE", "1"}});
    const auto unconverted = listing(data);
    upgrade::reset();
    // The hook works only within this process, so the component is called here directly. It
    // reports 1000 bytes free whatever folder is asked about.
    upgrade::testing::setFreeSpace([](const fs::path&) -> std::uintmax_t { return 1000; });
    upgrade::ds_UsingFileEx(dict::file::ZTC41, "ZtC41", "C41", 2, 0);
    EXPECT_EQ(upgrade::ds_FileOpen(dict::file::ZTC41, 66), upgrade::kCannotReplace);
    // Taken out again at once, since it would otherwise stay in force for later tests in the same
    // process.
    upgrade::testing::setFreeSpace(nullptr);
    EXPECT_THAT(upgrade::unitResult().message, ::testing::HasSubstr("not enough free disk space"));
    EXPECT_EQ(listing(data), unconverted);
    upgrade::reset();
}

TEST_F(VlkConvTest, AnUnknownLayoutOrAFileInUseChangesNothing) {
    version("Version=2.9\r\n");
    cycle(1, 3);
    write(data / "ZtB10.tps", "not a database of ours");
    auto before = listing(data);
    EXPECT_EQ(run(), upgrade::kInvalidFile);
    EXPECT_THAT(errors, ::testing::HasSubstr("Invalid File"));
    EXPECT_THAT(errors, ::testing::HasSubstr("Press OK to end this application"));
    EXPECT_EQ(listing(data), before);
    // Version 2.9 calls for corrections, yet the cycle still has type 3: one unreadable file holds
    // back the change to all the others.
    EXPECT_EQ(all<dict::ZTA10Record>(dict::file::ZTA10).at(0).TYPEOFCYCLE, 3);

    fs::remove(data / "ZtB10.tps");
    storage::KeyedFile held(*dict::fileAt(dict::file::ZTA10).declaration);
    // Held by the test process with all sharing denied, so the program in its own process meets a
    // file that is really in use.
    ASSERT_EQ(held.open(storage::open_mode::readWrite | storage::open_mode::denyAll), 0);
    before = listing(data);
    EXPECT_EQ(run(), upgrade::kInUse);
    EXPECT_THAT(errors, ::testing::HasSubstr("in use by another program"));
    // Has to come before the reading below, which opens the same file and would be shut out by
    // this test's own hold.
    held.close();
    EXPECT_EQ(all<dict::ZTA10Record>(dict::file::ZTA10).at(0).TYPEOFCYCLE, 3);
}

// Runs the program's main procedure in this process, where the component records its calls, and
// checks their order. Positions in the recorded list are compared, so a call that is made but in
// the wrong place fails as well.
TEST_F(VlkConvTest, TheProgramDeclaresEveryFileToTheComponentInOrder) {
    version("Version=4.0e\r\n");
    upgrade::reset();
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    int ended = 0;
    // Catches the program's end as a number, so that the test can carry on after it and check the
    // code.
    rt::setProgramEndHandler([&](int code) { ended = code; });
    classlib::HeadlessHost host;
    host.start([] { vlkconv::VlkConv(); });
    host.settle();
    // Both are taken back before the test goes on, because the handler refers to the local `ended`
    // and the message host is a local object too.
    rt::setProgramEndHandler({});
    rt::setMessageHost(nullptr);
    const std::vector<std::string>& calls = upgrade::recordedCalls();
    EXPECT_EQ(vlkconv::exitCode(), 0);
    EXPECT_EQ(ended, 0) << messages.shown().at(0).box.text << " after " << calls.back();
    const std::vector<std::string> start = {
        "ds_PassHandleForUpgrading",
        "ds_SetUPGPath " + data.string() + " 0",
        "ds_SetOption BadFile 0",
        "ds_AddDriver Tps TOPSPEED 1",
        "ds_IgnoreDriver AllFiles 1",
        "ds_SetOption SPCreate 1",
        "ds_UsingFileEx ZtA10 A10 6 0",
        "ds_UsingFileEx ZtA11 A11 1 0",
    };
    // Makes sure that the range taken on the next line lies within the list.
    ASSERT_GT(calls.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + start.size()), start);
    // Gives the position of the first call with exactly this text, or the length of the list when
    // there is none. Comparing with a neighbour's position plus one shows that the two calls
    // follow each other directly.
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_EQ(at("ds_AlternateFieldName F55:Foto Foto"), at("ds_UsingFileEx ZtF055 F55 3 0") + 1);
    EXPECT_EQ(at("ds_InitFileCallback"), at("ds_UsingFileEx DbMonth DMO 2 0") + 1);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("ds_UsingFileEx", 0) == 0; }),
              75);
    EXPECT_EQ(at("ds_SetAppName vlkconv"), at("ds_InitFileCallback") + 1);
    EXPECT_EQ(at("ds_SetPath '' '' '' 1 1 1"), at("ds_InitFileCallback") + 2);
    EXPECT_EQ(at("ds_SetDefaultFont Ms Sans Serif 8 400"), at("ds_InitFileCallback") + 3);
    EXPECT_EQ(calls[at("ds_SetDefaultFont Ms Sans Serif 8 400") + 1], "ds_FileOpen ZTA10 66");
    EXPECT_EQ(calls.back(), "ds_CloseTables");
    // Every declared name is a file of the dictionary.
    for (const vlkconv::StructureVersion& row : vlkconv::structureVersions())
        EXPECT_NE(dict::findFile(row.name), nullptr) << row.name;
}

}  // namespace
