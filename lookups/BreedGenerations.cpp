// BreedGenerations: the grading-up generations of the breed in the ZTB10
// buffer, edited in place, and below them the generation matrix of the
// highlighted generation as the bull's, whose calf generation and suffix the
// user fills in.
//
// Guarantees: the matrix of a breed holds a row for every ordered pair of its
// generations once a generation has been added; a deleted generation takes its
// rows as bull (the file's rule) and as cow with it and is blanked where it was
// the calf generation; a renamed generation is renamed as cow and calf
// generation too. Each of these runs in one transaction with the change of
// the generation itself, so either both are stored or neither, and a failure
// is reported.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"

namespace vlks1 {

namespace {

using classlib::ControlType;
using classlib::Level;
using namespace std::chrono_literals;

std::string breedCode() {
    return dict::B10().BREEDCODE.clipped();
}

// Runs `work` in one transaction over the generation and matrix files (the
// relation manager's own writes join it); commits on 0, else rolls back.
template <class Work>
int inTransaction(Work work) {
    storage::KeyedFile* files[] = {dict::access(dict::file::ZTB16).File(),
                                   dict::access(dict::file::ZTB16A).File()};
    if (const int rc = storage::logout(1000ms, files)) return rc;
    const int rc = work();
    if (rc == 0) return storage::commit();
    storage::rollback();
    return rc;
}

// Every matrix row of the breed: `change` may edit the buffer and answers
// what to do with the row.
enum class RowFate { Keep, Write, Delete };
template <class Change>
int walkMatrix(const std::string& breed, Change change) {
    dict::FileAccessClass& matrix = dict::access(dict::file::ZTB16A);
    std::vector<std::pair<std::string, std::string>> pairs;  // (bull, cow) read first, changed after
    matrix.ClearBuffer();
    dict::B16A().BREEDCODE = breed;
    if (const int rc = matrix.SetOrderFromBuffer(0); rc != 0) return rc;
    while (matrix.TryNext() == 0 && rt::equalNoCase(dict::B16A().BREEDCODE.clipped(), breed))
        pairs.emplace_back(dict::B16A().BULLGENERATION.clipped(), dict::B16A().COWGENERATION.clipped());
    for (const auto& [bull, cow] : pairs) {
        matrix.ClearBuffer();
        dict::B16A().BREEDCODE = breed;
        dict::B16A().BULLGENERATION = bull;
        dict::B16A().COWGENERATION = cow;
        if (matrix.TryFetch(0) != 0) continue;
        switch (change()) {
            case RowFate::Keep:
                break;
            case RowFate::Write:
                if (const int rc = matrix.TryUpdate(); rc != 0) return rc;
                break;
            case RowFate::Delete:
                if (const int rc = matrix.TryDeleteRecord(); rc != 0) return rc;
                break;
        }
    }
    return 0;
}

// A row for every ordered pair of the breed's generations; existing rows stay.
int completeMatrix(const std::string& breed) {
    dict::FileAccessClass& generations = dict::access(dict::file::ZTB16L);
    std::vector<std::string> codes;
    generations.ClearBuffer();
    dict::B16L().BREEDCODE = breed;
    if (const int rc = generations.SetOrderFromBuffer(0); rc != 0) return rc;
    while (generations.TryNext() == 0 && rt::equalNoCase(dict::B16L().BREEDCODE.clipped(), breed))
        codes.push_back(dict::B16L().GENERATION.clipped());
    dict::FileAccessClass& matrix = dict::access(dict::file::ZTB16A);
    for (const std::string& bull : codes)
        for (const std::string& cow : codes) {
            matrix.ClearBuffer();
            dict::B16A().BREEDCODE = breed;
            dict::B16A().BULLGENERATION = bull;
            dict::B16A().COWGENERATION = cow;
            if (matrix.TryFetch(0) == 0) continue;
            matrix.ClearBuffer();
            dict::B16A().BREEDCODE = breed;
            dict::B16A().BULLGENERATION = bull;
            dict::B16A().COWGENERATION = cow;
            if (const int rc = matrix.TryInsert(); rc != 0) return rc;
        }
    return 0;
}

// The generations' view: each write and what the matrix needs after it in one transaction.
class GenerationView : public classlib::RelationManagerView {
  public:
    using RelationManagerView::RelationManagerView;
    // The code of the row as its editing started (what a rename renames).
    void editingFrom(std::string code) { loaded_ = std::move(code); }
    int add() override {
        const std::string breed = dict::B16().BREEDCODE.clipped();
        return inTransaction([&] {
            const int rc = RelationManagerView::add();
            return rc != 0 ? rc : completeMatrix(breed);
        });
    }
    int put() override {
        const std::string breed = dict::B16().BREEDCODE.clipped(), renamed = dict::B16().GENERATION.clipped();
        const std::string old = loaded_;
        return inTransaction([&] {
            const dict::ZTB16Record saved = dict::B16();
            int rc = RelationManagerView::put();
            if (rc != 0 || rt::equalNoCase(old, renamed)) return rc;
            rc = walkMatrix(breed, [&] {
                bool changed = false;
                if (rt::equalNoCase(dict::B16A().COWGENERATION.clipped(), old)) {
                    dict::B16A().COWGENERATION = renamed;
                    changed = true;
                }
                if (rt::equalNoCase(dict::B16A().CALFGENERATION.clipped(), old)) {
                    dict::B16A().CALFGENERATION = renamed;
                    changed = true;
                }
                return changed ? RowFate::Write : RowFate::Keep;
            });
            dict::B16() = saved;
            return rc;
        });
    }
    int remove() override {
        const std::string breed = dict::B16().BREEDCODE.clipped(), gone = dict::B16().GENERATION.clipped();
        return inTransaction([&] {
            const dict::ZTB16Record saved = dict::B16();
            int rc = RelationManagerView::remove();
            if (rc != 0) return rc;
            rc = walkMatrix(breed, [&] {
                if (rt::equalNoCase(dict::B16A().COWGENERATION.clipped(), gone)) return RowFate::Delete;
                if (rt::equalNoCase(dict::B16A().CALFGENERATION.clipped(), gone)) {
                    dict::B16A().CALFGENERATION = "";
                    return RowFate::Write;
                }
                return RowFate::Keep;
            });
            dict::B16() = saved;
            return rc;
        });
    }

