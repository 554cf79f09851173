// Generations: beside the herd's animals, the four-generation pedigree of the
// highlighted animal as fifteen text lines that draw a tree with bars and
// dashes. The lines are built into the thread's work file ZTW50 the first
// time an animal is highlighted and listed from there, so an animal
// highlighted again shows its lines without a new build; closing empties the
// work file. The window changes no herd data.
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/storage/Transaction.h"
#include "shared/Confirmations.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/StraightWrite.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

using classlib::ControlType;

// An ancestor's text: its code in brackets and its name field as stored,
// cut to 40 characters; "() " and the name field when the code is blank.
std::string pedigreeAncestor(std::string_view code, std::string_view nameField) {
    std::string text(1, '(');
    text.append(rt::clip(std::string(code))).append(") ").append(nameField);
    if (text.size() > 40) text.resize(40);
    return text;
}

// Line `position` (1 to 15, the animal on 8) laid out in the work file's
// 100 characters: the text after its bars and dash run.
std::string pedigreeLine(int position, std::string_view text) {
    std::string line(100, ' ');
    const auto put = [&line](int column, std::string_view s) {
        for (std::size_t i = 0; i < s.size() && column - 1 + i < line.size(); ++i) line[column - 1 + i] = s[i];
    };
    constexpr std::string_view dashes = "|--------";
    int start = 1;
    if (position == 4 || position == 12) {
        put(20, dashes);
        start = 29;
    } else if (position == 2 || position == 6 || position == 10 || position == 14) {
        if (position == 6 || position == 10) put(20, "|");
        put(40, dashes);
        start = 49;
    } else if (position % 2 == 1) {
        if (position == 5 || position == 7 || position == 9 || position == 11) put(20, "|");
        if (position == 3 || position == 5 || position == 11 || position == 13) put(40, "|");
        put(60, dashes);
        start = 69;
    }
    put(start, text);
    return line;
}

// Reads an ancestor into ZTC10S by the key named; a miss leaves it cleared.
void readAncestor(const char* key) {
    dict::FileAccessClass& alias = dict::Access::ZTC10S();
    if (alias.TryFetch(shared::keyIndex(key)) != 0) alias.ClearBuffer();
}
void readSire(std::uint32_t number) {
    dict::Access::ZTC10S().ClearBuffer();
    dict::C10S().ANIMALNUMBER = number;
    readAncestor("C10S:ANIMALNUMBERKEY");
}

// The fifteen ancestor texts of the animal in the ZTC10 buffer, by position.
std::array<std::string, 16> pedigreeTexts() {
    std::array<std::string, 16> p;
    const dict::ZTC10Record& c = dict::C10();
    const dict::ZTC10SRecord& s = dict::C10S();
    const auto text = [](const auto& code, const auto& name) { return pedigreeAncestor(code.view(), name.view()); };
    p[8] = text(c.ANIMALCODE, c.NAME);
    readSire(c.SIRENUMBER);
    p[4] = text(s.ANIMALCODE, s.NAME);
    p[6] = text(s.DAMCODE, s.DAMNAME);
    p[5] = text(s.MATERNALSIRECODE, s.MATERNALSIRENAME);
    p[7] = text(s.MATERNALDAMCODE, s.MATERNALDAMNAME);
    readSire(s.SIRENUMBER);
    p[2] = text(s.ANIMALCODE, s.NAME);
    p[3] = text(s.DAMCODE, s.DAMNAME);
    readSire(s.SIRENUMBER);
    p[1] = text(s.ANIMALCODE, s.NAME);
    p[12] = text(c.DAMCODE, c.DAMNAME);
    p[10] = text(c.MATERNALSIRECODE, c.MATERNALSIRENAME);
    p[14] = text(c.MATERNALDAMCODE, c.MATERNALDAMNAME);
    dict::Access::ZTC10S().ClearBuffer();
    dict::C10S().ANIMALCODE = c.DAMCODE.view();
    if (!c.DAMCODE.clipped().empty()) readAncestor("C10S:ANIMALCODEKEY");
    p[13] = text(s.MATERNALSIRECODE, s.MATERNALSIRENAME);
    p[15] = text(s.MATERNALDAMCODE, s.MATERNALDAMNAME);
    readSire(s.SIRENUMBER);
    p[11] = text(s.DAMCODE, s.DAMNAME);
    readSire(s.SIRENUMBER);
    p[9] = text(s.ANIMALCODE, s.NAME);
    return p;
}

enum AnimalField { Code, Name, CodeText, CodeNumber, HistoryCode };
enum AnimalOrder { ByHistoryCode = 1, ByCodeNumber };

class AnimalBrowse : public classlib::BrowseList {
  public:
    using BrowseList::BrowseList;
    int SetSort() override { return shared::SORTBYNUMBER() ? ByCodeNumber : ByHistoryCode; }
};

