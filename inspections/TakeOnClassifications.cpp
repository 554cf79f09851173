// TakeOnClassifications: "Take On Classification Results" — the animals, the
// highlighted animal's linear classifications (oldest first) and the
// highlighted classification's trait scores. Add creates a classification of
// the highlighted animal with the date and classifier typed above and one
// unscored row per trait of the trait table, in trait-code order, numbered
// by the file's own numbering; the classification and its rows are written
// in one transaction, so a failed write leaves none of them ("Transaction
// Error - "). A score is typed into its row: a code the trait does not have
// opens the trait's scores to choose from (cancelled, the cell stays in
// editing); the code goes in as the trait's scores spell it and the edit
// moves to the next row's score whatever key left the cell. Delete removes
// the highlighted score row only (asked twice); Insert adds nothing: rows
// come only from Add.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "inspections/PickByName.h"
#include "inspections/Vlk07.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewJoin.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk07 {

namespace {

using classlib::ControlType;
using classlib::Level;
using shared::fieldIndex;
namespace Key = classlib::Key;

constexpr const char* kScorePicker = "TraitsDetail";

enum AnimalField { AnimalCode, AnimalNumber };
enum ClassificationField { OfAnimal, Date, ClassifiedBy, Number };
enum ScoreField { OfClassification, Trait, ScoreCode, TraitText, ScoreText };
constexpr int kScoreColumn = 3;
constexpr int kNextRowSameColumn = -2;  // what NextCell answers to go on in the row below

class TakeOnClassificationsWindow : public classlib::WindowManager {
  public:
    TakeOnClassificationsWindow() : WindowManager("TakeOnClassifications", "Take On Classification Results") {
        StyleKind = 1;
        window.add(ControlType::Panel, "?PANEL1");
        window.add(ControlType::Prompt, "?LOC:CLASSIFICATIONDATE:PROMPT", "Classification &Date .:");
        const int date = window.add(ControlType::Entry, "?LOC:CLASSIFICATIONDATE");
        window.setUse(date, classlib::UseBinding::of(date_));
        window[date].picture = "@d17";
        window[date].tip = "The linear classification date";
        window.add(ControlType::Prompt, "?LOC:CLASSIFIEDBY:PROMPT", "Classified &By .:");
        const int by = window.add(ControlType::Entry, "?LOC:CLASSIFIEDBY");
        window.setUse(by, classlib::UseBinding::of(classifiedBy_));
        window[by].picture = "@s40";
        window[by].tip = "Who classified this animal";
        animals_ = window.add(ControlType::List, "?LIST");
        window.setFormat(animals_, "56L(2)|M~Animal~@s14@");
        classifications_ = window.add(ControlType::List, "?LIST:3");
        window.setFormat(classifications_, "44R(2)|M~Date~@d17@160L(2)|M~Classified By~@s40@");
        scores_ = window.add(ControlType::List, "?LIST:2");
        window.setFormat(scores_,
                         "[20L(2)|M~Code~@s4@160L(2)|M~Description~@s40@]|M~Trait~"
                         "[16L(2)|M~Cd~@s2@160L(2)|M~Descripton~@s40@]|M~Trait Score~");
        insert_ = window.add(ControlType::Button, "?INSERT:2", "&Insert");
        add_ = window.add(ControlType::Button, "?ADD", "&Add");
        change_ = window.add(ControlType::Button, "?CHANGE:2", "&Edit");
        delete_ = window.add(ControlType::Button, "?DELETE:2", "&Delete");
        const int close = window.add(ControlType::Button, "?CLOSE", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
    }

    void OpenFiles() override {
        dict::Relate::ZTC10().Open();
        for (int file : {dict::file::ZTC40, dict::file::ZTC41, dict::file::ZTT10, dict::file::ZTT11})
            dict::access(file).UseFile();

        animalRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::Relate::ZTC10(), std::vector<int>{fieldIndex("C10:ANIMALCODE"), fieldIndex("C10:ANIMALNUMBER")});
        animalList_ = std::make_unique<classlib::BrowseList>(*this, animals_, *animalRows_);
        animalList_->AddColumn({AnimalCode, false});
        animalList_->AddSortOrder({{AnimalCode, false}});
        animalList_->HeaderSort = true;

        classificationRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC40),
            std::vector<int>{fieldIndex("C40:ANIMALNUMBER"), fieldIndex("C40:CLASSIFICATIONDATE"),
                             fieldIndex("C40:CLASSIFIEDBY"), fieldIndex("C40:CLASSIFICATIONNUMBER")});
        classificationList_ = std::make_unique<classlib::BrowseList>(*this, classifications_, *classificationRows_);
        classificationList_->AddColumn({Date, false});
        classificationList_->AddColumn({ClassifiedBy, false});
        classificationList_->AddSortOrder({{OfAnimal, false}, {Date, false}}, classlib::LocatorKind::Step);
        classificationList_->HeaderSort = true;

