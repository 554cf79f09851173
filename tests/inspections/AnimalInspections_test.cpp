// Inspections through the headless host: new inspections numbered one above
// the highest with their date text, a birth group entered twice adding each
// animal once (departed and other-breed animals left out), the counters over
// the whole inspection, Toggle and Multi with the buttons following, a
// double-click toggling and opening the form, the animal form's remark
// deciding the passed flag, and an inspection deleted with its animals.
#include <string>

#include "inspections/Vlk07.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "tests/codetables/CodeTableTest.h"

namespace {

using namespace dict;
using classlib::Window;
using Values = std::vector<std::string>;

class AnimalInspectionsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        add(file::ZTB10, {{"B10:BREEDCODE", "BON"}, {"B10:BREEDDESCRIPTION", "Bonsmara"}});
        add(file::ZTG10, {{"G10:GROUPCODE", "G1"}, {"G10:GROUPDESCRIPTION", "Spring"}});
        add(file::ZTB17, {{"B17:BREEDCODE", "BON"}, {"B17:REJECTIONCODE", "OK"}, {"B17:REJECTIONREASON", "Good"},
                          {"B17:THISPASSED", "1"}});
        add(file::ZTB17, {{"B17:BREEDCODE", "BON"}, {"B17:REJECTIONCODE", "LEG"}, {"B17:REJECTIONREASON", "Legs"},
                          {"B17:THISPASSED", "0"}});
        animal(1, "C1", "BON", "G1", 1);
        animal(2, "A1", "BON", "G1", 1);
        animal(3, "B1", "BON", "G1", 1);
        animal(4, "D1", "BON", "G1", 9);  // departed
        animal(5, "E1", "SIM", "G1", 1);  // another breed
        animal(6, "F1", "BON", "G2", 1);  // another group
    }
    static void animal(int number, const char* code, const char* breed, const char* group, int status) {
        add(file::ZTC10, {{"C10:ANIMALNUMBER", std::to_string(number)},
                          {"C10:ANIMALCODE", code},
                          {"C10:BREEDCODE", breed},
                          {"C10:GROUPCODE", group},
                          {"C10:BREEDINGSTATUS", std::to_string(status)}});
    }
    // A new inspection through its form.
    void newInspection(Window& w, const std::string& date, const char* inspector) {
        host_.press(w, "?Insert:3");
        Window& form = host_.window("Edit Animal Inspections");
        host_.type(form, "?B21:INSPECTIONDATE", date);
        host_.type(form, "?B21:INSPECTOR", inspector);
        host_.press(form, "?OK");
    }
    void addGroup(Window& w) {
        host_.press(w, "?AddBirthGroup");
        Window& group = host_.window("Add Birth Group to Inspection Animals");
        host_.type(group, "?LOC:BREEDCODE", "BON");
        host_.type(group, "?LOC:GROUPCODE", "G1");
        host_.press(group, "?OK");
    }
    Values animals(Window& w) { return shown(w, 0, "?List"); }
    std::string counter(Window& w, const char* equate) { return rt::trim(host_.screen(w, equate)); }
};

TEST_F(AnimalInspectionsTest, NewInspectionsGroupsAndCounters) {
    Window& w = start(vlk07::AnimalInspections, "Animal Inspections");
    for (const char* button : {"?AddBirthGroup", "?Insert", "?EditResults"}) EXPECT_FALSE(host_.enabled(w, button));

    const std::int32_t day = rt::dayNumber(2021, 3, 10);
    newInspection(w, rt::format(day, "@d17"), "J Inspector");
    newInspection(w, rt::format(day + 1, "@d17"), "K Inspector");
    EXPECT_EQ(column(file::ZTB21, "B21:INSPECTIONNUMBER"), (Values{"1", "2"}));
    EXPECT_EQ(column(file::ZTB21, "B21:INSPECTIONDATESTR"), (Values{"20210310", "20210311"}));
    // An inspection without animals.
    EXPECT_TRUE(host_.enabled(w, "?AddBirthGroup"));
    EXPECT_TRUE(host_.enabled(w, "?Insert"));
    for (const char* button : {"?Toggle", "?Print", "?MultiDelete"}) EXPECT_FALSE(host_.enabled(w, button));

    // Inspection 1: the group's animals of the breed still in the herd, once however often it is added.
    host_.pick(w, "?Browse:1", 1);
    addGroup(w);
    addGroup(w);
    EXPECT_EQ(animals(w), (Values{"A1", "B1", "C1"}));
    EXPECT_EQ(column(file::ZTB22, "B22:ANIMALCODE").size(), 3u);
    EXPECT_EQ(counter(w, "?LOC:COUNT"), "3");
    EXPECT_EQ(counter(w, "?LOC:PASSED"), "0");
    EXPECT_TRUE(host_.enabled(w, "?Toggle"));
    EXPECT_FALSE(host_.enabled(w, "?MultiDelete"));

    // Mark two and remove them together; nothing is marked afterwards.
    host_.pick(w, "?List", 1);
    host_.press(w, "?Toggle");
    host_.pick(w, "?List", 2);
    host_.press(w, "?Toggle");
    // In file order (the group's order C1, A1, B1) the list's first two, A1 and B1, are marked.
    EXPECT_EQ(column(file::ZTB22, "B22:MARKRECORD"), (Values{"0", "1", "1"}));
    EXPECT_TRUE(host_.enabled(w, "?MultiDelete"));
    host_.press(w, "?MultiDelete");
    EXPECT_EQ(animals(w), (Values{"C1"}));
    EXPECT_EQ(counter(w, "?LOC:COUNT"), "1");
    EXPECT_FALSE(host_.enabled(w, "?MultiDelete"));

    // The date tab orders by the date text.
    host_.tab(w, "?CurrentTab", 2);
    EXPECT_EQ(shown(w, 2), (Values{"J Inspector", "K Inspector"}));
    host_.press(w, "?Close");
}

