// The window model's shared facilities on screen (offscreen): graphs on Qt
// Charts and their popup commands, containers at designed positions, the
// busy cursor, list clicks with Ctrl and the right click, the Edit and
// Window menus' services, the icon theme, Qt's own texts in Afrikaans, and
// Print Setup as a page set-up.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "QtTesting.h"
#include "platform/classlib/GraphPrint.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/qt/QtGraph.h"
#include "platform/qt/QtLook.h"

using namespace classlib;

namespace {

// A window built by the test, run on its own thread; it writes down the
// events of its controls as "event field key".
class Built : public WindowManager {
  public:
    // The title serves as both arguments of the base class. The controls are added here, before
    // Run() opens the window, so the ids a test keeps from its build function are set by the time
    // the window is on screen.
    Built(const std::string& title, const std::function<void(Window&)>& build) : WindowManager(title, title) {
        build(window);
    }
    Level TakeEvent() override {
        // Events without a field belong to the window as a whole and are left out, so the last
        // entry of the log is about a control. The entry is written before the base class handles
        // the event.
        if (window.field())
            log.push_back(std::to_string(window.event()) + " " + std::to_string(window.field()) + " " +
                          std::to_string(window.keyCode()));
        return WindowManager::TakeEvent();
    }
    // Tests compare the last entry after settling the host, so it must be the event of the step
    // just made.
    std::vector<std::string> log;
};

struct QtFacilities : qttest::HostFixture {
    // Points at a local of the window's own thread, so it holds only while Run() is going on and
    // is null before and after.
    Built* built = nullptr;
    Window& open(const std::string& title, std::function<void(Window&)> build) {
        // Title and build function are captured by value because the procedure goes on after this
        // method has returned. What the build function itself captures by reference must still
        // outlive the window.
        host.start([this, title, build] {
            Built w(title, build);
            built = &w;
            w.Run();
            built = nullptr;
        });
        return window(title);
    }
    void closeWindow(Window& w) {
        w.userClose();
        // Settling lets the procedure act on the close and leave Run() while the test's variables,
        // to which controls may be bound, still exist.
        host.settle();
    }
};

}  // namespace

TEST_F(QtFacilities, AGraphIsDrawnWithQtChartsAndItsPopupCommandsAct) {
    int graph = 0;
    Window& w = open("Weights", [&](Window& win) {
        graph = win.add(ControlType::Graph, "?Graph");
        win.setGraph(
            graph, {"Weaning weights", "kg", GraphKind::Bar, {{"2020", 210}, {"2021", 230}, {"2022", 190}}});
        win.add(ControlType::Button, "?Close", "&Close");
    });
    // The same view is used for the rest of the test, so a change of graph kind has to redraw
    // inside it and not put another view in its place.
    qthost::GraphView* view = host.find(w)->graphView(graph);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->chartView()->chart()->title(), "Weaning weights");
    ASSERT_EQ(view->chartView()->chart()->series().size(), 1);
    EXPECT_EQ(view->chartView()->chart()->series().front()->type(), QAbstractSeries::SeriesTypeBar);

    // Pareto: the bars and the running share on an axis of its own.
    graphCommand(w, graph, GraphCommand::ShowPareto);
    host.settle();
    // The bars come first and the line of the running share second; the index used below depends
    // on that order.
    ASSERT_EQ(view->chartView()->chart()->series().size(), 2);
    EXPECT_EQ(view->chartView()->chart()->series()[1]->type(), QAbstractSeries::SeriesTypeLine);
    graphCommand(w, graph, GraphCommand::ShowLine);
    host.settle();
    // Back to one series: the share line of the Pareto graph must not stay behind when the kind
    // changes.
    ASSERT_EQ(view->chartView()->chart()->series().size(), 1);
    EXPECT_EQ(view->chartView()->chart()->series().front()->type(), QAbstractSeries::SeriesTypeLine);

    // Copy puts the picture on the clipboard; Save as picture writes a PNG.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so a picture found there can only come from this
    // command.
    graphCommand(w, graph, GraphCommand::Copy);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    QTemporaryDir folder;
    graphCommand(w, graph, GraphCommand::SavePicture);
    QFileDialog* save = nullptr;
    // The file dialog comes up while the command's procedure waits, so the test polls the
    // top-level widgets for it. Only a visible one counts, as a dialog object may exist without
    // being shown.
    ASSERT_TRUE(host.waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) save = d;
        return save != nullptr;
    }));
    // This is the object name Qt gives the name field in its own file dialog; a native dialog
    // would have no such child.
    auto* name = save->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // A full path makes the dialog's current folder irrelevant, and the temporary folder is
    // removed with its contents when the test ends.
    name->setText(folder.filePath("weights.png"));
    QTest::keyClick(name, Qt::Key_Return);
    host.settle();
    // An image that is missing or cannot be read loads as null, so this covers both the writing
    // and the format.
    EXPECT_FALSE(QImage(folder.filePath("weights.png")).isNull());
    closeWindow(w);
}

