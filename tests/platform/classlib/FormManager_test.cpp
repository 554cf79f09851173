// Update forms opened from a list: insert series, next/previous, view mode,
// field recall, refused saves, deletes through the form.
#include <gtest/gtest.h>

#include "ColourTable.h"
#include "platform/classlib/FormManager.h"

using namespace classlib;

namespace {

class UpdateColour : public FormManager {
public:
    UpdateColour(colours::ColourFile& file) : FormManager("UpdateColour", "Update Colour", file.table) {
        code = window.add(ControlType::Entry, "?C50:COLOURCODE");
        window.setUse(code, UseBinding::of(file.record.code));
        window[code].upper = true;
        description = window.add(ControlType::Entry, "?C50:DESCRIPTION");
        window.setUse(description, UseBinding::of(file.record.description));
        SetOkControl(window.add(ControlType::Button, "?OK", "&OK"));
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "&Cancel"));
        SetVcrControls(window.add(ControlType::Button, "?Next", "&Next"),
                       window.add(ControlType::Button, "?Previous", "&Previous"));
        AddHistoryField(description);
    }
    int code, description;
};

struct ListWithForm : colours::Fixture {
    std::vector<std::string> opened;  // the code in the buffer each time the form opened
    bool series = false;
    bool confirmCancel = false;

    Window& openList(int request = RequestNone) {
        host.start([this, request] {
            GlobalRequest() = request;
            colours::CodeTable w(file.table, DeleteMode::ByForm, false);
            w.b().UpdateProcedure = 1;
            w.AddUpdateProcedure([this] {
                UpdateColour form(file);
                form.InsertSeries = series;
                form.ConfirmCancel = confirmCancel;
                opened.push_back(file.record.code.clipped());
                form.Run();
            });
            window = &w;
            w.Run();
            window = nullptr;
        });
        return host.window("Animal Colour Files");
    }
    Window& form() { return host.window("Update Colour"); }
    std::string highlighted(Window& list) { return host.row(list, "?Browse:1", host.selection(list, "?Browse:1"))[0]; }
};

}  // namespace

TEST_F(ListWithForm, ChangeFollowsNextAndPreviousAndSavesEachRecord) {
    Window& list = openList();
    host.press(list, "?Change");
    EXPECT_EQ(host.screen(form(), "?C50:COLOURCODE"), "BL");
    host.press(form(), "?Next");
    host.type(form(), "?C50:DESCRIPTION", "Brownish");
    host.press(form(), "?Next");  // saves, then the next record
    host.press(form(), "?Previous");
    EXPECT_EQ(host.screen(form(), "?C50:DESCRIPTION"), "Brownish");
    host.press(form(), "?OK");
    EXPECT_EQ(opened, (std::vector<std::string>{"BL", "BR", "DU", "BR"}));
    EXPECT_EQ(stored()[1], "BR=Brownish");
    EXPECT_FALSE(host.isOpen("Update Colour"));
    EXPECT_EQ(highlighted(list), "BR");
}

TEST_F(ListWithForm, InsertSeriesStaysOpenUntilCancelAndRecallsTheLastSavedField) {
    series = true;
    Window& list = openList();
    host.press(list, "?Insert");
    host.type(form(), "?C50:COLOURCODE", "gy");
    host.type(form(), "?C50:DESCRIPTION", "Grey");
    host.press(form(), "?OK");
    ASSERT_TRUE(host.isOpen("Update Colour"));
    EXPECT_EQ(host.screen(form(), "?C50:COLOURCODE"), "");  // cleared for the next one
    EXPECT_EQ(form().focus(), form().find("?C50:COLOURCODE"));
    host.type(form(), "?C50:COLOURCODE", "sl");
    host.focus(form(), "?C50:DESCRIPTION");
    host.key(form(), Key::FieldRecall);
    EXPECT_EQ(host.screen(form(), "?C50:DESCRIPTION"), "Grey");
    host.press(form(), "?OK");
    // A duplicate code is refused and the form stays open with what was typed.
    host.type(form(), "?C50:COLOURCODE", "bl");
    host.type(form(), "?C50:DESCRIPTION", "Again");
    host.press(form(), "?OK");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Duplicate Key Error");
    EXPECT_EQ(host.screen(form(), "?C50:COLOURCODE"), "BL");
    host.press(form(), "?Cancel");
    EXPECT_FALSE(host.isOpen("Update Colour"));
    EXPECT_EQ(stored().size(), 8u);
    EXPECT_EQ(stored()[3], "GY=Grey");
    EXPECT_EQ(stored()[4], "RD=Red");
    EXPECT_EQ(stored()[5], "SL=Grey");
}

