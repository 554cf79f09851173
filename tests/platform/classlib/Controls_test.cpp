// Toolbar, drop lists filled from a view, drop combos that take listed entries only,
// spin boxes, image controls and numbered window properties.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ColourTable.h"
#include "platform/classlib/ImageFile.h"
#include "platform/classlib/ViewDropList.h"
#include "platform/classlib/WindowToolbar.h"

using namespace classlib;

using Controls = colours::Fixture;

// The window is built here instead of through open(), because the toolbar has to be attached to it
// before Run takes over the logical thread. The list is in code order: BL, BR, DU, RD, WH, YE.
TEST_F(Controls, ToolbarActsOnTheListAndFollowsItsState) {
    host.start([this] {
        // Immediate leaves ConfirmDelete unset in the CodeTable constructor, so the deletes below
        // need no scripted answer to a question.
        colours::CodeTable w(file.table, DeleteMode::Immediate, false);
        WindowToolbar toolbar(w);
        toolbar.AddButton(w.window.add(ControlType::Button, "?Toolbar:Bottom"), ToolbarAction::Bottom);
        toolbar.AddButton(w.window.add(ControlType::Button, "?Toolbar:Delete"), ToolbarAction::Delete);
        toolbar.AddButton(w.window.add(ControlType::Button, "?Toolbar:Insert"), ToolbarAction::Insert);
        toolbar.SetTarget(&w.b());
        // The pointer refers to a local of this lambda, so it may be used only while Run is still
        // going, that is, before host.close.
        window = &w;
        w.Run();
    });
    Window& w = host.window("Animal Colour Files");
    host.press(w, "?Toolbar:Bottom");
    // A page holds four of the six rows, so YE comes into view only if Bottom fetches the end of
    // the table.
    EXPECT_EQ(host.row(w, "?Browse:1", host.selection(w, "?Browse:1"))[0], "YE");
    // One press for each record. After a delete the highlight must land on a remaining row, or the
    // next press would have nothing to remove.
    for (int i = 0; i < 6; ++i) host.press(w, "?Toolbar:Delete");
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(host.enabled(w, "?Toolbar:Delete"));
    EXPECT_TRUE(host.enabled(w, "?Toolbar:Insert"));
    host.press(w, "?Toolbar:Insert");
    EXPECT_TRUE(window->b().Editing());
    host.key(w, Key::Esc);
    host.close(w);
}

TEST_F(Controls, DropListsShowDescriptionsAndStoreCodes) {
    std::string colour = "RD";
    host.start([this, &colour] {
        WindowManager wm("EditAnimal", "Animal");
        const int list = wm.window.add(ControlType::DropList, "?C10:COLOUR");
        wm.window.setUse(list, UseBinding::of(colour));
        const int combo = wm.window.add(ControlType::DropCombo, "?C10:PATTERN");
        wm.window[combo].mustMatch = true;
        // The order set here decides the order of the items: Black, Brown, Dun, Red, White,
        // Yellow. It has to be set before the fills read the table.
        file.table.setOrder({{1, false}});
        fillDropList(wm.window, list, file.table, 1, 0);
        fillDropList(wm.window, combo, file.table, 1, 0);
        wm.Run();
    });
    Window& w = host.window("Animal");
    const Control& list = w.control("?C10:COLOUR");
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.items[0].first, "Black");
    // Selections count from 1 and items from 0. Red is the fourth description, so selection 4
    // reads items[3].
    EXPECT_EQ(list.items[list.selection - 1].first, "Red");  // the variable's code is shown by its description
    // Item 2 is Brown, and its code BR reaches the variable through the binding made by setUse.
    host.pick(w, "?C10:COLOUR", 2);
    EXPECT_EQ(colour, "BR");
    // The combo has no use variable, so the result is read from the screen. Lower-case text still
    // finds Dun, and its code is what stays.
    host.type(w, "?C10:PATTERN", "dun");
    EXPECT_EQ(host.screen(w, "?C10:PATTERN"), "DU");
    // With mustMatch set, text that is not in the list is blanked and the focus stays on the
    // combo.
    host.type(w, "?C10:PATTERN", "Purple");
    EXPECT_EQ(host.screen(w, "?C10:PATTERN"), "");
    EXPECT_EQ(w.focus(), w.find("?C10:PATTERN"));
    host.close(w);
}

