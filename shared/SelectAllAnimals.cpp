// SelectAllAnimals: picks any animal record, in the herd or not.
#include "dictionary/Records.h"
#include "shared/AnimalPicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectAllAnimals() {
    static const AnimalPickerDesign design{
        .procedure = "SelectAllAnimals",
        .file = dict::file::ZTC10,
        .prefix = "C10",
    };
    runAnimalPicker(design);
}

}  // namespace shared
