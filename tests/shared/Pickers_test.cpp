// The pickers through the headless host: select mode hands the chosen row
// back in the record buffer, any other close gives the caller's buffer back,
// browse mode is a read-only list; the animal pickers' filters on every tab.
#include <gtest/gtest.h>

#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "shared/Pickers.h"
#include "shared/ProgramServices.h"
#include "dictionary/Vlk01.h"
#include "tests/shared/SharedFixture.h"

namespace {

using namespace dict;
using classlib::Window;

// Runs a picker on the host's thread and copies what it left behind into members. A test starts
// the picker, works its window, and reads those members after the gesture that closes it.
class PickersTest : public sharedtest::DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // The base set-up must run before this, as the path is built from its folder.
        GLO::CS03 = (folder_ / "ZkS03").string();
        shared::SORTBYNUMBER() = 0;
    }
    void TearDown() override {
        // The sort setting is global, so a value set by one test is cleared before the next one
        // starts.
        shared::SORTBYNUMBER() = 0;
        DataSetTest::TearDown();
    }
    static void sex(std::uint16_t code, const char* description) {
        // The buffer is cleared first so that no field of an earlier row is carried into the new
        // one.
        Access::ZKS03().ClearBuffer();
        CS03().SEX = code;
        CS03().DESCRIPTION = description;
        ASSERT_EQ(Access::ZKS03().Insert(), 0);
    }
    // Starts SelectSex on a thread of its own with the caller's buffer holding
    // code 7 "Caller"; `after` holds the buffer and the globals on return.
    Window& startSelectSex(int request) {
        // The request is captured by value: this function returns while the window is still open,
        // and a reference to its parameter would then dangle.
        host_.start([this, request] {
            CS03().SEX = 7;
            CS03().DESCRIPTION = "Caller";
            classlib::GlobalRequest() = request;
            shared::SelectSex();
            // The outcome is copied at once on the picker's own thread, before anything else can
            // change the globals or the record buffer.
            response = classlib::GlobalResponse();
            requestAfter = classlib::GlobalRequest();
            code = CS03().SEX;
            description = CS03().DESCRIPTION.clipped();
        });
        return host_.window("Select a Sex");
    }
    template <class Picker>
    Window& startAnimals(Picker picker, int request = classlib::SelectRecord) {
        // Picker and request are copied into the thread's function for the same reason as in
        // startSelectSex.
        host_.start([this, picker, request] {
            classlib::GlobalRequest() = request;
            picker();
            response = classlib::GlobalResponse();
            number = C10().ANIMALNUMBER;
            status = C10().BREEDINGSTATUS;
            lastMass = C10().LASTMASS;
        });
        return host_.window("Select an Animal");
    }
    std::vector<std::string> column(Window& w, int index) {
        std::vector<std::string> out;
        // The column index counts from 0, and at() throws if a row has fewer cells.
        for (const auto& row : host_.rows(w, "?Browse:1"))
            out.push_back(row.at(static_cast<std::size_t>(index)));
        return out;
    }

    classlib::HeadlessHost host_;
    // -1 marks a picker that has not returned yet.
    int response = -1, requestAfter = -1;
    std::uint16_t code = 0;
    std::string description;
    std::uint32_t number = 0;
    std::uint16_t status = 0, lastMass = 0;
};

TEST_F(PickersTest, AnEmptyCodeTableLeavesSelectDisabledAndTheBufferAsItWas) {
    Window& w = startSelectSex(classlib::SelectRecord);
    EXPECT_FALSE(host_.enabled(w, "?Select"));
    host_.press(w, "?Close");
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(description, "Caller");
    // The picker resets the global request, so it cannot reach the next window the caller opens.
    EXPECT_EQ(requestAfter, 0);
}