// The text a command prints (empty when it cannot run).
static std::string commandOutput(const std::string& command) {
    std::string out;
    // Reading to the end and then closing the pipe waits for the command to finish, so a file it
    // writes is complete on return. The exit status is not looked at: a command that fails shows
    // only by missing text or a missing file.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

TEST_F(QtFacilities, TwoGraphsPrintTogetherOnOnePage) {
    int top = 0, bottom = 0;
    Window& w = open("Two graphs", [&](Window& win) {
        top = win.add(ControlType::Graph, "?Top");
        win.setGraph(top, {"Births", "#", GraphKind::Bar, {{"Jan", 4}, {"Feb", 9}}});
        bottom = win.add(ControlType::Graph, "?Bottom");
        win.setGraph(bottom, {"Deaths", "#", GraphKind::Bar, {{"Jan", 1}, {"Feb", 2}}});
        win.add(ControlType::Button, "?Close", "&Close");
    });
    QTemporaryDir folder;
    const QString pdf = folder.filePath("graphs.pdf");
    // The host's printer is pointed at a PDF file before the print command, so that accepting the
    // dialog writes a file the test can examine.
    host.printer().setOutputFormat(QPrinter::PdfFormat);
    host.printer().setOutputFileName(pdf);
    printGraphs(w, {top, bottom});
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(host.waitUntil([&] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(shown); d && d->isVisible()) dialog = d;
        return dialog != nullptr;
    }));
    // Accepting in code stands for the Print button; the printing itself is done by the time the
    // host has settled.
    dialog->accept();
    host.settle();
    const std::string file = pdf.toStdString();
    // The line end is part of the text looked for, so a count such as 10 or 12 does not pass for
    // 1. The blanks must match pdfinfo's column layout.
    EXPECT_NE(commandOutput("pdfinfo " + file).find("Pages:           1\n"), std::string::npos);
    // Each half of the page holds a drawing.
    commandOutput("pdftoppm -r 30 -singlefile -png " + file + " " + folder.filePath("page").toStdString());
    // With -singlefile the tool adds only .png to the given name and no page number. At 30 dots
    // per inch the picture is small, which keeps the pixel count below quick.
    const QImage page(folder.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // Index 0 counts the dark pixels of the upper half and index 1 those of the lower. On a page
    // 350 rows high, rows 0 to 174 go to the first. Grey below 200 of 255 counts as ink, so the
    // paper and very pale shades do not.
    int inked[2] = {0, 0};
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) ++inked[y < page.height() / 2 ? 0 : 1];
    EXPECT_GT(inked[0], 100);
    EXPECT_GT(inked[1], 100);
    closeWindow(w);
}

