// ConvertTarnholt: "Converting Tarn Holt ... / Skakel Tarnvee om ...". The
// user marks the left-herd codes that mean an animal is no longer in the
// herd, then starts the conversion, which runs the steps in their order with
// a tick and a count for each and the progress of the running step.
//
// Guarantees:
// - The window works on a copy of the data set (legacy::Staging), made as it
//   opens: its logical thread's folder is the staging folder, so every file
//   it opens is a staged copy; the exported tables are read where they lie.
// - When the last step has ended the staged files replace the set's in one
//   step, the replaced ones kept in "Before-Legconv-<stamp>"; only then is
//   "OK" enabled, with the summary shown and written to "Legconv.log".
// - A checked write that fails stops the program with its "Unable to ..."
//   message; closing the window before the conversion, or a kill, discards
//   the copy. Either way the set stays exactly as it was.
// - Opening the window again adds only the left-herd codes not yet there,
//   and keeps the marks set before.
// - Each step writes in one storage transaction over the staged files.
#include <chrono>
#include <memory>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/common/Staging.h"
#include "legacy/common/Summary.h"
#include "legacy/legconv/ConversionSteps.h"
#include "legacy/legconv/Legconv.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "legacy/legconv/TarnHoltValues.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/StraightWrite.h"

namespace legconv {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;
namespace file = dict::file;

// Opened through their relation managers, then through their access
// managers, in this order; the alias of the animal file is opened too but
// takes part in transactions through the animal file.
const int kRelated[] = {file::ZTA10, file::ZTB10, file::ZTB16, file::ZTB17, file::ZTC10, file::ZTC10S,
                        file::ZTC11, file::ZTC13, file::ZTC15, file::ZTC16, file::ZTC40, file::ZTC41,
                        file::ZTC50, file::ZTC51, file::ZTH10, file::ZTP10, file::ZTP60, file::ZTT10,
                        file::ZTT11, file::ZTV10};
const int kAccessed[] = {file::ZTG10, file::ZTB12, file::ZTP11, file::ZTV15, file::ZTV20, file::ZTC90};

class ConvertTarnholtWindow : public shared::FileListWindow {
  public:
    ConvertTarnholtWindow()
        : FileListWindow("ConvertTarnholt", "Converting Tarn Holt ... / Skakel Tarnvee om ...", file::ZTL10) {
        window.add(ControlType::Panel, "?Panel1");
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, "20L(2)|M~Code~@s4@100L(2)|M~Left Herd Description~@s25@16CI|M~Sel~@s1@");
        window[list_].iconTable = {"~SmallTik.Ico"};
        window.add(ControlType::String, "?String1", "1>     First select the Left herd Codes that mean the animal");
        window.add(ControlType::String, "?String2", "             is NOT IN THE HERD anymore");
        window.add(ControlType::String, "?String3",
                   "2>     Click on the Start Converting button to start the conversion");
        toggle_ = window.add(ControlType::Button, "?Toggle", "Toggle highlighted Left Herd Code ON / OFF");
        start_ = window.add(ControlType::Button, "?Start", "Start Converting the Tarn Holt Data to Kovantra");
        herds_ = marker("?Herds", "Herds / Kuddes ...");
        herdCount_ = count("?HerdCount", herdsShown_);
        progress_ = window.add(ControlType::Progress, "?Progress");
        window.setRange(progress_, 0, 100);
        leftHerdCount_ = count("?LeftHerdCount", leftHerdShown_);
        factors_ = marker("?Factors", "Breed Correction Factors / Ras Korreksiefaktore ...");
        averages_ = marker("?Averages", "Animal averages / Dier gemmideldes ...");
        mainFiles_ = marker("?MainFiles", "Main files / Hoof lêers ...");
        animalCount_ = count("?AnimalCount", animalsShown_);
        sires_ = marker("?Sires", "Sires / Bulle ...");
        bullCount_ = count("?BullCount", bullsShown_);
        calvings_ = marker("?Calvings", "Calvings / Kalwings ...");
        calvingCount_ = count("?CalvingCount", calvingsShown_);
        leftHerd_ = marker("?LeftHerd", "Left Herd / Uitkudde ...");
        // Its count comes earlier among the controls: it stands beside it all the same.
        window.placeBeside(leftHerdCount_, leftHerd_);
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        window[ok_].icon = "Ok.ico";
        for (int control = herds_; control < ok_; ++control) window.hide(control);
        window.disable(ok_);
    }

