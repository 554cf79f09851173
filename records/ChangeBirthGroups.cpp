// ChangeBirthGroups: every animal of one birth group (calving season) moved
// to another group code.
//
// The animals of the from group are rewritten by one statement, so changing
// the code they are found by loses none. It runs in one transaction on
// ZTC10: a failed write leaves no animal changed and is shown. A blank to group would clear the group of every animal of the from
// group, so the user is asked first.
#include <chrono>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "records/RecordsCommon.h"
#include "records/Vlk05.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

constexpr const char* kGroupPicker = "SelectGroups";

class ChangeBirthGroupsWindow : public classlib::WindowManager {
  public:
    ChangeBirthGroupsWindow() : WindowManager("ChangeBirthGroups", "Change Birth Groups / Calving Seasons") {
        StyleKind = 2;
        from_ = groupField("FROM", "&From Birth Group .:", fromCode_, fromDesc_, fromLookup_);
        to_ = groupField("TO", "&To Birth Group .:", toCode_, toDesc_, toLookup_);
        progress_ = window.add(ControlType::Progress, "?LOC:PERCENT");
        window.setUse(progress_, classlib::UseBinding::of(percent_));
        window.hide(progress_);
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
    }

    void OpenFiles() override {
        for (int file : kOpened) dict::relate(file).Open();
        dict::Access::ZTG10().Open();
    }
    void CloseFiles() override {
        dict::Access::ZTG10().Close();
        for (int file : kOpened) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // The first group by code is proposed as the one to move from, the last as the one to move to.
        dict::FileAccessClass& groups = dict::Access::ZTG10();
        groups.ClearBuffer();
        groups.SetOrder(shared::keyIndex("G10:GROUPCODEKEY"));
        if (groups.TryNext() == 0) take(fromCode_, fromDesc_);
        groups.ClearBuffer();
        groups.SetOrder(shared::keyIndex("G10:GROUPCODEKEY"));
        if (groups.TryPrevious() == 0) take(toCode_, toDesc_);
        enableLookups();
        window.display();
        return level;
    }

    Level TakeAccepted() override {
        const int field = window.field();
        if (field == from_ || field == to_) return codeAccepted(field);
        if (field == fromLookup_) return lookUp(from_);
        if (field == toLookup_) return lookUp(to_);
        if (field == ok_) return change();
        return WindowManager::TakeAccepted();
    }

  private:
    static constexpr int kOpened[] = {dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTW50};

    int groupField(const std::string& name, const char* prompt, std::string& code, std::string& description,
                   int& lookup) {
        window.add(ControlType::Prompt, "?LOC:" + name + "GROUP:Prompt", prompt);
        const int id = window.add(ControlType::Entry, "?LOC:" + name + "GROUP");
        window.setUse(id, classlib::UseBinding::of(code));
        window[id].picture = "@s3";
        window[id].upper = true;
        lookup = window.add(ControlType::Button, "?Lookup" + name, "...");
        const int shown = window.add(ControlType::String, "?LOC:" + name + "DESC");
        window.setUse(shown, classlib::UseBinding::of(description));
        window[shown].picture = "@s25";
        return id;
    }

    std::string& codeOf(int field) { return field == from_ ? fromCode_ : toCode_; }
    std::string& descriptionOf(int field) { return field == from_ ? fromDesc_ : toDesc_; }

    static void take(std::string& code, std::string& description) {
        code = dict::G10().GROUPCODE.clipped();
        description = dict::G10().GROUPDESCRIPTION.clipped().substr(0, 25);
    }

    void enableLookups() {
        const bool there = classlib::isRegistered(kGroupPicker);
        window.disable(fromLookup_, !there);
        window.disable(toLookup_, !there);
    }

    Level codeAccepted(int field) {
        window.update(field);
        std::string& code = codeOf(field);
        code = rt::clip(code);
        if (code.empty()) {
            descriptionOf(field).clear();
            window.display();
            return Level::Benign;
        }
        dict::Access::ZTG10().ClearBuffer();
        dict::G10().GROUPCODE = code;
        if (!fetchBy(dict::Access::ZTG10(), "G10:GROUPCODEKEY")) return lookUp(field);
        take(code, descriptionOf(field));
        window.display();
        return Level::Benign;
    }

    // The group picker for a field; a cancelled choice changes nothing.
    Level lookUp(int field) {
        if (pickRegistered(kGroupPicker)) take(codeOf(field), descriptionOf(field));
        window.display();
        return Level::Benign;
    }

    Level change() {
        Update();
        const std::string from = rt::clip(fromCode_), to = rt::clip(toCode_);
        if (to.empty() && !from.empty()) {
            const std::string question =
                shared::GLO().LANGUAGENO == 2
                    ? "Verwyder elke dier van geboortegroep " + from + " uit sy geboortegroep?"
                    : "Remove every animal of birth group " + from + " from its birth group?";
            if (rt::message(question, inLanguage("Change Birth Groups", "Verander Geboortegroepe"),
                            rt::Icon::Question, rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
                return Level::Notify;
        }
        window.setBusy(true);
        window.unhide(progress_);
        const int rc = from.empty() ? 0 : move(from, to);
        window.setBusy(false);
        if (rc != 0) {
            shared::transactionError(rc);
            return Level::Notify;
        }
        CloseWith(classlib::RequestCompleted);
        return Level::Notify;
    }

    // The group's animals rewritten by one statement over the key's range:
    // the records SQLite finds are exactly those a pass in key order would
    // take, and the animal file checks no field of its own.
    int move(const std::string& from, const std::string& to) {
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        if (int rc = animals.UseFile()) return rc;
        storage::KeyedFile* const files[] = {animals.File()};
        if (int rc = storage::logout(std::chrono::seconds(1), files)) return rc;
        animals.ClearBuffer();
        dict::C10().GROUPCODE = from;
        dict::ZTC10Record moved = dict::C10();
        moved.GROUPCODE = to;
        long changed = 0;
        const int rc = animals.File()->assign(shared::keyIndex("C10:GROUPCODEKEY"), animals.Buffer(), 1, nullptr,
                                              {shared::fieldIndex("C10:GROUPCODE")},
                                              reinterpret_cast<const unsigned char*>(&moved), changed);
        if (rc != 0) {
            storage::rollback();
            return rc;
        }
        showPercent(window, progress_, percent_, 1, 1);
        return storage::commit();  // a commit that fails is undone as a whole
    }

    int from_ = 0, to_ = 0, fromLookup_ = 0, toLookup_ = 0, progress_ = 0, ok_ = 0;
    std::string fromCode_, fromDesc_, toCode_, toDesc_;
    int percent_ = 0;
};

}  // namespace

void ChangeBirthGroups() {
    ChangeBirthGroupsWindow window;
    window.Run();
}

}  // namespace vlk05
