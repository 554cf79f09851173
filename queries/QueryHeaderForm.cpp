// The editors' header form (see QueryEditing.h).
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowRequests.h"
#include "queries/QueryEditing.h"

namespace vlk06 {

QueryHeaderForm::QueryHeaderForm(int file, std::string procedure, std::string title)
    : CodeFormFile(file), FormManager(std::move(procedure), std::move(title), *formView_) {
    // The catalogue has cleared the buffer: the header is stored with its
    // number at once (the file's numbering reserves it).
    PrimeRecord = [this] { return dict::access(CodeFormFile::file_).PrimeRecord(true) == 0; };
}

void QueryHeaderForm::AddDescription(const std::string& field, const char* prompt) {
    window.add(classlib::ControlType::Prompt, "?" + field + ":Prompt", prompt);
    const int description = window.add(classlib::ControlType::Entry, "?" + field);
    window[description].picture = "@s40";
    window[description].tip = "The query description";
    window.setUse(description, vlk02::fieldBinding(field));
    AddHistoryField(description);
}

classlib::Level QueryHeaderForm::Kill() {
    dict::FileAccessClass& header = dict::access(CodeFormFile::file_);
    if (Request == classlib::InsertRecord && Response != classlib::RequestCompleted && header.Reserved()) {
        if (HasLines())
            header.TryInsert();  // its lines are stored against it: keep it, named as typed
        else
            dict::relate(CodeFormFile::file_).CancelAutoInc();
    }
    return FormManager::Kill();
}

}  // namespace vlk06