TEST_F(QtFacilities, ARegionPlacesItsChildrenAtTheirDesignedPositions) {
    Window& w = open("Calendar", [](Window& win) {
        const int grid = win.add(ControlType::Region, "?Grid");
        for (int cell = 0; cell < 14; ++cell) {
            const int day = win.add(ControlType::Button, "?Day" + std::to_string(cell + 1),
                                    std::to_string(cell + 1), grid);
            // Seven cells to a row, 22 units apart across and 14 down, each 20 by 12. Cell 7, the
            // eighth day, lands at 0, 24 and cell 13, the fourteenth, at 132, 24, above the rule
            // at 40.
            win.setPosition(day, cell % 7 * 22, 10 + cell / 7 * 14, 20, 12);
        }
        win.setPosition(win.add(ControlType::Line, "?Rule", {}, grid), 0, 40, 154, 1);
        win.setPosition(win.add(ControlType::Box, "?Frame", {}, grid), 0, 0, 154, 42);
        win.add(ControlType::Button, "?OK", "&OK");
    });
    QWidget* first = widget(w, "?Day1");
    QWidget* eighth = widget(w, "?Day8");
    QWidget* fourteenth = widget(w, "?Day14");
    QWidget* ok = widget(w, "?OK");
    // Dialog units of the region's font: x a quarter of the average character, y an eighth of the line.
    const QFontMetrics metrics(first->parentWidget()->font());
    // The names tell how many units each measure spans: four across, eight down. The products
    // below are formed before the division, because dividing first would lose the fraction: with a
    // character 7 pixels wide, 132 * 7 / 4 is 231, but 132 * (7 / 4) is only 132.
    const int ux4 = metrics.averageCharWidth(), uy8 = metrics.height();
    // Geometry is relative to the parent, so the positions below can be compared only if the days
    // share one.
    EXPECT_EQ(first->parentWidget(), fourteenth->parentWidget());
    EXPECT_EQ(first->geometry(), QRect(0, 10 * uy8 / 8, 20 * ux4 / 4, 12 * uy8 / 8));
    EXPECT_EQ(eighth->geometry().topLeft(), QPoint(0, 24 * uy8 / 8));
    EXPECT_EQ(fourteenth->geometry().topLeft(), QPoint(132 * ux4 / 4, 24 * uy8 / 8));
    auto* rule = qobject_cast<QFrame*>(widget(w, "?Rule"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->frameShape(), QFrame::HLine);
    EXPECT_EQ(rule->geometry().top(), 40 * uy8 / 8);
    // The day buttons stand in the grid, not in the window's row of buttons.
    EXPECT_NE(ok->parentWidget(), first->parentWidget());
    // The region must ask for the full width of its widest child, the frame of 154 units, or a
    // layout could cut off the last day.
    EXPECT_GE(first->parentWidget()->minimumWidth(), 154 * ux4 / 4);
    closeWindow(w);
}

TEST_F(QtFacilities, TheBusyCursorShowsWhileCounted) {
    Window& w = open("Import", [](Window& win) { win.add(ControlType::Button, "?Close", "&Close"); });
    QWidget* top = host.find(w)->topWidget();
    // Two calls to set and two to clear: the first clear leaves a count of one and the wait cursor
    // stays, as it must when one busy step runs inside another. Only the second clear brings the
    // old cursor back.
    w.setBusy(true);
    w.setBusy(true);
    host.settle();
    EXPECT_EQ(top->cursor().shape(), Qt::WaitCursor);
    w.setBusy(false);
    host.settle();
    EXPECT_EQ(top->cursor().shape(), Qt::WaitCursor);
    w.setBusy(false);
    host.settle();
    EXPECT_NE(top->cursor().shape(), Qt::WaitCursor);
    closeWindow(w);
}

TEST_F(QtFacilities, ListClicksCarryCtrlAndARightClickReachesTheProcedure) {
    int list = 0;
    Window& w = open("Animals", [&](Window& win) {
        list = win.add(ControlType::List, "?Browse:1");
        win.setFormat(list, "40L(2)|M~Animal~@s10@");
        win.setRows(list, {{{"A1"}}, {{"A2"}}, {{"A3"}}});
        // The right click is asked for as an alert key, and it is as an AlertKey event that the
        // test finds it in the log.
        win[list].alertKeys.push_back(Key::MouseRight);
    });
    auto* table = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(table, nullptr);
    // Model index row 1 is the second row; the window model counts selections from 1, hence the 2
    // below.
    const QPoint second = table->visualRect(table->model()->index(1, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    host.settle();
    EXPECT_EQ(w[list].selection, 2);
    // Ctrl is carried in the key code: the plain click's code plus the offset for Ctrl.
    EXPECT_EQ(built->log.back(), std::to_string(Event::NewSelection) + " " + std::to_string(list) + " " +
                                     std::to_string(Key::MouseLeft + Key::CtrlOffset));
    const QPoint third = table->visualRect(table->model()->index(2, 0)).center();
    QTest::mousePress(table->viewport(), Qt::RightButton, Qt::NoModifier, third);
    // QTest sends the press and the release straight to the widget, so the context-menu event that
    // a platform would add is sent by hand between them.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, third, table->viewport()->mapToGlobal(third));
    QApplication::sendEvent(table->viewport(), &menu);
    QTest::mouseRelease(table->viewport(), Qt::RightButton, Qt::NoModifier, third);
    host.settle();
    // The right click selects the row under the pointer as well, so a popup would act on the row
    // the user sees beneath it.
    EXPECT_EQ(w[list].selection, 3);
    EXPECT_EQ(built->log.back(), std::to_string(Event::AlertKey) + " " + std::to_string(list) + " " +
                                     std::to_string(Key::MouseRight));
    closeWindow(w);
}

// Cells are drawn in their display styles and the rows' own colours; a
// selected cell takes its style's selected colours.
TEST_F(QtFacilities, AListDrawsItsCellsInTheirDisplayStylesAndColours) {
    int list = 0;
    Window& w = open("Styled", [&](Window& win) {
        list = win.add(ControlType::List, "?Browse:1");
        win.setFormat(list, "60L(2)YZ~Name~@s20@");
        ListStyle grey;
        // This grey reads the same from either end, as does the green below it; only the red of
        // the bold style and the third row's own colour show the byte order.
        grey.backColour = 0xCFCFCF;
        grey.selectedBackColour = 0x00FF00;
        ListStyle bold;
        bold.font = {"", -1, 0x0000FF, 700, -1};
        win.setListStyle(list, 1, grey);
        win.setListStyle(list, 2, bold);
        // After the text come four colour fields and then the number of the style. Rows one and
        // two name a style, row three has only a text colour of its own, 16711680 or 0xFF0000,
        // which is blue in this byte order, and row four gives nothing but its text.
        win.setRows(list, {{{"", "", "", "", "", "1"}},
                           {{"Bold", "", "", "", "", "2"}},
                           {{"Own", "16711680", "", "", "", ""}},
                           {{"Plain"}}});
    });
    auto* table = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel& model = *table->model();
    // A role without a value reads here as the colour of an empty brush, black, which is none of
    // the colours expected below. Whether a role has a value at all is therefore tested with
    // isValid().
    const auto brush = [&](int row, int role) { return model.data(model.index(row, 0), role).value<QBrush>().color(); };
    EXPECT_EQ(brush(0, Qt::BackgroundRole), QColor(0xCF, 0xCF, 0xCF));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::FontRole).value<QFont>().weight(), QFont::Bold);
    EXPECT_EQ(brush(1, Qt::ForegroundRole), QColor(0xFF, 0, 0));  // colours are 0x00BBGGRR
    // A colour of its own does not give a row a font: the list's font stays in force.
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::FontRole).isValid());
    EXPECT_EQ(brush(2, Qt::ForegroundRole), QColor(0, 0, 0xFF));
    for (const int role : {int(Qt::FontRole), int(Qt::ForegroundRole), int(Qt::BackgroundRole)})
        EXPECT_FALSE(model.data(model.index(3, 0), role).isValid()) << role;

    // What the screen shows of the first cell, near enough (the style may shade a selection).
    const QPoint first = table->visualRect(model.index(0, 0)).center();
    const auto shows = [&](const QColor& wanted) {
        // The first cell has no text, so the pixel at its centre is background and not part of a
        // letter. Each channel may be off by up to 31: for 0xCF, which is 207, anything from 176
        // to 238 passes.
        const QColor seen(table->viewport()->grab().toImage().pixel(first));
        return std::abs(seen.red() - wanted.red()) < 32 && std::abs(seen.green() - wanted.green()) < 32 &&
               std::abs(seen.blue() - wanted.blue()) < 32;
    };
    // The fourth row is selected first, so that the first cell is seen in its ordinary colours
    // before it is clicked and seen in its selected ones.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(model.index(3, 0)).center());
    host.settle();
    ASSERT_EQ(w[list].selection, 4);
    EXPECT_TRUE(shows(QColor(0xCF, 0xCF, 0xCF)));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    host.settle();
    ASSERT_EQ(w[list].selection, 1);
    EXPECT_TRUE(shows(QColor(0, 0xFF, 0)));
    closeWindow(w);
}

