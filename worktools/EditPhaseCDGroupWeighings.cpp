// EditPhaseCDGroupWeighings: one weigh day of the growth-test group in the
// ZTP50 buffer (the day in the ZTP51 buffer): its date and a grid with one
// row per bull of the group, in which the mass and the measurements chosen
// by the capture switches are typed. Each row opens with the bull's mass of
// the day (when the day is changed) and the measurements of its latest
// weighing; the take-on day opens with height, length and scrotum switched on.
//
// Guarantees: OK writes in one transaction over ZTP51, ZTP52 and ZTP50: the
// day, a weighing for every row holding any value (a switched-off
// measurement keeps what is stored), every gain per day of the group's bulls
// worked out again, and the group averages over the bulls weighed after
// take-on (age at the last weighing, gain since take-on, gain since birth,
// their count). A failed write rolls all of it back, is shown, and keeps the
// form open. The grid lives in the thread's work file, emptied however the
// form closes.
#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/FormManager.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"
#include "worktools/GrowthTests.h"
#include "worktools/Vlk06.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Opens a form on one weigh day, where masses and measurements are typed in a grid over the work
// file ZTW50. OpenFiles has buildRows fill that file from the group's animals and their weighings
// before the grid is made over it. Save runs saveDay, which copies the rows into ZTP52, then reads
// each listed bull's weighings again to work out the gains and the group's averages. The record
// buffers are shared and the helpers read through them, so values needed later are copied or
// fetched again.
enum RowField { Code, LastMass, Mass, Height, Length, Scrotum, Skin, Ticks, Number, Born, BirthMass };

// The weighings of one bull in the group, in date order.
std::vector<dict::ZTP52Record> weighingsOf(std::uint32_t group, std::uint32_t bull) {
    std::vector<dict::ZTP52Record> out;
    dict::FileAccessClass& weighings = dict::Access::ZTP52();
    // Only the group and the bull are set, so the date part of the key is empty and reading starts
    // at the bull's first weighing. The ZTP52 buffer is overwritten, so a caller must fetch the
    // record it wants to change.
    weighings.ClearBuffer();
    dict::P52().TGNUMB = group;
    dict::P52().ANIMALNUMBER = bull;
    weighings.SetOrderFromBuffer(shared::keyIndex("P52:KEYTGNUMBANIMALNUMBERWEIGHDATE"));
    while (weighings.TryNext() == 0 && dict::P52().TGNUMB == group && dict::P52().ANIMALNUMBER == bull)
        out.push_back(dict::P52());
    return out;
}

