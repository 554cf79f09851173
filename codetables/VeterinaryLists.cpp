// Ailments and Treatments: a code table above (maintained through its form,
// deleted after both questions) and below it the couplings of the highlighted
// row, joined to the other side's description. Both lists delete by the same
// sequence: the delete question, then the relation manager's own, whose rules
// refuse an ailment or treatment that still has couplings or records.
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeTableWindows.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewJoin.h"
#include "shared/Confirmations.h"

namespace vlk02 {

namespace {

using classlib::ControlType;

// The lower list: the couplings of the row highlighted above.
struct CouplingsDesign {
    // The first entry names the field that holds the upper row's own code. OpenFiles reads it to
    // decide which of the two codes links to the other file, so swapping the entries would turn
    // the join round as well as the sorting.
    std::vector<std::string> order;  // over V12:AILMENTCODE (0), V12:TREATMENTCODE (1)
    std::string joinedCode;          // the other side's code field, its key and description
    std::string joinedKey;
    std::string joinedDescription;
    // Numbers 0 to 2 are the coupling's ailment code, treatment code and usage instructions, and 3
    // is the joined description. Ailments therefore shows {1, 3, 2}: treatment code, its
    // description, instructions.
    std::vector<int> shown;  // view fields shown, in format order
    std::string format;
    std::string (*parentCode)();
    void (*form)();  // the coupling form Add and Change open
};

class VeterinaryListWindow : public CodeTableWindow {
  public:
    // Only a reference to the couplings design is kept, so the design must outlive the window;
    // both callers hold theirs in a static.
    VeterinaryListWindow(const CodeTableDesign& design, const CouplingsDesign& couplings)
        : CodeTableWindow(design), couplings_(couplings) {
        lowerList_ = window.add(ControlType::List, "?Browse:2");
        window.setFormat(lowerList_, couplings.format);
        add_ = window.add(ControlType::Button, "?Add", "&Add");
        changeCoupling_ = window.add(ControlType::Button, "?ChangeCoupling", "&Change");
        remove_ = window.add(ControlType::Button, "?Remove", "&Remove");
        AddUpdateProcedure(couplings.form);  // number 2: the list's own form is 1
    }

    // Builds the lower list from the inside out: the view of couplings, the join laid over it,
    // then the browse list over the join. Each layer refers to the one before it, which fixes this
    // order and the reverse order in CloseFiles.
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        dict::FileRelateClass& couplings = dict::relate(dict::file::ZTV12);
        couplings.Open();
        // The order of these three fields sets the view numbers 0, 1 and 2 that the join link, the
        // sort order and the shown columns count on.
        couplingRows_ = std::make_unique<classlib::RelationManagerView>(
            couplings,
            std::vector<int>{shared::fieldIndex("V12:AILMENTCODE"), shared::fieldIndex("V12:TREATMENTCODE"),
                             shared::fieldIndex("V12:USAGEINSTRUCTIONS")});
        // The other file is found through its code field, so the design need not name the file
        // separately. joinedCode has to be a name the dictionary knows.
        const auto code = dict::findField(couplings_.joinedCode);
        otherFile_ = dict::indexOf(*code->file);
        dict::relate(otherFile_).Open();
        dict::FileAccessClass& other = dict::access(otherFile_);
        joined_ = std::make_unique<classlib::ViewJoin>(*couplingRows_);
        // The link takes the code that is not the parent's. With order[0] at V12:AILMENTCODE, view
        // field 1, the treatment code, is matched to V11:TREATMENTCODE; for Treatments it is field
        // 0 against V10:AILMENTCODE.
        joined_->addJoin({.file = other.File(),
                          .key = dict::findKey(couplings_.joinedKey)->index,
                          .link = {{couplings_.order[0] == "V12:AILMENTCODE" ? 1 : 0, code->index}},
                          .fields = {shared::fieldIndex(couplings_.joinedDescription)}});
        lower_ = std::make_unique<classlib::BrowseList>(*this, lowerList_, *joined_);
        for (int field : couplings_.shown) lower_->AddColumn({field, false});
        classlib::SortOrder order;
        // Turns the names into view numbers; a name other than V12:AILMENTCODE counts as the
        // treatment code.
        for (const std::string& field : couplings_.order)
            order.push_back({field == "V12:AILMENTCODE" ? 0 : 1, false});
        lower_->AddSortOrder(order);
        lower_->SetButtons(add_, changeCoupling_, remove_);
        // With 1 here, Add and Change would open the upper list's form instead of the coupling
        // form.
        lower_->UpdateProcedure = 2;
        lower_->Deleting = classlib::DeleteMode::Confirmed;
        // Any answer but 1 to the delete question leaves the coupling in place.
        lower_->ConfirmDelete = [] { return shared::FCDELETE() == 1; };
        // One value for a two-field sort order: it fixes the leading field, and the second field
        // orders the couplings within it. The code is read when the function is called, so it
        // follows the highlighted row.
        list().AddChild(*lower_, [this] { return std::vector<std::string>{couplings_.parentCode()}; });
    }

