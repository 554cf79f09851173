// The run-time dictionary's look-ups, the field checks, the per-thread record
// buffers and the per-thread work files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Transaction.h"

namespace {

TEST(RunTimeDictionary, FindsFilesFieldsKeysAndVariablesByNameWithoutCase) {
    // A file is found by its label or by its prefix, in either case, and both give the same entry,
    // so the pointers can be compared.
    EXPECT_EQ(dict::findFile("ztc10"), dict::findFile("C10"));
    EXPECT_EQ(dict::findFile("ZTC10")->label(), "ZTC10");
    EXPECT_EQ(dict::findFile("p10dam")->label(), "ZTP10DAM");
    EXPECT_EQ(dict::findFile("NOSUCHFILE"), nullptr);

    const auto code = dict::findField("c10:animalcode");
    // The result is dereferenced below, so a failed look-up has to end the test here.
    ASSERT_TRUE(code);
    EXPECT_EQ(code->file->label(), "ZTC10");
    EXPECT_EQ(code->declaration->type, storage::FieldType::String);
    EXPECT_EQ(code->declaration->offset, 4u);
    EXPECT_EQ(code->declaration->size, 14u);
    // The literal offset pins the stored layout, and offsetof ties the C++ record to it. A change
    // to one alone fails.
    EXPECT_EQ(code->declaration->offset, offsetof(dict::ZTC10Record, ANIMALCODE));

    const auto factor = dict::findField("P11:CORRECTIONFACTOR");
    ASSERT_TRUE(factor);
    EXPECT_EQ(factor->declaration->type, storage::FieldType::Decimal);
    EXPECT_EQ(factor->declaration->digits, 7);
    EXPECT_EQ(factor->declaration->places, 3);
    // Seven digits and the sign half byte make eight half bytes, hence four bytes.
    EXPECT_EQ(factor->declaration->size, 4u);

    const auto photo = dict::findField("F55:FOTO");
    ASSERT_TRUE(photo);
    // The photo is declared as a field but takes no place in the record buffer, so code that walks
    // the fields has to ask inRecord() before using an offset.
    EXPECT_FALSE(storage::inRecord(*photo->declaration));

    EXPECT_FALSE(dict::findField("C10:NOSUCHFIELD"));
    const auto key = dict::findKey("c10s:sexkey");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->file->label(), "ZTC10S");
    EXPECT_EQ(key->declaration->components.size(), 2u);

    // The look-up returns the address of the variable itself, not a copy of its text. The prefix
    // is part of the name where there is one.
    EXPECT_EQ(dict::findNameVariable("glo:cs03"), &dict::GLO::CS03);
    EXPECT_EQ(dict::findNameVariable("W50"), &dict::names::W50);
    EXPECT_EQ(dict::findNameVariable("GLO:NOSUCH"), nullptr);
}

TEST(RunTimeDictionary, RecordLayoutsMatchTheDeclaredOffsets) {
    // The driver uses declared offsets while the program uses struct members, so both must name
    // the same byte. A wrong size or padding anywhere before the chosen field would shift it and
    // fail here.
    EXPECT_EQ(dict::findField("C10:MARKRECORD")->declaration->offset,
              offsetof(dict::ZTC10Record, MARKRECORD));
    EXPECT_EQ(dict::findField("P10CV:PHASEINDEX")->declaration->offset,
              offsetof(dict::ZTP10Record, PHASEINDEX));
    EXPECT_EQ(dict::findField("QM:QUERYFIELD20")->declaration->offset,
              offsetof(dict::ZTQMAINRecord, QUERYFIELD20));
    dict::C10().ANIMALCODE = "XY123";
    const auto field = dict::findField("C10:ANIMALCODE");
    // fieldText() finds the value through the declaration's offset in the raw record. A text
    // shorter than its field comes back without padding, and a number comes back as its digits.
    EXPECT_EQ(dict::fieldText(*field->declaration, &dict::C10()), "XY123");
    dict::S01().GESTATIONDAYS = 283;
    EXPECT_EQ(dict::fieldText(*dict::findField("S01:GESTATIONDAYS")->declaration, &dict::S01()), "283");
}

