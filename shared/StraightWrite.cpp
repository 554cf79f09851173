// Straight writes of derived fields. The access manager's own Update runs the
// field checks, which derived fields must not trip over, so the buffer goes
// to the driver directly; the driver writes over its current record, which is
// why the animal record is fetched by its number first.
#include "shared/StraightWrite.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/Codes.h"
#include "dictionary/Vlk01Access.h"

namespace shared {

int keyIndex(std::string_view label) {
    const auto key = dict::findKey(label);
    if (!key) throw std::logic_error("no key " + std::string(label));
    return key->index;
}

int putStraight(dict::FileAccessClass& file) {
    if (int rc = file.UseFile()) return rc;
    std::memcpy(file.File()->record(), file.Buffer(), file.RecordLength());
    return file.File()->put() == 0 ? classlib::level::Benign : classlib::level::Notify;
}

int putAnimalStraight(std::initializer_list<std::string_view> fields,
                      std::initializer_list<std::string_view> whileInHerd) {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    const dict::ZTC10Record image = dict::C10();
    static const int byNumber = keyIndex("C10:ANIMALNUMBERKEY");
    // The stored record as it is now, with only the caller's fields laid over it.
    int rc = animals.TryFetch(byNumber);
    if (rc == 0) {
        const auto* from = reinterpret_cast<const unsigned char*>(&image);
        auto* to = reinterpret_cast<unsigned char*>(&dict::C10());
        bool changed = false;
        const auto lay = [&](std::string_view label) {
            const auto field = dict::findField(label);
            if (!field || field->file->declaration != animals.Info().declaration)
                throw std::logic_error("no animal field " + std::string(label));
            const std::size_t at = field->declaration->offset, size = field->declaration->size;
            if (std::memcmp(to + at, from + at, size) == 0) return;
            std::memcpy(to + at, from + at, size);
            changed = true;
        };
        const bool inHerd = !dict::breeding_status::isInHistory(dict::C10().BREEDINGSTATUS);
        for (std::string_view label : fields) lay(label);
        if (inHerd)
            for (std::string_view label : whileInHerd) lay(label);
        if (changed) rc = putStraight(animals);
    }
    dict::C10() = image;
    return rc;
}

}  // namespace shared
