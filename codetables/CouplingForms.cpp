// The coupling forms and their marking pickers: EditAilmentCoupling couples
// the ailment in the ZTV10 buffer to a treatment, and to every treatment
// marked in SelectTreatments; EditTreatmentAilments is its mirror image.
//
// Guarantees: the marks live in the code files (every user of the data set
// sees them). Opening a form rewrites only the marks that differ from "only
// the form's own code marked". The couplings of the marked rows and the
// form's own coupling are written in one transaction: when the form's own
// save fails, no marked coupling stays behind. A pair already coupled is not
// coupled again, and a blank code couples nothing of its own.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "codetables/Vlk02.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"

namespace vlk02 {

namespace {

using namespace std::chrono_literals;
using classlib::Level;

constexpr int kKeypadPlus = 107;

// One side of a coupling: its code file, fields and picker.
struct Side {
    int file;
    const char* codeField;         // in the code file
    const char* descriptionField;  // in the code file
    const char* markField;
    const char* couplingField;  // this side's code in ZTV12
};

const Side kAilment{dict::file::ZTV10, "V10:AILMENTCODE", "V10:AILMENTDESCRIPTION", "V10:MARKRECORDS",
                    "V12:AILMENTCODE"};
const Side kTreatment{dict::file::ZTV11, "V11:TREATMENTCODE", "V11:TREATMENTDESCRIPTION", "V11:MARKRECORDS",
                      "V12:TREATMENTCODE"};

std::string text(const char* label) {
    return fieldBinding(label).get();
}
void setText(const char* label, const std::string& value) {
    fieldBinding(label).set(value);
}

// Looks a code up in its file by its key; true (the record in the buffer) when there.
bool fetchCode(const Side& side, const std::string& code) {
    dict::FileAccessClass& file = dict::access(side.file);
    file.ClearBuffer();
    setText(side.codeField, code);
    return file.TryFetch(0) == 0;
}

// The codes of one side, each with its mark (only the marked ones when
// `markedOnly`), in no particular order. Only the code and the mark of each
// record are read, in one statement; the file's buffer and order stay as
// they are.
std::vector<std::pair<std::string, bool>> marks(const Side& side, bool markedOnly) {
    dict::FileAccessClass& file = dict::access(side.file);
    std::vector<std::pair<std::string, bool>> out;
    if (file.UseFile() != 0 || !file.File()) return out;
    storage::KeyedFile& driver = *file.File();
    const int codeIndex = shared::fieldIndex(side.codeField), markIndex = shared::fieldIndex(side.markField);
    const storage::FieldDeclaration& code = driver.declaration().fields[static_cast<std::size_t>(codeIndex)];
    const storage::FieldDeclaration& mark = driver.declaration().fields[static_cast<std::size_t>(markIndex)];
    storage::FieldCondition marked;
    marked.field = markIndex;
    marked.op = storage::FieldCondition::Op::NotEqual;
    driver.scan(0, nullptr, 0, markedOnly ? &marked : nullptr, {codeIndex, markIndex},
                [&](const unsigned char* image) {
                    out.emplace_back(
                        rt::clip(std::string(reinterpret_cast<const char*>(image + code.offset), code.size)),
                        image[mark.offset] != 0);
                });
    return out;
}

// A marking picker: the code file's rows, the keypad plus flips the mark of
// the highlighted row straight in the file.
class MarkingPicker : public CodeTableWindow {
  public:
    MarkingPicker(const CodeTableDesign& design, const Side& side) : CodeTableWindow(design), side_(side) {}
    Level Init() override {
        const Level level = CodeTableWindow::Init();
        if (Opened) window[list_].alertKeys.push_back(kKeypadPlus);
        return level;
    }
    Level TakeEvent() override {
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == kKeypadPlus) {
            flipHighlighted();
            return Level::Benign;
        }
        return CodeTableWindow::TakeEvent();
    }

