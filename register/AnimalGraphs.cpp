// AnimalGraphs: three graphs that sum up the herd, counted in one pass over
// the animal file as the window opens: the herd ratio (in the herd and
// departed, by sex), the herd analysis (the females still in the herd by
// state, age and calvings) and the expected calvings of the nine months from
// the current one. It changes nothing.
//
// An expected calving is counted only inside those nine months, its year
// compared too; one further ahead is said once per opening.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/KeyedFile.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"

namespace vlk04 {

namespace {

using classlib::ControlType;
using classlib::Level;

struct HerdCounts {
    std::array<long, 4> ratio{};     // AF, HF, AM, HM
    std::array<long, 8> analysis{};  // Cic, NotC, H<1Yr, H>1Yr, 1C/K, 2C/K, 3C/K, 4+C/K
    std::array<long, 9> calvings{};  // the current month and the eight after it
};

// Months from the current month to the month of `date` (either may be negative or far).
int monthsAhead(std::int64_t today, std::int64_t date) {
    return (rt::year(date) - rt::year(today)) * 12 + rt::month(date) - rt::month(today);
}

// Adds one animal; false when its expected calving lies beyond the nine months.
bool countAnimal(const dict::ZTC10Record& animal, std::int64_t today, HerdCounts& counts) {
    const int sex = animal.SEX, status = animal.BREEDINGSTATUS;
    if (animal.ANIMALCLASS != 101 && (sex == 1 || sex == 2) && status <= 9)
        ++counts.ratio[static_cast<std::size_t>((sex - 1) * 2 + (status == 9 ? 1 : 0))];
    if (sex != 1 || status == 9) return true;
    const int calvings = animal.LACTATIONNUMBER;
    if (status == 1)
        ++counts.analysis[0];
    else if (calvings > 0)
        ++counts.analysis[1];
    if (calvings == 0) {
        const bool older = animal.DATEOFBIRTH == 0 || today - animal.DATEOFBIRTH > 365;
        ++counts.analysis[older ? 3 : 2];
    } else {
        ++counts.analysis[static_cast<std::size_t>(3 + std::min(calvings, 4))];
    }
    if (animal.EXPECTEDCALVINGDATE == 0) return true;
    const int ahead = monthsAhead(today, animal.EXPECTEDCALVINGDATE);
    if (ahead < 0) return true;
    if (ahead >= 9) return false;
    ++counts.calvings[static_cast<std::size_t>(ahead)];
    return true;
}

class AnimalGraphsWindow : public classlib::WindowManager {
  public:
    AnimalGraphsWindow() : WindowManager("AnimalGraphs", "Herd Analysis") {
        StyleKind = 2;
        ratio_ = window.add(ControlType::Graph, "?HerdRatio");
        calvings_ = window.add(ControlType::Graph, "?ExpectedCalvings");
        analysis_ = window.add(ControlType::Graph, "?HerdAnalysis");
    }

    void OpenFiles() override {
        for (int file : {dict::file::ZTC10, dict::file::ZTC10A}) dict::relate(file).Open();
    }
    void CloseFiles() override {
        for (int file : {dict::file::ZTC10A, dict::file::ZTC10}) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        count();
        draw();
        return level;
    }

  private:
    // One pass that reads only the fields counted (and the code and date a
    // warning names), in the file's own order.
    void count() {
        const std::int64_t today = rt::today();
        storage::KeyedFile& file = *dict::access(dict::file::ZTC10).File();
        std::vector<int> fields;
        for (const char* label : {"C10:ANIMALCLASS", "C10:SEX", "C10:BREEDINGSTATUS", "C10:LACTATIONNUMBER",
                                  "C10:DATEOFBIRTH", "C10:EXPECTEDCALVINGDATE", "C10:ANIMALCODE"})
            fields.push_back(shared::fieldIndex(label));
        // The first animal whose calving lies too far ahead is named once the
        // pass has ended (a message waits for the user; the pass does not).
        std::optional<dict::ZTC10Record> tooFar;
        file.scan(keyIndex(file.declaration(), "NAMEKEY"), nullptr, 0, nullptr, fields,
                  [&](const unsigned char* image) {
                      dict::ZTC10Record animal;
                      std::memcpy(&animal, image, sizeof animal);
                      if (!countAnimal(animal, today, counts_) && !tooFar) tooFar = animal;
                  });
        if (tooFar)
            rt::message("Unable to find month # " + std::to_string(rt::month(tooFar->EXPECTEDCALVINGDATE)) +
                            "|Animal " + tooFar->ANIMALCODE.clipped() + "|Date " +
                            rt::format(tooFar->EXPECTEDCALVINGDATE, "@d17"),
                        "Warning!", rt::Icon::Exclamation);
    }

    void draw() {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        static const char* const ratioLabels[2][4] = {{"AF", "HF", "AM", "HM"}, {"AV", "HV", "AM", "HM"}};
        show(ratio_, afrikaans ? "Kudde Samestelling" : "Herd Ratio", counts_.ratio,
             [&](std::size_t i) { return ratioLabels[afrikaans][i]; });
        static const char* const analysisLabels[2][8] = {
            {"Cic", "NotC", "H<1Yr", "H>1Yr", "1C/K", "2C/K", "3C/K", "4+C/K"},
            {"Sik", "NieS", "V<1Jr", "V>1Jr", "1C/K", "2C/K", "3C/K", "4+C/K"}};
        show(analysis_, afrikaans ? "Kudde Ontleding" : "Herd Analysis", counts_.analysis,
             [&](std::size_t i) { return analysisLabels[afrikaans][i]; });
        static const char* const months[2][12] = {
            {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
            {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Des"}};
        const std::size_t first = static_cast<std::size_t>(rt::month(rt::today())) - 1;
        show(calvings_, afrikaans ? "Verwagte kalwings" : "Expected calvings", counts_.calvings,
             [&](std::size_t i) { return months[afrikaans][(first + i) % 12]; });
    }

    // One graph: a point per count, named by `label`.
    template <std::size_t N, class Label>
    void show(int control, const char* title, const std::array<long, N>& counts, Label label) {
        classlib::GraphData graph;
        graph.title = title;
        graph.axisLabel = shared::GLO().LANGUAGENO == 2 ? "# Diere" : "# Animals";
        for (std::size_t i = 0; i < N; ++i) graph.points.emplace_back(label(i), counts[i]);
        window.setGraph(control, std::move(graph));
    }

    HerdCounts counts_;
    int ratio_ = 0, calvings_ = 0, analysis_ = 0;
};

}  // namespace

void AnimalGraphs() {
    AnimalGraphsWindow window;
    window.Run();
}

}  // namespace vlk04