TEST(RunTimeDictionary, FieldChecksAcceptOnlyTheirValues) {
    struct Case {
        const char* file;
        const char* field;
        const char* value;
        bool accepted;
    };
    // For the animal type, 1 and 4 are the ends of the range and 0 and 5 lie just outside. The two
    // files have different phase lists: "C1" is refused for ZTP50 although ZTP53 lists it. The
    // empty value leaves the field blank, which must be refused too.
    const Case cases[] = {
        {"ZTR10", "R10:ANIMALTYPE", "1", true},  {"ZTR10", "R10:ANIMALTYPE", "4", true},
        {"ZTR10", "R10:ANIMALTYPE", "0", false}, {"ZTR10", "R10:ANIMALTYPE", "5", false},
        {"ZTP53", "P53:TESTPHASE", "C3", true},  {"ZTP53", "P53:TESTPHASE", "D2", true},
        {"ZTP53", "P53:TESTPHASE", "C4", false}, {"ZTP53", "P53:TESTPHASE", "", false},
        {"ZTP50", "P50:TESTPHASE", "D1", true},  {"ZTP50", "P50:TESTPHASE", "C1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.value);
        const dict::FileInfo& file = *dict::findFile(c.file);
        // Spaces are the empty state of a text field. They would be meaningless in a number, so
        // the loop below sets the fields of other types to 0.
        std::vector<unsigned char> record(file.declaration->recordLength, ' ');
        // Make every other checked field valid so only the one under test decides.
        for (const storage::FieldDeclaration& field : file.declaration->fields)
            if (field.type != storage::FieldType::String)
                std::memset(record.data() + field.offset, 0, field.size);
        const auto field = dict::findField(c.field);
        if (field->declaration->type == storage::FieldType::String) {
            // Only the characters are copied, without the terminator, so the rest of the field
            // keeps its spaces. An empty value copies nothing.
            std::memcpy(record.data() + field->declaration->offset, c.value, std::strlen(c.value));
        } else {
            // The value is stored as a number: "4" becomes the byte 4, not the character '4'.
            record[field->declaration->offset] = static_cast<unsigned char>(std::atoi(c.value));
        }
        // A null result means that every check passed; otherwise the result describes the check
        // that failed.
        const dict::FieldCheck* failed = dict::failedCheck(file, record.data());
        EXPECT_EQ(failed == nullptr, c.accepted);
    }
    // Both category checks of ZKS60, exact and upper case; the first failing field is named.
    dict::CS60().CERTIFIEDINCALF = "n";
    // The other field is valid here, so only the lower-case "n" can be what fails.
    dict::CS60().WITHYOUNG = "Y";
    const dict::FieldCheck* failed = dict::failedCheck(*dict::findFile("ZKS60"), &dict::CS60());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->description, "Whether certified in calf");
    // The list holds the texts to show, not the stored codes: the field holds "N" where the list
    // says 'No'.
    EXPECT_EQ(failed->listText, "'No','Yes'");
    dict::CS60().CERTIFIEDINCALF = "N";
    // The first field is now valid and the second blank, so the check moves on and names the
    // second.
    dict::CS60().WITHYOUNG = " ";
    failed = dict::failedCheck(*dict::findFile("ZKS60"), &dict::CS60());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->description, "Whether they have young at foot");
    dict::CS60().WITHYOUNG = "Y";
    EXPECT_EQ(dict::failedCheck(*dict::findFile("ZKS60"), &dict::CS60()), nullptr);
    const dict::FieldCheck& animalType = dict::findFile("ZTR10")->checks[0];
    EXPECT_EQ(animalType.description, "The animal type 1=Cow 2=Bull 3=Heifers 4=Other");
    // The texts stand in the order of the numbers, so type 2 is the second entry, 'Bull'.
    EXPECT_EQ(animalType.listText, "'Cow','Bull','Heifers','Other'");
    EXPECT_EQ(dict::findFile("ZTP53")->checks[0].listText, "'C1','C2','C3','D1','D2'");
}

TEST(RunTimeDictionary, EachThreadHasItsOwnBuffersExceptTheSharedOnes) {
    dict::C10().ANIMALNUMBER = 1;
    dict::C60().MEASURECODE = "AA";
    dict::C10S().ANIMALNUMBER = 5;
    // The starting 99 is a value the thread should not find. Seeing 0 afterwards proves both that
    // the thread ran and that its buffer was cleared.
    std::uint32_t seenByThread = 99;
    rt::start([&] {
        seenByThread = dict::C10().ANIMALNUMBER;  // a fresh buffer
        dict::C10().ANIMALNUMBER = 2;
        dict::C60().MEASURECODE = "BB";
    });
    // The thread writes to locals of this test, so it must have finished before they are read.
    rt::runUntilIdle();
    EXPECT_EQ(seenByThread, 0u);
    EXPECT_EQ(dict::C10().ANIMALNUMBER, 1u);
    EXPECT_EQ(dict::C10S().ANIMALNUMBER, 5u);
    // C60 is one buffer for all threads, so the thread's "BB" has replaced "AA" here, while C10
    // above still holds this thread's number.
    EXPECT_EQ(dict::C60().MEASURECODE.clipped(), "BB");
}

