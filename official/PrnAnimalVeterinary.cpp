// PrnAnimalVeterinary: the window "Select Animals for Report" — a period and
// three tag lists: the animals (active and historical females and males on
// four tabs), the ailments and the treatments. Print runs the veterinary
// report of the tagged animals over the period on this thread; the window
// stays open with its tags until Cancel. The tags are the window's own: they
// start empty at every opening and go with the window.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/SetupControls.h"
#include "official/VeterinaryTagList.h"
#include "official/VeterinaryTags.h"
#include "official/Vlk3b.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"

namespace vlk3b {

namespace {

using classlib::BrowseColumn;
using classlib::ControlType;
using classlib::Level;

// The values are positions in the field list OpenFiles gives the animal view, so the two must keep
// the same order: Status is 5 and the sixth label there is C10:BREEDINGSTATUS.
enum AnimalField { Code, Prefix, Name, Number, AnimalClass, Status, Sex };
// Serves both the ailment and the treatment view, whose field lists each give the code first and
// the description second.
enum CodeField { CodeOfCode, Description };

// The constructor lays out the controls and makes the three tag lists over tags_, OpenFiles puts
// views under them, and Init starts them once the window is open. From then on TakeEvent offers
// every event to the base class first and to the lists after it.
class PrnAnimalVeterinaryWindow : public classlib::WindowManager {
  public:
    PrnAnimalVeterinaryWindow() : WindowManager("PrnAnimalVeterinary", "Select Animals for Report") {
        StyleKind = 2;
        window.add(ControlType::Prompt, "?LOC:FROMDATE:PROMPT", "From Date .:");
        from_ = window.add(ControlType::Entry, "?LOC:FROMDATE");
        // The entry is bound to the member; TakeAccepted calls window.update() before it reads the
        // dates.
        window.setUse(from_, classlib::UseBinding::of(fromDate_));
        window[from_].picture = "@d6";
        window.add(ControlType::Prompt, "?LOC:TODATE:PROMPT", "To Date .:");
        to_ = window.add(ControlType::Entry, "?LOC:TODATE");
        window.setUse(to_, classlib::UseBinding::of(toDate_));
        window[to_].picture = "@d6";

        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        // The order of the tabs is a rule: onTab works out status and sex from the tab's number,
        // and the sort orders in OpenFiles follow the same sequence.
        for (const char* tab : {"Act Female", "Hist Female", "Act Male", "Hist Male"})
            window.add(ControlType::Tab, std::string("?Tab:") + tab, tab, sheet_);
        const int animalList = window.add(ControlType::List, "?Browse:1");
        window.setFormat(animalList, "10L(2)I|M@s1@56L(2)|M~Code~@s14@200L(2)|M~Name~@s50@");
        animals_ =
            std::make_unique<VeterinaryTagList>(*this, animalList, "Animals", tags_.VeterinaryAnimalTags);
        const int ailmentList = window.add(ControlType::List, "?Browse:2");
        window.setFormat(ailmentList, "10L(2)I|M@s1@16L(2)|M~Cde~@s3@100L(2)|M~Ailment Description~@s25@");
        ailments_ =
            std::make_unique<VeterinaryTagList>(*this, ailmentList, "Ailments", tags_.VeterinaryAilmentTags);
        const int treatmentList = window.add(ControlType::List, "?Browse:3");
        window.setFormat(treatmentList,
                         "10L(2)I|M@s1@16L(2)|M~Cde~@s3@100L(2)|M~Treatment Description~@s25@");
        treatments_ = std::make_unique<VeterinaryTagList>(*this, treatmentList, "Treatments",
                                                          tags_.VeterinaryTreatmentTags);
        print_ = window.add(ControlType::Button, "?PRINT", "&Print");
        cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
        window.setCancelButton(cancel_);
    }

