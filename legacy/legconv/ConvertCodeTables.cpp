// The code-table steps of the Tarn Holt conversion: each source code is
// looked up in its target and added when missing; steps 4 and 5 also bring a
// code already on file up to date. The steps differ only in their tables and
// fields, so they are data here, run by one loop; the correction factors and
// the traits, which write two targets per source row, have their own.
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/ConversionSteps.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "platform/classlib/ViewFile.h"
#include "shared/StraightWrite.h"

namespace legconv {
namespace {

// The pointer itself is the marker: the lookup in convertCodeTable compares addresses, not
// characters, so a table entry must name this constant. The same words typed out as a literal
// could be taken for a column name.
constexpr const char* kLastBreed = "=last breed";  // the window's last breed code, not a column

// One field to copy. The target label is looked up in the dictionary while the conversion runs, so
// the compiler does not catch a misspelt one.
struct FieldFrom {
    const char* target;  // "L10:LEFTHERDCODE"
    const char* source;  // a source column, or kLastBreed
};

// One code table as data. For each source row convertCodeTable builds the key from keyFields and
// looks it up in the target file; the outcome decides which of the other field lists is written.
struct CodeStep {
    int step;
    TarnHoltTable source;
    int file;
    const char* key;
    // keyFields have to fill the key named above, since the lookup uses nothing else. addFields go
    // into a new record, foundFields into one already on file; an empty foundFields means an
    // existing code is left as it is.
    std::vector<FieldFrom> keyFields, addFields, foundFields;
    bool addKeyOnly;         // added with its key fields only, unchecked; then written with the rest
    const char* addMessage;  // a failed add (or, with addKeyOnly, write) stops with this
    // Null is allowed only where foundFields is empty, because such a step returns before this
    // message is read.
    const char* updateMessage;
};

// Built once, on the first call, and kept, so the pointer convertCodeTable takes to an entry stays
// valid. Steps 6 and 13 have no entry here because they are handled before the table is searched.
const std::vector<CodeStep>& codeSteps() {
    static const std::vector<CodeStep> steps = {
        {4, CONK1105, dict::file::ZTL10, "L10:LEFTHERDCODEKEY", {{"L10:LEFTHERDCODE", "KODENOMMER"}},
         {{"L10:LEFTHERDDESCRIPTION", "BESKRYWING"}}, {{"L10:OFFICIALCODE", "PTSKODE"}}, false,
         "Unable to Add ZTL10.TPS: ", "Unable to Update ZTL10.TPS: "},
        {5, CONK1101, dict::file::ZTB10, "B10:BREEDCODEKEY", {{"B10:BREEDCODE", "KODENOMMER"}},
         {{"B10:BREEDDESCRIPTION", "BESKRYWING"}}, {{"B10:BREEDDESCRIPTION", "BESKRYWING"}}, true,
         "Unable to Add ZTB10.TPS: ", "Unable to Add ZTB10.TPS: "},
        {8, CONK1104, dict::file::ZTC50, "C50:COLOURCODEKEY", {{"C50:COLOURCODE", "KODENOMMER"}},
         {{"C50:DESCRIPTION", "BESKRYWING"}}, {}, false, "Unable to Add ZTC50.TPS: ", nullptr},
        {9, CONK1110, dict::file::ZTV10, "V10:AILMENTCODEKEY", {{"V10:AILMENTCODE", "KODENOMMER"}},
         {{"V10:AILMENTDESCRIPTION", "BESKRYWING"}}, {}, false, "Unable to Add ZtV10.TPS: ", nullptr},
        {11, CONK1116, dict::file::ZTB17, "B17:KEYBREEDCODEREASON",
         {{"B17:BREEDCODE", kLastBreed}, {"B17:REJECTIONCODE", "KODENOMMER"}},
         {{"B17:REJECTIONREASON", "BESKRYWING"}}, {}, false, "Unable to Add ZtB17.TPS: ", nullptr},
        {12, CONK1109, dict::file::ZTB16, "B16:KEYBREEDAPPENDIX",
         {{"B16:BREEDCODE", kLastBreed}, {"B16:GENERATION", "KODENOMMER"}}, {{"B16:DESCRIPTION", "BESKRYWING"}}, {},
         false, "Unable to Add ZtB16.TPS: ", nullptr},
    };
    return steps;
}

// Changes only the file's record buffer; nothing reaches the file until the caller adds or puts.
// The label must belong to the file passed in, since the field's declaration is applied to that
// file's buffer.
void setField(dict::FileAccessClass& file, const char* label, std::string_view text) {
    const auto field = dict::findField(label);
    classlib::ViewFile::setFieldText(*field->declaration, file.Buffer(), text);
}

}  // namespace

// Runs one step and returns false when a failed write must end the conversion, with the reason
// left in stop. Steps 11 and 12 file their rows under lastBreed, which convertAnimal sets, so the
// animals have to be converted before them.
bool TarnHoltConversion::convertCodeTable(int step) {
    std::uint32_t done = 0;
    if (step == 6) {
        legacy::SourceTable& factors = *sources[CONK11CF];
        static const int breedByCode = shared::keyIndex("B10:BREEDCODEKEY");
        std::uint32_t rows = 0;
        eachSourceRecord(factors, recordsIn(factors), progress, done, [&](std::uint32_t) {
            const std::string breed = factors.text("KODENOMMER");
            dict::Access::ZTB10().ClearBuffer();
            dict::B10().BREEDCODE = breed;
            // Factors of a breed that is not on file are passed over, and such a row uses up no
            // number in rows.
            if (dict::Access::ZTB10().Fetch(breedByCode) != 0) return true;
            // MONTHAGE numbers the rows across the whole table, as its unique key needs.
            for (const auto& [sex, column] : {std::pair{1, "KORRFAKVER"}, std::pair{2, "KORRFAKBUL"}}) {
                dict::FileAccessClass& file = dict::Access::ZTB12();
                file.ClearBuffer();
                dict::B12().BREEDCODE = breed;
                dict::B12().SEX = static_cast<std::uint16_t>(sex);
                // The first source row writes numbers 1 and 2, one for each sex, the next row 3
                // and 4, and so on.
                dict::B12().MONTHAGE = static_cast<std::uint16_t>(++rows);
                dict::B12().MINIMUMCALVINGAGE = static_cast<std::uint16_t>(factors.number("MOEROUDMIN"));
                dict::B12().MAXIMUMCALVINGAGE = static_cast<std::uint16_t>(factors.number("MOEROUDMAX"));
                setField(file, "B12:CORRECTIONFACTOR", factors.text(column));
                // A refused row is only counted, unlike in the table-driven steps, so one bad
                // factor does not end the conversion. It still has its number and is still part of
                // the total reported below.
                if (legacy::directAdd(file)) ++unwritten;
            }
            return true;
        });
        summary.step(legacy::say("Breed correction factors: ", "Raskorreksiefaktore: ") +
                     std::to_string(rows) + legacy::say(" rows", " rye"));
        return true;
    }
    if (step == 13) {
        legacy::SourceTable& traits = *sources[CONK1112];
        static const int traitByCode = shared::keyIndex("T10:KEYTRAITCODE");
        static const int scoreOfTrait = shared::keyIndex("T11:KEYTRAITSCORE");
        return eachSourceRecord(traits, recordsIn(traits), progress, done, [&](std::uint32_t) {
            const std::string trait = traits.text("EIENNOMMER"), score = traits.text("INDNOMMER");
            dict::Access::ZTT10().ClearBuffer();
            dict::T10().TRAITCODE = trait;
            // A trait comes back on a source row for each of its scores: the first row adds the
            // trait, the later ones find it and go straight on to the score.
            if (dict::Access::ZTT10().Fetch(traitByCode) != 0) {
                dict::Access::ZTT10().ClearBuffer();
                dict::T10().TRAITCODE = trait;
                dict::T10().DESCRIPTION = traits.text("EIENBESK");
                if (legacy::directAdd(dict::Access::ZTT10()))
                    return failed("Unable to Add ZtT10.TPS: ", dict::Access::ZTT10());
            }
            dict::Access::ZTT11().ClearBuffer();
            dict::T11().TRAITCODE = trait;
            dict::T11().SCORECODE = score;
            // A score already on file for this trait keeps its description.
            if (dict::Access::ZTT11().Fetch(scoreOfTrait) == 0) return true;
            dict::Access::ZTT11().ClearBuffer();
            dict::T11().TRAITCODE = trait;
            dict::T11().SCORECODE = score;
            dict::T11().DESCRIPTON = traits.text("INDELBESK");
            if (legacy::directAdd(dict::Access::ZTT11()))
                return failed("Unable to Add ZtT11.TPS: ", dict::Access::ZTT11());
            return true;
        });
    }

    const CodeStep* design = nullptr;
    for (const CodeStep& s : codeSteps())
        if (s.step == step) design = &s;
    // A step number without an entry is no error: there is nothing to convert, and the caller
    // carries on.
    if (!design) return true;
    legacy::SourceTable& table = *sources[design->source];
    dict::FileAccessClass& file = dict::access(design->file);
    const int key = shared::keyIndex(design->key);
    // Reads the source table's current row, so it gives the right text only while eachSourceRecord
    // is on that row.
    const auto value = [&](const char* source) { return source == kLastBreed ? lastBreed : table.text(source); };
    const auto setAll = [&](const std::vector<FieldFrom>& fields) {
        for (const FieldFrom& f : fields) setField(file, f.target, value(f.source));
    };
    const bool going = eachSourceRecord(table, recordsIn(table), progress, done, [&](std::uint32_t) {
        file.ClearBuffer();
        setAll(design->keyFields);
        const bool found = file.Fetch(key) == 0;
        if (!found) {
            // The record is built again from blank after the failed lookup, so that only the key
            // and the fields set from here on are filled.
            file.ClearBuffer();
            setAll(design->keyFields);
            // A code missing in step 5 is added with its key alone, fetched back as the current
            // record and then falls through to the update below. New and existing breeds thus get
            // their description by the same put, and it is that put which reports a failure.
            if (design->addKeyOnly) {
                legacy::directAdd(file);
                file.Fetch(key);
            } else {
                setAll(design->addFields);
                if (legacy::directAdd(file)) return failed(design->addMessage, file);
                return true;
            }
        }
        if (design->foundFields.empty()) return true;
        setAll(design->foundFields);
        if (legacy::directPut(file)) return failed(design->updateMessage, file);
        return true;
    });
    if (!going) return false;

    // Counts the whole file, so codes that were there before this run are included.
    if (step == 4)
        summary.step(legacy::say("Left-herd codes: ", "Uitkuddekodes: ") + std::to_string(file.Records()));
    if (step == 8) {
        // The class the events are filed under; one left by an earlier
        // conversion into this set is used as it is.
        static const int classByCode = shared::keyIndex("V15:CLASSCODEKEY");
        dict::Access::ZTV15().ClearBuffer();
        dict::V15().CLASSCODE = "01";
        // convertEvents writes class code 01 into each veterinary record, so the class is made
        // here, ahead of the events.
        if (dict::Access::ZTV15().Fetch(classByCode) != 0) {
            dict::Access::ZTV15().ClearBuffer();
            dict::V15().CLASSCODE = "01";
            dict::V15().DESCRIPTION = "Tarnvee / Tarnholt";
            if (legacy::directAdd(dict::Access::ZTV15())) return failed("Unable to Add ZtV15.TPS: ", dict::Access::ZTV15());
        }
    }
    return true;
}

}  // namespace legconv