class GenerationsWindow : public shared::FileListWindow {
  public:
    GenerationsWindow() : FileListWindow("Generations", "View Animal Generations", dict::file::ZTC10) {
        StyleKind = 1;
        const int sheet = window.add(ControlType::Sheet, "?CurrentTab");
        window.hide(window.add(ControlType::Tab, "?Tab:1", "Animal Code - Hide", sheet));
        window.hide(window.add(ControlType::Tab, "?Tab:2", "Animal Number - Hide", sheet));
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_, "56L(2)|M~Code~@s14@100L(2)|M~Name~@s25@");
        pedigreeList_ = window.add(ControlType::List, "?List:2");
        window.setFormat(pedigreeList_, "400L(2)|M~Parentage~@s100@");
        window[pedigreeList_].listRows = 15;  // the whole tree in sight
        SetCloseControl(window.add(ControlType::Button, "?Close", "Close"));
    }

    void OpenFiles() override {
        classlib::RelationManagerView& animals = openView({"C10:ANIMALCODE", "C10:NAME", "C10:ANIMALCODETEXT",
                                                           "C10:ANIMALCODENUMBER", "C10:HISTORYANIMALCODE"});
        dict::relate(dict::file::ZTW50).Open();
        dict::Access::ZTC10S().Open();
        browse_ = std::make_unique<AnimalBrowse>(*this, list_, animals);
        browse_->AddColumn({Code, false});
        browse_->AddColumn({Name, false});
        browse_->AddSortOrder({{HistoryCode, false}});
        browse_->AddSortOrder({{CodeText, false}, {CodeNumber, false}});
        browse_->HeaderSort = true;
        browse_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };

        lineView_ = std::make_unique<classlib::RelationManagerView>(
            dict::relate(dict::file::ZTW50),
            std::vector<int>{shared::fieldIndex("W50:ANIMALNUMBER"), shared::fieldIndex("W50:GEN1NAME")});
        lines_ = std::make_unique<classlib::BrowseList>(*this, pedigreeList_, *lineView_);
        lines_->AddColumn({1, false});
        lines_->PageSize = 15;  // the whole tree at once
        // Equal animal numbers come back in the order added: the lines 1 to 15.
        lines_->AddSortOrder({{0, false}}, classlib::LocatorKind::None);
        lines_->HeaderSort = true;
        lines_->TakeKey = [](int key) { return key == classlib::Key::Insert || key == classlib::Key::Delete; };
        browse_->AddChild(*lines_, [this] {
            takeHighlighted();
            return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)};
        });
    }

    void CloseFiles() override {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        work.ClearBuffer();
        work.SetOrder(-1);
        if (work.TryNext() == 0) shared::FCCLEARW50();
        lines_.reset();
        lineView_.reset();
        dict::Access::ZTC10S().Close();
        dict::relate(dict::file::ZTW50).Close();
        FileListWindow::CloseFiles();
    }

  private:
    // The animal in the ZTC10 buffer: its lines built unless it left the herd
    // or has them already.
    void takeHighlighted() {
        const dict::ZTC10Record& animal = dict::C10();
        const std::string code = animal.ANIMALCODE.clipped();
        if (code == lastCode_) return;
        window.setBusy(true);
        if (animal.BREEDINGSTATUS != 9 && !hasLines(code)) writeLines();
        lastCode_ = code;
        window.setBusy(false);
    }

    static bool hasLines(const std::string& code) {
        dict::FileAccessClass& work = dict::Access::ZTW50();
        work.ClearBuffer();
        dict::W50().ANIMALCODE = code;
        work.SetOrderFromBuffer(shared::keyIndex("W50:ANIMALCODEKEY"));
        return work.TryNext() == 0 && rt::equalNoCase(dict::W50().ANIMALCODE.clipped(), code);
    }

    // The fifteen lines added in position order, in one commit of the work
    // file. Its write errors are not reported: the list simply shows less.
    static void writeLines() {
        const std::array<std::string, 16> texts = pedigreeTexts();
        const dict::ZTC10Record& animal = dict::C10();
        dict::FileAccessClass& work = dict::Access::ZTW50();
        work.UseFile();
        storage::KeyedFile* const files[] = {work.File()};
        const bool batched = storage::logout(std::chrono::seconds(1), files) == 0;
        for (int position = 1; position <= 15; ++position) {
            work.ClearBuffer();
            dict::W50().ANIMALNUMBER = animal.ANIMALNUMBER;
            dict::W50().ANIMALCODE = animal.ANIMALCODE.view();
            dict::W50().GEN1NAME = pedigreeLine(position, texts[static_cast<std::size_t>(position)]);
            work.TryInsert();
        }
        if (batched) storage::commit();
    }

    int pedigreeList_ = 0;
    std::string lastCode_ = std::string(1, '\0');  // no animal handled yet
    std::unique_ptr<classlib::RelationManagerView> lineView_;
    std::unique_ptr<classlib::BrowseList> lines_;
};

}  // namespace

void Generations() {
    GenerationsWindow window;
    window.Run();
}

}  // namespace vlk06