    void OpenFiles() override {
        // Print hands the report only the two dates, so the tags are made reachable here, through
        // a pointer to this window's own member.
        setVeterinaryTags(&tags_);
        for (int file : kFiles) dict::relate(file).Open();
        animalView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC10),
            fields({"C10:ANIMALCODE", "C10:PREFIX", "C10:NAME", "C10:ANIMALNUMBER", "C10:ANIMALCLASS",
                    "C10:BREEDINGSTATUS", "C10:SEX"}));
        // The four sort orders stand in tab order: the first tab sorts by code alone, the other
        // three by animal class and then code. A row is listed only when onTab accepts it.
        animals_->open(
            *animalView_, Code, {{Code, false}, {BrowseColumn::kComputed, false}},
            {{{Code, false}},
             {{AnimalClass, false}, {Code, false}},
             {{AnimalClass, false}, {Code, false}},
             {{AnimalClass, false}, {Code, false}}},
            [this](const classlib::ViewRow& row) { return onTab(row); },
            [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
                // Cell 3 is the Name column, counting from 1 with the tag mark first and the code
                // second. A prefix "AB" padded with blanks and the name "Bella" show as "AB
                // Bella".
                animals_->browse().SetCell(shown, 3, rt::clip(row.fields[Prefix]) + " " + row.fields[Name]);
            });
        animals_->browse().SetSheet(sheet_);
        ailmentView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTV10), fields({"V10:AILMENTCODE", "V10:AILMENTDESCRIPTION"}));
        // The empty last argument means no row filter, unlike the animals: ailments do not depend
        // on the tab.
        ailments_->open(*ailmentView_, CodeOfCode, {{CodeOfCode, false}, {Description, false}},
                        {{{CodeOfCode, false}}}, {});
        treatmentView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTV11), fields({"V11:TREATMENTCODE", "V11:TREATMENTDESCRIPTION"}));
        treatments_->open(*treatmentView_, CodeOfCode, {{CodeOfCode, false}, {Description, false}},
                          {{{CodeOfCode, false}}}, {});
    }
    void CloseFiles() override {
        // Closes in the reverse of the opening order.
        for (auto file = std::rbegin(kFiles); file != std::rend(kFiles); ++file) dict::relate(*file).Close();
        tags_ = {};
        // The pointer leads into this window, which ends when PrnAnimalVeterinary returns; left
        // set, it would dangle.
        setVeterinaryTags(nullptr);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // The lists are started only after the base Init, and not at all when the window did not
        // open.
        if (Opened)
            for (VeterinaryTagList* list : lists()) list->start();
        return level;
    }

    Level TakeEvent() override {
        // Taken before the base class handles the event, so that the lists are offered the same
        // field, event and key whatever that handling changes in the window.
        const int field = window.field(), event = window.event(), key = window.keyCode();
        Level level = WindowManager::TakeEvent();
        // The loop does not stop at the first list that takes the event; one taker is enough to
        // turn the result into Notify.
        for (VeterinaryTagList* list : lists())
            if (list->take(field, event, key)) level = Level::Notify;
        // Runs for all three lists after every event, taken or not, and only once each has had its
        // turn.
        for (VeterinaryTagList* list : lists()) list->remember();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == print_) {
            // Brings the typed dates into fromDate_ and toDate_ first; without it the report could
            // run on older values. No CloseWith follows, so control goes on to the base class.
            window.update();
            PrintAnimalsVeterinary(fromDate_, toDate_);
        } else if (field == cancel_) {
            CloseWith(classlib::RequestCancelled);
            return Level::Notify;
        }
        return WindowManager::TakeAccepted();
    }

  private:
    static constexpr int kFiles[] = {dict::file::ZTC10, dict::file::ZTV10, dict::file::ZTV11};

    // Turns field labels into field indexes, keeping their order; the enums above count on that
    // order.
    static std::vector<int> fields(std::initializer_list<const char*> labels) {
        std::vector<int> out;
        for (const char* label : labels) out.push_back(shared::fieldIndex(label));
        return out;
    }
    // Plain pointers for looping; the unique_ptr members keep ownership.
    std::array<VeterinaryTagList*, 3> lists() { return {animals_.get(), ailments_.get(), treatments_.get()}; }

    // The animals of the tab in hand: active or historical, females or males.
    bool onTab(const classlib::ViewRow& row) const {
        // A selection of 0 counts as the first tab.
        const int tab = std::max(1, window[sheet_].selection);
        const long status = rt::takenAsNumber<long>(row.fields[Status]);
        const long sex = rt::takenAsNumber<long>(row.fields[Sex]);
        const bool historical = tab == 2 || tab == 4;
        // Tab 4 gives historical and sex 2, so it lists animals with status 9 and sex 2; tab 1
        // lists those with status below 9 and sex 1. A status above 9 fits no tab.
        return (historical ? status == 9 : status < 9) && sex == (tab <= 2 ? 1 : 2);
    }

    // Declared before the lists built over its members, so it is destroyed after them.
    VeterinaryTagLists tags_;
    std::int32_t fromDate_ = 0, toDate_ = 0;
    int from_ = 0, to_ = 0, sheet_ = 0, print_ = 0, cancel_ = 0;
    // The views outlive the lists over them.
    std::unique_ptr<classlib::RelationManagerView> animalView_, ailmentView_, treatmentView_;
    std::unique_ptr<VeterinaryTagList> animals_, ailments_, treatments_;
};

}  // namespace

void PrnAnimalVeterinary() {
    PrnAnimalVeterinaryWindow window;
    window.Run();
}

}  // namespace vlk3b