// CodeFormFile has to stay the first base: bases are built in this order, and the constructor
// hands formView_ to FormManager.
class EditPhaseCDGroupWeighingsWindow : private vlk02::CodeFormFile, public classlib::FormManager {
  public:
    EditPhaseCDGroupWeighingsWindow()
        : CodeFormFile(dict::file::ZTP51),
          FormManager("EditPhaseCDGroupWeighings", "Edit Phase Weighings", *formView_) {
        StyleKind = 2;
        action_ = window.add(ControlType::String, "?ActionMessage");
        window.setUse(action_, classlib::UseBinding::of(actionText_));
        window.add(ControlType::Prompt, "?P51:WEIGHDATE:Prompt", "&Weigh Date .:");
        date_ = window.add(ControlType::Entry, "?P51:WEIGHDATE");
        window.setUse(date_, classlib::UseBinding::of(dict::P51().WEIGHDATE));
        window[date_].picture = "@d17";
        window[date_].tip = "The weigh date";
        AddHistoryField(date_);
        const char* captions[] = {"Capture Height", "Capture Length", "Capture Scrotum", "Capture Skin Thickness",
                                  "Capture Tick Count"};
        const char* equates[] = {"?LOC:GETHEIGHT", "?LOC:GETLENGTH", "?LOC:GETSCROTUM", "?LOC:GETSKIN",
                                 "?LOC:GETTICKS"};
        // Switch i belongs to capture_[i]. The order height, length, scrotum, skin, ticks is also
        // relied on by buildRows, CellEditable and saveDay, so a change here has to be made in all
        // of them.
        for (int i = 0; i < 5; ++i) {
            switches_[i] = window.add(ControlType::Check, equates[i], captions[i]);
            window.setUse(switches_[i], classlib::UseBinding::of(capture_[i]));
        }
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_,
                         "56L(2)|M~Code~@s14@28R(2)|M~Last Mass~L@n6@28R(2)|M~Mass~L@n6@28R(2)|M~Height~L@n6@"
                         "28R(2)|M~Length~L@n6@28R(2)|M~Scrotum~L@n6@32R(2)|M~Skin Thick~L@n5.1@"
                         "28R(2)|M~Tick Count~L@n6@");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        SetOkControl(window.add(ControlType::Button, "?OK", "OK"));
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
        // A new day joins the group in the ZTP50 buffer. Sequence 0 keeps it from counting as a
        // take-on day, which is told by a number below zero.
        PrimeRecord = [] {
            dict::P51().TGNUMB = dict::P50().TGNUMB;
            dict::P51().WEIGHSEQ = 0;
            return true;
        };
    }

    void OpenFiles() override {
        for (int file : kUsed) dict::relate(file).Open();
        buildRows();
        // These labels must stay in the order of RowField, because the columns name their field by
        // that position: Mass is 2, and W50:MASS stands at 2 counting from 0.
        rowView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTW50),
            fields({"W50:ANIMALCODE", "W50:LASTMASS", "W50:MASS", "W50:ACTHEIGHT", "W50:ACTLENGTH", "W50:ACTSCROTUM",
                    "W50:ACTSKINTHICK", "W50:TICKCOUNT", "W50:ANIMALNUMBER", "W50:BIRTHDATE", "W50:BIRTHMASS"}));
        grid_ = std::make_unique<classlib::BrowseList>(*this, list_, *rowView_);
        grid_->AddColumn({Code, false});
        grid_->AddColumn({LastMass, false});
        for (int field : {Mass, Height, Length, Scrotum, Skin, Ticks}) grid_->AddColumn({field, true});
        grid_->AddSortOrder({{Code, false}});
        grid_->SetButtons(0, change_, delete_);
        grid_->Deleting = classlib::DeleteMode::Immediate;
        grid_->HeaderSort = true;
        // Columns count from 1 here, so column 4 is the height and looks at capture_[0], and
        // column 8 is the tick count with capture_[4]. The first three depend on no switch.
        grid_->CellEditable = [this](int column, const classlib::ViewRow&) {
            return column <= 3 || capture_[static_cast<std::size_t>(column - 4)] != 0;
        };
        grid_->TakeKey = [](int key) { return key == classlib::Key::Insert; };
    }
    void CloseFiles() override {
        // The work file is emptied while it is still open. The grid goes before the view it was
        // built on, and the files close last.
        shared::FCCLEARW50();
        grid_.reset();
        rowView_.reset();
        for (int file : kUsed) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = FormManager::Init();
        if (!Opened) return level;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        actionText_ = Request == classlib::ViewRecord     ? (afrikaans ? "Bekyk Rekord" : "View Record")
                      : Request == classlib::InsertRecord ? (afrikaans ? "Voeg 'n ZtP51 Rekord by" : "Adding a ZtP51 Record")
                                                          : (afrikaans ? "Verander 'n ZtP51 Rekord" : "Changing a ZtP51 Record");
        window.disable(insert_);  // the rows are the group's bulls
        window.display();
        return level;
    }

    bool Save() override {
        Update();
        window.setBusy(true);
        const int rc = saveDay();
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            return false;
        }
        return true;
    }

  private:
    static constexpr int kUsed[] = {dict::file::ZTC10, dict::file::ZTP50, dict::file::ZTP52, dict::file::ZTW50};

    static std::vector<int> fields(const std::vector<std::string>& labels) {
        std::vector<int> out;
        for (const std::string& label : labels) out.push_back(shared::fieldIndex(label));
        return out;
    }

    // One row per bull of the group: the day's mass (when the day is
    // changed) and the measurements of its latest weighing up to the day.
    void buildRows() {
        shared::FCCLEARW50();
        group_ = dict::P50().TGNUMB;
        // 0 stands for a day not yet stored, so for a new day no weighing is taken as the day's
        // own.
        day_ = Request == classlib::InsertRecord ? 0 : dict::P51().TDNUMB;
        const bool takeOn = Request != classlib::InsertRecord && dict::P51().WEIGHSEQ < 0;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        std::vector<dict::ZTC10Record> bulls;
        animals.ClearBuffer();
        // Reading starts at the group's first animal. The loop refuses group number 0, as it would
        // take in the animals whose TGNUMB is 0.
        dict::C10().TGNUMB = group_;
        animals.SetOrderFromBuffer(shared::keyIndex("C10:TGNUMBKEY"));
        while (group_ != 0 && animals.TryNext() == 0 && dict::C10().TGNUMB == group_) bulls.push_back(dict::C10());
        rows.UseFile();
        storage::KeyedFile* const files[] = {rows.File()};
        // The rows do not depend on this transaction: if it cannot start, each one is still added
        // by itself and only the commit is left out.
        const bool batched = storage::logout(std::chrono::seconds(1), files) == 0;
        for (const dict::ZTC10Record& bull : bulls) {
            rows.ClearBuffer();
            dict::ZTW50Record& row = dict::W50();
            row.ANIMALNUMBER = bull.ANIMALNUMBER;
            row.ANIMALCODE = bull.ANIMALCODE;
            row.BIRTHDATE = bull.DATEOFBIRTH;
            row.BIRTHMASS = bull.BIRTHMASS;
            // Weighings come in date order, so each overwrites the one before. With masses 210,
            // 240 and 265 and the third day being changed, LASTMASS ends as 240 and MASS as 265,
            // and later weighings are not reached. For a new day LASTMASS is 265 and MASS stays 0.
            for (const dict::ZTP52Record& w : weighingsOf(group_, bull.ANIMALNUMBER)) {
                row.ACTHEIGHT = w.ACTHEIGHT;
                row.ACTLENGTH = w.ACTLENGTH;
                row.ACTSCROTUM = w.ACTSCROTUM;
                row.ACTSKINTHICK = w.ACTSKINTHICK;
                row.TICKCOUNT = w.TICKCOUNT;
                if (day_ != 0 && w.TDNUMB == day_) {
                    row.MASS = w.WEIGHT;
                    break;
                }
                row.LASTMASS = w.WEIGHT;
            }
            if (rows.TryInsert() != 0) shared::transactionError(rows.GetError());
        }
        if (batched) storage::commit();
        // The buffer still holds the row built last, so on a day other than take-on that one bull
        // decides which switches start on: a height of 0 in its row leaves height off. Without
        // bulls every switch stays off.
        const dict::ZTW50Record& last = dict::W50();
        if (takeOn) {
            capture_ = {1, 1, 1, 0, 0};
        } else if (!bulls.empty()) {
            capture_ = {last.ACTHEIGHT != 0, last.ACTLENGTH != 0, last.ACTSCROTUM != 0, last.ACTSKINTHICK != 0,
                        last.TICKCOUNT != 0};
        }
    }

    // OK's writes, in one transaction: 0, or the error (rolled back).
    int saveDay() {
        dict::FileAccessClass& days = dict::Access::ZTP51();
        dict::FileAccessClass& weighings = dict::Access::ZTP52();
        dict::FileAccessClass& groups = dict::Access::ZTP50();
        dict::FileAccessClass& rows = dict::Access::ZTW50();
        for (dict::FileAccessClass* file : {&days, &weighings, &groups}) file->UseFile();
        std::vector<dict::ZTW50Record> listed;
        rows.ClearBuffer();
        rows.SetOrder(shared::keyIndex("W50:ANIMALCODEKEY"));
        while (rows.TryNext() == 0) listed.push_back(dict::W50());
        storage::KeyedFile* const files[] = {days.File(), weighings.File(), groups.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;

        // The day as it stands (a new one numbered as it is added).
        dict::ZTP51Record day = dict::P51();
        if (Request == classlib::InsertRecord) {
            if (days.TryInsert() != 0) return rolledBack(days);
            day = dict::P51();
        } else {
            // The stored day is fetched so that the update has its record to work on. The fetch
            // overwrites the typed values in the buffer, so they are put back from the copy.
            days.ClearBuffer();
            dict::P51().TDNUMB = day.TDNUMB;
            if (days.TryFetch(shared::keyIndex("P51:TDNUMBKEY")) != 0) return rolledBack(days);
            dict::P51() = day;
            if (days.TryUpdate() != 0) return rolledBack(days);
        }

        std::uint16_t counted = 0;
        for (const dict::ZTW50Record& row : listed) {
            // A row with all six values 0 is neither written nor counted, and a weighing already
            // stored for that bull and day stays as it is.
            const bool any = row.MASS != 0 || row.ACTHEIGHT != 0 || row.ACTLENGTH != 0 || row.ACTSCROTUM != 0 ||
                             row.TICKCOUNT != 0 || row.ACTSKINTHICK != 0;
            if (!any) continue;
            weighings.ClearBuffer();
            dict::P52().TDNUMB = day.TDNUMB;
            dict::P52().ANIMALNUMBER = row.ANIMALNUMBER;
            // A bull has one weighing per day: a stored one is updated, so saving the same day
            // again adds no second record.
            const bool exists = weighings.TryFetch(shared::keyIndex("P52:TDNUMBANIMALNUMBKEY")) == 0;
            if (!exists) {
                weighings.ClearBuffer();
                dict::P52().TDNUMB = day.TDNUMB;
                dict::P52().ANIMALNUMBER = row.ANIMALNUMBER;
                dict::P52().TGNUMB = group_;
            }
            dict::ZTP52Record& w = dict::P52();
            w.WEIGHDATE = day.WEIGHDATE;
            // The mass goes over even when it is 0. A measurement goes over only when it is
            // switched on and not 0, so a stored height of 120 stays when the row holds 0.
            w.WEIGHT = row.MASS;
            if (capture_[0] && row.ACTHEIGHT != 0) w.ACTHEIGHT = row.ACTHEIGHT;
            if (capture_[1] && row.ACTLENGTH != 0) w.ACTLENGTH = row.ACTLENGTH;
            if (capture_[2] && row.ACTSCROTUM != 0) w.ACTSCROTUM = row.ACTSCROTUM;
            if (capture_[3] && row.ACTSKINTHICK != 0) w.ACTSKINTHICK = row.ACTSKINTHICK;
            if (capture_[4] && row.TICKCOUNT != 0) w.TICKCOUNT = row.TICKCOUNT;
            if ((exists ? weighings.TryUpdate() : weighings.TryInsert()) != 0) return rolledBack(weighings);
            ++counted;
        }

        // Gains per day of every bull, and the group's figures over the bulls
        // weighed after take-on.
        const dict::ZTP50Record group = dict::P50();
        std::int64_t n = 0, ages = 0, gains = 0, gainsSinceBirth = 0;
        std::map<std::uint32_t, bool> takeOnDays;
        // Has to follow the writes above, as it reads the stored weighings, this day's among them.
        // Later days are worked out again too, since a changed mass also alters the gain of the
        // bull's next weighing.
        for (const dict::ZTW50Record& row : listed) {
            std::int64_t previousMass = 0, previousDate = 0, startMass = 0;
            bool weighedAfterTakeOn = false;
            for (const dict::ZTP52Record& read : weighingsOf(group_, row.ANIMALNUMBER)) {
                if (!isTakeOnDay(read.TDNUMB, takeOnDays)) {
                    weighedAfterTakeOn = true;
                    // A gain needs an earlier mass and date. Where there is no earlier weighing,
                    // or its mass is 0, the stored ADG is left alone.
                    if (previousMass != 0 && previousDate != 0) {
                        weighings.ClearBuffer();
                        dict::P52().TDNUMB = read.TDNUMB;
                        dict::P52().ANIMALNUMBER = read.ANIMALNUMBER;
                        if (weighings.TryFetch(shared::keyIndex("P52:TDNUMBANIMALNUMBKEY")) != 0)
                            return rolledBack(weighings);
                        const std::int64_t days = static_cast<std::int64_t>(read.WEIGHDATE) - previousDate;
                        // The gain per day is kept in thousandths and cut to a whole number: from
                        // 240 to 265 in 14 days is 25 * 1000 / 14, which gives 1785. Two weighings
                        // on one date give 0 and avoid a division by zero.
                        dict::P52().ADG = fitted<std::int16_t>(
                            days == 0 ? 0 : (static_cast<std::int64_t>(read.WEIGHT) - previousMass) * 1000 / days);
                        if (weighings.TryUpdate() != 0) return rolledBack(weighings);
                    }
                } else {
                    // The take-on weighing gets no gain of its own. Its mass is the start for the
                    // gain since take-on, and also the previous mass for the next weighing.
                    startMass = read.WEIGHT;
                }
                previousMass = read.WEIGHT;
                previousDate = read.WEIGHDATE;
            }
            // A bull with no weighing after take-on stays out of the sums and of the count they
            // are divided by.
            if (!weighedAfterTakeOn) continue;
            const std::int64_t age = previousDate - row.BIRTHDATE;
            ++n;
            ages += age;
            // previousMass and previousDate now belong to the last weighing. With 200 at take-on
            // and 270 at the last weighing, 35 days after the group's start date, this adds 70 *
            // 1000 / 35, which is 2000.
            gains += roundedQuotient((previousMass - startMass) * 1000, previousDate - group.STRDATE);
            gainsSinceBirth += roundedQuotient((previousMass - row.BIRTHMASS) * 1000, age);
        }

        // isTakeOnDay has read other days in the meantime, so this one is fetched again before its
        // last figures are set. A weigh date 35 days after the start date gives DAYS 35.
        days.ClearBuffer();
        dict::P51().TDNUMB = day.TDNUMB;
        if (days.TryFetch(shared::keyIndex("P51:TDNUMBKEY")) != 0) return rolledBack(days);
        dict::P51().DAYS = fitted<std::uint16_t>(static_cast<std::int64_t>(dict::P51().WEIGHDATE) - group.STRDATE);
        dict::P51().NOWEIGHED = counted;
        if (days.TryUpdate() != 0) return rolledBack(days);

        groups.ClearBuffer();
        // The group is fetched afresh, so that only the four figures set below change in the
        // stored record.
        dict::P50().TGNUMB = group.TGNUMB;
        if (groups.TryFetch(shared::keyIndex("P50:TGNUMBKEY")) != 0) return rolledBack(groups);
        dict::ZTP50Record& stored = dict::P50();
        // Ages of 300, 310 and 321 days add up to 931, and 931 / 3 is cut to 310. When no bull was
        // weighed after take-on the averages are 0.
        stored.AVGAGE = fitted<std::uint16_t>(n == 0 ? 0 : ages / n);
        stored.AVGADG = fitted<std::int16_t>(n == 0 ? 0 : gains / n);
        stored.AVGADA = fitted<std::int16_t>(n == 0 ? 0 : gainsSinceBirth / n);
        stored.CONTEMP = fitted<std::uint16_t>(n);
        if (groups.TryUpdate() != 0) return rolledBack(groups);
        if (int rc = storage::commit()) return rc;
        return 0;
    }

    static bool isTakeOnDay(std::uint32_t day, std::map<std::uint32_t, bool>& known) {
        const auto found = known.find(day);
        if (found != known.end()) return found->second;
        // The buffer is put back after the lookup, because the form's date entry is bound to it. A
        // day that cannot be found counts as not being take-on.
        dict::ZTP51Record kept = dict::P51();
        dict::Access::ZTP51().ClearBuffer();
        dict::P51().TDNUMB = day;
        const bool takeOn =
            dict::Access::ZTP51().TryFetch(shared::keyIndex("P51:TDNUMBKEY")) == 0 && dict::P51().WEIGHSEQ < 0;
        dict::P51() = kept;
        // The answer is kept by day number, as bulls of one group share weigh days, so each day is
        // looked up once per save.
        known[day] = takeOn;
        return takeOn;
    }

    int action_ = 0, date_ = 0, list_ = 0, insert_ = 0, change_ = 0, delete_ = 0;
    int switches_[5] = {};
    std::array<int, 5> capture_{};
    std::uint32_t group_ = 0, day_ = 0;
    std::string actionText_;
    std::unique_ptr<classlib::RelationManagerView> rowView_;
    std::unique_ptr<classlib::BrowseList> grid_;
};

}  // namespace

void EditPhaseCDGroupWeighings() {
    EditPhaseCDGroupWeighingsWindow window;
    window.Run();
}

}  // namespace vlk06
