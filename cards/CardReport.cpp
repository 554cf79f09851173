// The cow and animal cards' run (see CardReport.h).
#include "cards/CardReport.h"

#include <memory>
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
                            dict::file::ZTC16, dict::file::ZTP10,  dict::file::ZTB90,  dict::file::ZTB91,
                            dict::file::ZTB92,  dict::file::ZTP53,  dict::file::ZKS50,  dict::file::ZKS09};

// A report that checks its source itself: an empty work file is "Data shortage".
class CheckedFrame : public shared::ReportFrame {
  public:
    using ReportFrame::ReportFrame;
    // A count below zero is treated like an empty file, so the run goes no further on either.
    bool NoData() override { return dict::Access::ZTW50().Records() <= 0; }
};

// Each work-file row becomes one card. TakeRecord works the whole card out first and then prints
// its bands, because the bands read their values through layout_ at the moment they are printed.
class CardProcess : public report::ViewProcess {
  public:
    CardProcess(classlib::ViewSource& view, shared::ReportFrame& frame, CardLayout& layout, CardOptions options)
        : ViewProcess(view), frame_(frame), layout_(layout), options_(options) {}

    int TakeRecord() override {
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        const CardKind kind = layout_.design.kind;
        layout_.today = frame_.today;
        if (kind == CardKind::Animal)
            layout_.title = afrikaans ? "Dierkaart" : "Animal Card";
        else if (kind == CardKind::Bull || layout_.design.bull)
            layout_.title = afrikaans ? "Bulkaart" : "Bull Card";
        else
            layout_.title = afrikaans ? "Koeikaart" : "Cow Card";
        // The layout outlives the card, so the second-line values and the retained percentage of
        // the previous animal are wiped before the new one is worked out.
        layout_.clearSecondLine();
        layout_.retainPercent = {};
        const auto& row = dict::W50();
        // This call leaves the card's animal in the C10 buffer. The calf, performance and value
        // steps below take the animal from there, so it must come first and nothing in between may
        // move that buffer.
        CowCard card = workOutCardHeader(row.ANIMALNUMBER, row.COLOURCODE.clipped());
        if (kind == CardKind::ProgenyValues && layout_.design.bull) {
            bullProgenyWithValues(card, options_.values);
        } else if (kind == CardKind::ProgenyValues) {
            // cardCalvesWithValues calls the function without testing it, so the test is made
            // here; bullProgenyWithValues makes its own.
            if (options_.values) cardCalvesWithValues(card, options_.values);
        } else if (kind == CardKind::Bull) {
            bullProgeny(card);
            cardOwnPerformance(card);
            bullPhaseCD(card);
        } else {
            cardCalves(card, options_.departures);
            cardOwnPerformance(card);
        }
        // Only code 1 prints as female; every other value, zero included, prints as M.
        layout_.sex = dict::C10().SEX == 1 ? (afrikaans ? "V" : "F") : "M";
        // The layout points at a local variable. Every band that reads the card must print before
        // the pointer is cleared at the end of this method.
        layout_.card = &card;
        layout_.averages = {};
        print("CARDHEADER");
        if (card.calves.empty() && (kind == CardKind::Bull || layout_.design.bull)) {
            // A bull without progeny: no rows and no averages.
        } else if (card.calves.empty()) {
            // One empty row and, on the cards that have them, zero totals; never values.
            layout_.row = {};
            print("CALVINGDETAIL");
            if (kind != CardKind::ProgenyValues) print("CALVINGTOTALS");
        } else {
            // Retained over the calves whose fate is known (on file): a calf
            // missing from the animal file is neither.
            if (options_.departures) layout_.retainPercent = percent(card.retained, card.retained + card.departed);
            for (CalfRow& calf : card.calves) {
                // The averages come before the copy into the layout because add() also writes the
                // calf's own damPercent into the row; copied earlier, the band would miss it.
                layout_.averages.add(calf);
                if (layout_.design.secondLine) layout_.secondLine(calf);
                layout_.row = calf;
                print("CALVINGDETAIL");
            }
            // The animal's own values are looked up only when the layout has a block for them. On
            // other cards values.found keeps its initial state and the test below decides on that.
            if (options_.values && !layout_.design.valueTraits.empty())
                card.values = options_.values(dict::C10().ANIMALNUMBER);
            // The totals follow the loop, since the averages are complete only after the last calf
            // has been added.
            if (kind != CardKind::ProgenyValues) print("CALVINGTOTALS");
            if (options_.departures) leftHerdLines(card);
            if (card.values.found) {
                layout_.valuesHeading = (afrikaans ? "Teelwaardes vir " : "Breeding values for ") +
                                        dict::C10().ANIMALCODE.clipped() + (afrikaans ? " soos op " : " as on ") +
                                        rt::format(card.values.date, "@d6");
                print("BLUPVALUES");
            }
        }
        if (kind == CardKind::Bull) legendAndGrowthTests(card);
        layout_.card = nullptr;
        // The break is printed between cards only. With three rows it follows the first and second
        // card, so the report does not end on an empty page.
        if (recordsProcessed() < frame_.workFileCount) print("DETAILBREAK");
        return report::LevelBenign;
    }