  private:
    void flipHighlighted() {
        const int row = list().Highlight();
        if (row < 1 || row > static_cast<int>(list().Page().size())) return;
        view().load(list().Page()[static_cast<std::size_t>(row - 1)]);
        setText(side_.markField, text(side_.markField) != "0" ? "0" : "1");
        if (dict::access(side_.file).TryUpdate() != 0) classlib::errorObject().report(rt::Msg::UpdateError);
        list().ResetFromBuffer();
    }
    const Side& side_;
};

void runMarkingPicker(const CodeTableDesign& design, const Side& side) {
    MarkingPicker window(design, side);
    window.Run();
}

struct CouplingDesign {
    const Side& fixed;   // the side taken from the caller's buffer
    const Side& chosen;  // the side typed or picked
    void (*picker)();
    const char* lookupTip;
    const char* couplingKey;  // finds an existing coupling (fixed, chosen)
};

class CouplingForm : public CodeFormWindow {
  public:
    CouplingForm(const CodeFormDesign& form, const CouplingDesign& design)
        : CodeFormWindow(form), design_(design) {
        code_ = entry(design.chosen.couplingField);
        window[code_].acceptWhenLeft = true;
        description_ =
            window.add(classlib::ControlType::String, std::string("?") + design.chosen.descriptionField);
        window.setUse(description_, classlib::UseBinding::of(descriptionText_));
        window[description_].picture = "@s25";
        lookup_ = window.add(classlib::ControlType::Button, "?Lookup", "...");
        window[lookup_].tip = design.lookupTip;
        PrimeRecord = [this] {
            setText(design_.fixed.couplingField, fixedCode());
            return true;
        };
    }

    Level Init() override {
        const Level level = CodeFormWindow::Init();
        if (!Opened) return level;
        window.setTitle(window.title() + " (" + fixedCode() + ") " + fixedDescription());
        remembered_ = text(design_.chosen.couplingField);
        resetMarks(remembered_);
        return level;
    }

    void Reset(bool force) override {
        if (!AcceptingAll()) describe();
        CodeFormWindow::Reset(force);
    }

    Level TakeAccepted() override {
        if (window.field() == lookup_) {
            lookUp();
            return Level::Benign;
        }
        if (window.field() == code_) {
            window.update(code_);
            const std::string code = rt::clip(text(design_.chosen.couplingField));
            if (code.empty()) {
                remembered_.clear();
                return CodeFormWindow::TakeAccepted();
            }
            if (!fetchCode(design_.chosen, code)) {
                if (!lookUp()) window.select(code_);
                return Level::Benign;
            }
            take(text(design_.chosen.codeField));
        }
        return CodeFormWindow::TakeAccepted();
    }

    bool Save() override {
        window.update();
        const std::string typed = rt::clip(text(design_.chosen.couplingField));
        // A code that is not in its file is not saved; a known one is saved as the file has it.
        if (typed.empty()) {
            remembered_.clear();
        } else {
            if (!fetchCode(design_.chosen, typed)) {
                window.select(code_);
                return false;
            }
            remembered_ = rt::clip(text(design_.chosen.codeField));
            setText(design_.chosen.couplingField, remembered_);
        }
        const std::string usage = text("V12:USAGEINSTRUCTIONS");
        const dict::ZTV12Record own = dict::V12();
        dict::FileAccessClass& couplings = dict::access(dict::file::ZTV12);
        storage::KeyedFile* files[] = {couplings.File()};
        if (storage::logout(1000ms, files) != 0) {
            classlib::errorObject().report(rt::Msg::UpdateError);
            return false;
        }
        if (!coupleMarked(usage) || (!remembered_.empty() && !ownIsNew(own))) {
            storage::rollback();
            dict::V12() = own;
            return false;
        }
        dict::V12() = own;
        if (!remembered_.empty() && !CodeFormWindow::Save()) {
            storage::rollback();
            return false;
        }
        if (storage::commit() != 0) {
            classlib::errorObject().report(rt::Msg::UpdateError);
            return false;
        }
        return true;
    }

