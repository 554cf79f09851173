// AnimalTraits: the dated linear-trait classifications of the animal in the
// caller's ZTC10 buffer and the scores of the highlighted one, both edited in
// place. A trait or score code that is not on file is chosen in its picker (a
// cancelled picker keeps the cell in editing); a classification goes with its
// scores. Every row belongs to its animal and classification however it is left.
#include <memory>
#include <string>
#include <vector>

#include "codetables/AnimalHistory.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Text.h"
#include "shared/Confirmations.h"
#include "shared/StraightWrite.h"

namespace vlk02 {

namespace {

using classlib::ControlType;
using shared::fieldIndex;

// Positions in a classification row; they must follow the order of the field list given to
// openView in OpenFiles.
enum Classification { Animal, Date, ClassifiedBy, Number };
// Positions in a score row. The first three follow the field list of scoreRows_, and the last two
// are the descriptions that the joins append in the order they are added, so a new field or join
// has to be matched here.
enum Score { Of, Trait, ScoreCode, TraitText, ScoreText };
// Column numbers of the score list as CellCompleted receives them, counted from 1. They are not
// row positions: the score code is column 3 on screen but field 2 in the row.
constexpr int kTraitColumn = 1, kScoreColumn = 3;

// Calls a picker for selection; true when the user chose a row.
bool picked(void (*picker)()) {
    // The caller's request is saved around the picker, so the select request does not leak into
    // this window. The response is read after the picker has returned.
    const int request = classlib::GlobalRequest();
    classlib::GlobalRequest() = classlib::SelectRecord;
    picker();
    classlib::GlobalRequest() = request;
    return classlib::GlobalResponse() == classlib::RequestCompleted;
}

// A typed trait code: on file as typed, else chosen in Traits.
bool checkTrait(std::string& cell) {
    // An empty cell is accepted without a look-up, so the user can leave it without being forced
    // into the picker.
    if (rt::clip(cell).empty()) return true;
    dict::Access::ZTT10().ClearBuffer();
    dict::T10().TRAITCODE = cell;
    // The picker is called only when the fetch fails. Both ways lead to the trait buffer, from
    // which the cell is then refilled, so the picker's choice replaces what was typed.
    if (dict::Access::ZTT10().TryFetch(shared::keyIndex("T10:KEYTRAITCODE")) != 0 && !picked(Traits)) return false;
    cell = dict::T10().TRAITCODE.clipped();
    return true;
}

// A typed score of the row's trait: on file as typed, else chosen among the
// trait's scores in TraitsDetail.
bool checkScore(const std::string& trait, std::string& cell) {
    if (rt::clip(cell).empty()) return true;
    // The key has two parts, trait and score, so the same score code under another trait does not
    // count as found.
    dict::Access::ZTT11().ClearBuffer();
    dict::T11().TRAITCODE = trait;
    dict::T11().SCORECODE = cell;
    if (dict::Access::ZTT11().TryFetch(shared::keyIndex("T11:KEYTRAITSCORE")) != 0) {
        // The picker lists the scores of the trait in the trait buffer.
        dict::Access::ZTT10().ClearBuffer();
        dict::T10().TRAITCODE = trait;
        // The result is not tested: the fetch is there only to put the trait in the buffer for the
        // picker.
        dict::Access::ZTT10().TryFetch(shared::keyIndex("T10:KEYTRAITCODE"));
        if (!picked(TraitsDetail)) return false;
    }
    // Taken from the score buffer, which holds either the fetched record or the one chosen in the
    // picker.
    cell = dict::T11().SCORECODE.clipped();
    return true;
}

// Two linked lists in one window: the classifications of the animal, and below them the scores of
// the highlighted classification. The constructor only creates the controls; OpenFiles builds the
// views and lists on them, and CloseFiles takes those down again.
class AnimalTraitsWindow : public AnimalHistoryWindow {
  public:
    // viewOnly is off because both lists are edited in place; with the default, Init would turn
    // the request into a viewing one.
    AnimalTraitsWindow() : AnimalHistoryWindow("AnimalTraits", "Traits for", dict::file::ZTC40, {.viewOnly = false}) {
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, "44R(2)|M~Date~L@d17@160L(2)|M~Classified By~@s40@");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        scores_ = window.add(ControlType::List, "?Browse:2");
        window.setFormat(scores_,
                         "[20L(2)|M~Code~@s4@160L(2)|M~Description~@s40@]|M~Trait~"
                         "[16L(2)|M~Cd~@s2@160L(2)|M~Descripton~@s40@]|M~Score~");
        add_ = window.add(ControlType::Button, "?Add", "&Add");
        changeScore_ = window.add(ControlType::Button, "?ChangeScore", "&Change");
        remove_ = window.add(ControlType::Button, "?Remove", "&Remove");
        addCloseButton();
    }

