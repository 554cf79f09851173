// A code table of colours for the window tests: the file (an in-memory keyed
// table with a unique code key), a code-table window over it after the
// pattern of the code-table family, and a fixture that opens it on a logical
// thread through the headless host.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/ViewTable.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/Message.h"

namespace colours {

using namespace classlib;

struct ColourRecord {
    rt::FixedString<3> code;
    rt::FixedString<25> description;
};

// The file and its record buffer, shared by the windows of one thread.
struct ColourFile {
    ColourRecord record;
    ViewTable table{{UseBinding::of(record.code), UseBinding::of(record.description)}};
    ColourFile() {
        table.addUniqueKey({0}, "C50:COLOURCODEKEY");
        for (auto [code, description] : {std::pair{"BL", "Black"}, {"RD", "Red"}, {"DU", "Dun"}, {"WH", "White"},
                                          {"BR", "Brown"}, {"YE", "Yellow"}})
            table.append({code, description});
    }
};

// The list's own question before a delete.
inline bool askDeleteThisCode() {
    return rt::message("Delete this code?", "Delete", rt::Icon::Question, rt::ButtonYes | rt::ButtonNo) ==
           rt::ButtonYes;
}

class CodeTable : public WindowManager {
public:
    CodeTable(ViewSource& source, DeleteMode deleting, bool headerSort)
        : WindowManager("Colours", "Animal Colour Files") {
        sheet = window.add(ControlType::Sheet, "?CurrentTab");
        window.add(ControlType::Tab, "?Tab:1", "&Code", sheet);
        window.add(ControlType::Tab, "?Tab:2", "&Description", sheet);
        list = window.add(ControlType::List, "?Browse:1");
        window.setFormat(list, "12L(2)|M~Cd~@s3@100L(2)|M~Description~@s25@");
        const int select = window.add(ControlType::Button, "?Select", "&Select");
        const int insert = window.add(ControlType::Button, "?Insert", "&Insert");
        const int change = window.add(ControlType::Button, "?Change", "&Edit");
        const int remove = window.add(ControlType::Button, "?Delete", "&Delete");
        const int close = window.add(ControlType::Button, "?Close", "&Close");
        SetCloseControl(close);
        browse = std::make_unique<BrowseList>(*this, list, source);
        b().AddColumn({0, true, true, false});
        b().AddColumn({1, true, false, false});
        b().AddSortOrder({{0, false}});
        b().AddSortOrder({{1, false}});
        b().SetSheet(sheet);
        b().SetButtons(insert, change, remove, select);
        b().Deleting = deleting;
        b().HeaderSort = headerSort;
        window[list].listRows = 4;  // a page of four rows
        if (deleting == DeleteMode::Confirmed) b().ConfirmDelete = askDeleteThisCode;
    }
    BrowseList& b() { return *browse; }
    int sheet = 0, list = 0;
    std::unique_ptr<BrowseList> browse;  // built once the list control exists
};

struct Fixture : ::testing::Test {
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    ColourFile file;
    CodeTable* window = nullptr;
    int response = -1;

    Fixture() { rt::setMessageHost(&messages); }
    ~Fixture() override { rt::setMessageHost(nullptr); }

    Window& open(int request, DeleteMode deleting = DeleteMode::Confirmed, bool headerSort = true) {
        host.start([this, request, deleting, headerSort] {
            GlobalRequest() = request;
            CodeTable w(file.table, deleting, headerSort);
            window = &w;
            w.Run();
            response = GlobalResponse();
            window = nullptr;
        });
        return host.window("Animal Colour Files");
    }
    std::vector<std::string> codes(Window& w) {
        std::vector<std::string> out;
        for (const auto& row : host.rows(w, "?Browse:1")) out.push_back(row[0]);
        return out;
    }
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        file.table.setOrder({{0, false}});
        for (const ViewRow& row : file.table.read(nullptr, 100, true)) out.push_back(row.fields[0] + "=" + row.fields[1]);
        return out;
    }
};

}  // namespace colours
