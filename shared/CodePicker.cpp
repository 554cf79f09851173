// The code pickers' window. Select mode, the saved and restored record buffer
// and the response come from the browse list and the window manager; what is
// particular to each picker is its design.
#include "shared/CodePicker.h"

#include "shared/FileListWindow.h"

namespace shared {

namespace {

class CodePickerWindow : public FileListWindow {
  public:
    explicit CodePickerWindow(const CodePickerDesign& design)
        : FileListWindow(design.procedure, design.title, design.file), design_(design) {
        using classlib::ControlType;
        StyleKind = 1;
        if (design.orders.size() > 1) {
            sheet_ = window.add(ControlType::Sheet, "?CurrentTab");
            for (std::size_t i = 0; i < design.orders.size(); ++i)
                window.add(ControlType::Tab, "?Tab:" + std::to_string(i + 1), design.orders[i].tab, sheet_);
            SheetControl = sheet_;
        }
        list_ = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list_, design.format);
        addPickerButtons(design.closeIcon);
    }

    void OpenFiles() override {
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_,
                                                         openView(design_.fields, design_.openRelated));
        int shown = 0;
        for (std::size_t i = 0; i < design_.format.size(); ++i)
            if (design_.format[i] == '~') ++shown;
        for (int i = 0; i < shown / 2; ++i) browse_->AddColumn({i, false});
        for (const PickerOrder& order : design_.orders) browse_->AddSortOrder(order.order, order.locator);
        if (sheet_) browse_->SetSheet(sheet_);
        browse_->SetButtons(0, 0, 0, select_);
        browse_->HeaderSort = design_.headerSort;
    }

  private:
    const CodePickerDesign& design_;
    int sheet_ = 0;
};

}  // namespace

void runCodePicker(const CodePickerDesign& design) {
    CodePickerWindow window(design);
    window.Run();
}

}  // namespace shared