TEST_F(QtFacilities, EditAndWindowMenusActOnTheFocusedEntryAndTheFrame) {
    std::string name, note;
    Window& w = open("Animal", [&](Window& win) {
        // The bound strings are locals of the test and are written when an entry loses the focus,
        // so the window has to close before they go.
        win.setUse(win.add(ControlType::Entry, "?Name"), UseBinding::of(name));
        win.setUse(win.add(ControlType::Entry, "?Note"), UseBinding::of(note));
    });
    auto* nameEdit = qobject_cast<QLineEdit*>(widget(w, "?Name"));
    auto* noteEdit = qobject_cast<QLineEdit*>(widget(w, "?Note"));
    // Qt gives a widget the keyboard focus only in the active window, and the edit commands name
    // no window or control: they go by the focus.
    host.find(w)->topWidget()->activateWindow();
    nameEdit->setFocus();
    typeInto(nameEdit, "Bonsmara");
    nameEdit->selectAll();
    editCommand(EditCommand::Copy);
    EXPECT_EQ(clipboardText(), "Bonsmara");
    noteEdit->setFocus();
    host.settle();
    editCommand(EditCommand::Paste);
    // The widget has the text at once; the bound variable follows when the focus leaves the entry,
    // which for the note happens when the name takes it back.
    EXPECT_EQ(noteEdit->text(), "Bonsmara");
    nameEdit->setFocus();
    nameEdit->selectAll();
    editCommand(EditCommand::Cut);
    EXPECT_EQ(nameEdit->text(), "");
    noteEdit->setFocus();  // leaving the entry gives the model its text
    host.settle();
    // The name had reached its variable as Bonsmara when the focus first left it, so the empty
    // string here shows that the cut was passed on too.
    EXPECT_EQ(name, "");
    EXPECT_EQ(note, "Bonsmara");
    closeWindow(w);
}

