// The sire and dam pickers: one window over an alias of the animal file,
// limited to one sex, in animal-code order, that can add (and in two members
// change) an animal in place. Each member is its design. A new or changed row
// is written through the alias's relation manager; its herd and breed cells
// are checked against the herd and breed files, opening their pickers when
// the typed code is not there.
#include <memory>
#include <string>
#include <vector>

#include "dictionary/AnimalRules.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/classlib/WindowServices.h"
#include "platform/expr/Bind.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/Pickers.h"

namespace vlks1 {

namespace {

using classlib::ControlType;

// What leaving the code cell sets in the row.
enum class CodeParts { None, Split, SplitAndStatus };

struct ParentPickerDesign {
    std::string procedure;
    int file;            // the alias of the animal file
    std::string prefix;  // the alias's field prefix
    std::string title;
    std::uint16_t sex;
    bool statusColumn;      // the W column: departed or in the herd
    bool changeRows;        // Edit changes the highlighted animal
    bool numericCodeEntry;  // "@n8" code entry when the list goes by number
    CodeParts codeParts;
    std::uint16_t animalClass;  // set with the split
};

// The list column of W, where the member has it.
constexpr int kStatusColumn = 3;

// View fields, in this order.
enum Field {
    Code,
    Name,
    Herd,
    Breed,
    Born,
    Number,
    Sex,
    Status,
    CodeText,
    CodeNumber,
    History,
    Class,
    Sire,
    DamCode,
    DamName
};
const char* const kFieldNames[] = {
    "ANIMALCODE",        "NAME",        "HERDCODE",       "BREEDCODE",      "DATEOFBIRTH",
    "ANIMALNUMBER",      "SEX",         "BREEDINGSTATUS", "ANIMALCODETEXT", "ANIMALCODENUMBER",
    "HISTORYANIMALCODE", "ANIMALCLASS", "SIRENUMBER",     "DAMCODE",        "DAMNAME"};

class ParentPickerWindow : public shared::FileListWindow {
  public:
    explicit ParentPickerWindow(const ParentPickerDesign& design)
        : FileListWindow(design.procedure, design.title, design.file), design_(design) {
        StyleKind = 1;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, std::string("64L(2)|M~Code~@s14@100L(2)|M~Name~@s25@") +
                                    (design.statusColumn ? "12CI|M~W~@s1@" : "") +
                                    "16L(2)|M~Herd~@s2@16L(2)|M~Brd~@s3@44R(2)|M~Birth Date~L@d17@");
        // The W column: departed, or in the herd.
        window[list_].iconTable = {"~Hist.Ico", "~SmallTik.Ico"};
        select_ = window.add(ControlType::Button, "?Select", "&Select");
        window[select_].icon = "Select.ico";
        insert_ = window.add(ControlType::Button, "?Insert", "&Insert");
        change_ = window.add(ControlType::Button, "?Change", "&Edit");
        delete_ = window.add(ControlType::Button, "?Delete", "&Delete");
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = "Close.ico";
        SetCloseControl(close);
    }