TEST_F(ListWithForm, AFailedChangeAsksToSaveAgain) {
    Window& list = openList();
    host.press(list, "?Change");
    host.type(form(), "?C50:COLOURCODE", "br");  // BR exists
    messages.answer("OK");
    messages.answer("Yes");  // save again: refused again
    messages.answer("OK");
    messages.answer("No");
    host.press(form(), "?OK");
    ASSERT_EQ(messages.shown().size(), 4u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Duplicate Key Error");
    EXPECT_EQ(messages.shown()[0].box.text,
              "Adding this record creates a duplicate entry for the key: C50:COLOURCODEKEY");
    EXPECT_EQ(messages.shown()[1].box.caption, "Record Update Error");
    EXPECT_EQ(messages.shown()[3].box.caption, "Record Update Error");
    EXPECT_TRUE(host.isOpen("Update Colour"));
    host.press(form(), "?Cancel");
    EXPECT_EQ(stored()[0], "BL=Black");
}

TEST_F(ListWithForm, CancelAfterAChangeAsksWhetherToSaveIt) {
    confirmCancel = true;
    Window& list = openList();
    host.press(list, "?Change");
    host.press(form(), "?Cancel");  // nothing changed: no question
    EXPECT_FALSE(host.isOpen("Update Colour"));
    EXPECT_TRUE(messages.shown().empty());
    struct Case {
        const char* answer;
        bool staysOpen;
        const char* stored;
    };
    for (const Case& c : {Case{"Cancel", true, "BL=Black"}, Case{"No", false, "BL=Black"}, Case{"Yes", false, "BL=Blackish"}}) {
        SCOPED_TRACE(c.answer);
        messages.clear();
        if (!host.isOpen("Update Colour")) host.press(list, "?Change");
        host.type(form(), "?C50:DESCRIPTION", "Blackish");
        messages.answer(c.answer);
        host.press(form(), "?Cancel");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].box.caption, "Save Changes");
        EXPECT_EQ(host.isOpen("Update Colour"), c.staysOpen);
        EXPECT_EQ(stored()[0], c.stored);
    }
    // The close box asks the same.
    host.press(list, "?Change");
    host.type(form(), "?C50:DESCRIPTION", "Blue-black");
    messages.clear();
    messages.answer("Cancel");
    messages.answer("Yes");
    host.close(form());
    EXPECT_TRUE(host.isOpen("Update Colour"));
    host.close(form());
    EXPECT_FALSE(host.isOpen("Update Colour"));
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(stored()[0], "BL=Blue-black");
}

TEST_F(ListWithForm, DeleteGoesThroughTheFormWithoutShowingIt) {
    Window& list = openList();
    messages.answer("No");
    host.press(list, "?Delete");
    EXPECT_EQ(stored().size(), 6u);
    messages.answer("Yes");
    host.press(list, "?Delete");
    EXPECT_EQ(stored().size(), 5u);
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].box.caption, "Confirm Delete");
    EXPECT_EQ(highlighted(list), "BR");
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ListWithForm, AFormOpenedForViewingChangesNothing) {
    host.start([this] {
        file.table.setOrder({{0, false}});
        file.table.load(file.table.read(nullptr, 1, true).front());
        GlobalRequest() = ViewRecord;
        UpdateColour form(file);
        form.Run();
    });
    EXPECT_TRUE(form()[form().find("?C50:DESCRIPTION")].readOnly);
    EXPECT_THROW(host.type(form(), "?C50:DESCRIPTION", "X"), std::logic_error);
    host.press(form(), "?OK");
    EXPECT_FALSE(host.isOpen("Update Colour"));
    EXPECT_EQ(stored()[0], "BL=Black");
}

TEST(FormManager, AChangeOnlyFormRefusesInsertsBeforeShowing) {
    HeadlessHost host;
    rt::ScriptedMessageHost messages;
    rt::setMessageHost(&messages);
    colours::ColourFile file;
    int response = 0;
    host.start([&] {
        GlobalRequest() = InsertRecord;
        UpdateColour form(file);
        form.InsertAllowed = false;
        form.Run();
        response = GlobalResponse();
    });
    rt::setMessageHost(nullptr);
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_EQ(host.openCount(), 0u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].box.caption, "Invalid Request");
}
