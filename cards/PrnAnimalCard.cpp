// PrnAnimalCard: the window "Print Animal Cards" — every animal of the data
// set, of either sex and whatever its status, in the tag list; Print prints
// the tagged animals' cards.
#include "cards/CardTagList.h"
#include "cards/Vlk3a.h"

namespace vlk3a {

namespace {

class PrnAnimalCardWindow : public CardTagList {
  public:
    PrnAnimalCardWindow() : CardTagList("PrnAnimalCard", "Print Animal Cards") {}

  protected:
    void PrintCards() override { PrintAnimalCards(); }
};

}  // namespace

void PrnAnimalCard() {
    PrnAnimalCardWindow window;
    window.Run();
}

}  // namespace vlk3a
