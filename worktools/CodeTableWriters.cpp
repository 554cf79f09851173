// The handheld transfer's code-table writers: each copies one code table of
// the herd, or of the shared code files, into the matching recorder table in
// the order of its key, so the recorder offers the desktop's codes and
// descriptions; every source record becomes one row. WritePZWIACodes writes
// the three fixed codes of WhereIsAnimal in the user's language.
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewFile.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "worktools/RecorderStep.h"
#include "worktools/RecorderValues.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

// One recorder column and the source field it takes.
struct Column {
    const char* column;
    const char* field;
    bool fraction = false;  // a decimal written as its shortest text
};

// The procedure text is what runWriter searches for; with title and table it goes on to the
// RecorderWriter base, while source is the dictionary number of the file that is read. The strings
// are bare pointers, which works because kWriters fills them from literals.
struct CodeTableWriter {
    const char* procedure;
    const char* title;
    int table;
    int source;
    const char* key;  // the order the rows are written in
    // The first column must be the code, because Fill reads its field again and hands that text to
    // add. The list may not be empty, since front() is taken without a test.
    std::vector<Column> columns;
};

// A new table needs an entry here and a wrapper below with exactly the same procedure text. Key
// and field names are resolved by text at run time, so a misspelt one still compiles and shows up
// when that writer runs.
const CodeTableWriter kWriters[] = {
    {"WritePZAilments", "Write Tarvello Ailments", dict::file::PZ_AILMENT, dict::file::ZTV10, "V10:AILMENTCODEKEY",
     {{"PZE:AILMENTCODE", "V10:AILMENTCODE"}, {"PZE:AILMENTDESC", "V10:AILMENTDESCRIPTION"}}},
    {"WritePZBGCodes", "Write Tarvello BGCodes", dict::file::PZ_BGCODES, dict::file::ZTG10, "G10:GROUPCODEKEY",
     {{"PZBG:BGCODE", "G10:GROUPCODE"}, {"PZBG:BGDESC", "G10:GROUPDESCRIPTION"}}},
    {"WritePZBreedCodes", "Write Tarvello BreedCodes", dict::file::PZ_BREEDCODES, dict::file::ZTB10,
     "B10:BREEDCODEKEY", {{"PZB:BREEDCODE", "B10:BREEDCODE"}, {"PZB:BREEDDESC", "B10:BREEDDESCRIPTION"}}},
    {"WritePZColorCodes", "Write Tarvello Colorcodes", dict::file::PZ_COLORCODES, dict::file::ZTC50,
     "C50:COLOURCODEKEY", {{"PZCC:COLORCODE", "C50:COLOURCODE"}, {"PZCC:COLORDESC", "C50:DESCRIPTION"}}},
    {"WritePZEClass", "Write Tarvello EClass", dict::file::PZ_ECLASS, dict::file::ZTV15, "V15:CLASSCODEKEY",
     {{"PZC:CLASSCODE", "V15:CLASSCODE"}, {"PZC:CLASSDESC", "V15:DESCRIPTION"}}},
    {"WritePZEyeCodes", "Write Tarvello EyeCodes", dict::file::PZ_EYECODES, dict::file::ZTE20, "E20:EYECODEKEY",
     {{"PZEC:EYECODE", "E20:EYECODE"}, {"PZEC:EYEDESC", "E20:EYEDESCRIPTION"}}},
    {"WritePZHerdCodes", "Write Tarvello HerdCodes", dict::file::PZ_HERDCODES, dict::file::ZTH10,
     "H10:HERDCODEKEY", {{"PZHC:HERDCODE", "H10:HERDCODE"}, {"PZHC:HERDDESC", "H10:DESCRIPTION"}}},
    {"WritePZHornCodes", "Write Tarvello HornCodes", dict::file::PZ_HORNCODES, dict::file::ZTH20,
     "H20:HORNCODEKEY", {{"PZHN:HORNCODE", "H20:HORNCODE"}, {"PZHN:HORNDESC", "H20:HORNDESCRIPTION"}}},
    {"WritePZEocCodes", "Write Tarvello EocCodes", dict::file::PZ_EOCCODES, dict::file::ZKS09,
     "CS09:EASEOFCALVINGKEY", {{"EOC:CLASSCODE", "CS09:EASEOFCALVING"}, {"EOC:CLASSDESC", "CS09:DESCRIPTION"}}},
    {"WritePZPattenCodes", "Write Tarvello PattenCodes", dict::file::PZ_PATTENCODES, dict::file::ZTC51,
     "C51:PATTERNCODEKEY", {{"PZP:PATTENCODE", "C51:PATTERNCODE"}, {"PZP:PATTENDESC", "C51:DESCRIPTION"}}},
    {"WritePZPersList", "Write Tarvello PersList", dict::file::PZ_PERS_LIST, dict::file::ZTS20,
     "S20:STAFFCODEKEY", {{"PZW:PERSNR", "S20:STAFFCODE"}, {"PZW:FNAME", "S20:NAME"}}},
    {"WritePZStatusCodes", "Write Tarvello StatusCodes", dict::file::PZ_STATUSCODES, dict::file::ZKS05,
     "CS05:REGCLASSKEY", {{"PZS:STATUSCODE", "CS05:REGCLASS"}, {"PZS:STATUSDESC", "CS05:DESCRIPTION"}}},
    {"WritePZTreatment", "Write Tarvello Treatment", dict::file::PZ_TREATMENT, dict::file::ZTV11,
     "V11:TREATMENTCODEKEY",
     {{"PZT:TREATMENTCODE", "V11:TREATMENTCODE"},
      {"PZT:TREATMENTDESC", "V11:TREATMENTDESCRIPTION"},
      {"PZT:PACKCOST", "V11:PACKCOST", true},
      {"PZT:PACKSIZE", "V11:PACKSIZE", true},
      {"PZT:STOCKLEVEL", "V11:STOCKLEVEL", true}}},
    {"WritePZRearStatusCodes", "Write Tarvello RearStatusCodes", dict::file::PZ_REARSTATUSCODES,
     dict::file::ZKS14, "CS14:BREEDINGSTATUSKEY", {{"RSC:CODE", "CS14:CODE"}, {"RSC:DESC", "CS14:DESCRIPTION"}}},
    {"WritePZFeedingStatusCodes", "Write Tarvello FeedingStatusCodes", dict::file::PZ_FEEDINGSTATUSCODES,
     dict::file::ZKS15, "CS15:BREEDINGSTATUSKEY", {{"FSC:CODE", "CS15:CODE"}, {"FSC:DESC", "CS15:DESCRIPTION"}}},
    {"WritePZUnreliableCodes", "Write Tarvello UnreliableCodes", dict::file::PZ_UNRELIABLE, dict::file::ZKS16,
     "CS16:BREEDINGSTATUSKEY", {{"URB:CODE", "CS16:CODE"}, {"URB:DESC", "CS16:DESCRIPTION"}}},
};

