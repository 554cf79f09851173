// PRODICTIONARYCLASS::EDITTEXT: the expression editor. A multi-line text box,
// the dictionary's tokens (a double-click adds the expression a token stands
// for), and, with text history on, named texts kept in "Filter_" + title +
// ".xml" in the current folder (the name made legal, so a title can never
// name another folder). The file is replaced whole each time it changes.
#include <memory>

#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowUse.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PRODICTIONARYCLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"
#include "tablebrowser/classes/RecordQueue.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;
using classlib::Level;

// Lets the user edit one text, with saved texts to pick from, and gives it back only when OK
// accepted it. EDITTEXT builds EditTextWindow over a copy of the caller's text, runs it and copies
// work_ back. SavedTexts holds the named texts as a queue with an XML file behind it; the editor
// and SelectTextWindow work on the same SavedTexts object, so a removal made while selecting is
// visible to the editor afterwards. Opening and saving both set lastSaved_, which OK compares with
// work_ to decide whether to offer a save.
constexpr std::size_t kTextWidth = 4096;
// The offsets must follow the sizes: TEXT starts at 80, where TEXTNAME ends, and the record is 80
// + 4096 = 4176 bytes, the width given to the queue below. The order makes the name field 0 and
// the text field 1 in the text and setText calls.
constexpr storage::FieldDeclaration kSavedTextFields[] = {
    {.label = "TEXTNAME", .type = storage::FieldType::String, .offset = 0, .size = 80},
    {.label = "TEXT", .type = storage::FieldType::String, .offset = 80, .size = kTextWidth},
};

// The saved texts of one editor title.
struct SavedTexts {
    explicit SavedTexts(std::string file) : file(std::move(file)) {}
    void load() {
        // With no file yet the queue stays empty, and the editor then starts with Open disabled.
        if (rt::fileExists(file)) files.IMPORTFROMXML(file, queue, "Filters", "Filter", false);
    }
    // The tags "Filters" and "Filter" must stay the same as in load, or the texts written here are
    // not found again.
    void save() { files.EXPORTTOXML(queue, "Filters", file, "Filter"); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        // Rows are fetched through a separate RecordQueue, so that listing the names does not move
        // the current record of queue, which put and remove rely on.
        RecordQueue reader = queue;
        for (std::size_t row = 1; row <= reader.records(); ++row) {
            reader.get(row);
            out.push_back(reader.text(0));
        }
        return out;
    }
    // The row counts from 1 and is not checked here; the caller passes a row that SelectTextWindow
    // has already checked against its list.
    std::string text(std::size_t row) {
        RecordQueue reader = queue;
        reader.get(row);
        return reader.text(1);
    }
    // Replaces the text of that name, or adds it in name order.
    void put(const std::string& name, const std::string& text) {
        const auto all = names();
        std::size_t at = 1;
        // The loop leaves at on the matching row or on the place to insert. With "A" and "C"
        // stored, "B" stops at row 2 and is inserted there; "D" runs through to row 3, one past
        // the end; an empty queue gives row 1.
        for (; at <= all.size(); ++at) {
            if (all[at - 1] == name) {
                queue.get(at);
                queue.setText(1, text);
                queue.put();
                return;
            }
            // Stopping at the first greater name relies on the names being in ascending order. The
            // comparison is by character code, so "a" and "A" are two different names.
            if (all[at - 1] > name) break;
        }
        // The record buffer is cleared first so that nothing of a previously fetched record goes
        // into the new one.
        queue.clearRecord();
        queue.setText(0, name);
        queue.setText(1, text);
        queue.insert(at);
    }

    std::string file;
    RecordQueue queue{kSavedTextFields, 80 + kTextWidth};
    PROQCLASS files;
};