  private:
    std::string loaded_;
};

class BreedGenerationsWindow : public shared::FileListWindow {
  public:
    BreedGenerationsWindow() : FileListWindow("BreedGenerations", "F Generations for", dict::file::ZTB16) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, "24L(2)|M~Gen~@s3@160L(2)|M~Description~@s40@");
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        matrixList_ = window.add(ControlType::List, "?Browse:2");
        window.setFormat(matrixList_,
                         "24L(2)|M~Bull~@s3@24L(2)|M~Cow~@s3@24L(2)|M~Calf~@s3@16L(2)|M~Sfx~@s1@");
        matrixInsert_ = window.add(ControlType::Button, "?Insert:2", "&Insert");
        matrixChange_ = window.add(ControlType::Button, "?Change:2", "&Change");
        matrixDelete_ = window.add(ControlType::Button, "?Delete:2", "&Delete");
        select_ = window.add(ControlType::Button, "?Select", "&Select");
        window[select_].icon = "Select.ico";
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
    }

    Level Init() override {
        const Level level = FileListWindow::Init();
        if (Opened) window.setTitle(window.title() + " " + dict::B10().BREEDDESCRIPTION.clipped());
        return level;
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTB10).SetOpenRelated();
        dict::relate(dict::file::ZTB10).Open();
        dict::relate(dict::file::ZTB16L).Open();
        dict::FileRelateClass& generations = dict::relate(dict::file::ZTB16);
        generations.SetOpenRelated();
        generations.Open();
        const std::string breed = breedCode();
        view_ = std::make_unique<GenerationView>(
            generations,
            std::vector<int>{shared::fieldIndex("B16:BREEDCODE"), shared::fieldIndex("B16:GENERATION"),
                             shared::fieldIndex("B16:DESCRIPTION")});
        view_->setRange({breed});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        classlib::BrowseList& upper = *browse_;
        upper.AddColumn({1, true, true, false});
        upper.AddColumn({2, true, false, true});
        upper.AddSortOrder({{0, false}, {1, false}});
        upper.SetButtons(insert_, change_, delete_, select_);
        upper.Deleting = classlib::DeleteMode::Immediate;
        upper.RowStarted = [breed, view = static_cast<GenerationView*>(view_.get())](classlib::ViewRow& row,
                                                                                     bool) {
            view->editingFrom(rt::clip(row.fields[1]));
            row.fields[0] = breed;
        };
        upper.RowCompleted = [breed](classlib::ViewRow& row) {
            row.fields[0] = breed;
            return true;
        };