// Turns one kWriters entry into a runnable step: the base supplies Run, and Fill supplies the rows
// from the source file.
class CodeTableStep : public RecorderWriter {
  public:
    explicit CodeTableStep(const CodeTableWriter& writer)
        : RecorderWriter(writer.procedure, writer.title, writer.table), writer_(writer) {
        // The source is named to the base here, before Run, because Fill reads it through
        // dict::access and doesn't open it itself.
        useFiles({writer.source});
    }

  private:
    void Fill() override {
        dict::FileAccessClass& source = dict::access(writer_.source);
        // The total is the record count, matched by one advance call per record in the loop below.
        setTotal(source.Records());
        source.ClearBuffer();
        // keyIndex turns the key's name into the number SetOrder takes. If the order can't be set,
        // Fill ends here and adds no row.
        if (source.SetOrder(shared::keyIndex(writer_.key)) != 0) return;
        while (source.TryNext() == 0) {
            advance();
            // The row is emptied before its columns are put, so that no value of the previous
            // record can stay behind.
            clearRow();
            for (const Column& column : writer_.columns) {
                // The optional is dereferenced directly, so the field names in kWriters must exist
                // in the dictionary.
                const std::optional<dict::FieldInfo> field = dict::findField(column.field);
                const std::string value = rt::clip(classlib::ViewFile::fieldText(*field->declaration, source.Buffer()));
                // Plain columns go over as clipped text. A fraction column is first parsed to a
                // Decimal and then rendered by recorder::fraction; in kWriters these are PACKCOST,
                // PACKSIZE and STOCKLEVEL of the treatments.
                put(column.column, column.fraction ? recorder::fraction(rt::Decimal::fromText(value)) : value);
            }
            // After all columns are put, add gets the clipped text of the first column's field,
            // for example V10:AILMENTCODE for WritePZAilments.
            add(rt::clip(classlib::ViewFile::fieldText(*dict::findField(writer_.columns.front().field)->declaration,
                                                        source.Buffer())));
        }
    }

