// Simdex: the Simdex cow index of every cow of the herd file, stored in ZTC12
// under the index code of the "SIMD" formula. 100 is a first calving at 913
// days of age and one calving a year after that; higher is better.
//
// Guarantees:
// - One transaction over ZTC12 for the whole run: the first write that fails
//   (or a transaction that cannot start) rolls the run back and is reported
//   with "Transaction Error - "; nothing is counted then.
// - Only a cow with a birth date and a last calving date, and more than one
//   calving, is indexed; any other keeps what an earlier run stored.
// - The index is computed exactly (whole-number arithmetic on the day counts),
//   so a value that is whole never loses 1 to rounding, and it is tested
//   against 1..31999 before it is narrowed into its field.
// - Without the "SIMD" formula nothing is stored: values under a blank code
//   would be listed by nobody.
#include "inspections/SimdexIndex.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Message.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

std::optional<std::uint16_t> simdexIndex(std::uint16_t sex, std::uint16_t lactations, std::int32_t born,
                                         std::int32_t lastCalving, std::uint32_t embryoCycles) {
    if (sex != 1 || lactations <= 1 || born == 0 || lastCalving == 0) return std::nullopt;
    const std::int64_t actual = std::int64_t{lastCalving} - born - 56 * std::int64_t{embryoCycles};
    const std::int64_t yardstick = (std::int64_t{lactations} - 1) * 365 + 913;
    // 200 - 100 x D / Y, the fraction dropped toward zero.
    const std::int64_t index = (200 * yardstick - 100 * actual) / yardstick;
    if (index < 1 || index > 31999) return std::nullopt;
    return static_cast<std::uint16_t>(index);
}

namespace {

using classlib::ControlType;
using classlib::Level;

class SimdexWindow : public classlib::WindowManager {
  public:
    SimdexWindow() : WindowManager("Simdex", "Calculate Simdex for Animals") {
        StyleKind = 2;
        window.add(ControlType::Panel, "?PANEL1");
        window.add(ControlType::String, "?STRING1",
                   "This option calculates an index on Cows and is based on work done by");
        window.add(ControlType::String, "?STRING2", "the Simmentaler Breed Society of SA.");
        window.add(ControlType::String, "?STRING3",
                   "It is with thanks that Simmentaler SA has allowed us to place this work");
        window.add(ControlType::String, "?STRING4", "in the public domain.");
        window.add(ControlType::String, "?STRING5",
                   "To calculate the Simdex click the Start button, else the Cancel button");
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
        start_ = window.add(ControlType::Button, "?STARTCALC", "Start");
        SetCancelControl(window.add(ControlType::Button, "?CANCEL", "Cancel"));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTA10).SetOpenRelated();
        dict::relate(dict::file::ZTA10).Open();
        for (int file : {dict::file::ZTC10, dict::file::ZKS80, dict::file::ZTC12}) dict::access(file).UseFile();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTA10).Close(); }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        dict::Access::ZKS80().ClearBuffer();
        dict::CS80().INDEXCODE = "SIMD";
        formula_ = shared::fetchBy(dict::Access::ZKS80(), "CS80:KEYINDEXCODE");
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == start_) {
            calculate();
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    void calculate() {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        if (!formula_) {
            rt::message(afrikaans ? "Die Simdex-formule (indekskode \"SIMD\") ontbreek: niks is bereken nie."
                                  : "The Simdex formula (index code \"SIMD\") is missing: nothing was calculated.",
                        "Simdex", rt::Icon::Exclamation);
            CloseWith(classlib::RequestCancelled);
            return;
        }
        window.setBusy(true);
        window.unhide(progress_);
        std::uint32_t updated = 0;
        const int rc = run(updated);
        window.hide(progress_);
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            CloseWith(classlib::RequestCancelled);
            return;
        }
        rt::message((afrikaans ? "Getal diere bereken " : "Number of Animals updated ") + std::to_string(updated),
                    afrikaans ? "Bereken" : "Updated", rt::Icon::Exclamation);
        CloseWith(classlib::RequestCompleted);
    }

    // The cow's embryo cycles over all her lactations.
    static std::uint32_t embryoCycles(std::uint32_t cow) {
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        cycles.ClearBuffer();
        dict::A10().ANIMALNUMBER = cow;
        cycles.SetOrderFromBuffer(shared::keyIndex("A10:ANIMALNUMBERKEY"));
        std::uint32_t embryos = 0;
        while (cycles.TryNext() == 0 && dict::A10().ANIMALNUMBER == cow)
            if (dict::A10().TYPEOFCYCLE == 4) ++embryos;
        return embryos;
    }

    // Stores the cow's value; a storage error code on failure.
    static int store(std::uint32_t cow, std::uint16_t index) {
        dict::FileAccessClass& values = dict::Access::ZTC12();
        const std::string code = dict::CS80().INDEXCODE.clipped();
        values.ClearBuffer();
        dict::C12().ANIMALNUMBER = cow;
        dict::C12().INDEXCODE = code;
        const bool found = shared::fetchBy(values, "C12:KEYANIMALINDEXCODE");
        if (!found) {
            values.ClearBuffer();
            dict::C12().ANIMALNUMBER = cow;
            dict::C12().INDEXCODE = code;
        }
        dict::C12().INDEXCALC = index;
        if ((found ? values.TryUpdate() : values.TryInsert()) != 0) return shared::rolledBack(values);
        return 0;
    }

    int run(std::uint32_t& updated) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        storage::KeyedFile* const files[] = {dict::Access::ZTC12().File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        const long total = std::max(1L, animals.Records());
        long read = 0;
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex("C10:ANIMALNUMBERKEY"));
        while (animals.TryNext() == 0) {
            ++read;
            const int percent = static_cast<int>(read * 100 / total);
            if (percent != percent_) {
                percent_ = percent;
                window.display(progress_);
            }
            const dict::ZTC10Record cow = dict::C10();
            if (cow.SEX != 1 || cow.LACTATIONNUMBER <= 1) continue;
            const auto index = simdexIndex(cow.SEX, cow.LACTATIONNUMBER, cow.DATEOFBIRTH, cow.LASTCALVINGDATE,
                                           embryoCycles(cow.ANIMALNUMBER));
            if (!index) continue;
            if (const int rc = store(cow.ANIMALNUMBER, *index)) {
                updated = 0;
                return rc;
            }
            ++updated;
        }
        return storage::commit();
    }

    int progress_ = 0, start_ = 0, percent_ = 0;
    bool formula_ = false;
};

}  // namespace

void Simdex() {
    SimdexWindow window;
    window.Run();
}

}  // namespace vlk07