        scoreRows_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTC41),
            std::vector<int>{fieldIndex("C41:CLASSIFICATIONNUMBER"), fieldIndex("C41:TRAITCODE"),
                             fieldIndex("C41:SCORECODE")});
        scoreView_ = std::make_unique<classlib::ViewJoin>(*scoreRows_);
        scoreView_->addJoin({.file = dict::Access::ZTT10().File(),
                             .key = shared::keyIndex("T10:KEYTRAITCODE"),
                             .link = {{Trait, fieldIndex("T10:TRAITCODE")}},
                             .fields = {fieldIndex("T10:DESCRIPTION")}});
        scoreView_->addJoin({.file = dict::Access::ZTT11().File(),
                             .key = shared::keyIndex("T11:KEYTRAITSCORE"),
                             .link = {{Trait, fieldIndex("T11:TRAITCODE")}, {ScoreCode, fieldIndex("T11:SCORECODE")}},
                             .fields = {fieldIndex("T11:DESCRIPTON")}});
        scoreList_ = std::make_unique<classlib::BrowseList>(*this, scores_, *scoreView_);
        classlib::BrowseList& scores = *scoreList_;
        scores.AddColumn({Trait, false});
        scores.AddColumn({TraitText, false});
        scores.AddColumn({ScoreCode, true});
        scores.AddColumn({ScoreText, false});
        scores.AddSortOrder({{OfClassification, false}, {Trait, false}, {ScoreCode, false}},
                            classlib::LocatorKind::Step);
        scores.HeaderSort = true;
        // Insert is a control of the list that adds nothing: rows come only from Add.
        scores.SetButtons(0, change_, delete_);
        scores.Deleting = classlib::DeleteMode::Confirmed;
        scores.ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        scores.TakeKey = [](int key) { return key == Key::Insert; };
        scores.CellCompleted = [](int column, classlib::ViewRow& row) {
            return column != kScoreColumn || takeScore(row);
        };
        // Scoring runs down the list, whatever key left the cell.
        scores.NextCell = [](int column, int, const classlib::ViewRow&) {
            return column == kScoreColumn ? kNextRowSameColumn : 0;
        };

        animalList_->AddChild(*classificationList_,
                              [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; });
        classificationList_->AddChild(
            *scoreList_, [] { return std::vector<std::string>{std::to_string(dict::C40().CLASSIFICATIONNUMBER)}; });
    }

    void CloseFiles() override {
        scoreList_.reset();
        classificationList_.reset();
        animalList_.reset();
        scoreView_.reset();
        scoreRows_.reset();
        classificationRows_.reset();
        animalRows_.reset();
        dict::Relate::ZTC10().Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (Opened) enableButtons();
        return level;
    }

    Level TakeEvent() override {
        const Level level = WindowManager::TakeEvent();
        enableButtons();
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == add_) {
            window.update();
            addClassification();
            animalList_->ClearLocator();
            Reset(true);
            window.select(scores_);
        }
        return WindowManager::TakeAccepted();
    }

  private:
    // A classification needs an animal to belong to.
    void enableButtons() {
        if (animalList_) window.disable(add_, animalList_->Page().empty());
    }

    // The typed score as the trait's scores spell it, or one chosen from them;
    // false keeps the cell in editing.
    static bool takeScore(classlib::ViewRow& row) {
        const std::string trait = rt::clip(row.fields[Trait]);
        dict::Access::ZTT11().ClearBuffer();
        dict::T11().TRAITCODE = trait;
        dict::T11().SCORECODE = rt::clip(row.fields[ScoreCode]);
        if (!shared::fetchBy(dict::Access::ZTT11(), "T11:KEYTRAITSCORE")) {
            // The picker lists the scores of the trait in the trait buffer.
            dict::Access::ZTT10().ClearBuffer();
            dict::T10().TRAITCODE = trait;
            shared::fetchBy(dict::Access::ZTT10(), "T10:KEYTRAITCODE");
            if (!pickByName(kScorePicker)) return false;
        }
        row.fields[ScoreCode] = dict::T11().SCORECODE.clipped();
        return true;
    }

    // The highlighted animal's new classification with a blank score per
    // trait, all in one transaction.
    void addClassification() {
        dict::FileAccessClass& classifications = dict::Access::ZTC40();
        dict::FileAccessClass& scores = dict::Access::ZTC41();
        dict::FileAccessClass& traits = dict::Access::ZTT10();
        storage::KeyedFile* const enlisted[] = {classifications.File(), scores.File()};
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        classifications.ClearBuffer();
        dict::ZTC40Record& classification = dict::C40();
        classification.ANIMALNUMBER = dict::C10().ANIMALNUMBER;
        classification.CLASSIFICATIONDATE = date_;
        classification.CLASSIFIEDBY = classifiedBy_;
        if (classifications.TryInsert() != 0) {
            shared::transactionError(shared::rolledBack(classifications));
            return;
        }
        const std::uint32_t number = classification.CLASSIFICATIONNUMBER;
        traits.ClearBuffer();
        traits.SetOrderFromBuffer(shared::keyIndex("T10:KEYTRAITCODE"));
        while (traits.TryNext() == 0) {
            scores.ClearBuffer();
            dict::C41().CLASSIFICATIONNUMBER = number;
            dict::C41().TRAITCODE = dict::T10().TRAITCODE.view();
            if (scores.TryInsert() != 0) {
                shared::transactionError(shared::rolledBack(scores));
                return;
            }
        }
        if (const int rc = storage::commit(); rc != 0) {
            shared::transactionError(rc);
            return;
        }
        // The new classification is the one the lists show next.
        dict::C40().CLASSIFICATIONNUMBER = number;
        classifications.TryFetch(shared::keyIndex("C40:KEYCLASSIFICATIONNUMBER"));
    }

    int animals_ = 0, classifications_ = 0, scores_ = 0;
    int insert_ = 0, add_ = 0, change_ = 0, delete_ = 0;
    std::int32_t date_ = 0;
    std::string classifiedBy_;
    std::unique_ptr<classlib::RelationManagerView> animalRows_, classificationRows_, scoreRows_;
    std::unique_ptr<classlib::ViewJoin> scoreView_;
    std::unique_ptr<classlib::BrowseList> animalList_, classificationList_, scoreList_;
};

}  // namespace

void TakeOnClassifications() {
    TakeOnClassificationsWindow window;
    window.Run();
}

}  // namespace vlk07
