// The generated declarations against the figures the file descriptions give:
// per-file counts and record lengths, the order in which parents register
// their relations, the auto-numbered keys, descending components, key
// descriptions and aliases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"

namespace {

// One expected row for a file. parentRelations counts the relations in which the file is the
// parent and childRelations those in which it is the child. ZTC10, for example, is the parent in
// 21 and the child in 23.
struct FileCounts {
    const char* label;
    int fields;
    int keys;
    int parentRelations;
    int childRelations;
    int recordLength;
};

// One row for each declared file, aliases included, in label order. The row count is compared with
// the dictionary's, so a new file needs a row here, and a new relation changes two figures: one in
// the parent's row and one in the child's. The parentRelations column adds up to 150, the total
// number of relations checked further down.
const FileCounts kCounts[] = {
    {"CBC61", 2, 2, 0, 2, 7},
    {"DBBIRTH", 8, 4, 0, 0, 60},
    {"DBMONTH", 4, 2, 0, 0, 19},
    {"JWA90", 1, 0, 0, 0, 255},
    {"JWS90", 13, 2, 0, 0, 430},
    {"PZ_AILMENT", 3, 1, 0, 0, 160},
    {"PZ_BGCODES", 2, 2, 0, 0, 62},
    {"PZ_BREEDCODES", 2, 2, 0, 0, 62},
    {"PZ_COLORCODES", 2, 2, 0, 0, 62},
    {"PZ_ECLASS", 2, 2, 0, 0, 102},
    {"PZ_EOCCODES", 2, 2, 0, 0, 62},
    {"PZ_EVENT", 8, 0, 0, 0, 325},
    {"PZ_EYECODES", 2, 2, 0, 0, 62},
    {"PZ_FEEDINGSTATUSCODES", 2, 2, 0, 0, 62},
    {"PZ_HEAT", 11, 1, 0, 0, 315},
    {"PZ_HERDCODES", 2, 2, 0, 0, 62},
    {"PZ_HORNCODES", 2, 2, 0, 0, 62},
    {"PZ_ID", 40, 1, 0, 0, 1356},
    {"PZ_PATTENCODES", 2, 2, 0, 0, 62},
    {"PZ_PERS_LIST", 3, 1, 0, 0, 93},
    {"PZ_REARSTATUSCODES", 2, 2, 0, 0, 62},
    {"PZ_STATUSCODES", 2, 2, 0, 0, 62},
    {"PZ_SYS", 21, 2, 0, 0, 361},
    {"PZ_TREATMENT", 8, 1, 0, 0, 415},
    {"PZ_UNRELIABLE", 2, 2, 0, 0, 62},
    {"PZ_WEIGHTS", 10, 2, 0, 0, 194},
    {"PZ_WIACODES", 2, 2, 0, 0, 62},
    {"ZKN01", 2, 2, 0, 0, 42},
    {"ZKS02", 2, 2, 2, 0, 42},
    {"ZKS03", 2, 2, 4, 0, 42},
    {"ZKS05", 2, 2, 2, 0, 42},
    {"ZKS06", 2, 2, 1, 0, 42},
    {"ZKS07", 2, 2, 1, 0, 42},
    {"ZKS08", 2, 2, 1, 0, 42},
    {"ZKS09", 2, 2, 1, 0, 42},
    {"ZKS10", 2, 2, 2, 0, 42},
    {"ZKS13", 2, 2, 1, 0, 42},
    {"ZKS14", 2, 2, 0, 0, 42},
    {"ZKS15", 2, 2, 0, 0, 42},
    {"ZKS16", 2, 2, 0, 0, 42},
    {"ZKS17", 2, 2, 0, 0, 21},
    {"ZKS21", 2, 1, 2, 0, 27},
    {"ZKS40", 6, 2, 4, 0, 36},
    {"ZKS41", 2, 2, 1, 0, 42},
    {"ZKS50", 4, 2, 2, 0, 92},
    {"ZKS60", 10, 1, 1, 0, 52},
    {"ZKS70", 3, 1, 1, 0, 34},
    {"ZKS80", 2, 1, 1, 0, 24},
    {"ZTA10", 20, 5, 0, 7, 128},
    {"ZTA11", 4, 2, 0, 3, 14},
    {"ZTA30", 5, 3, 0, 2, 46},
    {"ZTA40", 3, 2, 0, 0, 49},
    {"ZTB10", 16, 2, 10, 0, 139},
    {"ZTB11", 7, 5, 0, 1, 19},
    {"ZTB12", 7, 3, 2, 2, 55},
    {"ZTB15", 3, 1, 2, 1, 46},
    {"ZTB16", 4, 1, 3, 1, 47},
    {"ZTB16A", 5, 1, 0, 1, 13},
    {"ZTB16L", 4, 1, 0, 0, 47},
    {"ZTB17", 4, 1, 3, 1, 73},
    {"ZTB20", 2, 1, 0, 1, 5},
    {"ZTB21", 7, 2, 1, 0, 65},
    {"ZTB22", 7, 3, 0, 4, 33},
    {"ZTB90", 38, 1, 0, 1, 116},
    {"ZTB91", 77, 1, 0, 1, 291},
    {"ZTB91D", 77, 1, 0, 0, 291},
    {"ZTB91S", 77, 1, 0, 0, 291},
    {"ZTB92", 77, 1, 0, 1, 291},
    {"ZTB92D", 77, 1, 0, 0, 291},
    {"ZTB92S", 77, 1, 0, 0, 291},
    {"ZTC10", 95, 33, 21, 23, 633},
    {"ZTC10A", 95, 33, 1, 0, 633},
    {"ZTC10AI", 95, 33, 1, 0, 633},
    {"ZTC10CV", 95, 33, 2, 0, 633},
    {"ZTC10CVS", 95, 33, 2, 0, 633},
    {"ZTC10DAM", 95, 33, 1, 1, 633},
    {"ZTC10MD", 95, 33, 0, 0, 633},
    {"ZTC10MS", 95, 33, 0, 0, 633},
    {"ZTC10S", 95, 33, 9, 0, 633},
    {"ZTC10SP", 95, 33, 1, 0, 633},
    {"ZTC11", 5, 2, 0, 2, 16},
    {"ZTC12", 3, 2, 0, 2, 12},
    {"ZTC13", 3, 1, 0, 1, 136},
    {"ZTC15", 21, 13, 2, 13, 57},
    {"ZTC16", 22, 5, 0, 5, 65},
    {"ZTC20", 2, 2, 1, 0, 43},
    {"ZTC30", 11, 3, 1, 0, 224},
    {"ZTC40", 4, 2, 1, 1, 52},
    {"ZTC41", 3, 2, 0, 3, 10},
    {"ZTC50", 2, 2, 2, 0, 28},
    {"ZTC51", 2, 2, 2, 0, 27},
    {"ZTC60", 2, 2, 1, 0, 43},
    {"ZTC90", 35, 15, 3, 6, 232},
    {"ZTE10", 4, 2, 1, 0, 52},
    {"ZTE11", 2, 2, 0, 3, 18},
    {"ZTE20", 2, 2, 0, 0, 33},
    {"ZTF055", 10, 1, 0, 1, 148},
    {"ZTG10", 10, 3, 4, 0, 67},
    {"ZTG11", 6, 3, 1, 3, 43},
    {"ZTH10", 12, 1, 2, 0, 168},
    {"ZTH20", 2, 2, 0, 0, 33},
    {"ZTL10", 4, 3, 2, 0, 34},
    {"ZTM10", 17, 4, 0, 1, 58},
    {"ZTP10", 23, 7, 0, 7, 60},
    {"ZTP10CV", 23, 7, 0, 1, 60},
    {"ZTP10CVS", 23, 7, 0, 1, 60},
    {"ZTP10DAM", 23, 7, 0, 1, 60},
    {"ZTP10S", 23, 7, 0, 1, 60},
    {"ZTP11", 16, 6, 0, 3, 44},
    {"ZTP50", 17, 4, 3, 1, 56},
    {"ZTP51", 6, 2, 1, 1, 18},
    {"ZTP52", 11, 3, 0, 3, 32},
    {"ZTP53", 32, 3, 0, 4, 86},
    {"ZTP60", 4, 1, 2, 0, 72},
    {"ZTP61", 7, 1, 0, 1, 29},
    {"ZTQ00", 2, 2, 1, 0, 52},
    {"ZTQ01", 7, 3, 0, 1, 135},
    {"ZTQ02", 6, 3, 0, 0, 115},
    {"ZTQ03", 1, 1, 0, 0, 10},
    {"ZTQ04", 1, 1, 0, 0, 10},
    {"ZTQ10", 2, 1, 1, 0, 44},
    {"ZTQ11", 17, 1, 0, 1, 151},
    {"ZTQ15", 2, 1, 1, 0, 44},
    {"ZTQ16", 9, 2, 0, 1, 316},
    {"ZTQ17", 5, 2, 0, 0, 95},
    {"ZTQMAIN", 23, 2, 0, 1, 1085},
    {"ZTR10", 13, 6, 0, 4, 75},
    {"ZTS01", 9, 0, 0, 0, 17},
    {"ZTS10", 19, 10, 9, 1, 269},
    {"ZTS10A", 19, 10, 1, 0, 269},
    {"ZTS11", 11, 3, 1, 1, 30},
    {"ZTS12", 7, 5, 0, 1, 24},
    {"ZTS20", 2, 2, 1, 0, 44},
    {"ZTS20O", 2, 2, 1, 0, 44},
    {"ZTT10", 3, 2, 3, 0, 51},
    {"ZTT11", 3, 1, 2, 1, 46},
    {"ZTU10", 3, 2, 2, 0, 43},
    {"ZTU10A", 3, 2, 1, 0, 43},
    {"ZTV10", 3, 2, 3, 0, 29},
    {"ZTV11", 7, 2, 2, 0, 61},
    {"ZTV12", 3, 2, 0, 2, 46},
    {"ZTV13", 13, 4, 1, 2, 64},
    {"ZTV15", 2, 2, 1, 0, 27},
    {"ZTV20", 9, 4, 0, 4, 76},
    {"ZTW50", 105, 20, 4, 10, 1019},
    {"ZTW51", 13, 4, 0, 2, 36},
    {"ZTWEXP", 1, 0, 0, 0, 254},
};

// Checks each file against its row and the dictionary against itself. Relations are counted twice,
// once from the lists each file holds and once by walking the whole relation table, so a relation
// missing from a file's own list is noticed even if the table is right.
TEST(Declarations, EveryFileHasItsFieldsKeysRelationsAndLength) {
    // Equal sizes, together with the lookup of every label below, make sure that no declared file
    // is left out of the comparison.
    ASSERT_EQ(dict::files().size(), std::size(kCounts));
    std::map<int, int> parentSide, childSide;
    // Each relation adds one to its parent's count and one to its child's, by file index. A file
    // in no relation gets no entry here; reading it later through operator[] gives 0, which is
    // what its row expects.
    for (const dict::RelationDeclaration& relation : dict::relations()) {
        ++parentSide[relation.parent];
        ++childSide[relation.child];
    }
    for (const FileCounts& expected : kCounts) {
        SCOPED_TRACE(expected.label);
        const dict::FileInfo* file = dict::findFile(expected.label);
        // This stops the test at an unknown label, since the next line follows the pointer.
        ASSERT_NE(file, nullptr);
        const storage::FileDeclaration& declaration = *file->declaration;
        EXPECT_EQ(static_cast<int>(declaration.fields.size()), expected.fields);
        EXPECT_EQ(static_cast<int>(declaration.keys.size()), expected.keys);
        EXPECT_EQ(static_cast<int>(file->relations.size()), expected.parentRelations);
        EXPECT_EQ(static_cast<int>(file->parents.size()), expected.childRelations);
        EXPECT_EQ(parentSide[dict::indexOf(*file)], expected.parentRelations);
        EXPECT_EQ(childSide[dict::indexOf(*file)], expected.childRelations);
        EXPECT_EQ(static_cast<int>(declaration.recordLength), expected.recordLength);
        // The sizes of the fields that lie in the record must add up to the record length exactly,
        // so a wrong size or a forgotten field shows even when the field count is right. Fields
        // for which inRecord is false take no part in the sum.
        std::uint32_t sum = 0;
        for (const storage::FieldDeclaration& field : declaration.fields)
            if (storage::inRecord(field)) sum += field.size;
        EXPECT_EQ(sum, declaration.recordLength);
        // An empty text means that the declaration's own check found nothing to report.
        EXPECT_EQ(storage::checkDeclaration(declaration), "");
    }
}

// Totals over the whole dictionary, which also tie the other tests together: the drivers add up to
// the files (123 + 2 + 22 = 147), the 690 keys are split by kind below, and the 21 aliases are the
// pairs listed in the alias test.
TEST(Declarations, TotalsOfTheDictionary) {
    std::size_t aliases = 0, keys = 0, blobs = 0;
    std::map<storage::Driver, int> drivers;
    for (const dict::FileInfo& file : dict::files()) {
        // isAlias() adds as 0 or 1, so the sum is the number of aliases. Aliases also count as
        // files of their own, and their keys are part of the 690.
        aliases += file.isAlias();
        keys += file.declaration->keys.size();
        ++drivers[file.declaration->driver];
        for (const auto& field : file.declaration->fields) blobs += field.type == storage::FieldType::Blob;
    }
    EXPECT_EQ(dict::files().size(), 147u);
    EXPECT_EQ(aliases, 21u);
    EXPECT_EQ(keys, 690u);
    EXPECT_EQ(blobs, 1u);
    EXPECT_EQ(drivers[storage::Driver::TopSpeed], 123);
    EXPECT_EQ(drivers[storage::Driver::Ascii], 2);
    EXPECT_EQ(drivers[storage::Driver::Odbc], 22);
    EXPECT_EQ(dict::relations().size(), 150u);
    EXPECT_EQ(dict::nameVariables().size(), 30u);
}

// Gives the labels of a parent's children in the order the parent holds its relations, without
// sorting or dropping repeats, so that callers can compare the order itself. The label must be a
// declared one, because the lookup result is used straight away.
std::vector<std::string> childrenOf(const char* parent) {
    std::vector<std::string> children;
    // A file keeps its relations as indexes into the one table dict::relations(), and the child
    // there is in turn an index into the files.
    for (std::uint16_t r : dict::findFile(parent)->relations)
        children.emplace_back(dict::fileAt(dict::relations()[r].child).label());
    return children;
}

// The counts would stay the same if two relations changed places, so the order needs its own test.
// The vectors are compared element by element; only the order of the parents in the map has no
// meaning.
TEST(Declarations, ParentsRegisterTheirRelationsInTheFixedOrder) {
    // An alias has relations of its own, apart from those of its base file. ZTC10 and ZTC10S both
    // have ZTC15 and ZTA10 as children, at different places in their lists.
    const std::map<std::string, std::vector<std::string>> order = {
        {"ZTB10", {"ZTB22", "ZTR10", "ZTB17", "ZTS10", "ZTB16", "ZTB15", "ZTB12", "ZTB11", "ZTC10", "ZTC15"}},
        {"ZTB12", {"ZTP10", "ZTP11"}},
        {"ZTB15", {"ZTC10", "ZTC15"}},
        {"ZTB16", {"ZTB16A", "ZTR10", "ZTC10"}},
        {"ZTB17", {"ZTB22", "ZTW50", "ZTC10"}},
        {"ZTC10", {"ZTB92", "ZTB91", "ZTF055", "ZTB90", "ZTC10DAM", "ZTB22", "ZTC12",
                   "ZTC40", "ZTC90", "ZTC11",  "ZTP53", "ZTP52",    "ZTA30", "ZTW50",
                   "ZTP10", "ZTC13", "ZTV20",  "ZTM10", "ZTA11",    "ZTC15", "ZTA10"}},
        {"ZTC10CV", {"ZTP10CV", "ZTC16"}},
        {"ZTC10CVS", {"ZTP10CVS", "ZTC15"}},
        {"ZTC10S", {"ZTP10S", "ZTC10", "ZTW50", "ZTP10", "ZTG11", "ZTC15", "ZTA10", "ZTE11", "CBC61"}},
        {"ZTC15", {"ZTW50", "ZTC16"}},
        {"ZTC50", {"ZTC16", "ZTC10"}},
        {"ZTC51", {"ZTC16", "ZTC10"}},
        {"ZTC90", {"ZTP52", "ZTP53", "ZTP11"}},
        {"ZTG10", {"ZTC90", "ZTP10", "ZTP11", "ZTC10"}},
        {"ZTH10", {"ZTC10", "ZTC15"}},
        {"ZTL10", {"ZTB20", "ZTC90"}},
        {"ZTP50", {"ZTC10", "ZTP53", "ZTP51"}},
        {"ZTP60", {"ZTC10", "ZTP61"}},
        {"ZTS10", {"ZTW50", "ZTC90", "ZTP10", "ZTG11", "ZTS11", "ZTC15", "ZTA10", "ZTC10", "ZTE11"}},
        {"ZTT10", {"ZTC41", "ZTT11", "ZTW50"}},
        {"ZTT11", {"ZTC41", "ZTW50"}},
        {"ZTU10", {"ZTW50", "ZTC10"}},
        {"ZTV10", {"ZTV20", "ZTV13", "ZTV12"}},
        {"ZTV11", {"ZTV20", "ZTV12"}},
        {"ZTW50", {"ZTQMAIN", "ZTW51", "ZTP10", "ZTC90"}},
        {"ZKS02", {"ZTC10", "ZTC15"}},
        {"ZKS03", {"ZTB12", "ZTR10", "ZTC10", "ZTC16"}},
        {"ZKS05", {"ZTR10", "ZTC10"}},
        {"ZKS10", {"ZTG11", "ZTA10"}},
        {"ZKS21", {"ZTC15", "ZTC10"}},
        {"ZKS40", {"ZTC11", "ZTW50", "ZTW51", "ZTP10"}},
        {"ZKS50", {"ZTP53", "ZTP50"}},
    };
    for (const auto& [parent, children] : order) EXPECT_EQ(childrenOf(parent.c_str()), children) << parent;
    // Every other parent has exactly one relation.
    for (const dict::FileInfo& file : dict::files())
        if (!order.contains(std::string(file.label()))) {
            // A file that is the parent of nothing passes here too, so the limit is one or fewer.
            // A file that gains a second relation must be added to the map above, where its order
            // is then fixed.
            EXPECT_LE(file.relations.size(), 1u) << file.label();
        }
}

// Covers what the counts leave open: what a relation does on update and delete, which key and
// fields it joins, and the order in which a child holds its parents.
TEST(Declarations, RelationModesLinksAndParents) {
    // The pair is update first, delete second, so {None, Cascade} and {Cascade, None} are
    // different entries.
    std::map<std::pair<dict::RelationMode, dict::RelationMode>, int> modes;
    for (const dict::RelationDeclaration& relation : dict::relations())
        ++modes[{relation.onUpdate, relation.onDelete}];
    using M = dict::RelationMode;
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces. The seven counts add up to 150, so no relation can have another pair of
    // modes.
    EXPECT_EQ((modes[{M::Cascade, M::Restrict}]), 62);
    EXPECT_EQ((modes[{M::None, M::None}]), 37);
    EXPECT_EQ((modes[{M::Cascade, M::Cascade}]), 28);
    EXPECT_EQ((modes[{M::Cascade, M::None}]), 11);
    EXPECT_EQ((modes[{M::None, M::Cascade}]), 7);
    EXPECT_EQ((modes[{M::None, M::Restrict}]), 3);
    EXPECT_EQ((modes[{M::Cascade, M::Clear}]), 2);

    // The sire link to the breeding groups joins a bull's number to a field as wide.
    const dict::FileInfo& sires = *dict::findFile("ZTC10S");
    // Index 4 is the fifth relation of ZTC10S, which the order test lists as ZTG11. If that order
    // changes, this index must follow; the assertion on the label stops the test before the links
    // of some other relation are read.
    const dict::RelationDeclaration& toGroups = dict::relations()[sires.relations[4]];
    const dict::FileInfo& groups = dict::fileAt(toGroups.child);
    ASSERT_EQ(groups.label(), "ZTG11");
    // childKey is an index into the child's keys, while the link's two fields are indexes into the
    // parent's and the child's own field lists. Each must be looked up in the file it belongs to.
    EXPECT_EQ(groups.declaration->keys[toGroups.childKey].label, "G11:SIRENUMBERKEY");
    ASSERT_EQ(toGroups.links.size(), 1u);
    EXPECT_EQ(sires.declaration->fields[toGroups.links[0].parentField].label, "C10S:ANIMALNUMBER");
    EXPECT_EQ(groups.declaration->fields[toGroups.links[0].childField].type, storage::FieldType::ULong);

    // Counts the files that are neither parent nor child in any relation.
    int without = 0;
    for (const dict::FileInfo& file : dict::files())
        without += file.relations.empty() && file.parents.empty();
    EXPECT_EQ(without, 47);
    // The animal file registers its parents in its own order, its sire alias among them.
    const dict::FileInfo& animals = *dict::findFile("ZTC10");
    // The size is asserted first because places 0, 4 and 22 are read below, and 22 is the last of
    // the 23. The entries are relation indexes again, so the parent is found through the relation
    // table.
    ASSERT_EQ(animals.parents.size(), 23u);
    EXPECT_EQ(dict::fileAt(dict::relations()[animals.parents[0]].parent).label(), "ZTP50");
    EXPECT_EQ(dict::fileAt(dict::relations()[animals.parents[4]].parent).label(), "ZTC10S");
    EXPECT_EQ(dict::fileAt(dict::relations()[animals.parents[22]].parent).label(), "ZTB10");
}

// Collects each auto-numbered key with the field it numbers. Comparing whole sets catches both a
// key that lost its numbering and one that gained it by mistake.
TEST(Declarations, AutoNumberedKeysNumberTheirOneField) {
    std::set<std::string> numbered;
    for (const dict::FileInfo& file : dict::files())
        for (const storage::KeyDeclaration& key : file.declaration->keys)
            if (key.isAutoNumber()) {
                // The numbering works on a single field, and only the first component is read
                // below, so a key with more components, or with none, ends the test here.
                ASSERT_EQ(key.components.size(), 1u) << key.label;
                numbered.insert(std::string(key.label) + "/" +
                                std::string(file.declaration->fields[key.components[0].field].label));
            }
    // The field is written out because the key's name does not always tell it:
    // CS14:BREEDINGSTATUSKEY numbers CS14:CODE. Aliases appear under their own prefixes, so the
    // animal number is listed ten times, once for ZTC10 and once for each of its nine aliases.
    const std::set<std::string> expected = {"C10:ANIMALNUMBERKEY/C10:ANIMALNUMBER",
                                            "C10A:ANIMALNUMBERKEY/C10A:ANIMALNUMBER",
                                            "C10AI:ANIMALNUMBERKEY/C10AI:ANIMALNUMBER",
                                            "C10CV:ANIMALNUMBERKEY/C10CV:ANIMALNUMBER",
                                            "C10CVS:ANIMALNUMBERKEY/C10CVS:ANIMALNUMBER",
                                            "C10DAM:ANIMALNUMBERKEY/C10DAM:ANIMALNUMBER",
                                            "C10MD:ANIMALNUMBERKEY/C10MD:ANIMALNUMBER",
                                            "C10MS:ANIMALNUMBERKEY/C10MS:ANIMALNUMBER",
                                            "C10S:ANIMALNUMBERKEY/C10S:ANIMALNUMBER",
                                            "C10SP:ANIMALNUMBERKEY/C10SP:ANIMALNUMBER",
                                            "S10:SIRENUMBERKEY/S10:SIRENUMBER",
                                            "S10A:SIRENUMBERKEY/S10A:SIRENUMBER",
                                            "B12:KEYMONTHAGE/B12:MONTHAGE",
                                            "B21:KEYINSPECTIONNUMBER/B21:INSPECTIONNUMBER",
                                            "C15:CALVINGNUMBERKEY/C15:CALVINGNUMBER",
                                            "C40:KEYCLASSIFICATIONNUMBER/C40:CLASSIFICATIONNUMBER",
                                            "P50:TGNUMBKEY/P50:TGNUMB",
                                            "P51:TDNUMBKEY/P51:TDNUMB",
                                            "Q00:KEYFILENUMBER/Q00:FILENUMBER",
                                            "Q10:KEYQUERYAUTONUMBER/Q10:QUERYAUTONUMBER",
                                            "Q15:KEYQUERYAUTONUMBER/Q15:QUERYAUTONUMBER",
                                            "Q16:KEYQUERIENUMBER/Q16:QUERIENUMBER",
                                            "R10:REGISTERNUMBERKEY/R10:REGISTERNUMBER",
                                            "S11:DETAILNUMBERKEY/S11:DETAILNUMBER",
                                            "S90:DATASETNUMBERKEY/S90:DATASETNUMBER",
                                            "DBB:BIRTHDAYNUMBERKEY/DBB:BIRTHDAYNUMBER",
                                            "DMO:MONTHNRKEY/DMO:MONTHNR",
                                            "CN01:KEYBNNUMBER/CN01:BNNUMBER",
                                            "CS06:HAPPENINGSTYPEKEY/CS06:HAPPENINGSTYPE",
                                            "CS10:TYPEOFCYCLEKEY/CS10:TYPEOFCYCLE",
                                            "CS13:BREEDINGSTATUSKEY/CS13:BREEDINGSTATUS",
                                            "CS14:BREEDINGSTATUSKEY/CS14:CODE",
                                            "CS15:BREEDINGSTATUSKEY/CS15:CODE",
                                            "CS16:BREEDINGSTATUSKEY/CS16:CODE",
                                            "CS17:HORNSTATUSKEY/CS17:CODE",
                                            "CS40:PHASENUMBERKEY/CS40:PHASENUMBER",
                                            "CS50:TCNUMBKEY/CS50:TCNUMB",
                                            "CS70:KEYANIMALCLASS/CS70:ANIMALCLASS"};
    EXPECT_EQ(numbered, expected);
}

// Sorts all keys by kind and names the exceptions: the few that respect case and the few with a
// descending component. A change to an ordinary key moves a count, and a change to an exception
// also shows by name.
TEST(Declarations, KeyKindsCaseAndDescendingComponents) {
    int primary = 0, primaryOptional = 0, unique = 0, uniqueOptional = 0, duplicates = 0,
        duplicatesOptional = 0;
    std::set<std::string> caseSensitive, descending;
    for (const dict::FileInfo& file : dict::files())
        for (const storage::KeyDeclaration& key : file.declaration->keys) {
            // Primary is asked first and each key takes one branch, so the kinds do not overlap:
            // 70 + 71 + 549 = 690, the total of all keys. The optional counts are parts of their
            // kind, so 41 of the 70 primary keys are optional.
            if (key.isPrimary()) {
                ++primary;
                primaryOptional += key.isOptional();
            } else if (key.isUnique()) {
                ++unique;
                uniqueOptional += key.isOptional();
            } else {
                ++duplicates;
                duplicatesOptional += key.isOptional();
            }
            // The set holds the exceptions. Seven keys tell upper from lower case, and the other
            // 683 ignore it.
            if (!key.isNoCase()) caseSensitive.insert(std::string(key.label));
            for (const storage::KeyComponent& component : key.components)
                if (component.descending)
                    descending.insert(std::string(key.label) + "/" +
                                      std::string(file.declaration->fields[component.field].label));
        }
    EXPECT_EQ(primary, 70);
    EXPECT_EQ(primaryOptional, 41);
    EXPECT_EQ(unique, 71);
    EXPECT_EQ(uniqueOptional, 48);
    EXPECT_EQ(duplicates, 549);
    EXPECT_EQ(duplicatesOptional, 294);
    EXPECT_EQ(caseSensitive,
              (std::set<std::string>{"PZE:PRIMARYKEY", "PZC:PRIMARYKEY", "PZC:KEY_CLASSCODE", "PZH:COWNR",
                                     "PZI:COWNR", "PZW:PRIMARYKEY", "PZT:PRIMARYKEY"}));
    // Nine keys have a descending component. Five of them are the same key in ZTP10 and its four
    // aliases, so a change to the base file's key has to be made in the aliases as well.
    EXPECT_EQ(descending,
              (std::set<std::string>{
                  "C12:KEYINDEXCODEINDEX/C12:INDEXCALC", "M10:DATEKEY/M10:RECORDDATE",
                  "P10:KEYGROUPCODEINDEX/P10:PHASEINDEX", "P10CV:KEYGROUPCODEINDEX/P10CV:PHASEINDEX",
                  "P10CVS:KEYGROUPCODEINDEX/P10CVS:PHASEINDEX", "P10DAM:KEYGROUPCODEINDEX/P10DAM:PHASEINDEX",
                  "P10S:KEYGROUPCODEINDEX/P10S:PHASEINDEX", "P11:KEYGROUPCODEINDEX/P11:PHASEINDEX",
                  "W50:PHASENUMBERKEY/W50:PHASEINDEX"}));
}

// Descriptions are compared letter by letter, with their mixed case, because neither wording nor
// case can be worked out from the upper-case key label.
TEST(Declarations, KeyDescriptionsAsTheMessagesQuoteThem) {
    // Long descriptions stop at 40 characters, even inside a word: "AnimalNumber, LactationNumber,
    // Veterinar" is exactly 40 long. The cut endings here are the expected values and must not be
    // completed.
    const std::pair<const char*, const char*> cases[] = {
        {"C10:ANIMALNUMBERKEY", "Primary Key"},
        {"C10S:ANIMALCODEKEY", "Unique Key"},
        {"C10:KEYANIMALCODENUMBER", "C10:KeyAnimalCodeNumber"},
        {"C10S:KEYANIMALCODENUMBER", "C10S:KeyAnimalCodeNumber"},
        {"C10DAM:MRIDNUMBERKEY", "C10Dam:MrIDNumberKey"},
        {"B11:BREEDTRAITCLASSKEY", "Unique Key, BreedCode, TraitNumber, Trai"},
        {"V20:ANIMALNUMBERKEY", "AnimalNumber, LactationNumber, Veterinar"},
        {"W51:ANIMALNUMBERKEY", "AnimalNumber, PhaseNumber"},
        {"B16A:KEYBREEDBULLCOWGENERATION", "B16a:KeyBreedBullCowGeneration"},
        {"B21:KEYINSPECTIONNUMBER", "B21:KeyInspectionNumber"},
        {"CS06:HAPPENINGSTYPEKEY", "PrimaryKey"},
        {"PZI:COWNR", "PZI:CowNr"},
    };
    for (const auto& [key, description] : cases) {
        const auto found = dict::findKey(key);
        ASSERT_TRUE(found) << key;
        EXPECT_EQ(found->declaration->description, description) << key;
    }
    // The external name has its own spelling and cannot be derived from the label.
    EXPECT_EQ(dict::findKey("PZI:COWNR")->declaration->externalName, "DZ_id.CowNr");
    // The limit of 40 holds for every key in the dictionary, not just for the samples above.
    for (const dict::FileInfo& file : dict::files())
        for (const storage::KeyDeclaration& key : file.declaration->keys)
            EXPECT_LE(key.description.size(), 40u);
}

// An alias is a second view of the same physical file: name, record length, field offsets and
// column names must match the base, or one of the two would misread the other's records. Only the
// buffer has to differ.
TEST(Declarations, AliasesShareTheirBaseFileAndLayoutButNotTheBuffer) {
    const std::pair<const char*, const char*> aliases[] = {
        {"ZTC10A", "ZTC10"},   {"ZTC10AI", "ZTC10"}, {"ZTC10CV", "ZTC10"},  {"ZTC10CVS", "ZTC10"},
        {"ZTC10DAM", "ZTC10"}, {"ZTC10MD", "ZTC10"}, {"ZTC10MS", "ZTC10"},  {"ZTC10S", "ZTC10"},
        {"ZTC10SP", "ZTC10"},  {"ZTP10CV", "ZTP10"}, {"ZTP10CVS", "ZTP10"}, {"ZTP10DAM", "ZTP10"},
        {"ZTP10S", "ZTP10"},   {"ZTB16L", "ZTB16"},  {"ZTB91D", "ZTB91"},   {"ZTB91S", "ZTB91"},
        {"ZTB92D", "ZTB92"},   {"ZTB92S", "ZTB92"},  {"ZTS10A", "ZTS10"},   {"ZTS20O", "ZTS20"},
        {"ZTU10A", "ZTU10"}};
    for (const auto& [label, baseLabel] : aliases) {
        SCOPED_TRACE(label);
        const dict::FileInfo& alias = *dict::findFile(label);
        const dict::FileInfo& base = *dict::findFile(baseLabel);
        ASSERT_TRUE(alias.isAlias());
        // Compares addresses, so the alias must lead to the very entry of its base file and not
        // just to one with equal contents.
        EXPECT_EQ(&dict::fileAt(alias.base), &base);
        EXPECT_EQ(alias.declaration->aliasOf, baseLabel);
        EXPECT_EQ(alias.declaration->physicalName, base.declaration->physicalName);
        EXPECT_EQ(alias.declaration->recordLength, base.declaration->recordLength);
        ASSERT_EQ(alias.declaration->fields.size(), base.declaration->fields.size());
        // Field labels carry the prefix of their file, as C10 and C10S do, so the column names are
        // compared instead. The sizes were asserted just before, which keeps index i valid in both
        // lists.
        for (std::size_t i = 0; i < base.declaration->fields.size(); ++i) {
            EXPECT_EQ(alias.declaration->fields[i].offset, base.declaration->fields[i].offset);
            EXPECT_EQ(storage::columnName(alias.declaration->fields[i]),
                      storage::columnName(base.declaration->fields[i]));
        }
        ASSERT_EQ(alias.declaration->keys.size(), base.declaration->keys.size());
        // Separate buffers let a program hold an animal and its sire at the same time; with a
        // shared one, reading the second would overwrite the first.
        EXPECT_NE(alias.buffer(), base.buffer());
    }
    // Checked when compiling: alias and base use one record type, so a record can be assigned from
    // one to the other.
    static_assert(std::is_same_v<dict::ZTC10SRecord, dict::ZTC10Record>);
    EXPECT_EQ(dict::findFile("ZTC10DAM")->declaration->managerLabel, "ZtC10Dam");
}

// Samples of the properties that differ from file to file: where the name comes from, the driver,
// the way of opening and the kind of buffer. The end then checks two flags across all files.
TEST(Declarations, PhysicalNamesDriversAndAttributes) {
    const dict::FileInfo& animals = *dict::findFile("ZTC10");
    EXPECT_EQ(animals.declaration->physicalName, "ZtC10");
    EXPECT_EQ(animals.declaration->managerLabel, "ZtC10");
    EXPECT_TRUE(animals.declaration->createWhenMissing());
    EXPECT_TRUE(animals.declaration->threadedBuffer());
    EXPECT_EQ(animals.declaration->openMode, storage::open_mode::standard);

    const dict::FileInfo& sexes = *dict::findFile("ZKS03");
    // The physical name is empty because this file takes its name from a variable. The declaration
    // must therefore point to that variable, with its label, its bytes and its width of 128.
    EXPECT_TRUE(sexes.declaration->physicalName.empty());
    EXPECT_EQ(sexes.declaration->nameVariable.label, "GLO:CS03");
    EXPECT_EQ(sexes.declaration->nameVariable.bytes, dict::GLO::CS03.bytes);
    EXPECT_EQ(sexes.declaration->nameVariable.width, 128);
    EXPECT_EQ(sexes.declaration->managerLabel, "ZkS03");

    const dict::FileInfo& recorder = *dict::findFile("PZ_ID");
    EXPECT_EQ(recorder.declaration->driver, storage::Driver::Odbc);
    EXPECT_EQ(recorder.declaration->owner, "Tarvello");
    // Unlike the animal file above, this ODBC table is not created when it is missing.
    EXPECT_FALSE(recorder.declaration->createWhenMissing());
    EXPECT_EQ(recorder.declaration->managerLabel, "PZ_id");

    for (const char* work : {"ZTW50", "ZTW51"}) {
        // The two work files are opened for reading and writing with all others denied, so one
        // user at a time has them. Both bits must be set and no others, since the whole value is
        // compared.
        EXPECT_EQ(dict::findFile(work)->declaration->openMode,
                  storage::open_mode::readWrite | storage::open_mode::denyAll);
    }
    for (const char* shared : {"ZTC60", "CBC61"}) {
        // sharedBuffer and threadedBuffer() are opposites here: these files have one buffer for
        // all threads, whereas ZTC10 has one for each thread.
        EXPECT_TRUE(dict::findFile(shared)->sharedBuffer);
        EXPECT_FALSE(dict::findFile(shared)->declaration->threadedBuffer());
    }
    // The flag is masked out first, so other flags on the file do not matter.
    EXPECT_EQ(dict::findFile("ZTF055")->declaration->flags & storage::file_flags::hasBlob,
              storage::file_flags::hasBlob);
    // Manager labels keep a mixed case that no single rule gives from the upper-case file label:
    // compare ZtB16a with ZtC10Dam and PZ_id.
    EXPECT_EQ(dict::findFile("DBBIRTH")->declaration->managerLabel, "DbBirth");
    EXPECT_EQ(dict::findFile("ZTB16A")->declaration->managerLabel, "ZtB16a");
    EXPECT_EQ(dict::findFile("CBC61")->declaration->managerLabel, "CbC61");
    EXPECT_EQ(dict::findFile("JWS90")->declaration->managerLabel, "JwS90");
    EXPECT_EQ(dict::findFile("ZTWEXP")->declaration->driver, storage::Driver::Ascii);

    std::set<std::string> withoutFirst, withoutSecond;
    int first = 0, second = 0;
    for (const dict::FileInfo& file : dict::files()) {
        // Only TopSpeed files are listed by name when they lack an attribute, while the two counts
        // run over the files of every driver. That is why ZTWEXP, an Ascii file, appears in a
        // count but in neither set.
        const bool keyed = file.declaration->driver == storage::Driver::TopSpeed;
        const bool one = file.declaration->flags & storage::file_flags::attribute1;
        const bool two = file.declaration->flags & storage::file_flags::attribute2;
        first += one;
        second += two;
        if (keyed && !one) withoutFirst.insert(std::string(file.label()));
        if (keyed && !two) withoutSecond.insert(std::string(file.label()));
    }
    const std::set<std::string> breedingValues = {"ZTB90",  "ZTB91",  "ZTB92", "ZTB91D",
                                                  "ZTB91S", "ZTB92D", "ZTB92S"};
    // Both lists start from the same seven files; the first then gains one more, making 8, and the
    // second gains two, making 9.
    std::set<std::string> expectedFirst = breedingValues, expectedSecond = breedingValues;
    expectedFirst.insert("JWS90");
    expectedSecond.insert({"ZTC60", "CBC61"});
    EXPECT_EQ(withoutFirst, expectedFirst);
    EXPECT_EQ(withoutSecond, expectedSecond);
    // 123 TopSpeed files less the 8 without it leave 115, so no file of another driver carries the
    // first attribute.
    EXPECT_EQ(first, 115);
    // 123 less 9 leaves 114, and ZTWEXP makes it 115. The two totals are equal by coincidence and
    // can change separately.
    EXPECT_EQ(second, 115);  // ZTWEXP, a line file, carries the second
}

}  // namespace
