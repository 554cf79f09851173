// PrnBullCard: the window "Print Bull Cards" — every bull of the data set
// (loaded as the window opens) in the tag list, with the choice of card: the
// progeny's performance ("Indexes") or their breeding values of the national
// scheme or BreedPlan (group or interim run). Print prints the tagged bulls'
// cards of the chosen kind; with both schemes ticked both cards print, from
// the same tagged bulls.
#include <vector>

#include "cards/CardTagList.h"
#include "cards/Vlk3a.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"

namespace vlk3a {

namespace {

using classlib::ControlType;

class PrnBullCardWindow : public CardTagList {
  public:
    PrnBullCardWindow() : CardTagList("PrnBullCard", "Print Bull Cards", true) {
        window.add(ControlType::Prompt, "?VALUES:PROMPT", "Progeny .:");
        indexes_ = OptionBox("?LOC:VALUES", "Indexes", values_, "1");
        breedingValues_ = OptionBox("?LOC:VALUES:2", "Breeding values", values_, "2");
        intergis_ = OptionBox("?LOC:INTERGIS", "Intergis", intergisValue_, "1");
        breedPlan_ = OptionBox("?LOC:BREEDPLAN", "BreedPlan", breedPlanValue_, "1");
        group_ = OptionBox("?LOC:GROUP", "Group", groupValue_, "1");
        interim_ = OptionBox("?LOC:INTERIM", "Interim", interimValue_, "1");
    }

  protected:
    // Each ticked box disables the boxes it excludes, in table order; a
    // disabled box keeps its value.
    void EnableOptions() override {
        ApplyOptionRules({
            {indexes_, values_ == 1, {breedingValues_, intergis_, breedPlan_, group_, interim_}},
            {breedingValues_, values_ == 2, {indexes_}},
            {intergis_, intergisValue_ == 1, {breedPlan_, group_, interim_}},
            {breedPlan_, breedPlanValue_ == 1, {intergis_}},
            {group_, groupValue_ == 1, {interim_}},
            {interim_, interimValue_ == 1, {group_}},
        });
    }

    void PrintCards() override {
        if (values_ == 0) values_ = 1;
        if (values_ == 1) {
            PrintBullCards();
            return;
        }
        std::uint8_t run = 0;
        if (groupValue_ == 1) run = 1;
        if (interimValue_ == 1) run = 2;
        // Both schemes print from the same tagged bulls: the first report
        // leaves the work file as it found it.
        if (intergisValue_ == 1) PrintIntergisBullCards();
        if (breedPlanValue_ == 1) PrintBreedPlanBullCards(run);
    }

  private:
    int values_ = 0, intergisValue_ = 0, breedPlanValue_ = 0, groupValue_ = 0, interimValue_ = 0;
    int indexes_ = 0, breedingValues_ = 0, intergis_ = 0, breedPlan_ = 0, group_ = 0, interim_ = 0;
};

}  // namespace

void PrnBullCard() {
    PrnBullCardWindow window;
    window.Run();
}

}  // namespace vlk3a
