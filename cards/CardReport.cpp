// The cow and animal cards' run (see CardReport.h).
#include "cards/CardReport.h"

#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

namespace {

// The look-up files every card reads, opened for the run.
constexpr int kLookups[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTH10,  dict::file::ZKS05,
                            dict::file::ZTC10A, dict::file::ZTC10MD, dict::file::ZTF055, dict::file::ZTC50,
                            dict::file::ZTC90, dict::file::ZTC30,  dict::file::ZTL10,  dict::file::ZTC15,
                            dict::file::ZTC16, dict::file::ZTP10,  dict::file::ZTB90};

class CardProcess : public report::ViewProcess {
  public:
    CardProcess(classlib::ViewSource& view, shared::ReportFrame& frame, CardLayout& layout, CardOptions options)
        : ViewProcess(view), frame_(frame), layout_(layout), options_(options) {}

    int TakeRecord() override {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const bool cow = layout_.kind == CardKind::Cow;
        layout_.today = frame_.today;
        if (cow)
            layout_.title = afrikaans ? "Koeikaart" : "Cow Card";
        else
            layout_.title = afrikaans ? "Dierkaart" : "Animal Card";
        layout_.clearSecondLine();
        layout_.retainPercent = {};
        const auto& row = dict::W50();
        CowCard card = workOutCard(row.ANIMALNUMBER, row.COLOURCODE.clipped(), options_.departures, options_.values);
        layout_.sex = dict::C10().SEX == 1 ? (afrikaans ? "V" : "F") : "M";
        layout_.card = &card;
        layout_.averages = {};
        print("CARDHEADER");
        if (card.calves.empty()) {
            layout_.row = {};
            print("CALVINGDETAIL");
            print("CALVINGTOTALS");
        } else {
            // Retained over the calves whose fate is known (on file): a calf
            // missing from the animal file is neither.
            if (options_.departures) layout_.retainPercent = percent(card.retained, card.retained + card.departed);
            for (CalfRow& calf : card.calves) {
                layout_.averages.add(calf);
                layout_.secondLine(calf);
                layout_.row = calf;
                print("CALVINGDETAIL");
            }
            print("CALVINGTOTALS");
            if (options_.departures) leftHerdLines(card);
            if (card.hasValues) {
                layout_.valuesHeading = (afrikaans ? "Teelwaardes vir " : "Breeding values for ") +
                                        dict::C10().ANIMALCODE.clipped() + (afrikaans ? " soos op " : " as on ") +
                                        rt::format(card.valuesDate, "@d6");
                print("BLUPVALUES");
            }
        }
        layout_.card = nullptr;
        if (recordsProcessed() < frame_.workFileCount) print("DETAILBREAK");
        return report::LevelBenign;
    }

  private:
    void print(const char* band) { frame_.Print(*layout_.report.band(band)); }

    // One line per left-herd reason of the departed calves, in code order.
    void leftHerdLines(const CowCard& card) {
        for (const auto& [code, count] : card.leftHerd) {
            dict::Access::ZTL10().ClearBuffer();
            dict::L10().LEFTHERDCODE = code;
            if (dict::Access::ZTL10().TryFetch(shared::keyIndex("L10:LEFTHERDCODEKEY")) != 0)
                dict::Access::ZTL10().ClearBuffer();
            layout_.leftHerdCode = code;
            layout_.leftHerdDescription = dict::L10().LEFTHERDDESCRIPTION.clipped();
            layout_.leftHerdPercent = percent(count, card.departed);
            print("LEFTHERDDESCRIPTIONS");
        }
    }

    shared::ReportFrame& frame_;
    CardLayout& layout_;
    CardOptions options_;
};

}  // namespace

void runCardReport(const std::string& procedure, CardLayout& layout, CardOptions options) {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    for (int file : kLookups) dict::access(file).Open();
    {
        std::vector<int> fields;
        for (const char* label : {"W50:ANIMALCODENUMBER", "W50:ANIMALCODE", "W50:ANIMALNUMBER", "W50:SIRENUMBER",
                                  "W50:COLOURCODE"})
            fields.push_back(shared::fieldIndex(label));
        classlib::RelationManagerView view(rows, fields);
        if (shared::SORTBYNUMBER())
            view.setOrder({{0, false}, {1, false}});
        else
            view.setOrder({{1, false}});
        shared::ReportFrame frame("vlk3a", procedure, layout.report);
        frame.countWorkFile = true;
        CardProcess process(view, frame, layout, options);
        frame.Run(process);
    }
    for (int file : kLookups) dict::access(file).Close();
    rows.Close();
}

}  // namespace vlk3a
