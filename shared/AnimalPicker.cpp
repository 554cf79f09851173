// The animal pickers' window. The first tab lists in history-code order, or
// in number order (the code's letters, then its number) when the user sorts
// by number; the second in name order; a hidden third tab maps to the number
// order. A picker's filter holds on every order, so a list of the herd never
// offers an animal that left it, whichever tab or heading the user chooses.
#include "shared/AnimalPicker.h"

#include "shared/FileListWindow.h"
#include "shared/Pickers.h"

namespace shared {

int& SORTBYNUMBER() {
    static int sortByNumber = 0;
    return sortByNumber;
}

namespace {

constexpr const char* rowFields[] = {
    "ANIMALCODE",   "NAME",           "HERDCODE",         "BREEDCODE",        "DATEOFBIRTH", "SEX",
    "ANIMALNUMBER", "BREEDINGSTATUS", "ANIMALCLASS",      "PADDOCKCODE",      "LASTMASS",    "SIRENUMBER",
    "DAMCODE",      "ANIMALCODETEXT", "ANIMALCODENUMBER", "HISTORYANIMALCODE"};

class AnimalList : public classlib::BrowseList {
  public:
    AnimalList(classlib::WindowManager& manager, int list, classlib::ViewSource& source, int sheet)
        : BrowseList(manager, list, source), window_(manager.window), sheet_(sheet) {}

    // Orders: 1 name, 2 number, 3 history code (or animal code).
    int SetSort() override {
        const int tab = window_[sheet_].selection;
        if (tab == 2) return 1;
        if (tab == 3 || SORTBYNUMBER()) return 2;
        return 3;
    }

  private:
    classlib::Window& window_;
    int sheet_;
};

class AnimalPickerWindow : public FileListWindow {
  public:
    explicit AnimalPickerWindow(const AnimalPickerDesign& design)
        : FileListWindow(design.procedure, "Select an Animal", design.file), design_(design) {
        using classlib::ControlType;
        StyleKind = 1;
        sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "&Code", sheet_);
        window.add(ControlType::Tab, "?Tab:2", "&Name", sheet_);
        const int hiddenTab = window.add(ControlType::Tab, "?Tab:3", "Number - Hide", sheet_);
        window.hide(hiddenTab);
        SheetControl = sheet_;
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_,
                         "60L(2)|M~Code~@s14@100L(2)|M~Name~@s25@16L(2)|M~Hrd~@s2@18L(2)|M~Brd~@s3@"
                         "44R(2)|M~Birth Date~@d17@16R(2)|M~Sex~@n1@");
        addPickerButtons(design.closeIcon);
    }

    void OpenFiles() override {
        std::vector<std::string> fields;
        for (const char* name : rowFields) fields.push_back(design_.prefix + ":" + name);
        openView(fields);
        if (design_.keep) view_->setFilter(design_.keep);
        browse_ = std::make_unique<AnimalList>(*this, list_, *view_, sheet_);
        for (int column = 0; column < 6; ++column) browse_->AddColumn({column, false});
        browse_->AddSortOrder({{animal_row::name, false}});
        browse_->AddSortOrder({{animal_row::codeText, false}, {animal_row::codeNumber, false}});
        browse_->AddSortOrder({{design_.historyOrder ? animal_row::historyCode : animal_row::code, false}});
        browse_->SetSheet(sheet_);
        browse_->SetButtons(0, 0, 0, select_);
        browse_->HeaderSort = true;
    }

  private:
    const AnimalPickerDesign& design_;
    int sheet_ = 0;
};

}  // namespace

void runAnimalPicker(const AnimalPickerDesign& design) {
    AnimalPickerWindow window(design);
    window.Run();
}

}  // namespace shared