TEST_F(AnimalInspectionsTest, TheAnimalFormsRemarkDecidesThePassedFlag) {
    add(file::ZTB21, {{"B21:INSPECTIONNUMBER", "1"}, {"B21:INSPECTOR", "J"}});
    Window& w = start(vlk07::AnimalInspections, "Animal Inspections");
    struct Case {
        const char* animal;
        const char* remark;
        bool ticked;
        const char* passed;
    } cases[] = {
        {"A1", "ok", false, "1"},   // a passing remark, whatever the box
        {"B1", "LEG", true, ""},    // a failing remark clears it
        {"C1", "", true, "1"},      // no remark: the box
        {"F1", "", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animal);
        host_.press(w, "?Insert");
        Window& form = host_.window("Edit Animal Inspection Results");
        EXPECT_EQ(rt::clip(host_.screen(form, "?C10:ANIMALCODE")), "");  // a new row starts blank
        host_.type(form, "?C10:ANIMALCODE", c.animal);
        EXPECT_EQ(rt::clip(host_.screen(form, "?B22:BREEDCODE")), "BON");
        if (c.ticked) host_.press(form, "?B22:PASSEDINSPECTION");
        host_.type(form, "?B22:REJECTIONCODE", c.remark);
        host_.press(form, "?OK");
    }
    EXPECT_EQ(column(file::ZTB22, "B22:ANIMALCODE"), (Values{"A1", "B1", "C1", "F1"}));
    EXPECT_EQ(column(file::ZTB22, "B22:ANIMALNUMBER"), (Values{"2", "3", "1", "6"}));
    EXPECT_EQ(column(file::ZTB22, "B22:PASSEDINSPECTION"), (Values{"1", "", "1", "0"}));
    EXPECT_EQ(counter(w, "?LOC:PASSED"), "2");
    // Each animal once, the last added sorting last; each remark with its text.
    EXPECT_EQ(animals(w), (Values{"A1", "B1", "C1", "F1"}));
    EXPECT_EQ(shown(w, 8, "?List"), (Values{"Good", "Legs", "", ""}));
    // A double-click marks the row and opens its form.
    host_.doubleClick(w, "?List", 1, 1);
    Window& form = host_.window("Edit Animal Inspection Results");
    host_.press(form, "?Cancel");
    EXPECT_EQ(column(file::ZTB22, "B22:MARKRECORD"), (Values{"1", "0", "0", "0"}));
    host_.press(w, "?Close");
}