TEST(RunTimeDictionary, ScratchFilesAreOneCopyPerThreadRemovedWhenTheThreadEnds) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-workfiles-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto before = rt::currentFolder();
    ASSERT_TRUE(rt::setCurrentFolder(folder));
    dict::names::W50 = (folder / "ZtW50").string();
    dict::names::W51 = (folder / "ZtW51").string();

    // A fixed physical name wins over a name variable. The variable is a block of fixed width
    // padded at the end, so it is read by width and then clipped.
    auto physical = [](int file) {
        const storage::FileDeclaration& declaration = dict::declarationFor(file);
        if (!declaration.physicalName.empty()) return std::string(declaration.physicalName);
        const storage::NameVariable& name = declaration.nameVariable;
        return std::string(rt::clipView(std::string_view(name.bytes, name.width)));
    };
    const std::string mine = physical(dict::file::ZTW50);
    // The calling thread gets a derived path as well; the plain name is only the base for it.
    EXPECT_NE(mine, (folder / "ZtW50").string());
    EXPECT_EQ(physical(dict::file::ZTW50), mine);  // stable on the same thread
    // A file without per-thread copies gives the dictionary's own declaration, so here even the
    // addresses agree.
    EXPECT_EQ(&dict::declarationFor(dict::file::ZTC10), dict::findFile("ZTC10")->declaration);
    for (const dict::FileInfo& file : dict::files()) {
        // These five labels must match the threadCopy flags exactly: a file newly flagged, or one
        // no longer flagged, fails until the list follows.
        const bool scratch = file.label() == "ZTW50" || file.label() == "ZTW51" || file.label() == "ZTQ17" ||
                             file.label() == "ZTQMAIN" || file.label() == "JWA90";
        EXPECT_EQ(file.threadCopy, scratch) << file.label();
    }

    std::string theirs50, theirs51, theirsQuery, theirsLines;
    rt::start([&] {
        // The paths are asked for inside the thread, because the same call on the test's own
        // thread would give that thread's names.
        theirs50 = physical(dict::file::ZTW50);
        theirs51 = physical(dict::file::ZTW51);
        theirsQuery = physical(dict::file::ZTQMAIN);
        theirsLines = physical(dict::file::JWA90);
        std::ofstream(theirs50 + ".tps") << "rows";
        // This name is relative, as is the line file's below, so the folder is put in front. The
        // W50 path already contains it through its name variable.
        std::ofstream(folder / (theirsQuery + ".tps")) << "rows";
        std::ofstream(folder / theirsLines) << "a line\r\n";  // a line file has no extension of ours
    });
    rt::runUntilIdle();
    EXPECT_NE(theirs50, mine);
    EXPECT_NE(theirs51, theirs50);
    // rfind() with position 0 succeeds only at the start, so this checks that the derived path
    // begins with the plain one.
    EXPECT_EQ(theirs50.rfind((folder / "ZtW50").string(), 0), 0u);
    EXPECT_EQ(theirsQuery.rfind("ZTQMAIN_T", 0), 0u);
    EXPECT_NE(theirsQuery, physical(dict::file::ZTQMAIN));
    // These files hold plain text and are gone after the thread. A copy opened through the driver
    // is treated differently: it is emptied and kept, as the next test shows.
    EXPECT_FALSE(std::filesystem::exists(theirs50 + ".tps"));  // removed at the thread's end
    EXPECT_FALSE(std::filesystem::exists(folder / (theirsQuery + ".tps")));
    EXPECT_FALSE(std::filesystem::exists(folder / theirsLines));

    dict::names::W50.clear();
    // An empty name variable must give an empty path and not a bare thread suffix, which would
    // name a file in the current folder.
    EXPECT_EQ(physical(dict::file::ZTW50), "");  // no data set: no path
    rt::setCurrentFolder(before);
    std::filesystem::remove_all(folder);
}

