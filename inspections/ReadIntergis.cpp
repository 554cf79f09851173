// ReadIntergis: the national scheme's breeding values into ZTB90, one record
// per animal found by its national ID.
//
// Guarantees (beside those of every import, ImportRun.h): a line dated the
// same as the stored record or later replaces every field of it, an earlier
// one changes nothing; an animal without a record gets one whatever the
// date; a first line whose ID holds no digit is a heading and is passed over;
// unknown animals are named in the summary, not one box per line.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/ImportRun.h"
#include "inspections/Vlk07.h"
#include "shared/RecordFetch.h"

namespace vlk07 {

namespace {

class IntergisValuesWork : public ImportWork {
  public:
    std::vector<int> targets() const override { return {dict::file::ZTB90}; }

    int line(std::string_view text, long number, ImportSummary& summary) override {
        const imports::IntergisValuesLine parsed = imports::parseIntergisValues(text);
        if (parsed.empty || (number == 1 && parsed.heading)) return 0;
        if (parsed.refusal.reason != imports::BadReason::None) {
            summary.badLine(number, parsed.refusal);
            return 0;
        }
        if (!fetchAnimalByNationalId(parsed.id)) {
            summary.unknownAnimal(parsed.animalCode);
            return 0;
        }
        const std::uint32_t animal = dict::C10().ANIMALNUMBER;
        dict::FileAccessClass& values = dict::Access::ZTB90();
        values.ClearBuffer();
        dict::B90().ANIMALNUMBER = animal;
        const bool stored = shared::fetchBy(values, "B90:ANIMALNRKEY");
        if (stored && parsed.date < dict::B90().DATE) {
            ++summary.unchanged;
            return 0;
        }
        if (!stored) values.ClearBuffer();
        fill(dict::B90(), animal, parsed);
        if ((stored ? values.TryUpdate() : values.TryInsert()) != 0) return shared::rolledBack(values);
        ++(stored ? summary.replaced : summary.added);
        return 0;
    }

  private:
    // Every field of the record: the line's values, zero in the open fields.
    static void fill(dict::ZTB90Record& r, std::uint32_t animal, const imports::IntergisValuesLine& line) {
        r.ANIMALNUMBER = animal;
        r.DATE = line.date;
        rt::PackedDecimal<7, 2>* values[] = {&r.BIRTHDIRECT,   &r.BIRTHMATERNAL,        &r.CALFTEMPO,
                                             &r.WEANDIRECT,    &r.WEANMATERNAL,         &r.YEARDIRECT,
                                             &r.MONTHDIRECT,   &r.FEEDCONVERSIONRATIO,  &r.AVEARAGEDAILYGAIN,
                                             &r.KLEIBERRATIO,  &r.SCROTUMCIRCUMFERENCE, &r.SHOULDERHEIGHT,
                                             &r.BODYLENGTH};
        std::uint16_t* accuracies[] = {&r.BIRTHDIRECTACC, &r.BIRTHMATERNALACC, &r.CALFTEMPOACC, &r.WEANDIRECTACC,
                                       &r.WEANMATERNALACC, &r.YEARACC,         &r.MONTHACC,     &r.FCRACC,
                                       &r.ADGACC,          &r.KLBACC,          &r.SCRACC,       &r.SHDACC,
                                       &r.BODYLENGTHACC};
        for (std::size_t i = 0; i < imports::kIntergisValues; ++i) {
            *values[i] = line.values[i];
            *accuracies[i] = line.accuracies[i];
        }
        for (auto* open : {&r.OPEN1, &r.OPEN3, &r.OPEN5, &r.OPEN7, &r.OPEN9}) *open = rt::Decimal();
        for (auto* open : {&r.OPEN2, &r.OPEN4, &r.OPEN6, &r.OPEN8, &r.OPEN10}) *open = 0;
    }
};

}  // namespace

void ReadIntergis() {
    static constexpr ImportWindowDesign design{"ReadIntergis", "Read Intergis breeding values (BLUP)", "*.csv",
                                               false};
    IntergisValuesWork work;
    runImportWindow(design, work);
}

}  // namespace vlk07
