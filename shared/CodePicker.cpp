// The code pickers' window. Select mode, the saved and restored record buffer
// and the response come from the browse list and the window manager; what is
// particular to each picker is its design.
#include "shared/CodePicker.h"

#include <memory>
#include <stdexcept>

#include "dictionary/Vlk01.h"
#include "platform/classlib/RelationManagerView.h"

namespace shared {

int fieldIndex(const std::string& label) {
    const auto field = dict::findField(label);
    if (!field) throw std::logic_error("no field " + label);
    return field->index;
}

namespace {

class CodePickerWindow : public classlib::WindowManager {
  public:
    explicit CodePickerWindow(const CodePickerDesign& design)
        : WindowManager(design.procedure, design.title), design_(design) {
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
        select_ = window.add(ControlType::Button, "?Select", "&Select");
        window[select_].icon = "Select.ico";
        const int close = window.add(ControlType::Button, "?Close", "Close");
        window[close].icon = design.closeIcon;
        SetCloseControl(close);
    }

    void OpenFiles() override {
        dict::FileRelateClass& relate = dict::relate(design_.file);
        if (design_.openRelated) relate.SetOpenRelated();
        relate.Open();
        std::vector<int> fields;
        for (const std::string& label : design_.fields) fields.push_back(fieldIndex(label));
        view_ = std::make_unique<classlib::RelationManagerView>(relate, fields);
        browse_ = std::make_unique<classlib::BrowseList>(*this, list_, *view_);
        int shown = 0;
        for (std::size_t i = 0; i < design_.format.size(); ++i)
            if (design_.format[i] == '~') ++shown;
        for (int i = 0; i < shown / 2; ++i) browse_->AddColumn({i, false});
        for (const PickerOrder& order : design_.orders) browse_->AddSortOrder(order.order, order.locator);
        if (sheet_) browse_->SetSheet(sheet_);
        browse_->SetButtons(0, 0, 0, select_);
        browse_->HeaderSort = design_.headerSort;
    }

    void CloseFiles() override {
        browse_.reset();
        view_.reset();
        dict::relate(design_.file).Close();
    }

  private:
    const CodePickerDesign& design_;
    int sheet_ = 0, list_ = 0, select_ = 0;
    std::unique_ptr<classlib::RelationManagerView> view_;
    std::unique_ptr<classlib::BrowseList> browse_;
};

}  // namespace

void runCodePicker(const CodePickerDesign& design) {
    CodePickerWindow window(design);
    window.Run();
}

}  // namespace shared
