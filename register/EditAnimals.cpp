// EditAnimals: the animal form.
#include "platform/classlib/WindowServices.h"
#include "register/Vlk04.h"

namespace vlk04 {

// Not built yet: says so and answers cancelled.
void EditAnimals() {
    classlib::procedureNotDefined("EditAnimals");
}

}  // namespace vlk04