TEST_F(PickersTest, SelectModeReturnsTheChosenRowOrTheCallersBuffer) {
    sex(1, "Female");
    sex(2, "Male");
    sex(3, "Ox");
    Window& w = startSelectSex(classlib::SelectRecord);
    EXPECT_TRUE(host_.visible(w, "?Select"));
    // Rows count from 1 and stand in code order here, so row 2 is code 2, "Male".
    host_.doubleClick(w, "?Browse:1", 2);
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(description, "Male");

    Window& again = startSelectSex(classlib::SelectRecord);
    // Moving down first puts other rows under the highlight. The caller's 7 must come back even
    // so.
    host_.key(again, classlib::Key::Down);
    host_.key(again, classlib::Key::Down);
    host_.close(again);  // the close box after moving through the list
    EXPECT_EQ(response, classlib::RequestCancelled);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(description, "Caller");

    Window& typed = startSelectSex(classlib::SelectRecord);
    host_.tab(typed, "?CurrentTab", 2);  // description order
    // On the description tab typed letters locate the row without regard to case: "ox" finds "Ox",
    // and Enter chooses it.
    host_.keys(typed, "ox");
    host_.key(typed, classlib::Key::Enter);
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(description, "Ox");
}

// The program names each procedure as its window opens, so the file manager
// keeps a calling procedure's use of a file apart from the picker's: the
// chosen row must still reach the caller, and a picker closed without a
// choice must still give the caller's record back.
TEST_F(PickersTest, UnderTheProgramsProcedureNamesTheChoiceReachesACallerThatHasTheFileOpen) {
    sex(1, "Female");
    sex(2, "Male");
    // The services are global, so the earlier ones are kept and put back at the end of the test.
    const classlib::WindowServices previous = shared::useProgramServices(*vlk01::sharedErrors(), nullptr);
    for (const bool choose : {true, false}) {
        // Reset for each round, or the second would pass on the answer of the first.
        response = -1;
        host_.start([this] {
            // The name is set before the file is opened, so that this use of it is booked under
            // the caller and not under the picker.
            vlk01::sharedErrors()->setProcedureName("Caller");
            ASSERT_EQ(Relate::ZKS03().Open(), 0);
            CS03().SEX = 7;
            CS03().DESCRIPTION = "Caller";
            classlib::GlobalRequest() = classlib::SelectRecord;
            shared::SelectSex();
            response = classlib::GlobalResponse();
            code = CS03().SEX;
            description = CS03().DESCRIPTION.clipped();
            Relate::ZKS03().Close();
        });
        Window& w = host_.window("Select a Sex");
        if (choose) {
            host_.doubleClick(w, "?Browse:1", 2);
        } else {
            // Without this move the cancelled round would hardly try the restoring of the buffer,
            // as the highlight would not have left its first row.
            host_.key(w, classlib::Key::Down);
            host_.press(w, "?Close");
        }
        ASSERT_NE(response, -1);
        EXPECT_EQ(code, choose ? 2 : 7) << choose;
        EXPECT_EQ(description, choose ? "Male" : "Caller") << choose;
    }
    classlib::windowServices() = previous;
}

TEST_F(PickersTest, BrowseModeIsAReadOnlyListWhoseCloseCompletes) {
    sex(1, "Female");
    sex(2, "Male");
    // Request 0 opens browse mode. The double click on row 2 only moves the highlight, and closing
    // then leaves code 2 in the buffer instead of the caller's 7.
    Window& w = startSelectSex(0);
    EXPECT_FALSE(host_.visible(w, "?Select"));
    host_.doubleClick(w, "?Browse:1", 2);  // does not close the window
    ASSERT_TRUE(host_.isOpen("Select a Sex"));
    host_.press(w, "?Close");
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(requestAfter, 0);
    EXPECT_EQ(code, 2);  // the last highlighted row
}

TEST_F(PickersTest, TheSexPickerLeavesTheCallersAnimalFileOpen) {
    sex(1, "Female");
    int before = -1, after = -1;
    // Capturing the locals by reference works here because the window is closed before the test
    // function ends.
    host_.start([&] {
        ASSERT_EQ(Relate::ZTC10().Open(), 0);
        before = Access::ZTC10().OpenCount();
        classlib::GlobalRequest() = classlib::SelectRecord;
        shared::SelectSex();
        after = Access::ZTC10().OpenCount();
        Relate::ZTC10().Close();
    });
    Window& w = host_.window("Select a Sex");
    host_.press(w, "?Select");
    EXPECT_EQ(before, 1);
    // The picker must balance its own opens and closes: a count of 0 here would mean it had closed
    // the file under its caller.
    EXPECT_EQ(after, 1);
}