    void OpenFiles() override {
        // The related files are opened before the views, since the joins below take their driver
        // files directly.
        for (int file : kFiles) dict::relate(file).Open();
        classlib::RelationManagerView& classifications = openView(
            {"C40:ANIMALNUMBER", "C40:CLASSIFICATIONDATE", "C40:CLASSIFIEDBY", "C40:CLASSIFICATIONNUMBER"});
        // Taken once as text and copied into the callbacks, so the rows keep this animal's number
        // even if the ZTC10 buffer moves while the window is open.
        const std::string animal = std::to_string(dict::C10().ANIMALNUMBER);
        classifications.setRange({animal});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, classifications);
        classlib::BrowseList& b = *browse_;
        b.AddColumn({Date});
        b.AddColumn({ClassifiedBy});
        // The animal leads the order because the range is set on it; within the range the rows
        // therefore run by date.
        b.AddSortOrder({{Animal, false}, {Date, false}});
        b.SetButtons(insert_, change_, delete_);
        b.Deleting = classlib::DeleteMode::Confirmed;
        b.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        // The animal is not a column, so the user cannot enter it. It is filled in when a row is
        // started and again when it is completed, before the row is accepted.
        b.RowStarted = [animal](classlib::ViewRow& row, bool) { row.fields[Animal] = animal; };
        b.RowCompleted = [animal](classlib::ViewRow& row) {
            row.fields[Animal] = animal;
            return true;
        };

        // This view reads only the ZTC41 fields; the descriptions come from the joins laid over
        // it.
        scoreRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC41),
            std::vector<int>{fieldIndex("C41:CLASSIFICATIONNUMBER"), fieldIndex("C41:TRAITCODE"),
                             fieldIndex("C41:SCORECODE")});
        scoresJoined_ = std::make_unique<classlib::ViewJoin>(*scoreRows_);
        // Looks up the trait's description by the row's trait code and appends it as TraitText.
        scoresJoined_->addJoin({.file = dict::Access::ZTT10().File(),
                                .key = dict::findKey("T10:KEYTRAITCODE")->index,
                                .link = {{Trait, fieldIndex("T10:TRAITCODE")}},
                                .fields = {fieldIndex("T10:DESCRIPTION")}});
        // The score's description needs both trait and score code as its link, since a score is
        // keyed under its trait. It is added second and so lands in ScoreText.
        scoresJoined_->addJoin({.file = dict::Access::ZTT11().File(),
                                .key = dict::findKey("T11:KEYTRAITSCORE")->index,
                                .link = {{Trait, fieldIndex("T11:TRAITCODE")}, {ScoreCode, fieldIndex("T11:SCORECODE")}},
                                .fields = {fieldIndex("T11:DESCRIPTON")}});
        scoreList_ = std::make_unique<classlib::BrowseList>(*this, scores_, *scoresJoined_);
        classlib::BrowseList& s = *scoreList_;
        // Only the two codes can be typed, in capitals; the descriptions are shown from the joins
        // and are not editable.
        s.AddColumn({Trait, true, true});
        s.AddColumn({TraitText, false});
        s.AddColumn({ScoreCode, true, true});
        s.AddColumn({ScoreText, false});
        s.AddSortOrder({{Of, false}, {Trait, false}, {ScoreCode, false}});
        s.SetButtons(add_, changeScore_, remove_);
        s.Deleting = classlib::DeleteMode::Confirmed;
        s.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        // Unlike the animal above, this is read from the ZTC40 buffer at each call, because the
        // current classification changes as the user moves through the upper list.
        const auto classification = [] { return std::to_string(dict::C40().CLASSIFICATIONNUMBER); };
        s.RowStarted = [classification](classlib::ViewRow& row, bool) { row.fields[Of] = classification(); };
        s.RowCompleted = [classification](classlib::ViewRow& row) {
            row.fields[Of] = classification();
            return true;
        };
        // Returning false keeps the user in the cell, which is how a cancelled picker refuses an
        // unknown code. Columns other than the two codes pass unchecked.
        s.CellCompleted = [](int column, classlib::ViewRow& row) {
            if (column == kTraitColumn) return checkTrait(row.fields[Trait]);
            if (column == kScoreColumn) return checkScore(row.fields[Trait], row.fields[ScoreCode]);
            return true;
        };
        // Ties the lower list to the upper one: the function gives the range value, the current
        // classification's number, for the scores to show.
        b.AddChild(s, [classification] { return std::vector<std::string>{classification()}; });
    }

    void CloseFiles() override {
        // Taken down in the reverse of the order they were built: the list refers to the join and
        // the join to the view, so each user goes before what it uses. The files are closed last.
        scoreList_.reset();
        scoresJoined_.reset();
        scoreRows_.reset();
        FileListWindow::CloseFiles();
        for (int file : kFiles) dict::relate(file).Close();
    }

  private:
    // OpenFiles and CloseFiles both run over this list, so each file opened is also closed. ZTC40
    // is absent because it is the window's own file, named in the constructor.
    static constexpr int kFiles[] = {dict::file::ZTC10, dict::file::ZTC41, dict::file::ZTT10, dict::file::ZTT11};
    int insert_ = 0, change_ = 0, delete_ = 0, scores_ = 0, add_ = 0, changeScore_ = 0, remove_ = 0;
    std::unique_ptr<classlib::RelationManagerView> scoreRows_;
    std::unique_ptr<classlib::ViewJoin> scoresJoined_;
    std::unique_ptr<classlib::BrowseList> scoreList_;
};

}  // namespace

void AnimalTraits() {
    AnimalTraitsWindow window;
    window.Run();
}

}  // namespace vlk02