  private:
    // The name must be that of a band in the layout's report, as the result is dereferenced at
    // once.
    void print(const char* band) { frame_.Print(*layout_.report.band(band)); }

    // The ease-of-calving legend on every bull card, then his growth-test results.
    void legendAndGrowthTests(const CowCard& card) {
        dict::FileAccessClass& codes = dict::Access::ZKS09();
        codes.ClearBuffer();
        bool first = true;
        // No key value is primed, so the walk runs through the whole file in key order. The header
        // prints with the first record, which means an empty file gives no header either.
        if (codes.SetOrder(shared::keyIndex("CS09:EASEOFCALVINGKEY")) == 0)
            while (codes.TryNext() == 0) {
                if (first) print("EASEOFCALVHEADER");
                first = false;
                layout_.easeCode = dict::CS09().EASEOFCALVING.clipped();
                layout_.easeDescription = dict::CS09().DESCRIPTION.clipped();
                print("EASEOFCALVINGDESCRIPTIONS");
            }
        for (const PhaseCDResult& result : card.phaseCD) {
            // The address comparison recognises the first result, so the header prints once and
            // not at all for a bull without tests.
            if (&result == &card.phaseCD.front()) print("PHASECDHEADER");
            layout_.phaseCD = &result;
            print("PHASECDDETAIL");
        }
        // The pointer refers into the card's own vector, which ends with the card, so it is not
        // left set.
        layout_.phaseCD = nullptr;
    }

    // One line per left-herd reason of the departed calves, in code order.
    void leftHerdLines(const CowCard& card) {
        for (const auto& [code, count] : card.leftHerd) {
            // The buffer is cleared before the code is set and again if the fetch fails. An
            // unknown code therefore prints with a blank description instead of the one from the
            // line before.
            dict::Access::ZTL10().ClearBuffer();
            dict::L10().LEFTHERDCODE = code;
            if (dict::Access::ZTL10().TryFetch(shared::keyIndex("L10:LEFTHERDCODEKEY")) != 0)
                dict::Access::ZTL10().ClearBuffer();
            layout_.leftHerdCode = code;
            layout_.leftHerdDescription = dict::L10().LEFTHERDDESCRIPTION.clipped();
            // The share is of the departed calves, not of all calves: one of four departed gives
            // 25.0.
            layout_.leftHerdPercent = percent(count, card.departed);  // shown on the cards with shares
            print("LEFTHERDDESCRIPTIONS");
        }
    }

    shared::ReportFrame& frame_;
    CardLayout& layout_;
    CardOptions options_;
};

}  // namespace

// The files are opened before the view is built and closed after it is gone. The inner block
// ensures this: the process is destroyed first, then the view it reads, and only then are the
// files closed.
void runOverWorkFile(shared::ReportFrame& frame, std::span<const int> files,
                     const std::function<std::unique_ptr<report::ViewProcess>(classlib::ViewSource&)>& process) {
    dict::FileRelateClass& rows = dict::Relate::ZTW50();
    rows.Open();
    for (int file : files) dict::access(file).Open();
    {
        std::vector<int> fields;
        // The order of these labels fixes the field positions used by setOrder below: 0 is the
        // numeric part of the code and 1 the code itself.
        for (const char* label : {"W50:ANIMALCODENUMBER", "W50:ANIMALCODE", "W50:ANIMALNUMBER", "W50:SIRENUMBER",
                                  "W50:COLOURCODE", "W50:LACTATIONNUMBER"})
            fields.push_back(shared::fieldIndex(label));
        classlib::RelationManagerView view(rows, fields);
        if (shared::SORTBYNUMBER())
            view.setOrder({{0, false}, {1, false}});
        else
            view.setOrder({{1, false}});
        frame.countWorkFile = true;
        const std::unique_ptr<report::ViewProcess> run = process(view);
        frame.Run(*run);
    }
    for (int file : files) dict::access(file).Close();
    rows.Close();
}

void runCardReport(const std::string& procedure, CardLayout& layout, CardOptions options) {
    std::unique_ptr<shared::ReportFrame> checked;
    // The frame that answers NoData itself is made only on request; otherwise the reference below
    // falls to the plain one. Both are declared out here so that the chosen frame outlives the
    // run.
    if (options.ownEmptyCheck) checked = std::make_unique<CheckedFrame>("vlk3a", procedure, layout.report);
    shared::ReportFrame plain("vlk3a", procedure, layout.report);
    shared::ReportFrame& frame = checked ? *checked : plain;
    runOverWorkFile(frame, kLookups, [&](classlib::ViewSource& view) {
        return std::make_unique<CardProcess>(view, frame, layout, options);
    });
}

}  // namespace vlk3a
