// The card set-up windows' tag list (see CardTagList.h).
#include "cards/CardTagList.h"

#include <algorithm>

#include "cards/Vlk3a.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Picture.h"
#include "shared/Confirmations.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace vlk3a {

namespace {

using classlib::ControlType;
using classlib::Level;

// Positions in the field list that OpenFiles passes to openView for the animal list; the two must
// be kept in the same order. LeftHerd stands at W50:BREEDINGDATE, which carries the departure
// flag. The bull list has its own three fields and does not use these names beyond the tag.
enum Field { Tag, Code, BirthDate, Group, LeftHerd, Dam, Sire, Calvings, SortField };

}  // namespace

CardTagList::CardTagList(std::string procedure, std::string title, bool bulls)
    : WorkFileTagList(std::move(procedure), std::move(title)), bulls_(bulls) {
    StyleKind = 1;
    list_ = window.add(ControlType::List, "?LIST");
    // The format's columns must match, in number and order, the AddColumn calls in OpenFiles:
    // three for bulls and eight for animals.
    if (bulls_)
        window.setFormat(list_, "12CI|M~S~@s1@56L(2)|M~Code~@s14@200L(2)|M~Name~@s50@");
    else
        window.setFormat(list_,
                         "12CI|M~S~@s1@56L(2)|M~Code~@s14@44R(2)|M~Birth Date~C(0)@d17@16L(2)|M~Grp~@s2@"
                         "12CI|M~?~@s1@56L(2)|M~Dam~@s14@56L(2)|M~Sire~@s14@24R(2)|M~Calv#~L@n6@");
    // Icons are numbered from one: 1 is the tick and 2 the cross that marks an animal that has
    // left the herd. Zero shows none.
    window[list_].iconTable = {"~SmallTik.Ico", "~Cancel.Ico"};
    if (!bulls_) toggle_ = window.add(ControlType::Button, "?TOGGLEONE", "Toggle &One");
    selectAll_ = window.add(ControlType::Button, "?SELECTALL", "Select &All");
    window[selectAll_].icon = "Select.ico";
    clearAll_ = window.add(ControlType::Button, "?CLEARALL", "&Clear All");
    window[clearAll_].icon = "Cancel.ico";
    // The toggle button is created once in either case, but at a different place among the
    // buttons, so toggle_ is valid for the shared line after this block.
    if (bulls_) {
        toggle_ = window.add(ControlType::Button, "?TOGGLEONE", "&Toggle One");
        loadBulls_ = window.add(ControlType::Button, "?LOADBULLS", "Load Bulls");
    }
    window[toggle_].icon = "OnOff.ico";
    print_ = window.add(ControlType::Button, "?PRINT", "Print");
    window[print_].tip = "Print the report";
    cancel_ = window.add(ControlType::Button, "?CANCEL", "Cancel");
    window[cancel_].tip = "Cancel the report";
    window.setCancelButton(cancel_);
}

void CardTagList::OpenFiles() {
    Request = classlib::ViewRecord;
    // The response starts as cancelled, and TakeAccepted passes the completed response only for
    // Print.
    CloseResponse = classlib::RequestCancelled;
    dict::Relate::ZTC10().Open();
    dict::Access::ZTC10S().UseFile();
    // The bull list opens over whatever the work file holds and does not call fill(); its rows
    // arrive through the Load Bulls event that TakeEvent posts.
    if (bulls_) {
        classlib::RelationManagerView& rows = openView({"W50:BREDNUMBER", "W50:ANIMALCODE", "W50:DESCRIPTION"});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
        // The tag column is computed: it has no field of its own and is drawn by ShowTag from the
        // row.
        browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
        for (int field : {1, 2}) browse_->AddColumn({field, false});
        browse_->AddSortOrder({{1, false}});
        browse_->SetButtons(0, 0, 0, 0);
        browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) { ShowTag(row, shown); };
        return;
    }
    // The rows are written before the view is opened, so the browse finds them at its first read.
    fill();
    classlib::RelationManagerView& rows =
        openView({"W50:BREDNUMBER", "W50:ANIMALCODE", "W50:BIRTHDATE", "W50:GROUPCODE", "W50:BREEDINGDATE",
                  "W50:DAMCODE", "W50:SIRECODE", "W50:LACTATIONNUMBER", "W50:SORTFIELD"});
    browse_ = std::make_unique<classlib::BrowseList>(*this, list_, rows);
    browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
    for (int field : {Code, BirthDate, Group}) browse_->AddColumn({field, false});
    browse_->AddColumn({classlib::BrowseColumn::kComputed, false});
    for (int field : {Dam, Sire, Calvings}) browse_->AddColumn({field, false});
    // SortField holds either the padded number or the code, as fill() decided, so one sort order
    // serves both settings.
    browse_->AddSortOrder({{SortField, false}});
    browse_->SetButtons(0, 0, 0, 0);
    browse_->HeaderSort = true;
    browse_->ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
        ShowTag(row, shown, Tag);
        // Column 5, counted from one, is the second computed column. A flag of 1 gives icon 2, the
        // cross, and 0 gives none.
        browse_->SetIcon(shown, 5, rt::takenAsNumber<long>(row.fields[LeftHerd]) != 0 ? 2 : 0);
    };
}

void CardTagList::CloseFiles() {
    // Every way out leaves the work file empty (Print has printed by then).
    shared::FCCLEARW50();
    WorkFileTagList::CloseFiles();
    dict::Relate::ZTC10().Close();
}

Level CardTagList::Init() {
    const Level level = WorkFileTagList::Init();
    // The option boxes are set only if the window really opened.
    if (Opened) EnableOptions();
    return level;
}