TEST(RunTimeDictionary, AnEndedThreadsCopyIsEmptiedAndTakenByTheNextThread) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-keptcopies-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dict::names::W50 = (folder / "ZtW50").string();
    auto physical = [] {
        const storage::NameVariable& name = dict::declarationFor(dict::file::ZTW50).nameVariable;
        return std::string(rt::clipView(std::string_view(name.bytes, name.width)));
    };

    // This thread asks for its copy first and stays alive, so the threads started below must be
    // given another.
    const std::string mine = physical();
    std::string first, second;
    // It stays -1 if the file cannot be opened, which keeps that case apart from an opened file
    // with no rows.
    long rowsSeen = -1;
    rt::start([&] {
        first = physical();
        // An ASSERT inside the lambda leaves only the lambda. The test itself goes on, and the
        // checks after runUntilIdle() still run.
        ASSERT_EQ(dict::Access::ZTW50().UseFile(), 0);
        // Clearing comes before the number is set; the other way round the number would be wiped.
        dict::Access::ZTW50().ClearBuffer();
        dict::W50().ANIMALNUMBER = 7;
        ASSERT_EQ(dict::Access::ZTW50().TryInsert(), 0);
    });
    rt::runUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(first + ".tps"));  // kept for the next thread
    rt::start([&] {
        second = physical();
        if (dict::Access::ZTW50().UseFile() == 0) rowsSeen = dict::Access::ZTW50().File()->records();
    });
    rt::runUntilIdle();
    // The second thread gets the very path the first one used, so the zero rows below show that
    // the copy was emptied in between.
    EXPECT_EQ(second, first);
    EXPECT_EQ(rowsSeen, 0);  // nothing of the first thread's rows
    EXPECT_NE(mine, first);  // a live thread's copy is never given to another

    dict::names::W50.clear();
    std::filesystem::remove_all(folder);
}

TEST(RunTimeDictionary, KeptCopiesGoWhenTheProgramEndsEvenWithoutItsEndHooks) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-keptcopies-exit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The count takes only entries directly in the folder, so the copy in the "parent" subfolder
    // is not included.
    const auto copies = [&folder] {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found += entry.path().filename().string().starts_with("ZtW50_T");
        return found;
    };
    // This process keeps a copy of its own first, in a folder of its own.
    const auto parents = folder / "parent";
    std::filesystem::create_directories(parents);
    dict::names::W50 = (parents / "ZtW50").string();
    std::string parentsCopy;
    rt::start([&parentsCopy] {
        // Opening the file through its access object creates the copy, and the end of the thread
        // leaves it behind as a kept one.
        dict::Access::ZTW50().UseFile();
        const storage::NameVariable& name = dict::declarationFor(dict::file::ZTW50).nameVariable;
        parentsCopy = std::string(rt::clipView(std::string_view(name.bytes, name.width))) + ".tps";
    });
    rt::runUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(parentsCopy));
    // The child starts with a copy of this process's memory, including what it knows of the copy
    // kept above. The child's clean-up must therefore tell its own files from its parent's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program as a host ends it: its thread ends, then main returns (exit).
        dict::names::W50 = (folder / "ZtW50").string();
        rt::start([] { dict::Access::ZTW50().UseFile(); });
        rt::runUntilIdle();
        // The argument is worked out first, so the copy is looked for before the exit clean-up
        // starts: 0 means it was still there, 3 that it was already gone. std::exit() runs the
        // exit handlers and static destructors and keeps the child from going on into the rest of
        // the tests.
        std::exit(copies() > 0 ? 0 : 3);  // kept until now
    }
    int status = -1;
    // Waiting for the child guarantees that its clean-up is over before the folder is counted
    // again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(copies(), 0);                                 // the child took its own away
    EXPECT_TRUE(std::filesystem::exists(parentsCopy));      // and left its parent's
    dict::names::W50.clear();
    std::filesystem::remove_all(folder);
}

// The row is added inside an open transaction and the thread ends without settling it. The next
// thread must still be able to open the file and find it empty.
TEST(RunTimeDictionary, AThreadEndingInsideATransactionHandsOnNoRowsOfIt) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovantra-dictionary-keptcopies-txn-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dict::names::W50 = (folder / "ZtW50").string();
    rt::start([] {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        ASSERT_EQ(work.UseFile(), 0);
        // logout() takes a list of files, so the single one is wrapped in an array.
        storage::KeyedFile* const files[] = {work.File()};
        // The transaction begins before the insert, which makes the new row part of it.
        ASSERT_EQ(storage::logout(std::chrono::seconds(1), files), 0);
        work.ClearBuffer();
        dict::W50().ANIMALNUMBER = 9;
        ASSERT_EQ(work.TryInsert(), 0);  // and the thread ends without a commit
    });
    rt::runUntilIdle();
    long rowsSeen = -1;
    rt::start([&] {
        if (dict::Access::ZTW50().UseFile() == 0) rowsSeen = dict::Access::ZTW50().File()->records();
    });
    rt::runUntilIdle();
    // A 0 shows that the file could be opened and has no rows; -1 would mean that the open itself
    // failed.
    EXPECT_EQ(rowsSeen, 0);
    dict::names::W50.clear();
    std::filesystem::remove_all(folder);
}

}  // namespace