TEST_F(AnimalInspectionsTest, DeletingAnInspectionAsksTwiceAndTakesItsAnimals) {
    add(file::ZTB21, {{"B21:INSPECTIONNUMBER", "1"}, {"B21:INSPECTOR", "J"}});
    add(file::ZTB21, {{"B21:INSPECTIONNUMBER", "2"}, {"B21:INSPECTOR", "K"}});
    add(file::ZTB22, {{"B22:INSPECTIONNUMBER", "1"}, {"B22:ANIMALCODE", "A1"}, {"B22:ANIMALNUMBER", "2"}});
    add(file::ZTB22, {{"B22:INSPECTIONNUMBER", "2"}, {"B22:ANIMALCODE", "B1"}, {"B22:ANIMALNUMBER", "3"},
                      {"B22:PASSEDINSPECTION", "1"}});
    Window& w = start(vlk07::AnimalInspections, "Animal Inspections");
    EXPECT_EQ(animals(w), Values{"A1"});
    host.answer("Yes");
    host.answer("No");
    host_.press(w, "?Delete:3");
    EXPECT_EQ(column(file::ZTB21, "B21:INSPECTIONNUMBER").size(), 2u);
    host.answer("Yes");
    host.answer("Yes");
    host_.press(w, "?Delete:3");
    EXPECT_EQ(column(file::ZTB21, "B21:INSPECTIONNUMBER"), Values{"2"});
    EXPECT_EQ(column(file::ZTB22, "B22:ANIMALCODE"), Values{"B1"});
    // The next inspection's animals and counters show.
    EXPECT_EQ(animals(w), Values{"B1"});
    EXPECT_EQ(counter(w, "?LOC:PASSED"), "1");
    host_.press(w, "?Close");
}

TEST_F(AnimalInspectionsTest, ResultsTypedInPlaceGoIntoTheAnimalsOnClosing) {
    const std::int32_t day = rt::dayNumber(2021, 3, 10);
    add(file::ZTB21, {{"B21:INSPECTIONNUMBER", "1"}, {"B21:INSPECTIONDATE", std::to_string(day)},
                      {"B21:INSPECTOR", "An Inspector With A Very Long Name"}});
    for (const char* code : {"A1", "B1", "C1", "ZZ"})
        add(file::ZTB22, {{"B22:INSPECTIONNUMBER", "1"}, {"B22:ANIMALCODE", code}, {"B22:BREEDCODE", "BON"}});
    auto inspected = [](const char* code, std::int32_t date) {
        ASSERT_EQ(dict::Access::ZTC10().Open(), 0);
        dict::Access::ZTC10().ClearBuffer();
        C10().ANIMALCODE = code;
        ASSERT_EQ(dict::Access::ZTC10().TryFetch(dict::findKey("C10:ANIMALCODEKEY")->index), 0);
        C10().INSPECTEDDATE = date;
        C10().INSPECTEDBY = "Earlier";
        ASSERT_EQ(dict::Access::ZTC10().TryUpdate(), 0);
        dict::Access::ZTC10().Close();
    };
    inspected("A1", day);      // the same day: written again
    inspected("B1", day + 2);  // a later inspection: kept
    int picks = 0;
    classlib::registerProcedure("BreedRejections", [&picks] {
        classlib::GlobalRequest() = 0;
        ++picks;
        classlib::GlobalResponse() = classlib::RequestCancelled;
    });
    Window& w = start(vlk07::AnimalInspections, "Animal Inspections");
    host_.press(w, "?EditResults");
    Window& results = host_.window("Edit Inspection Results");
    auto remark = [&](int row, const char* code) {
        host_.doubleClick(results, "?List", row, 3);
        host_.type(results, "?EditInPlace", code);
        host_.key(results, classlib::Key::Enter);
    };
    remark(1, "ok");  // in capitals; passes
    remark(2, "leg");
    remark(3, "XX");  // not a remark of the breed: the picker, cancelled, keeps the cell
    EXPECT_EQ(picks, 1);
    host_.key(results, classlib::Key::Esc);
    EXPECT_EQ(shown(results, 2, "?List"), (Values{"OK", "LEG", "", ""}));
    EXPECT_EQ(shown(results, 3, "?List"), (Values{"Good", "Legs", "", ""}));
    host_.press(results, "?Close");
    classlib::unregisterProcedure("BreedRejections");

    EXPECT_EQ(column(file::ZTB22, "B22:PASSEDINSPECTION"), (Values{"1", "", "", ""}));
    // In file order C1, A1, B1 ...: A1 written (the same day, the inspector cut to 25), B1 kept (a
    // later inspection), C1 without a remark untouched.
    EXPECT_EQ(column(file::ZTC10, "C10:INSPECTEDBY"),
              (Values{"", "An Inspector With A Very", "Earlier", "", "", ""}));
    EXPECT_EQ(column(file::ZTC10, "C10:REJECTIONCODE"), (Values{"", "OK", "", "", "", ""}));
    EXPECT_EQ(column(file::ZTC10, "C10:PASSEDINSPECTION"), (Values{"0", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(column(file::ZTB22, "B22:ANIMALNUMBER"), (Values{"2", "0", "0", "0"}));
    host_.press(w, "?Close");
}

}  // namespace