    // The list goes before the join and the join before the view, as each still refers to the
    // next; the files close after that.
    void CloseFiles() override {
        lower_.reset();
        joined_.reset();
        couplingRows_.reset();
        dict::relate(dict::file::ZTV12).Close();
        if (otherFile_) dict::relate(otherFile_).Close();
        CodeTableWindow::CloseFiles();
    }

  private:
    const CouplingsDesign& couplings_;
    // otherFile_ stays 0 until OpenFiles has found the joined file, and CloseFiles tests for that.
    int lowerList_ = 0, add_ = 0, changeCoupling_ = 0, remove_ = 0, otherFile_ = 0;
    std::unique_ptr<classlib::RelationManagerView> couplingRows_;
    std::unique_ptr<classlib::ViewJoin> joined_;
    std::unique_ptr<classlib::BrowseList> lower_;
};

}  // namespace

void Ailments() {
    static const CodeTableDesign design{
        .procedure = "Ailments",
        .file = dict::file::ZTV10,
        .title = "Ailments File",
        .columns = {{"V10:AILMENTCODE"}, {"V10:AILMENTDESCRIPTION"}},
        .format = "24L(2)|M~Code~@s3@100L(2)|M~Ailment Description~@s25@",
        .tabs = {{"", {"V10:AILMENTCODE"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditAilments,
    };
    // Static because the window keeps a reference to it.
    static const CouplingsDesign couplings{
        .order = {"V12:AILMENTCODE", "V12:TREATMENTCODE"},
        .joinedCode = "V11:TREATMENTCODE",
        .joinedKey = "V11:TREATMENTCODEKEY",
        .joinedDescription = "V11:TREATMENTDESCRIPTION",
        .shown = {1, 3, 2},
        .format =
            "[24L(2)|M~Code~@s3@100L(2)|M~ Description~@s25@]|M~Treatment~160L(2)|M~Usage Instructions~@s40@",
        .parentCode = [] { return dict::V10().AILMENTCODE.clipped(); },
        .form = EditAilmentCoupling,
    };
    VeterinaryListWindow window(design, couplings);
    window.Run();
}

void Treatments() {
    static const CodeTableDesign design{
        .procedure = "Treatments",
        .file = dict::file::ZTV11,
        .title = "Treatments File",
        .columns = {{"V11:TREATMENTCODE"}, {"V11:TREATMENTDESCRIPTION"}},
        .format = "24L(2)|M~Cde~@s3@100L(2)|M~Treatment Description~@s25@",
        .tabs = {{"", {"V11:TREATMENTCODE"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditTreatments,
    };
    // The mirror image of the design in Ailments: the treatment code leads, and the join goes to
    // the ailments.
    static const CouplingsDesign couplings{
        .order = {"V12:TREATMENTCODE", "V12:AILMENTCODE"},
        .joinedCode = "V10:AILMENTCODE",
        .joinedKey = "V10:AILMENTCODEKEY",
        .joinedDescription = "V10:AILMENTDESCRIPTION",
        .shown = {0, 2},
        .format = "24L(2)|M~Ailment~@s3@160L(2)|M~Usage Instructions~@s40@",
        .parentCode = [] { return dict::V11().TREATMENTCODE.clipped(); },
        .form = EditTreatmentAilments,
    };
    VeterinaryListWindow window(design, couplings);
    window.Run();
}

}  // namespace vlk02