TEST_F(QtFacilities, EveryMappedIconNameHasAnIconAndUnknownNamesShowText) {
    for (const char* name : {"~SmallTik.Ico",     "Cancel.ico",
                             "~Hist.Ico",         "~Cic.Ico",
                             "File.ico",          "Print.ico",
                             "Today.ico",         "YrPlus.ico",
                             "pvPdf.ico",         "~Delete.ico",
                             "Find.ico",          "Insert.ico",
                             "Angus.ico",         "Cow.ico",
                             "breed.ico",         "W.ico",
                             "Vet.ico",           "~BrowseOpen.ico",
                             "~BrowseSort.ico",   "~BrowseFilter.ico",
                             "~BrowseReset.ico",  "~BrowseRelated.ico",
                             "~BrowseExport.ico", "~BrowseTools.ico",
                             "~BrowseInfo.ico",   "~BrowseFont.ico",
                             "Up.ico",            "Down.ico",
                             "Exit.ico"}) {
        EXPECT_TRUE(qthost::hasIconMapping(name)) << name;
        EXPECT_FALSE(qthost::iconFor(name).isNull()) << name;
        const std::string theme = qthost::themeIconName(name);
        // An empty theme name means the icon does not come from the theme. Where there is a name,
        // the theme itself must hold that icon, as a misspelt one could otherwise go unnoticed
        // behind some other picture.
        if (!theme.empty()) {
            EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromStdString(theme))) << theme;
        }
    }
    EXPECT_EQ(QIcon::themeName(), qthost::kIconTheme);
    // The tag lists' tick boxes: told apart at a glance.
    const QImage ticked = qthost::iconFor("~browseboxon.ico").pixmap(16).toImage();
    // Asked for at the same size as the ticked one, so that the comparison below turns on the
    // drawing.
    const QImage unticked = qthost::iconFor("~browseboxoff.ico").pixmap(16).toImage();
    EXPECT_FALSE(ticked.isNull());
    EXPECT_FALSE(unticked.isNull());
    EXPECT_NE(ticked, unticked);
    EXPECT_TRUE(qthost::iconFor("Hereford.ico").isNull());  // no mapping: the control shows its text
    EXPECT_FALSE(qthost::hasIconMapping("Hereford.ico"));
}

// Every text a user can read in the file dialog: labels, buttons and their
// tips, the detail view's headings and the file-type list.
static std::set<QString> fileDialogTexts() {
    QFileDialog dialog(nullptr, {}, QDir::tempPath());
    // Qt's own dialog is needed because a native one has no child widgets to read the texts from.
    // The dialog is never shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A set, because only the presence of a text matters, and many occur more than once.
    std::set<QString> texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts.insert(label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        texts.insert(button->text());
        texts.insert(button->toolTip());
    }
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i) texts.insert(box->itemText(i));
    for (QTreeView* view : dialog.findChildren<QTreeView*>())
        for (int i = 0; view->model() && i < view->model()->columnCount(); ++i)
            texts.insert(view->model()->headerData(i, Qt::Horizontal).toString());
    // Buttons with only an icon, or without a tip, add an empty text; left in, it would be found
    // in both languages and count as untranslated.
    texts.erase(QString());
    return texts;
}