TEST_F(Controls, ChildListFollowsTheParentsHighlightAndFocusLeavingAcceptsTouchedFields) {
    struct AnimalRecord {
        rt::FixedString<3> colour;
        rt::FixedString<8> code;
    } animal;
    // The view is bound to the fields of the record above, which therefore has to outlive it.
    ViewTable animals{{UseBinding::of(animal.colour), UseBinding::of(animal.code)}};
    for (auto [colour, code] : {std::pair{"BL", "A1"}, {"RD", "A2"}, {"BL", "A3"}, {"DU", "A4"}}) animals.append({colour, code});
    int resets = 0;
    std::vector<std::string> accepted;
    host.start([&] {
        colours::CodeTable w(file.table, DeleteMode::Immediate, false);
        const int childList = w.window.add(ControlType::List, "?Browse:2");
        w.window.setFormat(childList, "40L(2)|~Animal~@s8@");
        BrowseList child(w, childList, animals);
        child.AddColumn({1});
        // Colour comes first because the parent's code limits the child on that column; the animal
        // code then puts A1 before A3.
        child.AddSortOrder({{0, false}, {1, false}});
        // The value comes from the file's shared record buffer, not from the list, so the
        // highlighted row must be in that buffer before the child is read.
        w.b().AddChild(child, [&] { return std::vector<std::string>{file.record.code.clipped()}; });
        child.ResetFromView = [&] { ++resets; };
        // A code entry checked whenever the cursor passes through it.
        const int entry = w.window.add(ControlType::Entry, "?LOC:CODE");
        w.window[entry].acceptWhenLeft = true;
        struct Watch : WindowComponent {
            std::vector<std::string>& seen;
            explicit Watch(std::vector<std::string>& s) : seen(s) {}
            // This only records. Benign lets the event carry on, and the field number is checked
            // because zero names no control.
            Level TakeEvent(WindowManager& m) override {
                if (m.window.event() == Event::Accepted && m.window.field())
                    seen.push_back(m.window[m.window.field()].equate);
                return Level::Benign;
            }
        } watch(accepted);
        w.AddItem(watch);
        window = &w;
        w.Run();
    });
    Window& w = host.window("Animal Colour Files");
    auto animalsShown = [&] {
        std::vector<std::string> out;
        for (const auto& row : host.rows(w, "?Browse:2")) out.push_back(row[0]);
        return out;
    };
    EXPECT_EQ(animalsShown(), (std::vector<std::string>{"A1", "A3"}));  // Black is highlighted
    EXPECT_EQ(resets, 1);  // read once as the window opens, within its range
    // In code order row 3 is DU, which only A4 carries.
    host.pick(w, "?Browse:1", 3);  // Dun
    EXPECT_EQ(animalsShown(), std::vector<std::string>{"A4"});
    // No animal has BR, so the rows of the previous colour must be cleared, not left standing.
    host.pick(w, "?Browse:1", 2);  // Brown: none
    EXPECT_TRUE(animalsShown().empty());
    // One read at opening and one for each of the two picks make three; further reads are allowed.
    EXPECT_GE(resets, 3);
    host.focus(w, "?LOC:CODE");
    host.focus(w, "?Browse:1");  // left unchanged: accepted all the same
    host.type(w, "?LOC:CODE", "X");
    host.focus(w, "?Browse:1");  // typed and accepted once, not again on leaving
    // The first entry comes from leaving the field untouched, the second from typing X. A third
    // would mean that leaving accepted the typed value again.
    EXPECT_EQ(accepted, (std::vector<std::string>{"?LOC:CODE", "?LOC:CODE"}));
    host.close(w);
}