  private:
    std::string fixedCode() { return rt::clip(text(design_.fixed.codeField)); }
    std::string fixedDescription() { return rt::clip(text(design_.fixed.descriptionField)); }

    void describe() {
        const std::string code = rt::clip(text(design_.chosen.couplingField));
        const dict::ZTV12Record keep = dict::V12();
        descriptionText_ =
            !code.empty() && fetchCode(design_.chosen, code) ? text(design_.chosen.descriptionField) : "";
        dict::V12() = keep;
    }

    void take(const std::string& code) {
        setText(design_.chosen.couplingField, code);
        remembered_ = code;
        if (AcceptingAll()) return;  // OK's pass goes on through the fields
        Reset(false);
        window.select(entry("V12:USAGEINSTRUCTIONS"));
    }

    // The picker with the form's request kept; true when a code was chosen.
    bool lookUp() {
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = classlib::SelectRecord;
        const dict::ZTV12Record keep = dict::V12();
        design_.picker();
        dict::V12() = keep;
        classlib::GlobalRequest() = request;
        if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
        take(text(design_.chosen.codeField));
        return true;
    }

    // Only `own` marked: the records whose mark differs are written, in one transaction.
    void resetMarks(const std::string& own) {
        dict::FileAccessClass& file = dict::access(design_.chosen.file);
        storage::KeyedFile* files[] = {file.File()};
        if (storage::logout(1000ms, files) != 0) return;
        for (const auto& [code, marked] : marks(design_.chosen, false)) {
            const bool wanted = !own.empty() && rt::equalNoCase(code, own);
            if (marked == wanted || !fetchCode(design_.chosen, code)) continue;
            setText(design_.chosen.markField, wanted ? "1" : "0");
            if (file.TryUpdate() != 0) {
                storage::rollback();
                classlib::errorObject().report(rt::Msg::UpdateError);
                return;
            }
        }
        storage::commit();
    }

    bool pairExists(const std::string& chosen) {
        dict::FileAccessClass& couplings = dict::access(dict::file::ZTV12);
        couplings.ClearBuffer();
        setText(design_.fixed.couplingField, fixedCode());
        setText(design_.chosen.couplingField, chosen);
        return couplings.TryFetch(dict::findKey(design_.couplingKey)->index) == 0;
    }

    // Couples the fixed code to every marked code but the form's own; an
    // existing coupling gets the usage text.
    bool coupleMarked(const std::string& usage) {
        dict::FileAccessClass& couplings = dict::access(dict::file::ZTV12);
        // In code order (upper-cased, trailing blanks not significant), as
        // the code file's key lists them.
        std::vector<std::pair<std::string, bool>> marked = marks(design_.chosen, true);
        std::sort(marked.begin(), marked.end(),
                  [](const auto& a, const auto& b) { return rt::compareNoCase(a.first, b.first) < 0; });
        for (const auto& entry : marked) {
            const std::string& code = entry.first;
            if (rt::equalNoCase(code, remembered_)) continue;
            const bool exists = pairExists(code);
            if (!exists) {
                couplings.ClearBuffer();
                setText(design_.fixed.couplingField, fixedCode());
                setText(design_.chosen.couplingField, code);
            }
            setText("V12:USAGEINSTRUCTIONS", usage);
            if ((exists ? couplings.TryUpdate() : couplings.TryInsert()) != 0) {
                classlib::errorObject().report(rt::Msg::UpdateError);
                return false;
            }
        }
        return true;
    }

    // The form's own pair is not coupled twice: a new coupling, or a changed
    // one whose pair changed, must not exist already.
    bool ownIsNew(const dict::ZTV12Record& own) {
        const bool changed = Request == classlib::ChangeRecord;
        if (changed && rt::equalNoCase(openedWith_, remembered_)) return true;
        if (!pairExists(remembered_)) return true;
        dict::V12() = own;
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        rt::message(afrikaans ? "Hierdie koppeling bestaan reeds." : "This coupling exists already.",
                    afrikaans ? "Duplikaatsleutelfout" : "Duplicate Key Error", rt::Icon::Exclamation);
        window.select(code_);
        return false;
    }

