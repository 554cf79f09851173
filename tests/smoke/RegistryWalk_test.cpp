// The smoke test over the procedure registry: mavro is started and logged
// into as a user does, a data set is chosen (a fresh one, or one holding a
// generated herd), and every registered procedure without arguments is
// started as the frame starts its commands, on a thread of its own, and
// closed as a user would: Escape, else Cancel, else Close. No message box may
// be fatal or name a missing file, and in Afrikaans no window may pop a
// "Not translated" notice or keep in English a title, button, prompt, radio,
// check box, tab or group text it has Afrikaans texts for. The walk grows by itself as libraries register more.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/Window.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Program.h"
#include "shared/LanguageSeeds.h"
#include "tests/shell/ShellFixture.h"
#include "tests/smoke/ProcedureWalk.h"

namespace smoke {
namespace {

using classlib::Window;

struct Case {
    const char* name;
    bool herd;
    int language;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RegistryWalk : public shell::testing::ShellFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        rt::setProgramEndHandler([this](int) { ++programEnds; });
    }
    void TearDown() override {
        ShellFixture::TearDown();
        rt::setProgramEndHandler({});
    }

    static Window* topOf(rt::ThreadId thread) {
        const auto& open = Window::openWindows();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if ((*it)->thread() == thread) return *it;
        return nullptr;
    }
    static bool isOpen(const Window* window) {
        const auto& open = Window::openWindows();
        return std::find(open.begin(), open.end(), window) != open.end();
    }
    static const classlib::Control* button(Window& window, std::string_view equate) {
        for (const classlib::Control& control : window.controls())
            if (rt::equalNoCase(control.equate, equate) && !control.hidden && !control.disabled)
                return &control;
        return nullptr;
    }

    // Escape, else Cancel, else Close; false when the window is still open.
    bool closeAsUser(Window& window) {
        host.key(window, classlib::Key::Esc);
        if (!isOpen(&window)) return true;
        for (const char* equate : {"?Cancel", "?Close"}) {
            if (!button(window, equate)) continue;
            host.press(window, equate);
            if (!isOpen(&window)) return true;
        }
        return false;
    }

    // Texts the window still shows in English although it has Afrikaans ones.
    static void checkAfrikaans(Window& window, const std::string& procedure,
                               std::vector<std::string>& problems) {
        const auto structure = shared::seededStructureOf(procedure);
        if (!structure) return;  // no Afrikaans texts
        const shared::StructureSeeds* seeds =
            shared::seedsFor(structure->first, procedure, structure->second);
        if (!seeds) return;
        const auto english = [&](const std::string& text) {
            const auto afrikaans = seeds->afrikaans(text);
            return afrikaans && *afrikaans != text;
        };
        if (english(window.title()))
            problems.push_back(procedure + ": the title \"" + window.title() + "\" stays in English");
        using classlib::ControlType;
        for (const classlib::Control& control : window.controls()) {
            switch (control.type) {
                case ControlType::Prompt:
                case ControlType::String:
                case ControlType::Button:
                case ControlType::Check:
                case ControlType::Option:
                case ControlType::Radio:
                case ControlType::Tab:
                case ControlType::Group:
                    if (english(control.text))
                        problems.push_back(procedure + ": the text \"" + control.text + "\" of " +
                                           control.equate + " stays in English");
                    break;
                default:
                    break;
            }
        }
    }

    // Starts one procedure as the frame does and closes what it opens.
    void walkOne(const std::string& name, std::vector<std::string>& problems) {
        const std::size_t shownBefore = messages.shown().size();
        const int endsBefore = programEnds;
        const rt::ThreadId thread = host.start([name] { classlib::callProcedure(name); });
        bool first = true;
        for (int round = 0; round < 10; ++round) {
            Window* window = topOf(thread);
            if (!window) break;
            if (first && GetParam().language == 2) checkAfrikaans(*window, name, problems);
            first = false;
            const std::string title = window->title();
            if (!closeAsUser(*window)) {
                problems.push_back(name + ": \"" + title + "\" does not close by Escape, Cancel or Close");
                host.close(*window);
            }
        }
        if (topOf(thread)) problems.push_back(name + ": windows stay open after ten closes");
        for (std::size_t i = shownBefore; i < messages.shown().size(); ++i) {
            const rt::MessageBox& box = messages.shown()[i].box;
            if (const std::string what = forbiddenMessage(box.caption, box.text); !what.empty())
                problems.push_back(name + ": " + what + " (\"" + box.caption + "\": \"" + box.text + "\")");
        }
        if (programEnds != endsBefore) problems.push_back(name + ": asked to end the program");
    }

    int programEnds = 0;
};

TEST_P(RegistryWalk, EveryProcedureStartsAndClosesCleanly) {
    if (GetParam().herd) {
        // The set the first start creates is DATA001 of the program folder.
        herd::HerdOptions options;
        options.animals = 300;
        options.years = 4;
        herd::generateHerd(folder / "DATA001", options);
    }
    startAs("boss");
    host.close(host.window("Data Sets"));  // chooses the first set
    host.settle();
    ASSERT_EQ(rt::currentFolder(), folder / "DATA001");
    Window& frame = host.window("Kovantra");
    if (GetParam().language == 2) {
        host.press(frame, "?Language:2");
        ASSERT_EQ(host.window("Kovantra w").title().rfind("Kovantra w", 0), 0u);  // the name is never translated
    }
    messages.clear();

    const std::vector<std::string> names = proceduresToWalk();
    // The walk is over what the libraries registered at their INIT.
    ASSERT_NE(std::find(names.begin(), names.end(), "SelectBreed"), names.end());
    std::vector<std::string> problems;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        walkOne(name, problems);
        ASSERT_TRUE(isOpen(&frame)) << name << " closed the frame";
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;

    host.close(frame);
    host.settle();
    EXPECT_EQ(host.openCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Smoke, RegistryWalk,
                         ::testing::Values(Case{"FreshEnglish", false, 1}, Case{"FreshAfrikaans", false, 2},
                                           Case{"HerdEnglish", true, 1}, Case{"HerdAfrikaans", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace smoke
