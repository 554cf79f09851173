// ReadBreedPlan: the BreedPlan service's breeding values, one analysis run
// per file: a group run ("G") into ZTB91, an interim run ("I") into ZTB92,
// every value stored as the text the file gives.
//
// Guarantees (beside those of every import, ImportRun.h): a run of another
// type writes nothing; a run dated the same as the stored record or later
// replaces every field of it, an earlier one changes nothing; a run dated 0
// adds no record; an animal whose code (columns 4-17) is not in the herd is
// named in the summary.
#include <cstring>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/ImportRun.h"
#include "inspections/Vlk07.h"
#include "shared/RecordFetch.h"

namespace vlk07 {

namespace {

class BreedPlanWork : public ImportWork {
  public:
    std::vector<int> targets() const override { return {dict::file::ZTB91, dict::file::ZTB92}; }

    int line(std::string_view text, long number, ImportSummary& summary) override {
        if (number == 1) {
            run_ = imports::parseBreedPlanRun(text);
            return 0;
        }
        if (run_.type != 'G' && run_.type != 'I') {
            ++summary.unchanged;
            return 0;
        }
        const imports::BreedPlanLine parsed = imports::parseBreedPlanLine(text);
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = parsed.animalCode;
        if (parsed.animalCode.empty() || !shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) {
            summary.unknownAnimal(parsed.identity);
            return 0;
        }
        const std::uint32_t animal = dict::C10().ANIMALNUMBER;
        const bool group = run_.type == 'G';
        dict::FileAccessClass& values = group ? dict::Access::ZTB91() : dict::Access::ZTB92();
        values.ClearBuffer();
        setAnimal(values, animal);
        const bool stored = shared::fetchBy(values, group ? "B91:ANIMALNRKEY" : "B92:ANIMALNRKEY");
        const std::int32_t storedDate = stored ? (group ? dict::B91().ANALYSISDATE : dict::B92().ANALYSISDATE) : 0;
        if ((stored && run_.date < storedDate) || (!stored && run_.date == 0)) {
            ++summary.unchanged;
            return 0;
        }
        if (!stored) values.ClearBuffer();
        fill(values, animal, parsed);
        if ((stored ? values.TryUpdate() : values.TryInsert()) != 0) return shared::rolledBack(values);
        ++(stored ? summary.replaced : summary.added);
        return 0;
    }

  private:
    static void setAnimal(dict::FileAccessClass& values, std::uint32_t animal) {
        if (&values == &dict::Access::ZTB91())
            dict::B91().ANIMALNUMBER = animal;
        else
            dict::B92().ANIMALNUMBER = animal;
    }

    // Every field: the identity, the run date, and from the birth year on the
    // line's columns 20-283 laid into the text fields one after another.
    void fill(dict::FileAccessClass& values, std::uint32_t animal, const imports::BreedPlanLine& line) const {
        setAnimal(values, animal);
        const storage::FileDeclaration& declaration = values.Declaration();
        unsigned char* record = values.Buffer();
        std::size_t at = 0;
        bool inText = false;
        for (const storage::FieldDeclaration& field : declaration.fields) {
            const std::string_view name = std::string_view(field.label).substr(4);
            if (name == "ANIMALID") {
                std::memcpy(record + field.offset, line.identity.data(), std::min<std::size_t>(field.size, 19));
            } else if (name == "ANALYSISDATE") {
                std::memcpy(record + field.offset, &run_.date, sizeof run_.date);
            } else if (name == "BIRTHYEAR" || inText) {
                inText = true;
                const std::size_t width = std::min<std::size_t>(field.size, line.text.size() - std::min(at, line.text.size()));
                std::memset(record + field.offset, ' ', field.size);
                std::memcpy(record + field.offset, line.text.data() + at, width);
                at += field.size;
            }
        }
    }

    imports::BreedPlanRun run_;
};

}  // namespace

void ReadBreedPlan() {
    static constexpr ImportWindowDesign design{"ReadBreedPlan", "Read BreedPlan breeding values", "*.dat", true};
    BreedPlanWork work;
    runImportWindow(design, work);
}

}  // namespace vlk07
