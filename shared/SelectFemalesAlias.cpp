// SelectFemalesAlias: picks a female through the animal file's alias ZTC10A,
// so the caller's ZTC10 buffer is not touched.
#include <string>

#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "shared/AnimalPicker.h"
#include "shared/Pickers.h"

namespace shared {

void SelectFemalesAlias() {
    static const AnimalPickerDesign design{
        .procedure = "SelectFemalesAlias",
        .file = dict::file::ZTC10A,
        .prefix = "C10A",
        .keep = [](const classlib::ViewRow& row) { return row.fields[animal_row::sex] == "1"; },
        .historyOrder = false,
        .closeIcon = "Close.ico",
    };
    runAnimalPicker(design);
}

}  // namespace shared
