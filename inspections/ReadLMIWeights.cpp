// ReadLMIWeights: the weighings a scale leaves in "c:\scale\read.dat" (the
// drive letter through the program's drive mapping) added to ZTM10, each
// animal's gains and last figures brought up to date by FCREPOSTMASS. It runs
// as its window opens and closes it when done.
//
// Guarantees (beside those of every import, ImportRun.h):
// - All weighings and their re-posting are one transaction over ZTM10 and
//   ZTC10. Only after it committed is the file copied to "read.old" and
//   deleted, so a failed run leaves every weighing in "read.dat".
// - A code is looked for whole (at most 14 characters) and, when no animal
//   has it and it is longer than 6 characters, by its first 6, as the scale
//   cuts them; unknown codes are named in the summary.
// - A weighing is always added as a further record: importing "read.old"
//   again adds its weighings twice.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/ImportRun.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"
#include "shared/RecordFetch.h"
#include "shared/Reposting.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kScaleFile = "c:\\scale\\read.dat";
constexpr const char* kScaleCopy = "c:\\scale\\read.old";

class ScaleWork : public ImportWork {
  public:
    std::vector<int> targets() const override { return {dict::file::ZTM10, dict::file::ZTC10}; }

    int line(std::string_view text, long number, ImportSummary& summary) override {
        const imports::ScaleLine parsed = imports::parseScaleLine(text);
        if (parsed.empty) return 0;
        if (parsed.dateLine) {
            date_ = parsed.date;
            return 0;
        }
        if (parsed.refusal.reason != imports::BadReason::None) {
            summary.badLine(number, parsed.refusal);
            return 0;
        }
        std::uint32_t animal = 0;
        if (!find(parsed.animalCode, animal) &&
            (parsed.animalCode.size() <= 6 || !find(parsed.animalCode.substr(0, 6), animal))) {
            std::string code = parsed.animalCode;
            code.resize(14, ' ');
            summary.unknownAnimal(code);
            return 0;
        }
        dict::FileAccessClass& masses = dict::Access::ZTM10();
        masses.ClearBuffer();
        dict::M10().ANIMALNUMBER = animal;
        dict::M10().RECORDDATE = date_ != 0 ? date_ : rt::today();
        dict::M10().MASS = parsed.mass;
        dict::M10().SHOULDERHEIGHT = parsed.shoulderHeight;
        dict::M10().CONDITIONSCORE = parsed.conditionScore;
        if (masses.TryInsert() != 0) return shared::rolledBack(masses);
        ++summary.added;
        shared::FCREPOSTMASS(animal);
        return 0;
    }

  private:
    static bool find(const std::string& code, std::uint32_t& animal) {
        if (code.empty()) return false;
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALCODE = code;
        if (!shared::fetchBy(dict::Access::ZTC10(), "C10:ANIMALCODEKEY")) return false;
        animal = dict::C10().ANIMALNUMBER;
        return true;
    }

    rt::DayNumber date_ = 0;
};

class ReadLMIWeightsWindow : public classlib::WindowManager {
  public:
    ReadLMIWeightsWindow() : WindowManager("ReadLMIWeights", "Read LMI Weights") {
        StyleKind = 2;
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTC10).Open();
        dict::Access::ZTM10().UseFile();
    }
    void CloseFiles() override { dict::relate(dict::file::ZTC10).Close(); }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        run();
        window.post(classlib::Event::CloseWindow);
        return level;
    }

  private:
    void run() {
        const bool af = shared::GLO().LANGUAGENO == 2;
        if (rt::resolvePath(kScaleFile).empty() || !rt::fileExists(kScaleFile)) {
            // Said without naming a missing file as an error: a scale that has
            // not written a file yet is the usual case, not a fault.
            rt::message(af ? rt::fromUtf8("Daar is geen skaallêer c:\\scale\\read.dat om in te lees nie (die skyf c: word "
                                          "in [Drives] van Drives.ini aan 'n gids gekoppel).")
                           : "There is no scale file c:\\scale\\read.dat to read (the drive c: is given a folder "
                             "in [Drives] of Drives.ini).",
                        {}, rt::Icon::Information);
            return;
        }
        ScaleWork work;
        ImportSummary summary;
        window.setBusy(true);
        const ImportOutcome outcome = runImport(kScaleFile, work, summary, [this](int percent) {
            percent_ = percent;
            window.display(progress_);
        });
        window.setBusy(false);
        if (outcome != ImportOutcome::Done) return;
        if (rt::copyFile(kScaleFile, kScaleCopy)) rt::removeFile(kScaleFile);
        showImportSummary(summary);
    }

    int progress_ = 0, percent_ = 0;
};

}  // namespace

void ReadLMIWeights() {
    ReadLMIWeightsWindow window;
    window.Run();
}

}  // namespace vlk07
