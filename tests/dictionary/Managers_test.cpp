// The data files' managers on real files in a temporary data-set folder:
// numbering, field checks, duplicate keys, the referential rules with their
// messages and all-or-nothing outcome, record state per procedure, counted
// opens, per-thread sets and the library's INIT.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "tests/support/DataSetFolderTest.h"

namespace {

using namespace dict;

// Runs the file managers, relation managers and list view against real files: records go in
// through Insert, come back through Fetch, and the file counts show what reached the disk. The
// record buffers, such as C10(), are shared state: a test sets the key fields, a fetch fills in
// the rest, and the next clear or fetch replaces it all. For a linked change the order is fetch,
// Save, change the field, Update, so that the old link value is known when the new one is carried
// on. Messages land in host, which is cleared between steps that each check their own message.
class ManagersTest : public testsupport::DataSetFolderTest {
  protected:
    // The managers let go of their files before the base fixture's own teardown runs.
    void TearDown() override {
        KillFileManagers();
        DataSetFolderTest::TearDown();
    }

    // Asks the file itself, so a record that PrimeRecord has only reserved is counted too. UseFile
    // comes first because the file may not be open yet, as after KillFileManagers.
    static long count(int file) {
        FileAccessClass& a = access(file);
        a.UseFile();
        return a.File()->records();
    }
    // Gives an empty text when nothing was shown, so a missing message fails as a mismatch instead
    // of calling back() on an empty list.
    std::string lastText() const { return host.shown().empty() ? "" : host.shown().back().box.text; }