  public:
    void OpenFiles() override {
        dict::relate(design_.chosen.file).Open();
        dict::relate(design_.fixed.file).Open();
        openedWith_ = rt::clip(text(design_.chosen.couplingField));
    }
    void CloseFiles() override {
        dict::relate(design_.fixed.file).Close();
        dict::relate(design_.chosen.file).Close();
    }

  private:
    const CouplingDesign& design_;
    int code_ = 0, description_ = 0, lookup_ = 0;
    std::string descriptionText_;
    std::string remembered_;
    std::string openedWith_;
};

}  // namespace

void SelectTreatments() {
    static const CodeTableDesign design{
        .procedure = "SelectTreatments",
        .file = dict::file::ZTV11,
        .title = "Select Treatments for",
        .columns = {{"V11:TREATMENTCODE"},
                    {"V11:TREATMENTDESCRIPTION"},
                    {"V11:STOCKLEVEL"},
                    {.field = "V11:MARKRECORDS", .shown = Shown::Tick}},
        .format =
            "24L(2)|M~Cde~@s3@100L(2)|M~Treatment "
            "Description~@s25@52R(2)|M~Stock~L@n13.3@20CI|M~Mark~@n3b@",
        .tabs = {{"", {"V11:TREATMENTCODE"}}},
        .deleting = CodeTableDelete::Confirmed,
        .form = EditTreatments,
        .titleSuffix =
            [] {
                return " (" + dict::V10().AILMENTCODE.clipped() + ") " +
                       dict::V10().AILMENTDESCRIPTION.clipped();
            },
    };
    runMarkingPicker(design, kTreatment);
}

void SelectAilments() {
    static const CodeTableDesign design{
        .procedure = "SelectAilments",
        .file = dict::file::ZTV10,
        .title = "Select Ailments records (+ to mark)",
        .columns = {{"V10:AILMENTCODE"},
                    {"V10:AILMENTDESCRIPTION"},
                    {.field = "V10:MARKRECORDS", .shown = Shown::Tick}},
        .format = "24L(2)|M~Cde~@s3@100L(2)|M~Ailment Description~@s25@20CI|M~Mark~@n3b@",
        .tabs = {{"", {"V10:AILMENTCODE"}}},
        .deleting = CodeTableDelete::Confirmed,
        .form = EditAilments,
        .titleSuffix =
            [] {
                return " (" + dict::V11().TREATMENTCODE.clipped() + ") " +
                       dict::V11().TREATMENTDESCRIPTION.clipped();
            },
    };
    runMarkingPicker(design, kAilment);
}

void EditAilmentCoupling() {
    static const CodeFormDesign form{
        .procedure = "EditAilmentCoupling",
        .file = dict::file::ZTV12,
        .title = "Edit Treatment Couplings for",
        .fields = {{"V12:TREATMENTCODE", "Treatment &Code .:", "@s3"},
                   {"V12:USAGEINSTRUCTIONS", "&Usage Instructions .:", "@s40"}},
    };
    static const CouplingDesign design{kAilment, kTreatment, SelectTreatments, "Look up the treatments",
                                       "V12:AILMENTCODEKEY"};
    CouplingForm window(form, design);
    window.Run();
}

void EditTreatmentAilments() {
    static const CodeFormDesign form{
        .procedure = "EditTreatmentAilments",
        .file = dict::file::ZTV12,
        .title = "Edit Ailment Couplings for",
        .fields = {{"V12:AILMENTCODE", "&Ailment Code .:", "@s3"},
                   {"V12:USAGEINSTRUCTIONS", "&Usage Instructions .:", "@s40"}},
    };
    static const CouplingDesign design{kTreatment, kAilment, SelectAilments, "Look up the Ailments tables",
                                       "V12:TREATMENTCODEKEY"};
    CouplingForm window(form, design);
    window.Run();
}

}  // namespace vlk02