    Level Init() override {
        std::string problem;
        if (!staging_.begin(rt::resolvePath(legacy::programState().dataFolder), &problem)) {
            rt::message(problem, say("Convert Tarn Holt", "Skakel Tarnvee om"), rt::Icon::Exclamation);
            return Level::Fatal;
        }
        rt::setThreadFolder(staging_.folder());
        const Level level = FileListWindow::Init();
        if (!Opened) return level;
        if (!addNewLeftHerdCodes()) return Level::Fatal;
        browse_->ResetFromStart();
        return level;
    }

    void OpenFiles() override {
        for (int f : kRelated) dict::relate(f).Open();
        for (int f : kAccessed) dict::access(f).UseFile();
        filesOpen_ = true;
        browse_ = std::make_unique<classlib::BrowseList>(
            *this, list_, openView({"L10:LEFTHERDCODE", "L10:LEFTHERDDESCRIPTION", "L10:OFFICIALCODE"}));
        browse_->AddColumn({0, false});
        browse_->AddColumn({1, false});
        browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
        browse_->AddSortOrder({{0, false}}, classlib::LocatorKind::Incremental);
        browse_->SetButtons(0, 0, 0, 0);
        // A double click on a row presses the toggle.
        browse_->TakeKey = [this](int key) {
            if (key != classlib::Key::MouseLeft2) return false;
            if (!converting_ && !done_) toggle();
            return true;
        };
        browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            browse_->SetIcon(shown, 3, rt::clip(row.fields[2]).empty() ? 0 : 1);
        };
    }

    void CloseFiles() override {
        closeTargets();
        if (browse_) FileListWindow::CloseFiles();  // not when the window never opened
    }

    Level Kill() override {
        const Level level = FileListWindow::Kill();
        rt::clearThreadFolder();
        staging_.discard();  // a conversion not ended leaves the set as it was
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == toggle_) return toggle();
        if (field == start_) return startConverting();
        if (field == ok_) {
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return FileListWindow::TakeAccepted();
    }

  private:
    int marker(const char* equate, const char* text) {
        const int id = window.add(ControlType::Check, equate, text);
        window.setReadOnly(id);
        return id;
    }
    int count(const char* equate, long& shown) {
        const int id = window.add(ControlType::String, equate);
        window[id].picture = "@n06";
        window.setUse(id, classlib::UseBinding::of(shown));
        return id;
    }
    void tick(int marker, int count = 0, long* shown = nullptr, long value = 0) {
        window[marker].screen = "1";
        window.unhide(marker);
        if (count) {
            *shown = value;
            window.unhide(count);
        }
        window.display();
    }

    // The codes of the exported left-herd table that are not yet in the
    // left-herd file, with the first 25 characters of their description.
    bool addNewLeftHerdCodes() {
        static const int byCode = shared::keyIndex("L10:LEFTHERDCODEKEY");
        auto sources = tarnHoltSources(sourceFolder());
        legacy::SourceTable& codes = *sources[CONK1105];
        dict::FileAccessClass& leftHerd = dict::Access::ZTL10();
        std::uint32_t done = 0;
        std::string failure;
        eachSourceRecord(codes, recordsIn(codes), {}, done, [&](std::uint32_t) {
            const std::string code = codeOf(codes.number("KODENOMMER"));
            leftHerd.ClearBuffer();
            dict::L10().LEFTHERDCODE = code;
            if (leftHerd.TryFetch(byCode) == 0) return true;
            leftHerd.ClearBuffer();
            dict::L10().LEFTHERDCODE = code;
            dict::L10().LEFTHERDDESCRIPTION = codes.text("BESKRYWING").substr(0, 25);
            if (legacy::directAdd(leftHerd) == 0) return true;
            failure = "Unable to Append ZTL10.TPS: " + legacy::lastErrorText(leftHerd);
            return false;
        });
        if (failure.empty()) return true;
        stop(failure);
        return false;
    }

    // Marks or unmarks the highlighted code: "Y" selected, blank not.
    Level toggle() {
        static const int byCode = shared::keyIndex("L10:LEFTHERDCODEKEY");
        if (browse_->Page().empty()) return Level::Benign;
        dict::FileAccessClass& leftHerd = dict::Access::ZTL10();
        const std::string code = dict::L10().LEFTHERDCODE.clipped();
        leftHerd.ClearBuffer();
        dict::L10().LEFTHERDCODE = code;
        if (leftHerd.TryFetch(byCode) == 0) {
            dict::L10().OFFICIALCODE = dict::L10().OFFICIALCODE.blank() ? "Y" : "";
            if (legacy::directPut(leftHerd) != 0) {
                stop("Unable to Edit ZTL10.TPS: " + legacy::lastErrorText(leftHerd));
                return Level::Fatal;
            }
        }
        browse_->ResetFromBuffer();
        window.select(list_);
        return Level::Benign;
    }

    Level startConverting() {
        const long animals = dict::Access::ZTC10().Records();
        if (animals > 0 &&
            rt::message(say("The data set already holds ", "Die datastel bevat reeds ") + std::to_string(animals) +
                            say(" animals. The converted animals are added to them.|Start converting?",
                                " diere. Die omgeskakelde diere word by hulle gevoeg.|Begin omskakel?"),
                        say("Convert Tarn Holt", "Skakel Tarnvee om"), rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
            return Level::Benign;

        auto sources = tarnHoltSources(sourceFolder());
        legacy::Summary summary;
        TarnHoltConversion conversion(sources, summary);
        static const int byCode = shared::keyIndex("L10:LEFTHERDCODEKEY");
        dict::FileAccessClass& leftHerd = dict::Access::ZTL10();
        leftHerd.ClearBuffer();
        leftHerd.SetOrder(byCode);
        while (leftHerd.TryNext() == 0)
            if (!dict::L10().OFFICIALCODE.blank()) conversion.leftHerdCodes.insert(dict::L10().LEFTHERDCODE.clipped());

        converting_ = true;
        window.hide(toggle_);
        window.hide(start_);
        for (int control : {herds_, mainFiles_, sires_, calvings_, leftHerd_, factors_, averages_, progress_})
            window.unhide(control);
        std::uint32_t shown = 0;
        conversion.progress = [&](std::uint32_t done, std::uint32_t total) {
            const long percent = total ? static_cast<long>(std::uint64_t{done} * 100 / total) : 0;
            window.setProgress(progress_, percent);
            if (++shown % 50 == 0) {
                window.display(progress_);
                rt::yield();
            }
        };
        auto step = [&](auto&& run) {
            window.setProgress(progress_, 0);
            if (const int rc = storage::logout(std::chrono::seconds(1), enlisted())) {
                conversion.stop = std::string("Transaction Error - ") + std::string(storage::errorText(rc));
                return false;
            }
            if (!run()) {
                storage::rollback();
                return false;
            }
            if (const int rc = storage::commit()) {
                storage::rollback();
                conversion.stop = std::string("Transaction Error - ") + std::string(storage::errorText(rc));
                return false;
            }
            return true;
        };
        auto counted = [](int f) { return dict::access(f).Records(); };

        const bool going =
            step([&] { return conversion.convertHerds(); }) &&
            (tick(herds_, herdCount_, &herdsShown_, counted(file::ZTH10)), step([&] { return conversion.convertAnimals(); })) &&
            (tick(mainFiles_, animalCount_, &animalsShown_, counted(file::ZTC10)),
             tick(sires_, bullCount_, &bullsShown_, conversion.bulls),
             step([&] { return conversion.convertCalvings(); })) &&
            (tick(calvings_, calvingCount_, &calvingsShown_, counted(file::ZTC15)), step([&] { return conversion.convertCodeTable(4); })) &&
            (tick(leftHerd_, leftHerdCount_, &leftHerdShown_, counted(file::ZTL10)), window.hide(progress_),
             step([&] { return conversion.convertCodeTable(5); })) &&
            (window.unhide(progress_), step([&] { return conversion.convertCodeTable(6); })) &&
            (tick(factors_), step([&] {
                 conversion.damAverages();
                 return true;
             })) &&
            (tick(averages_), window.hide(progress_), step([&] { return conversion.convertCodeTable(8); })) &&
            step([&] { return conversion.convertCodeTable(9); }) && step([&] { return conversion.convertEvents(); }) &&
            step([&] { return conversion.convertCodeTable(11); }) &&
            step([&] { return conversion.convertCodeTable(12); }) &&
            step([&] { return conversion.convertCodeTable(13); }) &&
            step([&] { return conversion.convertClassifications(); }) &&
            step([&] { return conversion.renumberCodes(); });
        if (!going) {
            stop(conversion.stop);
            return Level::Fatal;
        }
        if (!putInPlace(summary)) return Level::Fatal;
        converting_ = false;
        done_ = true;
        window.enable(ok_);
        window.select(ok_);
        return Level::Benign;
    }

    // Replaces the set's files by the converted ones; the list then shows
    // the set's own left-herd file again.
    bool putInPlace(legacy::Summary& summary) {
        closeTargets();
        dict::relate(file::ZTL10).Close();
        rt::clearThreadFolder();
        if (!legacy::putConversionInPlace(staging_, summary, {}, "Legconv", say("Convert Tarn Holt", "Skakel Tarnvee om"),
                                          say("The Tarn Holt data are converted.||", "Die Tarnvee-data is omgeskakel.||"))) {
            rt::endProgram(2);
            CloseWith(classlib::RequestCancelled);
            return false;
        }
        dict::relate(file::ZTL10).Open();
        browse_->ResetFromStart();
        return true;
    }

    // The "Unable to ..." stop: nothing of the conversion reaches the set.
    void stop(const std::string& message) {
        closeTargets();
        rt::clearThreadFolder();
        legacy::stopProgram(staging_, message);
        CloseWith(classlib::RequestCancelled);
    }

    std::vector<storage::KeyedFile*> enlisted() {
        std::vector<storage::KeyedFile*> files;
        for (int f : kRelated)
            if (f != file::ZTC10S && dict::access(f).File()) files.push_back(dict::access(f).File());
        for (int f : kAccessed)
            if (dict::access(f).File()) files.push_back(dict::access(f).File());
        if (dict::access(file::ZTL10).File()) files.push_back(dict::access(file::ZTL10).File());
        return files;
    }

    void closeTargets() {
        if (!filesOpen_) return;
        filesOpen_ = false;
        for (int f : kAccessed) dict::access(f).Close();
        for (int f : kRelated) dict::relate(f).Close();
    }

    legacy::Staging staging_{"Legconv"};
    bool filesOpen_ = false, converting_ = false, done_ = false;
    long herdsShown_ = 0, leftHerdShown_ = 0, animalsShown_ = 0, bullsShown_ = 0, calvingsShown_ = 0;
    int toggle_ = 0, start_ = 0, ok_ = 0, progress_ = 0;
    int herds_ = 0, herdCount_ = 0, leftHerdCount_ = 0, factors_ = 0, averages_ = 0, mainFiles_ = 0;
    int animalCount_ = 0, sires_ = 0, bullCount_ = 0, calvings_ = 0, calvingCount_ = 0, leftHerd_ = 0;
};

}  // namespace

void ConvertTarnholt() {
    {
        ConvertTarnholtWindow window;
        window.Run();
    }
    converting() = false;
}

}  // namespace legconv