    // Fixture records, written through the managers.
    static void animal(std::uint32_t number, const char* code, const char* country = "",
                       const char* breed = "") {
        // The buffer still holds the previous record; without the clear, its name or user marks
        // would be stored again under the new number.
        Access::ZTC10().ClearBuffer();
        C10().ANIMALNUMBER = number;
        C10().ANIMALCODE = code;
        C10().COUNTRYCODE = country;
        C10().BREEDCODE = breed;
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // runs on.
        ASSERT_EQ(Access::ZTC10().Insert(), 0) << code;
    }
    // Writes a calving and one calf joined by the calving number. The calf is given no animal
    // number, so a delete of the animal has to reach it through the calving, two levels down.
    static void calving(std::uint32_t number, std::uint32_t animalNumber, const char* calf) {
        Access::ZTC15().ClearBuffer();
        C15().CALVINGNUMBER = number;
        C15().ANIMALNUMBER = animalNumber;
        ASSERT_EQ(Access::ZTC15().Insert(), 0);
        Access::ZTC16().ClearBuffer();
        C16().CALVINGNUMBER = number;
        C16().CALFCODE = calf;
        ASSERT_EQ(Access::ZTC16().Insert(), 0);
    }
    // Serves any record type that has an ANIMALNUMBER. The buffer passed must be the one belonging
    // to the file, since Insert takes no record and stores the file's own buffer.
    template <class Record>
    static void child(FileAccessClass& file, Record& buffer, std::uint32_t animalNumber) {
        file.ClearBuffer();
        buffer.ANIMALNUMBER = animalNumber;
        ASSERT_EQ(file.Insert(), 0) << file.Label();
    }
    // Reads by key 0, the animal number, and overwrites the whole C10() buffer, so field changes
    // must come after this call.
    static void fetchAnimal(std::uint32_t number) {
        C10().ANIMALNUMBER = number;
        ASSERT_EQ(Access::ZTC10().Fetch(0), 0);
    }
};

TEST_F(ManagersTest, FirstUseCreatesTheFileAndNumbersFromOneWithoutFillingGaps) {
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ZtC10.tps"));
    ASSERT_EQ(Relate::ZTC10().Open(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "ZtC10.tps"));
    EXPECT_EQ(Access::ZTC10().Label(), "ZtC10");

    ASSERT_EQ(Access::ZTC10().PrimeRecord(), 0);
    EXPECT_EQ(C10().ANIMALNUMBER, 1u);
    C10().ANIMALCODE = "A1";
    // Insert completes the record that PrimeRecord reserved and does not add a second one: the 4
    // counted below are numbers 1, 2, 7 and the reserved 8.
    ASSERT_EQ(Access::ZTC10().Insert(), 0);
    animal(2, "A2");
    animal(7, "A7");
    ASSERT_EQ(Access::ZTC10().PrimeRecord(), 0);
    // The next number is the highest plus one: after 1, 2 and 7 it is 8, and 3 to 6 stay unused.
    EXPECT_EQ(C10().ANIMALNUMBER, 8u);
    EXPECT_EQ(count(file::ZTC10), 4);  // the number is reserved at once
    // Cancelling removes the reserved record again, so the count falls from 4 to 3.
    ASSERT_EQ(Relate::ZTC10().CancelAutoInc(), 0);
    EXPECT_EQ(count(file::ZTC10), 3);
    fetchAnimal(1);
    EXPECT_EQ(C10().ANIMALCODE.clipped(), "A1");
    Relate::ZTC10().Close();
    EXPECT_TRUE(host.shown().empty());
}

// The four code tables keyed on a short text code number it as text: the
// next code after the highest, in the field's width, the description never
// touched; when no code is left, message 38 and nothing is added.
TEST_F(ManagersTest, TextCodesAreNumberedAsTextInTheirWidth) {
    // Pairs a code table with the global string that receives its path. The loop fills that string
    // before it first uses the table, so the file is created in the test's folder.
    struct Table {
        int file;
        rt::FixedString<128>* name;
    };
    const Table tables[] = {{file::ZKS14, &GLO::CS14},
                            {file::ZKS15, &GLO::CS15},
                            {file::ZKS16, &GLO::CS16},
                            {file::ZKS17, &GLO::CS17}};
    for (const Table& t : tables) {
        *t.name = (folder_ / std::string(fileAt(t.file).label())).string();
        FileAccessClass& codes = access(t.file);
        const auto& decl = *fileAt(t.file).declaration;
        const auto& codeField = decl.fields[0];
        const auto& descriptionField = decl.fields[1];
        // The four tables have different record types, so the fields are reached as raw bytes at
        // their declared offsets. This relies on field 0 being the code and field 1 the
        // description.
        auto* record = static_cast<unsigned char*>(fileAt(t.file).buffer());
        const auto put = [&](const std::string& code, const std::string& description) {
            codes.ClearBuffer();
            classlib::writeText(codeField, record + codeField.offset, code);
            classlib::writeText(descriptionField, record + descriptionField.offset, description);
            ASSERT_EQ(codes.Insert(), 0) << code;
        };
        // Reserves the next code and then sets the description, so the Insert that follows stores
        // both. The return code is handed back for the caller to check, because one call below is
        // meant to fail.
        const auto prime = [&](const std::string& description) {
            const int rc = codes.PrimeRecord();
            classlib::writeText(descriptionField, record + descriptionField.offset, description);
            return rc;
        };
        const auto code = [&] { return classlib::readText(codeField, record + codeField.offset); };
        // The code field is two characters wide in some tables and one in the others; each
        // expected value below is chosen by this width.
        const bool wide = codeField.size == 2;
        // An empty file starts at 1, in the field's width.
        ASSERT_EQ(prime("One"), 0) << decl.label;
        EXPECT_EQ(code(), wide ? "01" : "1") << decl.label;
        ASSERT_EQ(codes.Insert(), 0) << decl.label;
        put(wide ? "05" : "5", "Five");
        ASSERT_EQ(prime("Six"), 0) << decl.label;
        // Counting goes on from the highest code, so 05 gives 06 although 02 to 04 are free.
        EXPECT_EQ(code(), wide ? "06" : "6") << decl.label;
        ASSERT_EQ(codes.Insert(), 0) << decl.label;
        // The stored records keep their codes and descriptions whole.
        codes.ClearBuffer();
        classlib::writeText(codeField, record + codeField.offset, wide ? "05" : "5");
        // The buffer was cleared and only the code set, so the description compared next can only
        // have come from the file.
        ASSERT_EQ(codes.TryFetch(0), 0) << decl.label;
        EXPECT_EQ(classlib::readText(descriptionField, record + descriptionField.offset), "Five")
            << decl.label;
        // Letters count on as letters; past the last code nothing is left.
        put(wide ? "AZ" : "Y", "Letters");
        ASSERT_EQ(prime("Next"), 0) << decl.label;
        // In two places the last letter wraps and carries, so AZ gives BA; in one place Y simply
        // gives Z.
        EXPECT_EQ(code(), wide ? "BA" : "Z") << decl.label;
        ASSERT_EQ(codes.Insert(), 0) << decl.label;
        if (wide) put("ZZ", "Last");  // one place: "Z" is already the last
        const long before = codes.Records();
        host.clear();
        // The reply is set before the call, because the message box comes up inside PrimeRecord.
        host.answer("No");
        EXPECT_EQ(codes.PrimeRecord(), 5) << decl.label;
        EXPECT_EQ(captions(), std::vector<std::string>{"Auto Increment Error"}) << decl.label;
        // A failed numbering must not leave a reserved record behind.
        EXPECT_EQ(codes.Records(), before) << decl.label;
        host.clear();
        codes.Close();
    }
}

TEST_F(ManagersTest, FieldChecksRefuseValuesOutsideTheirLists) {
    struct Case {
        int file;
        std::string value;
        bool accepted;
    };
    // The values lie at the edges of each list: 0 and 5 are just outside 1 to 4, and C4 is just
    // past C3. The empty text shows that a blank phase is refused too.
    const std::vector<Case> cases = {
        {file::ZTR10, "0", false},  {file::ZTR10, "1", true},  {file::ZTR10, "4", true},
        {file::ZTR10, "5", false},  {file::ZTP53, "C3", true}, {file::ZTP53, "D2", true},
        {file::ZTP53, "C4", false}, {file::ZTP53, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        host.clear();
        FileAccessClass& a = access(c.file);
        a.ClearBuffer();
        if (c.file == file::ZTR10) {
            // The case holds its value as text for both files; here it is turned into the number
            // that the field stores.
            R10().ANIMALTYPE = static_cast<std::uint8_t>(std::stoi(c.value));
            R10().DESCRIPTION = "Class " + std::to_string(++n);
        } else {
            P53().TGNUMB = 1;
            // The running number keeps the cases from writing identical records, so a refusal
            // points to the value under test.
            P53().ANIMALNUMBER = ++n;
            P53().TESTPHASE = c.value;
        }
        const long before = count(c.file);
        const int rc = a.Insert();
        EXPECT_EQ(rc == 0, c.accepted) << a.Label() << " " << c.value;
        EXPECT_EQ(count(c.file), before + (c.accepted ? 1 : 0));
        if (c.accepted) continue;
        ASSERT_EQ(captions(), std::vector<std::string>{"Value Error"});
        // The two texts differ in what they list: for the animal type the message shows names such
        // as 'Cow' though the field stores 1 to 4, while for the test phase it shows the stored
        // codes themselves.
        if (c.file == file::ZTR10)
            EXPECT_EQ(lastText(),
                      "The value of The animal type 1=Cow 2=Bull 3=Heifers 4=Other must be in the list : "
                      "'Cow','Bull','Heifers','Other'.");
        else
            EXPECT_EQ(lastText(),
                      "The value of The test phase (C1, C2, C3, D1 or D2) must be in the list : "
                      "'C1','C2','C3','D1','D2'.");
    }
}

TEST_F(ManagersTest, DuplicateKeysNameTheKeyDescription) {
    animal(1, "K100");
    Access::ZTC10().ClearBuffer();
    C10().ANIMALNUMBER = 2;
    C10().ANIMALCODE = "k100";  // the key ignores case
    // Insert shows the message itself and returns 5; the list view's add, tested further down,
    // returns 40 for a duplicate and shows nothing.
    EXPECT_EQ(Access::ZTC10().Insert(), 5);
    ASSERT_EQ(captions(), std::vector<std::string>{"Duplicate Key Error"});
    EXPECT_EQ(lastText(), "Adding this record creates a duplicate entry for the key: Unique Key");

    host.clear();
    Access::ZTB21().ClearBuffer();
    B21().INSPECTIONNUMBER = 4;
    ASSERT_EQ(Access::ZTB21().Insert(), 0);
    Access::ZTB21().ClearBuffer();
    B21().INSPECTIONNUMBER = 4;
    EXPECT_EQ(Access::ZTB21().Insert(), 5);
    EXPECT_EQ(lastText(),
              "Adding this record creates a duplicate entry for the key: B21:KeyInspectionNumber");
    // The refused second insert left nothing in the file.
    EXPECT_EQ(count(file::ZTB21), 1);
}

TEST_F(ManagersTest, CountryDeleteClearsAndCodeChangeCarriesIntoAnimals) {
    Access::ZTC20().ClearBuffer();
    C20().COUNTRYCODE = "ZA";
    ASSERT_EQ(Access::ZTC20().Insert(), 0);
    animal(1, "A1", "ZA");
    animal(2, "A2", "ZA");
    // No country NA exists in this test, yet the insert succeeds: adding a record does not demand
    // that its parent is there. This animal also shows that changes to ZA leave other codes alone.
    animal(3, "A3", "NA");

    C20().COUNTRYCODE = "ZA";
    ASSERT_EQ(Access::ZTC20().Fetch(0), 0);
    // Save notes the link values while the buffer still holds ZA. Update then has both the old
    // code, to find the animals, and the new one, to write into them.
    Relate::ZTC20().Save();
    C20().COUNTRYCODE = "RSA";
    ASSERT_EQ(Relate::ZTC20().Update(), 0);
    for (std::uint32_t n : {1u, 2u}) {
        fetchAnimal(n);
        EXPECT_EQ(C10().COUNTRYCODE.clipped(), "RSA");
    }

    C20().COUNTRYCODE = "RSA";
    ASSERT_EQ(Access::ZTC20().Fetch(0), 0);
    // With false no confirmation is asked, which is why the test can end by expecting no message
    // at all.
    ASSERT_EQ(Relate::ZTC20().Delete(false), 0);
    EXPECT_EQ(count(file::ZTC20), 0);
    for (std::uint32_t n : {1u, 2u}) {
        fetchAnimal(n);
        EXPECT_EQ(C10().COUNTRYCODE.clipped(), "");
    }
    fetchAnimal(3);
    EXPECT_EQ(C10().COUNTRYCODE.clipped(), "NA");
    EXPECT_TRUE(host.shown().empty());
}

// The second user mark's rule sits on ZTU10A, an alias that exists to carry
// it: it holds for changes through ZTU10 too. The rules of the other aliases
// (the sires' ZTC10S) fire from their own managers only.
TEST_F(ManagersTest, UserMarkRulesHoldThroughTheBaseFileAndOtherAliasesKeepTheirOwn) {
    for (const char* mark : {"AA", "BB", "DD"}) {
        Access::ZTU10().ClearBuffer();
        U10().USERMARK = mark;
        ASSERT_EQ(Access::ZTU10().Insert(), 0);
    }
    animal(1, "A1");
    fetchAnimal(1);
    // Animal 1 carries AA as first mark and BB as second, while animal 2 has only BB as second.
    // Each mark is thus used in one field only, and every rename or refusal below tests the rule
    // of that field alone.
    C10().USERMARKCODE1 = "AA";
    C10().USERMARKCODE2 = "BB";
    ASSERT_EQ(Access::ZTC10().Update(), 0);
    animal(2, "A2");
    fetchAnimal(2);
    C10().USERMARKCODE2 = "BB";
    ASSERT_EQ(Access::ZTC10().Update(), 0);

    // A renamed mark carries into both mark fields.
    for (const auto& [from, to] : {std::pair{"BB", "CC"}, std::pair{"AA", "EE"}}) {
        U10().USERMARK = from;
        ASSERT_EQ(Access::ZTU10().Fetch(0), 0);
        Relate::ZTU10().Save();
        U10().USERMARK = to;
        ASSERT_EQ(Relate::ZTU10().Update(), 0) << from;
    }
    for (std::uint32_t n : {1u, 2u}) {
        fetchAnimal(n);
        EXPECT_EQ(C10().USERMARKCODE2.clipped(), "CC") << n;
    }
    fetchAnimal(1);
    EXPECT_EQ(C10().USERMARKCODE1.clipped(), "EE");
    EXPECT_TRUE(host.shown().empty());

    // A mark in use as either mark is not deleted; a mark nobody uses is.
    for (const char* mark : {"CC", "EE"}) {
        host.clear();
        U10().USERMARK = mark;
        ASSERT_EQ(Access::ZTU10().Fetch(0), 0);
        EXPECT_NE(Relate::ZTU10().Delete(false), 0) << mark;
        // A refusal shows exactly one message, whichever of the two mark fields holds the mark.
        EXPECT_EQ(captions().size(), 1u) << mark;
    }
    // The three marks left are CC, EE and the unused DD.
    EXPECT_EQ(count(file::ZTU10), 3);
    U10().USERMARK = "DD";
    ASSERT_EQ(Access::ZTU10().Fetch(0), 0);
    ASSERT_EQ(Relate::ZTU10().Delete(false), 0);
    EXPECT_EQ(count(file::ZTU10), 2);

    // A bull's measurement refuses his delete through the sires' alias only.
    host.clear();
    Access::CBC61().ClearBuffer();
    C61().ANIMALNUMBER = 2;
    C61().MEASURECODE = "SC";
    ASSERT_EQ(Access::CBC61().Insert(), 0);
    // The alias has its own buffer, C10S(), over the same animal file, so the number is set and
    // fetched there before the delete.
    C10S().ANIMALNUMBER = 2;
    ASSERT_EQ(Access::ZTC10S().Fetch(0), 0);
    EXPECT_NE(Relate::ZTC10S().Delete(false), 0);
    EXPECT_EQ(count(file::ZTC10), 2);
    // The same bull is now fetched through the base file. His measurement still exists, but the
    // rule that refused the delete belongs to the alias, so this delete goes through and the count
    // drops from 2 to 1.
    C10().ANIMALNUMBER = 2;
    ASSERT_EQ(Access::ZTC10().Fetch(0), 0);
    host.clear();
    EXPECT_EQ(Relate::ZTC10().Delete(false), 0);
    EXPECT_EQ(count(file::ZTC10), 1);
}

TEST_F(ManagersTest, AilmentCodeChangeCarriesIntoEveryReferringFile) {
    Access::ZTV10().ClearBuffer();
    V10().AILMENTCODE = "FLU";
    ASSERT_EQ(Access::ZTV10().Insert(), 0);
    // Two records share the code, so the change has to reach more than the first match; COL must
    // come out untouched.
    for (const char* code : {"FLU", "FLU", "COL"}) {
        Access::ZTV20().ClearBuffer();
        V20().AILMENTCODE = code;
        ASSERT_EQ(Access::ZTV20().Insert(), 0);
    }
    Access::ZTV13().ClearBuffer();
    V13().HAPPENINGSCODE = "H1";
    V13().AILMENTCODE = "FLU";
    ASSERT_EQ(Access::ZTV13().Insert(), 0);
    for (const char* treatment : {"T1", "T2"}) {
        Access::ZTV12().ClearBuffer();
        V12().AILMENTCODE = "FLU";
        V12().TREATMENTCODE = treatment;
        ASSERT_EQ(Access::ZTV12().Insert(), 0);
    }

    V10().AILMENTCODE = "FLU";
    ASSERT_EQ(Access::ZTV10().Fetch(0), 0);
    Relate::ZTV10().Save();
    V10().AILMENTCODE = "FEV";
    ASSERT_EQ(Relate::ZTV10().Update(), 0);

    // Takes the buffer function as well as the file, since the code is read from the buffer after
    // each step. Order -1 uses no key, so records come in the order they were added: FEV, FEV,
    // COL, where sorting by code would put COL first.
    auto codes = [](FileAccessClass& file, auto& field) {
        std::vector<std::string> out;
        file.SetOrder(-1);
        while (file.TryNext() == 0) out.push_back(field().AILMENTCODE.clipped());
        return out;
    };
    EXPECT_EQ(codes(Access::ZTV20(), V20), (std::vector<std::string>{"FEV", "FEV", "COL"}));
    EXPECT_EQ(codes(Access::ZTV13(), V13), std::vector<std::string>{"FEV"});
    EXPECT_EQ(codes(Access::ZTV12(), V12), (std::vector<std::string>{"FEV", "FEV"}));
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(ManagersTest, BreedDeleteRefusedByTheFirstRestrictingFileAndNothingDeleted) {
    Access::ZTB10().ClearBuffer();
    B10().BREEDCODE = "BO";
    ASSERT_EQ(Access::ZTB10().Insert(), 0);
    Access::ZTB17().ClearBuffer();
    B17().BREEDCODE = "BO";
    B17().REJECTIONCODE = "R1";
    ASSERT_EQ(Access::ZTB17().Insert(), 0);  // cascades before the restricting files
    Access::ZTB12().ClearBuffer();
    B12().BREEDCODE = "BO";
    B12().MONTHAGE = 6;
    ASSERT_EQ(Access::ZTB12().Insert(), 0);
    animal(1, "A1", "", "BO");
    calving(1, 1, "C1");  // ZTC15 also restricts, but comes after ZTC10

    B10().BREEDCODE = "BO";
    ASSERT_EQ(Access::ZTB10().Fetch(0), 0);
    // The single caption checked next shows that the checking stops at the first file that
    // refuses, although ZTC15 has a calving that could be affected too.
    EXPECT_EQ(Relate::ZTB10().Delete(false), 5);
    ASSERT_EQ(captions(), std::vector<std::string>{"Referential Integrity Delete Error"});
    EXPECT_EQ(lastText(),
              "This record is referenced from the file ZtC10. This record cannot be deleted while "
              "these references exist.");
    EXPECT_EQ(count(file::ZTB10), 1);
    // ZTB17's record would go with the breed, so its count of 1 shows that nothing removed before
    // the refusal stays removed.
    EXPECT_EQ(count(file::ZTB17), 1);
    EXPECT_EQ(count(file::ZTB12), 1);
    EXPECT_EQ(count(file::ZTC10), 1);
}

TEST_F(ManagersTest, AnimalDeleteRemovesItsRecordsInOneTransaction) {
    animal(1, "A1");
    animal(2, "A2");
    for (std::uint32_t a : {1u, 2u}) {
        // The calvings get numbers 10 and 20, so the calf fetched after the delete is looked up
        // under 20.
        calving(a * 10, a, a == 1 ? "CALF1" : "CALF2");
        child(Access::ZTA10(), A10(), a);
        child(Access::ZTM10(), M10(), a);
        child(Access::ZTV20(), V20(), a);
        child(Access::ZTC13(), C13(), a);
        child(Access::ZTC40(), C40(), a);
    }
    const std::vector<int> children = {file::ZTC15, file::ZTC16, file::ZTA10, file::ZTM10,
                                       file::ZTV20, file::ZTC13, file::ZTC40};
    ASSERT_EQ(Relate::ZTC10().Open(), 0);
    fetchAnimal(1);
    host.answer("Yes");
    ASSERT_EQ(Relate::ZTC10().Delete(true), 0);
    EXPECT_EQ(captions(), std::vector<std::string>{"Confirm Delete"});
    EXPECT_EQ(count(file::ZTC10), 1);
    // Every child file held one record for each animal; one left means that only animal 1's was
    // removed.
    for (int f : children) EXPECT_EQ(count(f), 1) << fileAt(f).label();
    C16().CALVINGNUMBER = 20;
    C16().CALFCODE = "CALF2";
    EXPECT_EQ(Access::ZTC16().Fetch(0), 0);  // the other animal's calf stays

    host.clear();
    fetchAnimal(2);
    host.answer("No");
    // Answering No gives 4, not the 5 of a refused delete, and the animal stays.
    EXPECT_EQ(Relate::ZTC10().Delete(true), 4);
    EXPECT_EQ(count(file::ZTC10), 1);
    Relate::ZTC10().Close();
}

TEST_F(ManagersTest, RestrictBelowACascadeRollsTheWholeDeleteBack) {
    animal(1, "A1");
    calving(1, 1, "CALF1");
    child(Access::ZTC40(), C40(), 1);  // cascaded before the historical record
    child(Access::ZTC90(), C90(), 1);
    Access::ZTP53().ClearBuffer();
    P53().TGNUMB = 3;
    P53().ANIMALNUMBER = 1;
    // The phase must be one of the listed values, or the field check would refuse the insert.
    P53().TESTPHASE = "C1";
    ASSERT_EQ(Access::ZTP53().Insert(), 0);

    fetchAnimal(1);
    // The refusal comes from ZTP53, below the animal's own children, when other records may
    // already have been removed. All six counts must therefore be back at 1.
    EXPECT_EQ(Relate::ZTC10().Delete(false), 5);
    ASSERT_EQ(captions(), std::vector<std::string>{"Referential Integrity Delete Error"});
    EXPECT_NE(lastText().find("the file ZTP53."), std::string::npos) << lastText();
    for (int f : {file::ZTC10, file::ZTC15, file::ZTC16, file::ZTC40, file::ZTC90, file::ZTP53})
        EXPECT_EQ(count(f), 1) << fileAt(f).label();
    // The animal's buffer also survives the rollback, so the caller still has the record it tried
    // to delete.
    EXPECT_EQ(C10().ANIMALNUMBER, 1u);
}

TEST_F(ManagersTest, NumberChangeCascadesDownAndUnchangedLinksTouchNoChild) {
    animal(1, "A1");
    calving(5, 1, "CALF1");
    child(Access::ZTC90(), C90(), 1);
    fetchAnimal(1);
    Relate::ZTC10().Save();
    C10().NAME = "Bella";  // not a linking field
    // Only the name differs from what Save noted, so no link has changed and the historical record
    // must still be found under 1.
    ASSERT_EQ(Relate::ZTC10().Update(), 0);
    C90().ANIMALNUMBER = 1;
    EXPECT_EQ(Access::ZTC90().Fetch(0), 0);

    fetchAnimal(1);
    Relate::ZTC10().Save();
    C10().ANIMALNUMBER = 40;
    ASSERT_EQ(Relate::ZTC10().Update(), 0);
    C90().ANIMALNUMBER = 40;
    EXPECT_EQ(Access::ZTC90().Fetch(0), 0);
    C90().ANIMALNUMBER = 1;
    // Nothing is left under the old number: the child was moved to 40, not copied.
    EXPECT_NE(Access::ZTC90().Fetch(0), 0);
    // ZTC10 to ZTC15 cascades deletes only: the calving keeps its number.
    C15().CALVINGNUMBER = 5;
    ASSERT_EQ(Access::ZTC15().Fetch(0), 0);
    EXPECT_EQ(C15().ANIMALNUMBER, 1u);
}

TEST_F(ManagersTest, PickerLeavesItsRecordAndFormGivesTheCallersBack) {
    for (const char* code : {"ZA", "NA", "BW"}) {
        Access::ZTC20().ClearBuffer();
        C20().COUNTRYCODE = code;
        ASSERT_EQ(Access::ZTC20().Insert(), 0);
    }
    rt::ErrorClass& errors = *Access::ZTC20().Errors();
    // Record state is kept per procedure name, so this open belongs to Countries, which plays the
    // caller in the cases below.
    errors.setProcedureName("Countries");
    Access::ZTC20().Open();
    C20().COUNTRYCODE = "ZA";
    ASSERT_EQ(Access::ZTC20().Fetch(0), 0);

    // One way of using the file from a called procedure, with the country the caller should find
    // in the buffer once that procedure has closed it.
    struct Case {
        const char* procedure;
        int useType;
        const char* expected;  // the caller's buffer afterwards
    };
    for (const Case& c : {Case{"EditCountry", classlib::use_type::Corrupts, "ZA"},
                          Case{"SelectCountry", classlib::use_type::Returns, "NA"}}) {
        // The first case may leave any record behind, so the caller's ZA is fetched afresh for
        // each one.
        C20().COUNTRYCODE = "ZA";
        ASSERT_EQ(Access::ZTC20().Fetch(0), 0);
        errors.setProcedureName(c.procedure);
        Access::ZTC20().Open();
        Access::ZTC20().UseFile(c.useType);
        C20().COUNTRYCODE = "NA";
        ASSERT_EQ(Access::ZTC20().Fetch(0), 0);
        // The close decides what the caller sees. With Corrupts the buffer goes back from NA to
        // ZA; with Returns the NA that was picked stays.
        Access::ZTC20().Close();
        // Each name that is set is matched by one call without an argument, which puts the
        // caller's name back in force.
        errors.setProcedureName();
        EXPECT_EQ(C20().COUNTRYCODE.clipped(), c.expected) << c.procedure;
    }

    // A form that reads the file through leaves the caller reading on where it was.
    ASSERT_EQ(Access::ZTC20().SetOrder(0), 0);
    // By key the countries come as BW, NA, ZA, so after this step the caller stands on the first
    // of them.
    ASSERT_EQ(Access::ZTC20().Next(), 0);
    ASSERT_EQ(C20().COUNTRYCODE.clipped(), "BW");
    errors.setProcedureName("EditCountry");
    Access::ZTC20().Open();
    Access::ZTC20().UseFile(classlib::use_type::Corrupts);
    // The form reads in another order and runs to the end, so its close has to give back the order
    // and position as well as the buffer. Otherwise the caller's next read would not give NA.
    Access::ZTC20().SetOrder(-1);
    while (Access::ZTC20().TryNext() == 0) {
    }
    Access::ZTC20().Close();
    errors.setProcedureName();
    EXPECT_EQ(C20().COUNTRYCODE.clipped(), "BW");
    ASSERT_EQ(Access::ZTC20().Next(), 0);
    EXPECT_EQ(C20().COUNTRYCODE.clipped(), "NA");
    Access::ZTC20().Close();
    errors.setProcedureName();
}

TEST_F(ManagersTest, OpensAreCountedAndRelatedFilesFollow) {
    FileAccessClass& countries = Access::ZTC20();
    countries.Open();
    countries.Open();
    // UseFile on an open file adds no open of its own: two closes are enough to shut it.
    countries.UseFile();
    countries.Close();
    EXPECT_TRUE(countries.File()->isOpen());
    countries.Close();
    EXPECT_FALSE(countries.File()->isOpen());

    // Reading an unopened file opens it until a close.
    C20().COUNTRYCODE = "XX";
    // The result is ignored because XX need not exist; only the open that the read causes matters
    // here.
    countries.TryFetch(0);
    EXPECT_EQ(countries.OpenCount(), 1);
    countries.Close();
    EXPECT_EQ(countries.OpenCount(), 0);

    Relate::ZTC10().SetOpenRelated();
    Relate::ZTC10().Open();
    for (int f : {file::ZTC10, file::ZTC15, file::ZTC16, file::ZTC20, file::ZTP53, file::ZTB10})
        EXPECT_EQ(access(f).OpenCount(), 1) << fileAt(f).label();
    Relate::ZTC10().Close();
    for (int f : {file::ZTC10, file::ZTC15, file::ZTC16, file::ZTC20, file::ZTP53, file::ZTB10})
        EXPECT_EQ(access(f).OpenCount(), 0) << fileAt(f).label();

    Relate::ZTC10().Open();  // without the flag: the file and its direct relations
    EXPECT_EQ(Access::ZTC15().OpenCount(), 1);
    Relate::ZTC10().Close();
    EXPECT_EQ(Access::ZTC15().OpenCount(), 0);
}

TEST_F(ManagersTest, EndingThreadClosesItsFilesAndLeavesOthersAlone) {
    Access::ZTC20().Open();
    Access::ZTC20().UseFile();
    // A failed ASSERT inside the lambda would leave only the lambda, so this flag tells the test
    // that the body ran to its end.
    bool ran = false;
    rt::start([&] {
        ASSERT_NE(&Access::ZTC50(), nullptr);
        Access::ZTC50().Open();
        Access::ZTC50().UseFile();
        // The thread closes neither file itself. Its end must give up both, without touching the
        // open that the main thread holds on the same country file.
        Access::ZTC20().UseFile();  // an implicit open on this thread
        ran = Access::ZTC50().File()->isOpen();
    });
    rt::runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(Access::ZTC20().OpenCount(), 1);
    EXPECT_TRUE(Access::ZTC20().File()->isOpen());
    // Nobody holds the colour file any more: an exclusive open succeeds.
    storage::KeyedFile colours(*fileAt(file::ZTC50).declaration);
    // This file object bypasses the managers and denies all sharing, so it opens only if no handle
    // from the ended thread is left.
    EXPECT_EQ(colours.open(storage::open_mode::readWrite | storage::open_mode::denyAll), 0);
    colours.close();
    Access::ZTC20().Close();
}

TEST_F(ManagersTest, AnimalCascadeKilledMidCommitIsAllOrNothing) {
    // Each number is a point in the commit, as passed to the hook, at which the child process
    // stops. The folder is built anew for each.
    for (int step : {2, 3, 11, 90}) {
        KillFileManagers();
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry);
        animal(1, "A1");
        animal(2, "A2");
        calving(1, 1, "CALF1");
        calving(2, 2, "CALF2");
        child(Access::ZTA10(), A10(), 1);
        child(Access::ZTM10(), M10(), 1);
        child(Access::ZTC13(), C13(), 1);
        // Closing here makes the child open the files itself, instead of inheriting handles across
        // the fork.
        KillFileManagers();

        const pid_t pid = ::fork();
        if (pid == 0) {
            // The hook is set after the fork and so exists in the child only; the parent's own
            // commits run through.
            storage::testing::setCommitHook([step](int s) {
                // _exit ends the process at once, without destructors or exit handlers, so the
                // half-done commit stays on disk as it is. Code 0 means the step was reached, and
                // 3 below means the delete finished first.
                if (s == step) ::_exit(0);
            });
            fetchAnimal(1);
            Relate::ZTC10().Delete(false);
            ::_exit(3);  // the step was never reached
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const bool killed = WEXITSTATUS(status) == 0;

        // This is the parent's first access after the child ended, so any recovery takes place
        // here, before the counts are compared.
        const long animals = count(file::ZTC10);
        // The animal file decides which outcome applies, and every other file must agree: one
        // animal left means one calving and one calf, two means two of each.
        const bool deleted = animals == 1;
        // If the step was never reached, the delete ran to its end, and then only the deleted
        // outcome is right.
        EXPECT_TRUE(killed || deleted) << "step " << step;
        EXPECT_EQ(count(file::ZTC15), deleted ? 1 : 2) << "step " << step;
        EXPECT_EQ(count(file::ZTC16), deleted ? 1 : 2) << "step " << step;
        for (int f : {file::ZTA10, file::ZTM10, file::ZTC13}) EXPECT_EQ(count(f), deleted ? 0 : 1) << step;
        // Animal 2 must be readable whichever way the commit went.
        fetchAnimal(2);
    }
}

TEST_F(ManagersTest, ListViewReadsTheFileAndWritesThroughTheRules) {
    for (const char* country : {"ZA", "NA"}) {
        Access::ZTC20().ClearBuffer();
        C20().COUNTRYCODE = country;
        C20().COUNTRYNAME = std::string("Country ") + country;
        ASSERT_EQ(Access::ZTC20().Insert(), 0);
    }
    animal(1, "A1", "ZA");
    // The view carries fields 0 and 1, the code and the name, and sorts by the first of them, so
    // NA comes before ZA.
    classlib::RelationManagerView view(Relate::ZTC20(), {0, 1});
    view.setOrder({{0, false}});
    std::vector<classlib::ViewRow> rows = view.read(nullptr, 10, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields[0], "NA");

    view.load(rows[1]);
    EXPECT_EQ(C20().COUNTRYCODE.clipped(), "ZA");
    C20().COUNTRYCODE = "RSA";
    // The test calls no Save here: after load, put alone is enough for the change from ZA to RSA
    // to reach the animal.
    ASSERT_EQ(view.put(), 0);  // the code change carries into the animals
    EXPECT_EQ(view.current().fields[0], "RSA");
    fetchAnimal(1);
    EXPECT_EQ(C10().COUNTRYCODE.clipped(), "RSA");

    view.clearBuffer();
    C20().COUNTRYCODE = "na";
    // The key ignores case, so na collides with NA. The view reports this by code and key name
    // only, with no message box.
    EXPECT_EQ(view.add(), 40);
    EXPECT_EQ(view.duplicateKeyName(), "Primary Key");
    // Changing just the code in the refused buffer is enough for the next add to succeed.
    C20().COUNTRYCODE = "BW";
    EXPECT_EQ(view.add(), 0);

    rows = view.read(nullptr, 10, true);
    ASSERT_EQ(rows.size(), 3u);
    // The rows are now BW, NA and RSA, so index 2 is the country that the animal refers to.
    view.load(rows[2]);
    ASSERT_EQ(C20().COUNTRYCODE.clipped(), "RSA");
    EXPECT_EQ(view.remove(), 0);  // the animals' country is cleared
    EXPECT_EQ(count(file::ZTC20), 2);
    fetchAnimal(1);
    EXPECT_EQ(C10().COUNTRYCODE.clipped(), "");
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(ManagersTest, Vlk01InitRunsOnceAndHandsItsErrorObjectToLaterThreads) {
    // INIT takes effect once per process, so the test means nothing if something else has already
    // run it.
    if (vlk01::initDone()) GTEST_SKIP() << "INIT ran earlier in this process";
    // Static, so the object outlives the test in case a pointer to it is kept.
    static rt::ErrorClass program;
    // A thread started before INIT keeps the library's own error object.
    rt::ErrorClass* early = nullptr;
    // Notes its error object, waits, and notes it again once woken, which gives one reading before
    // INIT and one after.
    const rt::ThreadId earlyThread = rt::start([&] {
        early = Access::ZTC20().Errors();
        rt::waitForEvent();
        early = Access::ZTC20().Errors();
    });
    // Returns with the thread parked in its wait, so the first reading is there and the second is
    // still to come.
    rt::runReady();
    EXPECT_EQ(early, &vlk01::libraryErrors());

    VLK01_INIT(nullptr, nullptr);  // no error object: the library's own stays
    EXPECT_EQ(Access::ZTC10().Errors(), &vlk01::libraryErrors());
    ASSERT_TRUE(vlk01::initDone());
    // The first call settled the matter even though it passed no object, so the object given here
    // is not taken up, neither by this thread nor by one started later.
    VLK01_INIT(&program, nullptr);  // a second call changes nothing
    EXPECT_EQ(Access::ZTC10().Errors(), &vlk01::libraryErrors());
    EXPECT_EQ(vlk01::sharedErrors(), &vlk01::libraryErrors());

    rt::ErrorClass* later = nullptr;
    rt::start([&] { later = Access::ZTC20().Errors(); });
    rt::runReady();
    EXPECT_EQ(later, &vlk01::libraryErrors());
    // The event wakes the early thread for its second reading, which must match its first.
    rt::post(earlyThread, rt::Event{});
    rt::runUntilIdle();
    EXPECT_EQ(early, &vlk01::libraryErrors());

    VLK01_KILL();
    // Killing twice must do no harm; the fixture's teardown closes the file managers once more
    // after this.
    VLK01_KILL();
    EXPECT_TRUE(vlk01::killDone());
    EXPECT_FALSE(vlk01::translatorActive());
}

}  // namespace