// Each line-break character becomes one space, so the length stays the same and a CR LF pair
// leaves two spaces.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Edits a private copy of the name and writes it to the caller's string only on Save with a name
// that is not blank. The caller tells the outcomes apart by saved_, since the name alone is the
// same after Cancel as before.
class SaveNameWindow : public classlib::WindowManager {
  public:
    SaveNameWindow(const std::string& title, std::string& name)
        : WindowManager("SAVENAMEWINDOW", "Save " + title), name_(name) {
        KeepPosition = false;
        window.add(ControlType::Prompt, "?SAVENAME:PROMPT", "Name:");
        entry_ = window.add(ControlType::Entry, "?SAVENAME");
        window[entry_].picture = "@s80";
        window.setUse(entry_, classlib::UseBinding::of(typed_));
        typed_ = name;
        save_ = window.add(ControlType::Button, "?SAVENAMEBUTTON", "Save");
        cancel_ = window.add(ControlType::Button, "?CANCELSAVEBUTTON", "&Cancel");
        window.setDefaultButton(save_);
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }
    Level TakeAccepted() override {
        if (window.field() == save_) {
            // A blank name keeps the window open and puts the user back in the entry, so put never
            // receives an empty name from here.
            if (rt::clip(typed_).empty()) {
                window.select(entry_);
                return Level::Benign;
            }
            name_ = rt::clip(typed_);
            saved_ = true;
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }
    bool saved_ = false;

  private:
    std::string& name_;
    std::string typed_;
    int entry_ = 0, save_ = 0, cancel_ = 0;
};

// Reports the choice as a row number in chosen_, counted from 1, with 0 for none. List rows and
// queue rows have the same numbers because showRows fills the list from names() in queue order;
// sorting only the list would select and remove the wrong texts.
class SelectTextWindow : public classlib::WindowManager {
  public:
    SelectTextWindow(const std::string& title, SavedTexts& texts)
        : WindowManager("SELECTTEXTWINDOW", "Select " + title), texts_(texts) {
        KeepPosition = false;
        list_ = window.add(ControlType::List, "?TEXTQ");
        window.setFormat(list_, "320L(2)|M~Name~@s80@");
        remove_ = window.add(ControlType::Button, "?REMOVEBUTTON", "&Remove");
        select_ = window.add(ControlType::Button, "?SELECTBUTTON", "&Select");
        cancel_ = window.add(ControlType::Button, "?CANCELSELECTBUTTON", "&Cancel");
        window.setDefaultButton(select_);
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
        showRows();
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        window[list_].alertKeys.push_back(classlib::Key::MouseLeft2);
        window[list_].lineHeight = 10;
        if (!window[list_].rows.empty()) window.setSelection(list_, 1);
        return level;
    }
    Level TakeFieldEvent() override {
        // A double-click is turned into a press of Select, so both ways go through the same row
        // check in TakeAccepted.
        if (window.field() == list_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == classlib::Key::MouseLeft2)
            window.post(classlib::Event::Accepted, select_);
        return WindowManager::TakeFieldEvent();
    }
    Level TakeAccepted() override {
        const int row = window[list_].selection;
        const int count = static_cast<int>(window[list_].rows.size());
        if (window.field() == select_) {
            if (row >= 1 && row <= count) {
                chosen_ = static_cast<std::size_t>(row);
                CloseWith(classlib::RequestCompleted);
            }
            return Level::Benign;
        }
        if (window.field() == remove_) {
            if (row >= 1 && row <= count) {
                // The row must be fetched first, because remove acts on the current record. The
                // file is written at once, so a later Cancel does not bring the text back.
                texts_.queue.get(static_cast<std::size_t>(row));
                texts_.queue.remove();
                texts_.save();
                showRows();
                const int left = static_cast<int>(window[list_].rows.size());
                // With nothing left to pick the window closes. Otherwise the selection stays in
                // range: removing row 3 of 3 selects row 2, removing row 1 of 3 selects the new
                // row 1.
                if (left == 0)
                    CloseWith(classlib::RequestCancelled);
                else
                    window.setSelection(list_, std::min(row, left));
            }
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }
    std::size_t chosen_ = 0;

  private:
    void showRows() {
        std::vector<classlib::ListRow> rows;
        for (const std::string& name : texts_.names()) rows.push_back(classlib::ListRow{{name}});
        window.setRows(list_, std::move(rows));
    }
    SavedTexts& texts_;
    int list_ = 0, remove_ = 0, select_ = 0, cancel_ = 0;
};

class EditTextWindow : public classlib::WindowManager {
  public:
    EditTextWindow(PRODICTIONARYCLASS& dictionary, const std::string& title, const std::string& text, bool oneLine)
        : WindowManager("EDITTEXTWINDOW", "Edit"),
          work_(text.substr(0, std::min(text.size(), kTextWidth))),
          dictionary_(dictionary),
          title_(rt::clip(title)),
          oneLine_(oneLine),
          texts_((rt::currentFolder() / PROQCLASS::LEGALIZEFILENAME("Filter_" + title_ + ".xml")).string()) {
        KeepPosition = false;
        text_ = window.add(ControlType::Text, "?WORKTEXT");
        window.setUse(text_, classlib::UseBinding::of(work_));
        tokens_ = window.add(ControlType::List, "?TOKENQ");
        window.setFormat(tokens_, "120L(2)|M~Token~@s64@");
        std::vector<classlib::ListRow> rows;
        for (const auto& token : dictionary.tokens()) rows.push_back(classlib::ListRow{{token.TOKEN}});
        window.setRows(tokens_, std::move(rows));
        open_ = window.add(ControlType::Button, "?OPENBUTTON", "Open");
        save_ = window.add(ControlType::Button, "?SAVEBUTTON", "Save");
        ok_ = window.add(ControlType::Button, "?OKBUTTON", "OK");
        cancel_ = window.add(ControlType::Button, "?CANCELBUTTON", "&Cancel");
        window.setCancelButton(cancel_);
        SetCancelControl(cancel_);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.setTitle(title_);
        window[tokens_].alertKeys.push_back(classlib::Key::MouseLeft2);
        if (!window[tokens_].rows.empty()) window.setSelection(tokens_, 1);
        if (dictionary_.ENABLETEXTHISTORY) {
            // The texts are read only with text history on; with it off, both history buttons are
            // hidden and the queue stays empty.
            texts_.load();
            window.disable(open_, texts_.queue.records() == 0);
        } else {
            window.hide(open_);
            window.hide(save_);
        }
        window.display(text_);
        window.select(text_);
        return level;
    }