TEST_F(QtFacilities, QtsOwnButtonsAndDialogsFollowTheUsersLanguage) {
    const std::set<QString> english = fileDialogTexts();
    // Guards the loop below, which would pass without testing anything if no texts had been
    // gathered.
    ASSERT_TRUE(english.count("Look in:"));
    setUserLanguage("af");
    {
        // Words that read the same in both languages may stay; nothing else does.
        const std::set<QString> same{"Open", "&Open", "OK", QDir::tempPath(), "/"};
        // A second dialog is built after the switch, so these are the texts a newly opened dialog
        // shows.
        const std::set<QString> afrikaans = fileDialogTexts();
        for (const QString& text : english) {
            // Folder names in the dialog's lists are data and stay as they are, which is why texts
            // that begin with the temporary path are passed over.
            if (!same.count(text) && !text.startsWith(QDir::tempPath())) {
                EXPECT_FALSE(afrikaans.count(text)) << text.toStdString();
            }
        }
        // The loop shows only that the English texts are gone; these two show that the
        // translations stand in their place.
        EXPECT_TRUE(afrikaans.count("Kyk in:"));
        EXPECT_TRUE(afrikaans.count("Naam"));
        QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "&Ja");
        EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), "&Nee");
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Kanselleer");
        EXPECT_EQ(QCoreApplication::translate("QFontDialog", "&Size"), "&Grootte");
    }
    // The language is set for the whole program, so it goes back to English for the tests that
    // follow.
    setUserLanguage("en");
    QDialogButtonBox buttons(QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "&Yes");
}

TEST_F(QtFacilities, PrintSetupOpensAPageSetUpThatPrintsNothing) {
    // Starts as true, so that the false at the end has to come from the rejected dialog.
    bool confirmed = true;
    Window& w = open("Reports", [](Window& win) { win.add(ControlType::Button, "?Close", "&Close"); });
    // The call waits for the user, so it runs on a thread of its own while the test works the
    // dialog.
    const rt::ThreadId thread = host.start([&] { confirmed = printerSetup(w, "Print Setup"); });
    ASSERT_TRUE(host.waitUntil([&] { return host.waitingOn(thread) != nullptr; }));
    // The cast is itself a check: an ordinary print dialog would give null here.
    auto* dialog = qobject_cast<QPageSetupDialog*>(host.waitingOn(thread));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Print Setup");
    // The mnemonic mark is taken out first, or a button labelled &Print would slip past the
    // comparison.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_NE(button->text().remove('&'), "Print");
    dialog->reject();
    ASSERT_TRUE(host.waitUntil([&] { return host.waitingOn(thread) == nullptr; }));
    EXPECT_FALSE(confirmed);
    closeWindow(w);
}

TEST_F(QtFacilities, ALargerFontSizesTheControlsSoNoTextIsClipped) {
    int list = 0, entry = 0;
    Window& w = open("Herds", [&](Window& win) {
        win.add(ControlType::Prompt, "?NamePrompt", "Herd &name:");
        entry = win.add(ControlType::Entry, "?Name");
        // The picture sets the width: twenty characters, measured further down in the larger font.
        win[entry].picture = "@s20";
        list = win.add(ControlType::List, "?Browse:1");
        win.setFormat(list, "80L(2)|M~Herd~@s20@");
        win.setRows(list, {{{"Hoogland Angus"}}, {{"Bosveld Bonsmara"}}});
        win.add(ControlType::Button, "?Close", "&Close");
    });
    // What the font adapter does with the user's 14 pt font.
    for (int id : {list, entry, w.find("?NamePrompt"), w.find("?Close")}) {
        // The size is written straight into the control, so touch() has to follow to mark the
        // control as changed.
        w[id].font.size = 14;
        w.touch(id);
    }
    host.settle();
    auto* table = qobject_cast<QTableView*>(widget(w, "?Browse:1"));
    ASSERT_NE(table, nullptr);
    // The row height is a setting of the list's header and does not come from the font by itself,
    // so it is checked apart from the font.
    EXPECT_GE(table->verticalHeader()->defaultSectionSize(), table->fontMetrics().height());
    QWidget* edit = widget(w, "?Name");
    EXPECT_GE(edit->minimumWidth(), edit->fontMetrics().averageCharWidth() * 20);
    for (const char* equate : {"?NamePrompt", "?Close"}) {
        QWidget* shown = widget(w, equate);
        EXPECT_EQ(shown->font().pointSize(), 14) << equate;
        EXPECT_GE(shown->height(), shown->fontMetrics().height()) << equate;
    }
    closeWindow(w);
}

