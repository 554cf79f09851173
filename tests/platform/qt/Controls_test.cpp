// A form's controls on screen, used with real mouse and key events: text in
// Windows-1252 shown and typed back, Tab moving the cursor by the model's
// order, check box, radio, drop list, spin box and tab pages; OK takes every
// value into the variables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "QtTesting.h"
#include "platform/classlib/WindowManager.h"

using namespace classlib;

namespace {

// The start values differ from those the test expects at the end, so a control whose value never
// came back would show: registered goes from 1 to 0, pattern from S to B, shades from 3 to 5. The
// form binds to these very fields, so the object has to outlive it.
struct Values {
    std::string name = "Caf\xE9";  // Windows-1252
    long registered = 1;
    std::string pattern = "S";
    std::string group = "2";
    long shades = 3;
    long page = 1;
    std::string remark;
};

class Form : public WindowManager {
public:
    explicit Form(Values& v) : WindowManager("EditAnimal", "Changing an Animal") {
        window.add(ControlType::Prompt, "?NamePrompt", "&Name:");
        bind(window.add(ControlType::Entry, "?Name"), UseBinding::of(v.name), "@s20");
        bind(window.add(ControlType::Check, "?Registered", "&Registered"), UseBinding::of(v.registered));
        const int pattern = window.add(ControlType::Option, "?Pattern", "Pattern");
        bind(pattern, UseBinding::of(v.pattern));
        // The radios hang under the option control and have no equate, so the test has to find one
        // by its text. Choosing a radio puts the value paired with it, such as B for Brindle, into
        // the option's variable.
        for (auto [text, value] : {std::pair{"&Plain", "P"}, {"&Spotted", "S"}, {"&Brindle", "B"}})
            window[window.add(ControlType::Radio, "", text, pattern)].value = value;
        window.add(ControlType::Prompt, "?GroupPrompt", "&Group:");
        const int group = window.add(ControlType::DropList, "?Group");
        window.setItems(group, {{"Solid", "1"}, {"Pied", "2"}, {"Roan", "3"}});
        bind(group, UseBinding::of(v.group));
        window.add(ControlType::Prompt, "?ShadesPrompt", "S&hades:");
        const int shades = window.add(ControlType::Spin, "?Shades");
        // From 3, two steps up give 5, so this upper bound plays no part in the test.
        window[shades].rangeHigh = 9;
        bind(shades, UseBinding::of(v.shades));
        const int sheet = window.add(ControlType::Sheet, "?Sheet");
        bind(sheet, UseBinding::of(v.page));
        const int general = window.add(ControlType::Tab, "?General", "G&eneral", sheet);
        window.add(ControlType::Prompt, "?FillerPrompt", "&Filler:", general);
        window.add(ControlType::Entry, "?Filler", "", general);
        const int notes = window.add(ControlType::Tab, "?Notes", "N&otes", sheet);
        window.add(ControlType::Prompt, "?RemarkPrompt", "Re&mark:", notes);
        bind(window.add(ControlType::Entry, "?Remark", "", notes), UseBinding::of(v.remark), "@s30");
        progress = window.add(ControlType::Progress, "?Progress");
        SetOkControl(window.add(ControlType::Button, "?OK", "&OK"));
        SetCancelControl(window.add(ControlType::Button, "?Cancel", "Cancel"));
    }
    Level Init() override {
        const Level level = WindowManager::Init();
        window.display();
        window.setProgress(progress, 40);
        return level;
    }
    // The bar's control id, not its level. The constructor body stores it after this initialiser
    // has run, and Init() needs it to set the level to 40.
    int progress = 0;

private:
    // A caller that names no picture leaves the control with an empty one.
    void bind(int id, UseBinding use, const char* picture = "") {
        window.setUse(id, std::move(use));
        window[id].picture = picture;
    }
};

using QtControls = qttest::HostFixture;

TEST_F(QtControls, RealEventsOnEveryKindOfControlReachTheVariables) {
    Values v;
    // Zero means the form is still open: the value changes only once Run() has returned, which is
    // what the wait after OK looks for.
    int response = 0;
    host.start([&] {
        Form form(v);
        response = form.Run();
    });
    Window& w = window("Changing an Animal");
    auto* name = qobject_cast<QLineEdit*>(widget(w, "?Name"));
    EXPECT_EQ(name->text(), QString::fromUtf8("Café"));
    EXPECT_EQ(qobject_cast<QProgressBar*>(widget(w, "?Progress"))->value(), 40);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(widget(w, "?Registered"))->isChecked());

    // Typed text comes back as Windows-1252; Tab goes where the model says.
    name->setFocus();
    host.settle();
    name->selectAll();
    typeInto(name, "Brûlé");
    key(w, "?Name", Qt::Key_Tab);
    // Five characters come back as five bytes, û as FB and é as E9, although the typed literal is
    // longer in UTF-8.
    EXPECT_EQ(v.name, "Br\xFBl\xE9");
    // The model's focus and Qt's own are checked apart, since either could move without the other.
    EXPECT_EQ(w.focus(), w.find("?Registered"));
    EXPECT_EQ(QApplication::focusWidget(), widget(w, "?Registered"));

    click(w, "?Registered");
    QRadioButton* brindle = nullptr;
    for (auto* radio : widget(w, "?Pattern")->findChildren<QRadioButton*>())
        if (radio->text() == "&Brindle") brindle = radio;
    ASSERT_NE(brindle, nullptr);
    QTest::mouseClick(brindle, Qt::LeftButton);
    host.settle();
    auto* group = qobject_cast<QComboBox*>(widget(w, "?Group"));
    EXPECT_EQ(group->currentText(), "Pied");
    group->setFocus();
    // One step down from Pied is Roan; the variable takes the item's value, 3, and not its text.
    key(w, "?Group", Qt::Key_Down);
    EXPECT_EQ(v.group, "3");
    auto* shades = qobject_cast<QSpinBox*>(widget(w, "?Shades"));
    shades->setFocus();
    key(w, "?Shades", Qt::Key_Up);
    key(w, "?Shades", Qt::Key_Up);
    EXPECT_EQ(v.shades, 5);

    auto* sheet = qobject_cast<QTabWidget*>(widget(w, "?Sheet"));
    ASSERT_NE(sheet, nullptr);
    // Qt counts tabs from 0 and the model from 1, so tab 1 here is selection 2 below.
    QTest::mouseClick(sheet->tabBar(), Qt::LeftButton, {}, sheet->tabBar()->tabRect(1).center());
    host.settle();
    EXPECT_EQ(w.control("?Sheet").selection, 2);
    auto* remark = qobject_cast<QLineEdit*>(widget(w, "?Remark"));
    // The entry lies on the second page, so it can be seen and typed into only after the tab
    // click.
    EXPECT_TRUE(remark->isVisible());
    remark->setFocus();
    typeInto(remark, "Polled");

    click(w, "?OK");
    ASSERT_TRUE(host.waitUntil([&] { return response != 0; }));
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(v.registered, 0);
    EXPECT_EQ(v.pattern, "B");
    EXPECT_EQ(v.page, 2);
    EXPECT_EQ(v.remark, "Polled");
    EXPECT_EQ(v.name, "Br\xFBl\xE9");
}

}  // namespace
