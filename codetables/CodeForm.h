// The one shape behind the code tables' update forms: a prompt and an entry
// per field of one file's record buffer, OK and Cancel, every write through
// the file's relation manager (so its rules apply), field recall on every
// entry, and optionally an insert series.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/FormManager.h"
#include "platform/classlib/RelationManagerView.h"

namespace vlk02 {

struct CodeFormField {
    std::string field;  // "PREFIX:NAME"
    std::string prompt;
    std::string picture;
    std::string tip{};
    bool upper = false;  // typed letters become capitals
    bool readOnly = false;
    bool check = false;  // a check box (the prompt is its caption): ticked 1, else 0
};

struct CodeFormDesign {
    std::string procedure{};
    int file = 0;  // dict::file index
    std::string title{};
    std::vector<CodeFormField> fields{};
    bool insertSeries = false;
    std::string okTip{};
    std::string cancelTip{};
    // Fills a new record after the buffer was cleared (the form's own
    // priming); false keeps the form shut.
    std::function<bool()> prime{};
};

// The file's relation manager open, and a view over it, for as long as the form lives.
struct CodeFormFile {
    explicit CodeFormFile(int file);
    ~CodeFormFile();
    CodeFormFile(const CodeFormFile&) = delete;
    CodeFormFile& operator=(const CodeFormFile&) = delete;
    int file_;
    std::unique_ptr<classlib::RelationManagerView> formView_;
};

class CodeFormWindow : private CodeFormFile, public classlib::FormManager {
  public:
    explicit CodeFormWindow(const CodeFormDesign& design);
    // The entry control of a field.
    int entry(const std::string& field) const;

  protected:
    const CodeFormDesign& design_;
    int ok_ = 0, cancel_ = 0;
};

// A binding of a control to a field of the thread's record buffer of its file.
classlib::UseBinding fieldBinding(const std::string& label);

void runCodeForm(const CodeFormDesign& design);

}  // namespace vlk02
