// PrnCowCard: the window "Print Cow Cards" — every female of the data set in
// the tag list, with the choice of card: the progeny's indexes or their
// breeding values, with the national scheme's or BreedPlan's values (of the
// group or the interim run). Print prints the tagged cows' cards of the
// chosen kind; "Breeding values" without a scheme prints nothing.
#include <functional>
#include <vector>

#include "cards/CardTagList.h"
#include "cards/Vlk3a.h"
#include "dictionary/Records.h"

namespace vlk3a {

namespace {

using classlib::ControlType;

// Which card the options print: progeny (1 indexes, 2 breeding values) by
// scheme (0 none, 1 national, 2 BreedPlan); a null report prints nothing.
struct CowCardChoice {
    int progeny, scheme;
    std::function<void(std::uint8_t run)> report;
};
const std::vector<CowCardChoice>& cowCardChoices() {
    static const std::vector<CowCardChoice> choices = {
        {1, 0, [](std::uint8_t) { PrintCowCards(0); }},
        {1, 1, [](std::uint8_t) { PrintCowCards(1); }},
        {1, 2, [](std::uint8_t run) { PrintBpKoeiCowCards(run); }},
        {2, 0, nullptr},
        {2, 1, [](std::uint8_t) { PrintIntergisCowCards(); }},
        {2, 2, [](std::uint8_t run) { PrintBreedPlanCowCards(run); }},
    };
    return choices;
}

class PrnCowCardWindow : public CardTagList {
  public:
    PrnCowCardWindow() : CardTagList("PrnCowCard", "Print Cow Cards") {
        window.add(ControlType::Prompt, "?BLUP:PROMPT", "Breeding values .:");
        intergis_ = OptionBox("?LOC:BLUP", "Intergis", blup_, "1");
        breedPlan_ = OptionBox("?LOC:BLUP:2", "BreedPlan", blup_, "2");
        group_ = OptionBox("?LOC:GROUP", "Group", group_value_, "1");
        interim_ = OptionBox("?LOC:INTERIM", "Interim", interim_value_, "1");
        window.add(ControlType::Prompt, "?VALUES:PROMPT", "Progeny .:");
        indexes_ = OptionBox("?LOC:VALUES", "Indexes", values_, "1");
        breedingValues_ = OptionBox("?LOC:VALUES:2", "Breeding values", values_, "2");
    }

  protected:
    bool Listed() override { return dict::C10().SEX == 1; }

    // Each ticked box disables the boxes it excludes; a disabled box keeps its value.
    void EnableOptions() override {
        ApplyOptionRules({
            {intergis_, blup_ == 1, {breedPlan_, group_, interim_}},
            {breedPlan_, blup_ == 2, {intergis_}},
            {group_, group_value_ == 1, {interim_}},
            {interim_, interim_value_ == 1, {group_}},
            {indexes_, values_ == 1, {breedingValues_}},
            {breedingValues_, values_ == 2, {indexes_}},
        });
    }

    void PrintCards() override {
        if (values_ == 0) values_ = 1;
        std::uint8_t run = 0;
        if (group_value_ == 1) run = 1;
        if (interim_value_ == 1) run = 2;
        for (const CowCardChoice& choice : cowCardChoices())
            if (choice.progeny == values_ && choice.scheme == blup_ && choice.report) choice.report(run);
    }

  private:
    int blup_ = 0, group_value_ = 0, interim_value_ = 0, values_ = 0;
    int intergis_ = 0, breedPlan_ = 0, group_ = 0, interim_ = 0, indexes_ = 0, breedingValues_ = 0;
};

}  // namespace

void PrnCowCard() {
    PrnCowCardWindow window;
    window.Run();
}

}  // namespace vlk3a