    void OpenFiles() override {
        dict::relate(dict::file::ZTB10).SetOpenRelated();
        dict::relate(dict::file::ZTB10).Open();
        dict::relate(dict::file::ZTH10).Open();
        std::vector<std::string> fields;
        for (const char* name : kFieldNames) fields.push_back(design_.prefix + ":" + name);
        classlib::RelationManagerView& view = openView(fields);
        view.setRange({std::to_string(design_.sex)});
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, view);
        classlib::BrowseList& b = *browse_;
        const bool numeric = design_.numericCodeEntry && shared::SORTBYNUMBER() != 0;
        b.AddColumn({Code, true, !numeric, false, numeric ? "@n8" : ""});
        b.AddColumn({Name, true, false, false});
        if (design_.statusColumn) {
            // "H" for an animal that left the herd, else "I"; the column shows it as its icon.
            expr::bind("Loc:WhereIsAnimal", whereIsAnimal_);
            b.AddColumn({classlib::BrowseColumn::kComputed, false});
            b.ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
                enum { Departed = 1, InHerd = 2 };
                whereIsAnimal_ = rt::takenAsNumber<long>(row.fields[Status]) > 8 ? "H" : "I";
                browse_->SetIcon(shown, kStatusColumn, whereIsAnimal_[0] == 'H' ? Departed : InHerd);
            };
        }
        b.AddColumn({Herd, true, true, false});
        b.AddColumn({Breed, true, true, false});
        b.AddColumn({Born, true, false, false});
        b.AddSortOrder({{Sex, false}, {Code, false}});
        // Delete does nothing in any member, Edit only where the member changes rows.
        b.SetButtons(insert_, 0, 0, select_);
        b.PrimeRecord = [this] { primeNewRow(); };
        b.CellCompleted = [this](int column, classlib::ViewRow& row) { return cellLeft(column, row); };
    }

    void CloseFiles() override {
        if (design_.statusColumn) expr::unbind("Loc:WhereIsAnimal");
        FileListWindow::CloseFiles();
        dict::relate(dict::file::ZTH10).Close();
        dict::relate(dict::file::ZTB10).Close();
    }

    classlib::Level TakeEvent() override {
        classlib::Window& w = window;
        if (w.event() == classlib::Event::Accepted && w.field() == change_) {
            if (design_.changeRows && browse_) browse_->AskChange(1);
            return classlib::Level::Benign;
        }
        if (w.event() == classlib::Event::Accepted && w.field() == delete_) return classlib::Level::Benign;
        if (w.field() == list_ && w.event() == classlib::Event::AlertKey) {
            const int key = w.keyCode();
            if (key == classlib::Key::Delete) return classlib::Level::Benign;
            if (!design_.changeRows && (key == classlib::Key::CtrlEnter ||
                                        (key == classlib::Key::MouseLeft2 && !browse_->SelectMode())))
                return classlib::Level::Benign;
        }
        return FileListWindow::TakeEvent();
    }

  private:
    dict::FileAccessClass& alias() const { return dict::access(file_); }

    void primeNewRow() {
        // The sex of the list and the next animal number.
        dict::FileAccessClass& animals = alias();
        animals.PrimeRecord(true);
        setField("SEX", std::to_string(design_.sex));
    }
    void setField(const std::string& name, const std::string& text) {
        const auto field = dict::findField(design_.prefix + ":" + name);
        classlib::ViewFile::setFieldText(alias().Declaration().fields[static_cast<std::size_t>(field->index)],
                                         alias().Buffer(), text);
    }

    bool cellLeft(int column, classlib::ViewRow& row) {
        auto& f = row.fields;
        // The W column, where there is one, stands between Name and Herd.
        if (design_.statusColumn && column > kStatusColumn) --column;
        switch (column) {
            case 1:  // Code
                if (design_.codeParts == CodeParts::None) return true;
                {
                    const std::string code = rt::clip(f[Code]);
                    const dict::AnimalCodeParts parts = dict::splitAnimalCode(code);
                    f[Sex] = std::to_string(design_.sex);
                    f[Class] = std::to_string(design_.animalClass);
                    f[CodeText] = parts.letters;
                    f[CodeNumber] = std::to_string(parts.number);
                    f[History] = code;
                    if (design_.codeParts == CodeParts::SplitAndStatus) f[Status] = "0";
                }
                return true;
            case 3:  // Herd
                return lookUp(f[Herd], dict::file::ZTH10, "H10:HERDCODE", vlks1::Herds);
            case 4:  // Brd
                return lookUp(f[Breed], dict::file::ZTB10, "B10:BREEDCODE", vlks1::Breeds);
            default:
                return true;
        }
    }

    // The code as found in its file, or as chosen in its picker; false (the
    // cell stays open) when the picker is cancelled.
    bool lookUp(std::string& cell, int codeFile, const std::string& codeField, void (*picker)()) {
        dict::FileAccessClass& codes = dict::access(codeFile);
        const auto field = dict::findField(codeField);
        const storage::FieldDeclaration& declared =
            codes.Declaration().fields[static_cast<std::size_t>(field->index)];
        if (rt::trim(cell).empty()) return true;
        codes.ClearBuffer();
        classlib::ViewFile::setFieldText(declared, codes.Buffer(), rt::upper(rt::clip(cell)));
        if (codes.TryFetch(0) != 0) {
            const int request = classlib::GlobalRequest();
            classlib::GlobalRequest() = classlib::SelectRecord;
            picker();
            classlib::GlobalRequest() = request;
            if (classlib::GlobalResponse() != classlib::RequestCompleted) return false;
        }
        cell = rt::clip(classlib::ViewFile::fieldText(declared, codes.Buffer()));
        return true;
    }

    const ParentPickerDesign& design_;
    rt::FixedString<1> whereIsAnimal_;
    int insert_ = 0, change_ = 0, delete_ = 0;
};

void runParentPicker(const ParentPickerDesign& design) {
    ParentPickerWindow window(design);
    window.Run();
}

}  // namespace

void SelectAllSires() {
    static const ParentPickerDesign design{"SelectAllSires",
                                           dict::file::ZTC10S,
                                           "C10S",
                                           "Select a Sire",
                                           2,
                                           true,
                                           false,
                                           false,
                                           CodeParts::SplitAndStatus,
                                           2};
    runParentPicker(design);
}

void SelectBreedingSires() {
    static const ParentPickerDesign design{"SelectBreedingSires",
                                           dict::file::ZTC10SP,
                                           "C10SP",
                                           "Select a Sire",
                                           2,
                                           false,
                                           false,
                                           true,
                                           CodeParts::Split,
                                           2};
    runParentPicker(design);
}

void SelectMaternalDam() {
    static const ParentPickerDesign design{"SelectMaternalDam",
                                           dict::file::ZTC10MD,
                                           "C10MD",
                                           "Select a Maternal Dam",
                                           1,
                                           true,
                                           true,
                                           true,
                                           CodeParts::Split,
                                           1};
    runParentPicker(design);
}

void SelectMaternalSire() {
    static const ParentPickerDesign design{"SelectMaternalSire",
                                           dict::file::ZTC10MS,
                                           "C10MS",
                                           "Select a Maternal Sire",
                                           2,
                                           true,
                                           false,
                                           true,
                                           CodeParts::Split,
                                           2};
    runParentPicker(design);
}

// A sire added here gets what SelectAllSires gives it, so that it shows on the
// animal list's tabs.
void SelectSires() {
    static const ParentPickerDesign design{
        "SelectSires", dict::file::ZTC10S,        "C10S", "Select a Sire", 2, true, true,
        false,         CodeParts::SplitAndStatus, 2};
    runParentPicker(design);
}

void SelectAllFemales() {
    classlib::procedureNotDefined("SelectAllFemales");
}

}  // namespace vlks1