// Adds four animals that differ in status, class, sex and name, so that each filter and sort order
// gives a list of its own.
class AnimalPickersTest : public PickersTest {
  protected:
    void SetUp() override {
        PickersTest::SetUp();
        herdAnimal(1, "AB10", "Bella", 1, 0, 1, 410);
        herdAnimal(2, "AB2", "Annie", 1, 9, 1001, 0);  // left the herd
        herdAnimal(3, "AB3", "Carl", 2, 0, 2, 600);
        herdAnimal(4, "XX4", "Dora", 1, 9, 101, 0);  // not a herd animal
    }
    static void herdAnimal(std::uint32_t n, const char* code, const char* name, std::uint16_t sex,
                           std::uint16_t status, std::uint16_t animalClass, std::uint16_t mass) {
        animal(n, code, 60000, sex);
        changeAnimal(n, [&](ZTC10Record& c) {
            c.NAME = name;
            c.BREEDINGSTATUS = status;
            c.ANIMALCLASS = animalClass;
            c.LASTMASS = mass;
            c.HISTORYANIMALCODE = code;
            // The code is split after two characters: "AB10" gives the text "AB" and the number
            // 10. A test code needs two letters and then digits, or stoul throws.
            c.ANIMALCODETEXT = std::string(code).substr(0, 2);
            c.ANIMALCODENUMBER = static_cast<std::uint32_t>(std::stoul(std::string(code).substr(2)));
        });
    }
};

// As text AB10 sorts before AB3, since '1' is less than '3'; by number 3 comes before 10. By name
// the order is Annie, Bella, Carl, Dora, which gives AB2, AB10, AB3, XX4. The females lists drop
// only Carl and keep the departed and non-herd animals.
TEST_F(AnimalPickersTest, TheLiveListHidesDepartedAndNonHerdAnimalsOnEveryTab) {
    struct Case {
        const char* what;
        void (*picker)();
        int sortByNumber;
        int tab;
        std::vector<std::string> codes;
    } cases[] = {
        {"live, history code", shared::SelectLiveAnimals, 0, 1, {"AB10", "AB3"}},
        {"live, by number", shared::SelectLiveAnimals, 1, 1, {"AB3", "AB10"}},
        {"live, name", shared::SelectLiveAnimals, 0, 2, {"AB10", "AB3"}},
        {"all, history code", shared::SelectAllAnimals, 0, 1, {"AB10", "AB2", "AB3", "XX4"}},
        {"all, name", shared::SelectAllAnimals, 0, 2, {"AB2", "AB10", "AB3", "XX4"}},
        {"females, name", shared::SelectFemalesAlias, 0, 2, {"AB2", "AB10", "XX4"}},
        {"females, code", shared::SelectFemalesAlias, 0, 1, {"AB10", "AB2", "XX4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is made before the picker starts, so the window opens in the order asked
        // for.
        shared::SORTBYNUMBER() = c.sortByNumber;
        Window& w = startAnimals(c.picker);
        if (c.tab != 1) host_.tab(w, "?CurrentTab", c.tab);
        // Going to the top first makes the listed rows start from a known place after a change of
        // tab.
        host_.key(w, classlib::Key::CtrlHome);
        EXPECT_EQ(column(w, 0), c.codes);
        host_.press(w, "?Close");
    }
}

TEST_F(AnimalPickersTest, APickLeavesTheRowFieldsInTheBuffer) {
    Window& w = startAnimals(shared::SelectLiveAnimals);
    // By history code the live list is AB10, AB3, so row 2 is animal 3 with status 0 and mass 600.
    host_.doubleClick(w, "?Browse:1", 2);
    EXPECT_EQ(response, classlib::RequestCompleted);
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lastMass, 600);
}

}  // namespace