    Level TakeFieldEvent() override {
        if (window.field() == tokens_ && window.event() == classlib::Event::AlertKey &&
            window.keyCode() == classlib::Key::MouseLeft2) {
            const int row = window[tokens_].selection;
            if (row >= 1 && row <= static_cast<int>(dictionary_.tokens().size())) {
                // What the user has typed must be brought into work_ before the token goes in, and
                // work_ shown again afterwards; without the update, the display would overwrite
                // the typing. List rows count from 1 and tokens from 0, hence row - 1.
                window.update(text_);
                work_ = dictionary_.INSERTTOKENINTOTEXT(work_, dictionary_.tokens()[static_cast<std::size_t>(row - 1)]);
                window.display(text_);
            }
        }
        return WindowManager::TakeFieldEvent();
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == open_) {
            SelectTextWindow select(title_, texts_);
            select.Run();
            if (select.chosen_) {
                work_ = texts_.text(select.chosen_);
                // Keeping the name makes it the suggestion at the next save, so that saving under
                // it replaces the opened text.
                name_ = texts_.names()[select.chosen_ - 1];
                // An opened text counts as saved, so pressing OK without changing it does not ask.
                lastSaved_ = work_;
                window.display(text_);
            }
            // This also runs after a cancelled selection, as the user may have removed the last
            // text there.
            window.disable(open_, texts_.queue.records() == 0);
            return Level::Benign;
        }
        if (field == save_) {
            window.update(text_);
            if (!rt::clip(work_).empty()) saveText();
            return Level::Benign;
        }
        if (field == ok_) {
            window.update(text_);
            // Line breaks are replaced before the comparison because saveText stores the text in
            // that form too; otherwise a text saved a moment ago could look changed.
            if (oneLine_) work_ = oneLine(work_);
            // The answer 1 is the first button, "Yes". Cancelling the name window that follows
            // skips only the save; the text is still accepted. As lastSaved_ starts empty, a text
            // handed in counts as unsaved until it is saved or another is opened.
            if (dictionary_.ENABLETEXTHISTORY && work_ != lastSaved_ &&
                rt::message(said("Save changes"), said("Save"), rt::Icon::Question, said("Yes|No")) == 1)
                saveText();
            accepted_ = true;
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    bool accepted_ = false;
    std::string work_;

  private:
    void saveText() {
        SaveNameWindow naming(title_, name_);
        naming.Run();
        if (!naming.saved_) return;
        if (oneLine_) work_ = oneLine(work_);
        texts_.put(name_, work_);
        texts_.save();
        lastSaved_ = work_;
        window.enable(open_);
    }

    PRODICTIONARYCLASS& dictionary_;
    // Must stay declared before texts_, whose initializer builds the file name from title_;
    // members are initialized in the order of declaration.
    std::string title_;
    bool oneLine_;
    SavedTexts texts_;
    std::string name_, lastSaved_;
    int text_ = 0, tokens_ = 0, open_ = 0, save_ = 0, ok_ = 0, cancel_ = 0;
};

}  // namespace

int PRODICTIONARYCLASS::EDITTEXT(std::string_view title, std::string& text, bool oneLine) {
    // Tokens go into the text without delimiters.
    BEGINDELIMITER.clear();
    ENDDELIMITER.clear();
    EditTextWindow window(*this, std::string(title), text, oneLine);
    window.Run();
    if (!window.accepted_) return 0;
    text = window.work_;
    return 1;
}

}  // namespace tablebrowser