// The window itself on screen: it tells the model where it stands, takes
// its minimum size in its dialog units, is maximised and re-centred when the
// model asks, and a frame's wallpaper is tiled, centred or stretched as its
// placement properties say.
TEST_F(QtFacilities, TheWindowsPlaceMinimumSizeAndWallpaperFollowTheModel) {
    Window& w = open("Place", [](Window& win) {
        win.add(ControlType::Prompt, "?NamePrompt", "Herd &name as registered:");
        win.add(ControlType::Button, "?Close", "&Close");
    });
    QWidget* top = host.find(w)->topWidget();
    QWidget* content = host.find(w)->content();
    top->move(300, 200);
    top->resize(900, 600);  // larger than its controls need: a re-centre shrinks it
    host.settle();
    // The place was changed through Qt, not through the model, so the model can know it only if
    // the window reports its moves.
    EXPECT_EQ(w.place().x, top->x());
    EXPECT_EQ(w.place().width, top->width());
    // The window takes the size its controls need; it goes back on its old centre.
    const WindowPlace before = w.place();
    for (Control& c : w.controls()) {
        // Every control grows, so the size the window needs is no longer the one it was given
        // above.
        c.font.size = 24;
        w.touch(c.id);
    }
    // The old place is passed in because the centre to keep is that of the window before the fonts
    // changed. A window at 300 and 900 wide has its centre at 750; at 500 wide it would have to
    // start at 500.
    w.recentre(before);
    host.settle();
    // Had the width stayed the same, the checks of the centre would prove nothing. They allow one
    // pixel because halving an odd size drops a half.
    EXPECT_NE(top->width(), before.width);
    EXPECT_NEAR(top->x() + top->width() / 2, before.x + before.width / 2, 1);
    EXPECT_NEAR(top->y() + top->height() / 2, before.y + before.height / 2, 1);
    // A minimum size in dialog units of the window's font.
    w.setMinimumSize(400, 200);
    host.settle();
    const QFontMetrics metrics(content->font());
    // 400 units across are 100 average characters, and 200 units down are 25 lines of the window's
    // font.
    EXPECT_GE(content->minimumWidth(), 400 * metrics.averageCharWidth() / 4);
    EXPECT_GE(content->minimumHeight(), 200 * metrics.height() / 8);
    w.maximize();
    host.settle();
    EXPECT_TRUE(top->isMaximized());
    EXPECT_TRUE(w.place().maximized);
    closeWindow(w);

    // A frame with a red 8 x 8 wallpaper.
    QTemporaryDir folder;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = folder.filePath("Vlk.bmp");
    ASSERT_TRUE(red.save(picture));
    Window& frame = open("Frame", [&](Window& win) {
        win.add(ControlType::MenuBar, "?MenuBar");
        win[win.add(ControlType::Image, "?Wallpaper")].imageFile = qthost::fromQt(picture);
        win.setProperty(Prop::WallpaperTiled, "1");
    });
    QMdiArea* area = host.find(frame)->mdiArea();
    ASSERT_NE(area, nullptr);
    // Much larger than the picture of 8 by 8, so that the three placements give visibly different
    // results.
    area->resize(200, 100);
    host.settle();
    // When tiled, the brush holds the picture itself and Qt repeats it, so the texture keeps the
    // picture's own size.
    EXPECT_EQ(area->background().texture().size(), QSize(8, 8));  // tiled
    // An empty text switches a property off. Tiling is cleared first, so that only one placement
    // is set at a time.
    frame.setProperty(Prop::WallpaperTiled, "");
    frame.setProperty(Prop::WallpaperCentred, "1");
    host.settle();
    QImage drawn = area->background().texture().toImage();
    // When centred, the brush holds one picture as large as the whole area, with the wallpaper in
    // the middle: red at the centre, something else in the corner. The sizes must agree before the
    // pixels mean anything.
    ASSERT_EQ(drawn.size(), area->viewport()->size());
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
    EXPECT_NE(drawn.pixelColor(0, 0), QColor(Qt::red));
    frame.setProperty(Prop::WallpaperCentred, "");  // neither: stretched over the area
    host.settle();
    drawn = area->background().texture().toImage();
    // The corner tells stretched from centred, as the centre is red in both.
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::red));
    closeWindow(frame);
}