    // Held by reference, so the entry must outlive the step; kWriters has static storage and does.
    const CodeTableWriter& writer_;
};

void runWriter(std::string_view procedure) {
    // The names are compared by characters, not by pointer, because procedure is a string_view.
    // The first match runs and ends the search; a name without an entry runs nothing.
    for (const CodeTableWriter& writer : kWriters)
        if (writer.procedure == procedure) {
            CodeTableStep step(writer);
            step.Run();
            return;
        }
}

// The codes of WhereIsAnimal: the breeding status of PZ_id.
class WiaCodesStep : public RecorderWriter {
  public:
    // There is no useFiles call because the rows come from constants in Fill.
    WiaCodesStep() : RecorderWriter("WritePZWIACodes", "Write Tarvello WIACodes", dict::file::PZ_WIACODES) {}

  private:
    void Fill() override {
        // Language 2 picks the Afrikaans texts; every other number gets the English ones.
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        // Code 9 is the breeding status that DeleteAnimals refuses as an animal no longer in the
        // herd, which fits its description here.
        const struct {
            const char *code, *english, *afrikaans;
        } rows[] = {{"0", "Wet", "Nat"}, {"1", "Dry", "Droog"}, {"9", "Not in herd", "Uitkudde"}};
        // Must equal the number of rows above, as the loop advances once for each of them.
        setTotal(3);
        for (const auto& row : rows) {
            advance();
            clearRow();
            put("PZWI:WIACODE", row.code);
            put("PZWI:WIADESC", afrikaans ? row.afrikaans : row.english);
            add(row.code);
        }
    }
};

}  // namespace

// The wrappers pass their own name as the search text for kWriters. Renaming one means changing
// the entry too, or the call returns without writing.
void WritePZAilments() { runWriter("WritePZAilments"); }
void WritePZBGCodes() { runWriter("WritePZBGCodes"); }
void WritePZBreedCodes() { runWriter("WritePZBreedCodes"); }
void WritePZColorCodes() { runWriter("WritePZColorCodes"); }
void WritePZEClass() { runWriter("WritePZEClass"); }
void WritePZEyeCodes() { runWriter("WritePZEyeCodes"); }
void WritePZHerdCodes() { runWriter("WritePZHerdCodes"); }
void WritePZHornCodes() { runWriter("WritePZHornCodes"); }
void WritePZEocCodes() { runWriter("WritePZEocCodes"); }
// The spelling PATTEN is shared with the kWriters entry and the recorder's columns, though the
// source field is C51:PATTERNCODE; correcting it in one place would break the match.
void WritePZPattenCodes() { runWriter("WritePZPattenCodes"); }
void WritePZPersList() { runWriter("WritePZPersList"); }
void WritePZStatusCodes() { runWriter("WritePZStatusCodes"); }
void WritePZTreatment() { runWriter("WritePZTreatment"); }
void WritePZRearStatusCodes() { runWriter("WritePZRearStatusCodes"); }
void WritePZFeedingStatusCodes() { runWriter("WritePZFeedingStatusCodes"); }
void WritePZUnreliableCodes() { runWriter("WritePZUnreliableCodes"); }
// Runs its step directly, since a kWriters entry describes a copy from a source file and these
// rows have none.
void WritePZWIACodes() {
    WiaCodesStep step;
    step.Run();
}

}  // namespace vlk06
