// SelectLiveAnimals: picks one of the herd's animals. The herd condition (not
// departed, class below the non-herd animals) holds on every tab and order,
// not only on the history-code order.
#include <string>

#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "shared/AnimalPicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectLiveAnimals() {
    static const AnimalPickerDesign design{
        .procedure = "SelectLiveAnimals",
        .file = dict::file::ZTC10,
        .prefix = "C10",
        .keep =
            [](const classlib::ViewRow& row) {
                return std::stoul("0" + row.fields[animal_row::status]) !=
                           dict::breeding_status::historical &&
                       std::stoul("0" + row.fields[animal_row::animalClass]) < dict::animal_class::nonHerd;
            },
    };
    runAnimalPicker(design);
}

}  // namespace shared