// The offscreen screen is 800 x 800: a window whose controls need more room
// opens inside it with its controls scrolling, and a stored place on a
// larger or a vanished screen is brought back inside.
TEST_F(QtFacilities, AWindowLargerThanItsScreenOpensInsideItAndHidesWhenTheModelSays) {
    Window& w = open("Large", [](Window& win) {
        const int region = win.add(ControlType::Region, "?Pages");
        // The box makes the region ask for 700 by 500 units: 175 average characters across, which
        // at 5 pixels each is already 875.
        win.setPosition(win.add(ControlType::Box, "?Page", {}, region), 0, 0, 700, 500);
        win.add(ControlType::Button, "?Close", "&Close");
    });
    QWidget* top = host.find(w)->topWidget();
    const QRect area = top->screen()->availableGeometry();
    // The test means something only if the content really needs more width than the screen has.
    ASSERT_GT(host.find(w)->content()->minimumSizeHint().width(), area.width());
    EXPECT_TRUE(area.contains(top->frameGeometry())) << top->frameGeometry().width() << "x"
                                                     << top->frameGeometry().height();
    QScrollArea* scroll = nullptr;
    // Climbs from the content through its parents and stops at the first scroll area, or at the
    // top with null if there is none.
    for (QWidget* p = host.find(w)->content(); p && !scroll; p = p->parentWidget())
        scroll = qobject_cast<QScrollArea*>(p);
    EXPECT_NE(scroll, nullptr);
    struct Case {
        rt::WindowPlacement stored;
    } cases[] = {{{5000, 4000, 300, 200, false}},   // on a screen no longer there
                 {{-50, 100, 3000, 2000, false}}};  // larger than the screen
    for (const Case& c : cases) {
        // Both stored places are applied to the same open window, and each has to be moved or
        // shrunk until the whole frame, title bar included, lies on the screen.
        host.find(w)->setPlacement(c.stored);
        host.settle();
        EXPECT_TRUE(area.contains(top->frameGeometry()))
            << c.stored.x << "," << c.stored.y << " " << c.stored.width << "x" << c.stored.height;
    }
    // Out of sight and back, as the model says.
    w.setWindowHidden();
    host.settle();
    EXPECT_FALSE(top->isVisible());
    w.setWindowHidden(false);
    host.settle();
    EXPECT_TRUE(top->isVisible());
    closeWindow(w);
}

// A look-up button and a description stand right of their field, by their
// order or because the model says so; the closing buttons stay at the bottom.
TEST_F(QtFacilities, LookUpButtonsAndDescriptionsStandBesideTheirFields) {
    Window& w = open("Beside", [](Window& win) {
        win.add(ControlType::Prompt, "?SirePrompt", "&Sire Code");
        win.add(ControlType::Entry, "?SireCode");
        win.add(ControlType::Button, "?LookupSire", "...");
        win.add(ControlType::String, "?SireName");
        win.add(ControlType::Prompt, "?BreedPrompt", "&Breed");
        const int breed = win.add(ControlType::Entry, "?Breed");
        win.add(ControlType::Prompt, "?StockPrompt", "&Stock");
        win.add(ControlType::Entry, "?Stock");
        // This description is added after the stock field, so its order alone would not put it
        // next to the breed; placeBeside() ties it to that field.
        win.placeBeside(win.add(ControlType::String, "?BreedDescription", "Bonsmara"), breed);
        win.setDefaultButton(win.add(ControlType::Button, "?OK", "OK"));
        win.setCancelButton(win.add(ControlType::Button, "?Cancel", "Cancel"));
    });
    auto besideOf = [&](const std::string& field, const std::string& other) {
        const QRect f = widget(w, field)->geometry(), o = widget(w, other)->geometry();
        // Beside means starting no further left than the field's right edge, with the centres at
        // most half the field's height apart. For a field 24 high, 12 pixels up or down still
        // count as the same line.
        return o.left() >= f.right() && std::abs(o.center().y() - f.center().y()) <= f.height() / 2;
    };
    EXPECT_TRUE(besideOf("?SireCode", "?LookupSire"));
    // The name follows the button and not the field directly, so a row can grow by more than one
    // control.
    EXPECT_TRUE(besideOf("?LookupSire", "?SireName"));
    EXPECT_TRUE(besideOf("?Breed", "?BreedDescription"));
    EXPECT_GT(widget(w, "?OK")->geometry().top(), widget(w, "?Stock")->geometry().bottom());
    // The OK button also comes after the stock field in the order, yet it must not be drawn up
    // beside it as a look-up button would be.
    EXPECT_FALSE(besideOf("?Stock", "?OK"));
    closeWindow(w);
}
