// The shipped query dictionary: every field a breeder can query is a field the
// expressions know, typed and pictured as its declaration says, the same in
// both languages; and the seeding of a program folder's copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "dictionary/Dictionary.h"
#include "dictionary/QueryCatalogueSeeds.h"
#include "dictionary/QueryConditions.h"
#include "dictionary/Records.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/KeyedFile.h"

namespace {

// The three text types count as one, so a 'C' seed may sit on a field declared as String, CString
// or PString, and an 'N' seed on none of them.
bool isText(storage::FieldType type) {
    return type == storage::FieldType::String || type == storage::FieldType::CString ||
           type == storage::FieldType::PString;
}

TEST(QueryCatalogueData, EveryFieldIsADeclaredFieldOfItsTypeWithAPictureThatFormats) {
    // Group numbers are collected before the fields are walked, so that each field's group can be
    // looked up. A set drops repeats, so the 15 at the end counts distinct numbers, not rows.
    std::set<std::uint16_t> groups;
    for (const dict::QueryGroupSeed& group : dict::queryGroupSeeds()) groups.insert(group.number);
    std::set<std::string_view> english, afrikaans;
    for (const dict::QueryFieldSeed& seed : dict::queryFieldSeeds()) {
        SCOPED_TRACE(std::string(seed.name) + " " + std::string(seed.english));
        const std::optional<dict::FieldInfo> field = dict::findField(seed.name);
        // Must stop the test here, since the next lines dereference the field.
        ASSERT_TRUE(field.has_value());
        EXPECT_TRUE(groups.contains(seed.group));
        const storage::FieldDeclaration& declared = *field->declaration;
        switch (seed.type) {
            case 'C':
                EXPECT_TRUE(isText(declared.type));
                // A seed may offer fewer characters than the field stores, but not more.
                EXPECT_LE(seed.length, declared.size);
                break;
            case 'D':
                // A day number may be stored in a plain Long, so the declaration alone does not
                // tell a date from a number; the picture, "@d" or "@n", has to agree with the
                // seed's type.
                EXPECT_TRUE(declared.type == storage::FieldType::Long || declared.type == storage::FieldType::Date);
                EXPECT_TRUE(seed.picture.starts_with("@d"));
                break;
            case 'N':
                EXPECT_FALSE(isText(declared.type));
                EXPECT_TRUE(seed.picture.starts_with("@n"));
                break;
            default:
                ADD_FAILURE() << "type " << seed.type;
        }
        // The same 12 goes through text, date and number pictures alike. Only that some text comes
        // out is checked, not which.
        EXPECT_FALSE(rt::format(std::int64_t{12}, seed.picture).empty());
        // A phase belongs to a phase file's field, and only there.
        const bool phaseFile = field->file->prefix().starts_with("P10");
        EXPECT_EQ(seed.phase != 0, phaseFile);
        // Phase 0 means none, so together with the check above a phase file's field has a non-zero
        // phase of at most 4.
        EXPECT_LE(seed.phase, 4);
        EXPECT_TRUE(english.insert(seed.english).second) << "description twice";
        EXPECT_TRUE(afrikaans.insert(seed.afrikaans).second) << "description twice";
        // A condition on it composes with every operator of both languages.
        const std::string_view value = seed.type == 'C' ? "KR" : seed.type == 'D' ? "80430" : "12";
        // No picture is passed, so the date value is a day number, 80430, and not a typed date.
        for (int language : {1, 2})
            for (std::string_view op : dict::queryOperatorSeeds(language))
                EXPECT_TRUE(dict::conditionSyntax(seed.name, seed.type, op, value).has_value()) << op;
    }
    EXPECT_EQ(groups.size(), 15u);
}

// Gives each test an empty folder to seed and reads the seeded copies back through the storage
// driver, so the checks see what is really in the files.
class QueryCatalogueSeeding : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("kovantra-query-seeds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left a folder of the same name; its filled copies
        // would be left alone by the seeding and spoil the counts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The records of one copy, read through the driver.
    template <class Record>
    std::vector<Record> read(const char* label, const char* name) {
        // A copy of the dictionary's declaration, so pointing it at the test folder leaves the
        // dictionary's own as it was. The label must be a known one, as the result is dereferenced
        // unchecked.
        storage::FileDeclaration declaration = *dict::findFile(label)->declaration;
        const std::string path = (folder / name).string();  // the declaration holds a view of it
        declaration.physicalName = path;
        declaration.nameVariable = {};
        storage::KeyedFile file(declaration);
        // Record must be the layout of the file behind the label: the buffer is reinterpreted, not
        // converted. Rows are copied, so they outlive the closed file.
        std::vector<Record> records;
        if (file.open() != 0) {
            // An ASSERT cannot be used in a function that returns a value, so a failed open is
            // recorded here and the caller gets no rows.
            ADD_FAILURE() << name << ": " << file.errorText();
            return records;
        }
        // Positions the file before the first next(). The walk stops at the first non-zero return,
        // whatever its cause.
        file.set(-1);
        while (file.next() == 0) records.push_back(*reinterpret_cast<const Record*>(file.record()));
        file.close();
        return records;
    }

    std::filesystem::path folder;
};

TEST_F(QueryCatalogueSeeding, BothCopiesHoldTheSameFieldsAndAFilledCopyIsLeftAlone) {
    // The result names the copies that were filled: ten in an empty folder, none on the second
    // call.
    EXPECT_EQ(dict::seedQueryCatalogue(folder).size(), 10u);
    EXPECT_TRUE(dict::seedQueryCatalogue(folder).empty());

    const auto fieldsEnglish = read<dict::ZTQ01Record>("ZTQ01", "ZtQ01");
    const auto fieldsAfrikaans = read<dict::ZTQ01Record>("ZTQ01", "ZtQ01a");
    ASSERT_EQ(fieldsEnglish.size(), dict::queryFieldSeeds().size());
    ASSERT_EQ(fieldsAfrikaans.size(), fieldsEnglish.size());
    // Descriptions differ by language, so only field name and CODESPECIFIC are compared. A
    // multiset ignores row order but still notices a row that is there twice in one copy.
    std::multiset<std::string> english, afrikaans;
    for (const auto& r : fieldsEnglish) english.insert(r.FIELDNAME.clipped() + "/" + r.CODESPECIFIC.clipped());
    for (const auto& r : fieldsAfrikaans) afrikaans.insert(r.FIELDNAME.clipped() + "/" + r.CODESPECIFIC.clipped());
    EXPECT_EQ(english, afrikaans);
    EXPECT_EQ(english.count("P10:MASS/2"), 1u);

    const auto results = read<dict::ZTQ02Record>("ZTQ02", "ZtQ02a");
    ASSERT_EQ(results.size(), 20u);
    for (const auto& r : results) {
        const std::string name = r.FIELDNAME.clipped();
        const int n = std::stoi(name.substr(std::string("QM:QueryField").size()));
        // From the second field on the queue number runs one ahead: QM:QueryField1 has 1,
        // QM:QueryField2 has 3, QM:QueryField5 has 6. Number 2 is not given to a field.
        EXPECT_EQ(r.QUEUEFIELDNUMBER, n == 1 ? 1 : n + 1) << name;
        EXPECT_EQ(std::string(r.FIELDPICTURE.view()), n <= 10 ? "@s63" : "@s40") << name;
        EXPECT_EQ(r.FIELDTYPE.clipped(), "C");
    }
    std::vector<std::string> words;
    for (const auto& r : read<dict::ZTQ04Record>("ZTQ04", "ZtQ04a")) words.push_back(r.QUERYQUALIFIER.clipped());
    EXPECT_EQ(words, (std::vector<std::string>{"EN", "OF", "KLAAR"}));

    // An emptied copy is filled again; a copy with a user's own row is not touched.
    std::filesystem::remove(folder / "ZtQ03.tps");
    storage::FileDeclaration operators = *dict::findFile("ZTQ03")->declaration;
    const std::string operatorsPath = (folder / "ZtQ03").string();
    operators.physicalName = operatorsPath;
    operators.nameVariable = {};
    {
        // Created without rows, so the seeding meets a copy that exists but is empty, not one that
        // is missing.
        storage::KeyedFile file(operators);
        ASSERT_EQ(file.create(), 0);
        ASSERT_EQ(file.open(), 0);
        file.close();
    }
    storage::FileDeclaration qualifiers = *dict::findFile("ZTQ04")->declaration;
    const std::string qualifiersPath = (folder / "ZtQ04").string();
    qualifiers.physicalName = qualifiersPath;
    qualifiers.nameVariable = {};
    {
        storage::KeyedFile file(qualifiers);
        ASSERT_EQ(file.open(), 0);
        ASSERT_EQ(file.eraseAll(), 0);
        // Blanks the whole record first, so nothing but the six letters copied over its start is
        // stored.
        std::memset(file.record(), ' ', file.recordLength());
        std::memcpy(file.record(), "EXCEPT", 6);
        ASSERT_EQ(file.add(), 0);
        file.close();
    }
    // Only the emptied copy is named. ZtQ04 holds a single foreign row, and that is enough to
    // count as filled.
    EXPECT_EQ(dict::seedQueryCatalogue(folder), std::vector<std::string>{"ZtQ03"});
    EXPECT_EQ(read<dict::ZTQ03Record>("ZTQ03", "ZtQ03").size(), 8u);
    EXPECT_EQ(read<dict::ZTQ04Record>("ZTQ04", "ZtQ04").size(), 1u);
}

}  // namespace