        dict::FileRelateClass& matrix = dict::relate(dict::file::ZTB16A);
        matrix.Open();
        matrixView_ = std::make_unique<classlib::RelationManagerView>(
            matrix, std::vector<int>{
                        shared::fieldIndex("B16A:BREEDCODE"), shared::fieldIndex("B16A:BULLGENERATION"),
                        shared::fieldIndex("B16A:COWGENERATION"), shared::fieldIndex("B16A:CALFGENERATION"),
                        shared::fieldIndex("B16A:SUFFIXCODE")});
        matrixBrowse_ = std::make_unique<classlib::BrowseList>(*this, matrixList_, *matrixView_);
        classlib::BrowseList& lower = *matrixBrowse_;
        lower.AddColumn({1, false, true, false});
        lower.AddColumn({2, false, true, false});
        lower.AddColumn({3, true, true, false});
        lower.AddColumn({4, true, true, false});
        lower.AddSortOrder({{0, false}, {1, false}, {2, false}}, classlib::LocatorKind::Step);
        lower.SetButtons(0, matrixChange_, 0);
        lower.CellCompleted = [breed](int column, classlib::ViewRow& row) {
            return column != 3 || checkCalfGeneration(breed, row.fields[3]);
        };
        upper.AddChild(lower, [breed] {
            return std::vector<std::string>{breed, dict::B16().GENERATION.clipped()};
        });
    }

    void CloseFiles() override {
        matrixBrowse_.reset();
        matrixView_.reset();
        dict::relate(dict::file::ZTB16A).Close();
        FileListWindow::CloseFiles();
        dict::relate(dict::file::ZTB16L).Close();
        dict::relate(dict::file::ZTB10).Close();
    }

    Level TakeEvent() override {
        // The matrix rows come and go with the generations only.
        const int event = window.event(), field = window.field();
        if (event == classlib::Event::Accepted && (field == matrixInsert_ || field == matrixDelete_))
            return Level::Benign;
        if (field == matrixList_ && event == classlib::Event::AlertKey &&
            (window.keyCode() == classlib::Key::Insert || window.keyCode() == classlib::Key::Delete))
            return Level::Benign;
        const bool wasEditing = browse_ && browse_->Editing();
        const int rowsBefore = browse_ ? static_cast<int>(browse_->Page().size()) : 0;
        const Level level = FileListWindow::TakeEvent();
        // Both lists read again after an edit or a delete of a generation.
        if (browse_ && !browse_->Editing() &&
            (wasEditing || static_cast<int>(browse_->Page().size()) != rowsBefore))
            Reset(true);
        return level;
    }

  private:
    // A calf generation the breed has, or one chosen in its picker; false
    // keeps the cell open.
    static bool checkCalfGeneration(const std::string& breed, std::string& cell) {
        dict::FileAccessClass& generations = dict::access(dict::file::ZTB16L);
        generations.ClearBuffer();
        dict::B16L().BREEDCODE = breed;
        dict::B16L().GENERATION = rt::clip(cell);
        if (generations.TryFetch(0) != 0) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            SelectZtB16L();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
        }
        cell = dict::B16L().GENERATION.clipped();
        return true;
    }

    int insert_ = 0, change_ = 0, delete_ = 0;
    int matrixList_ = 0, matrixInsert_ = 0, matrixChange_ = 0, matrixDelete_ = 0;
    std::unique_ptr<classlib::RelationManagerView> matrixView_;
    std::unique_ptr<classlib::BrowseList> matrixBrowse_;
};

}  // namespace

void BreedGenerations() {
    BreedGenerationsWindow window;
    window.Run();
}

}  // namespace vlks1