TEST_F(Controls, SpinBoxesStepWithinTheirRangeAndInsertCanPressAButton) {
    long lactation = 2;
    std::vector<long> seen;
    int inserts = 0;
    host.start([&] {
        // A local class cannot use the variables of the enclosing function, so it reaches them
        // through pointers, which must be set before Run starts the handlers.
        struct Cycles : WindowManager {
            Cycles() : WindowManager("ViewCycles", "Cycles") {}
            Level TakeNewSelection() override {
                if (window.field() == spin) seen->push_back(*value);
                return Level::Benign;
            }
            Level TakeAccepted() override {
                // The press is counted first and then passed to the base class, which keeps its
                // normal handling.
                if (window.field() == insert) ++*inserts;
                return WindowManager::TakeAccepted();
            }
            int spin = 0, insert = 0;
            long* value = nullptr;
            std::vector<long>* seen = nullptr;
            int* inserts = nullptr;
        } w;
        w.value = &lactation;
        w.seen = &seen;
        w.inserts = &inserts;
        w.spin = w.window.add(ControlType::Spin, "?LOC:LACTATIONNUMBER");
        w.window.setUse(w.spin, UseBinding::of(lactation));
        w.window[w.spin].picture = "@n2";
        w.window[w.spin].rangeHigh = 2;  // 0 .. the cow's lactation
        w.window[w.spin].rangeLow = 0;
        w.insert = w.window.add(ControlType::Button, "?Insert", "&Insert");
        w.window.mapKey(w.spin, Key::Insert, w.insert);
        w.Run();
    });
    Window& w = host.window("Cycles");
    host.focus(w, "?LOC:LACTATIONNUMBER");
    // Starting at 2, Up is stopped by the range, two Downs give 1 and 0, and the last two are
    // stopped again. A stopped step raises no new selection, so seen holds two values.
    for (int key : {Key::Up, Key::Down, Key::Down, Key::Down, Key::Down}) host.key(w, key);
    EXPECT_EQ(seen, (std::vector<long>{1, 0}));  // never above 2 nor below 0
    EXPECT_EQ(lactation, 0);
    EXPECT_EQ(host.screen(w, "?LOC:LACTATIONNUMBER"), "0");
    // The focus is still on the spin box, where the key is mapped, and the press arrives as the
    // button's own accepted event.
    host.key(w, Key::Insert);
    EXPECT_EQ(inserts, 1);
    host.close(w);
}

TEST(ImageControls, LearnTheirPicturesSizeAndTakeNothingButAPictureFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kovantra-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The three arrays hold headers without a complete picture, so the size has to be learnt from
    // the header alone.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 1, 0x2C, 0, 0, 0, 200, 8, 2, 0, 0, 0, 0};  // 300 x 200
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 64, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char bmp[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                 10, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF};  // 10 x -10 (top-down)
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is returned. Binary mode keeps the line-end bytes in the PNG header
    // unchanged.
    auto write = [&](const char* name, const unsigned char* bytes, std::size_t size) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        return (folder / name).string();
    };
    struct Case {
        std::string file;
        int width, height;
    };
    // A width of 0 marks a file that must be refused; the loop derives the expected result from
    // it.
    const Case cases[] = {
        {write("cow.png", png, sizeof png), 300, 200},
        {write("cow.gif", gif, sizeof gif), 64, 32},
        {write("cow.bmp", bmp, sizeof bmp), 10, 10},
        {write("notes.txt", reinterpret_cast<const unsigned char*>("no picture at all here....."), 26), 0, 0},
        {folder.string(), 0, 0},           // a folder
        {"//server/share/cow.png", 0, 0},  // a network path, never opened
        {"\\\\server\\share\\cow.png", 0, 0},
        {(folder / "missing.png").string(), 0, 0},
        {"", 0, 0},
    };
    // A picture header on a file past the size limit.
    const std::string large = write("large.png", png, sizeof png);
    // The header is the same one that cow.png is accepted with, so only the size, one byte over
    // the limit, can cause the refusal.
    std::filesystem::resize_file(large, classlib::kMaxImageFileSize + 1);
    Window w("Photo");
    const int image = w.add(ControlType::Image, "?Image1");
    EXPECT_FALSE(w.setImage(image, large));
    // All cases use the same control, so a refusal must also clear what the last picture left:
    // notes.txt follows the 10 x 10 bitmap and has to give 0, 0 and no file name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(w.setImage(image, c.file), c.width > 0);
        EXPECT_EQ(w[image].imageWidth, c.width);
        EXPECT_EQ(w[image].imageHeight, c.height);
        EXPECT_EQ(w[image].imageFile, c.width ? c.file : "");
    }
    std::filesystem::remove_all(folder);
}

TEST(WindowProperties, NumberedPropertiesAreKeptForTheHosts) {
    Window w("Frame");
    const int list = w.add(ControlType::List, "?Browse:1");
    w.setProperty(0x7A4C, "1");
    // The control number makes this a property of the list, kept apart from the window's own under
    // the same number.
    w.setProperty(0x7C9B, "12", list);
    EXPECT_EQ(w.property(0x7A4C), "1");
    EXPECT_EQ(w.property(0x7C9B, list), "12");
    EXPECT_EQ(w.property(0x7C9B), "");  // the window's own is another property
    EXPECT_EQ(w.property(31308), "1");  // 7A4CH by its decimal number
    // A number that was never set reads as an empty string.
    EXPECT_EQ(w.property(0x7A1A), "");
}
