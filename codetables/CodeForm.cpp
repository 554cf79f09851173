// The update form of a code table, as one runner over a design.
#include "codetables/CodeForm.h"

#include <stdexcept>

#include "dictionary/Vlk01.h"
#include "platform/classlib/ViewFile.h"

namespace vlk02 {

// An unknown label throws, so a misspelt design fails as soon as its form is built. The two
// functions ask for the buffer at each use, while the last argument fixes the field's address at
// binding time. Text is read without its trailing blanks.
classlib::UseBinding fieldBinding(const std::string& label) {
    const auto info = dict::findField(label);
    if (!info) throw std::logic_error("no field " + label);
    dict::FileAccessClass& file = dict::access(dict::indexOf(*info->file));
    const storage::FieldDeclaration& field = file.Declaration().fields[static_cast<std::size_t>(info->index)];
    return classlib::UseBinding::custom(
        [&file, &field] { return rt::clip(classlib::ViewFile::fieldText(field, file.Buffer())); },
        [&file, &field](std::string_view text) {
            classlib::ViewFile::setFieldText(field, file.Buffer(), text);
            return true;
        },
        classlib::ViewFile::numericField(field), file.Buffer() + field.offset);
}

CodeFormFile::CodeFormFile(int file) : file_(file) {
    dict::FileRelateClass& relate = dict::relate(file);
    // Opened before the view is made over it; the destructor undoes the two in reverse.
    relate.Open();
    formView_ = std::make_unique<classlib::RelationManagerView>(relate, std::vector<int>{0});
}

CodeFormFile::~CodeFormFile() {
    formView_.reset();
    dict::relate(file_).Close();
}

// CodeFormFile is the first base so that formView_ exists when FormManager receives it. The design
// is held by reference and must outlive the window.
CodeFormWindow::CodeFormWindow(const CodeFormDesign& design)
    : CodeFormFile(design.file), FormManager(design.procedure, design.title, *formView_), design_(design) {
    using classlib::ControlType;
    StyleKind = 2;
    InsertSeries = design.insertSeries;
    // Set only when the design has one, so that otherwise the form manager's own priming stays in
    // place.
    if (design.prime) PrimeRecord = design.prime;
    for (const CodeFormField& f : design.fields) {
        // A check box carries its caption itself, so only entries get a separate prompt control.
        if (!f.check) window.add(ControlType::Prompt, "?" + f.field + ":Prompt", f.prompt);
        const int id = f.check ? window.add(ControlType::Check, "?" + f.field, f.prompt)
                               : window.add(ControlType::Entry, "?" + f.field);
        window.setUse(id, fieldBinding(f.field));
        window[id].picture = f.picture;
        window[id].tip = f.tip;
        window[id].message = f.tip;
        window[id].upper = f.upper;
        window[id].readOnly = f.readOnly;
        AddHistoryField(id);
    }
    ok_ = window.add(ControlType::Button, "?OK", "OK");
    cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
    window[ok_].tip = design.okTip;
    window[cancel_].tip = design.cancelTip;
    SetOkControl(ok_);
    SetCancelControl(cancel_);
}

// Finds the control by the name the constructor gave it, a question mark followed by the field's
// label.
int CodeFormWindow::entry(const std::string& field) const {
    return window.find("?" + field);
}

void runCodeForm(const CodeFormDesign& design) {
    CodeFormWindow window(design);
    window.Run();
}

}  // namespace vlk02