Level CardTagList::TakeEvent() {
    // The bull list fills itself on its first event.
    if (bulls_ && !loaded_) {
        // The flag is set before the event is posted, so the events that follow do not load the
        // bulls again.
        loaded_ = true;
        window.post(classlib::Event::Accepted, loadBulls_);
    }
    return WorkFileTagList::TakeEvent();
}

Level CardTagList::TakeAccepted() {
    const int field = window.field();
    // The tag buttons are tried first by the base class; the remaining buttons are this window's
    // own.
    if (TakeTagButton(field)) return Level::Benign;
    if (field == print_) {
        printTagged();
        // The window closes as completed even when nothing was tagged and no card was printed.
        CloseWith(classlib::RequestCompleted);
    } else if (field == cancel_) {
        CloseWith(classlib::RequestCancelled);
    } else if (bulls_ && field == loadBulls_) {
        LoadBulls();
        browse_->ResetFromStart();
        window.select(list_);
    } else if (std::find(options_.begin(), options_.end(), field) != options_.end()) {
        // The box is updated before EnableOptions runs, so that rules built on the bound values
        // see the new tick and not the old one.
        window.update(field);
        EnableOptions();
        browse_->ResetFromBuffer();
    } else {
        return WorkFileTagList::TakeAccepted();
    }
    return Level::Benign;
}

// The box is bound to the caller's variable itself, which must therefore live as long as the
// window. Its id joins options_, by which TakeAccepted recognises a click on it.
int CardTagList::OptionBox(const std::string& equate, const std::string& text, int& value, const std::string& ticked) {
    const int id = window.add(ControlType::Check, equate, text);
    window.setUse(id, classlib::UseBinding::of(value));
    window[id].trueValue = ticked;
    window[id].falseValue = "0";
    options_.push_back(id);
    return id;
}

// Two passes are needed: everything is enabled first, then the ticked rules disable. If box 7 is
// excluded by a ticked rule and by a later unticked one, a single pass would enable it again; here
// it stays disabled.
void CardTagList::ApplyOptionRules(const std::vector<OptionRule>& rules) {
    for (const OptionRule& rule : rules)
        for (int other : rule.disables) window.disable(other, false);
    for (const OptionRule& rule : rules)
        if (rule.ticked)
            for (int other : rule.disables) window.disable(other);
}

// One row per listed animal, written in one transaction on the emptied work file.
void CardTagList::fill() {
    window.setBusy(true);
    shared::FCCLEARW50();
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    shared::inWorkFileTransaction([&] {
        const bool byNumber = shared::SORTBYNUMBER() != 0;
        animals.ClearBuffer();
        animals.SetOrder(shared::keyIndex(byNumber ? "C10:KEYANIMALCODENUMBER" : "C10:ANIMALCODEKEY"));
        while (animals.TryNext() == 0) {
            // Listed() judges the animal from the ZTC10 buffer, so it must leave that buffer and
            // its position alone.
            if (!Listed()) continue;
            const auto& animal = dict::C10();
            dict::Access::ZTW50().ClearBuffer();
            auto& row = dict::W50();
            row.ANIMALNUMBER = animal.ANIMALNUMBER;
            row.ANIMALCODE = animal.ANIMALCODE.view();
            row.ANIMALCODENUMBER = animal.ANIMALCODENUMBER;
            row.SIRENUMBER = animal.SIRENUMBER;
            // The sire's own code and name, read into the sire's buffer.
            dict::Access::ZTC10S().ClearBuffer();
            dict::C10S().ANIMALNUMBER = animal.SIRENUMBER;
            // Without a sire, or with one not on file, the sire's code and name stay blank,
            // because the row's buffer was cleared above.
            if (animal.SIRENUMBER != 0 &&
                dict::Access::ZTC10S().TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) == 0) {
                row.SIRECODE = dict::C10S().ANIMALCODE.view();
                row.DESCRIPTION = dict::C10S().PREFIX.clipped() + " " + dict::C10S().NAME.clipped();
            }
            row.DAMCODE = animal.DAMCODE.view();
            row.BIRTHDATE = animal.DATEOFBIRTH;
            row.LACTATIONNUMBER = animal.LACTATIONNUMBER;
            // Padding makes the text sort like the number: 9 and 10 become 0000000009 and
            // 0000000010, where the bare texts would sort 10 before 9.
            row.SORTFIELD = byNumber ? rt::format(animal.ANIMALCODENUMBER, "@n010") : animal.ANIMALCODE.clipped();
            // The field serves here as a flag: status 9 gives 1, any other status 0.
            row.BREEDINGDATE = animal.BREEDINGSTATUS == 9 ? 1 : 0;
            row.COLOURCODE = animal.COLOURCODE.view();
            row.BREDNUMBER = 0;
            // Returning false abandons the loop and reports the failure to the transaction.
            if (dict::Access::ZTW50().TryInsert() != 0) return false;
        }
        return true;
    });
    window.setBusy(false);
}

void CardTagList::printTagged() {
    window.setBusy(true);
    dict::FileAccessClass& rows = dict::Access::ZTW50();
    bool left = false;
    const bool trimmed = shared::inWorkFileTransaction([&] {
        rows.ClearBuffer();
        rows.SetOrder(-1);
        while (rows.TryNext() == 0) {
            // With ten rows and three tagged, seven are deleted and left becomes true. With none
            // tagged all are deleted and left stays false.
            if (dict::W50().BREDNUMBER != 0)
                left = true;
            else if (rows.TryDeleteRecord() != 0)
                return false;
        }
        return true;
    });
    window.setBusy(false);
    // Printing needs both a completed deletion and a remaining row; after a failed delete,
    // untagged animals could otherwise get cards.
    if (trimmed && left) PrintCards();
}

}  // namespace vlk3a
