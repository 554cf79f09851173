// FCREPOSTCYCLES: the cycle days of one lactation's records and, for the
// cow's current lactation, the summary of her latest service and pregnancy
// check. Records are taken in date order, so the latest of each kind decides.
//
// Sound forms of what the records cannot express:
// - a record dated before its predecessor gets 0 cycle days, not a negative
//   count wrapped into the unsigned field;
// - a positive check with no service before it gives no expected calving
//   date (there is no bred date to count the gestation from);
// - the gestation period comes from the settings record, or is the usual 279
//   days when the settings cannot be read or hold none;
// - a cow that has left the herd keeps status 9 whatever a check says, also
//   when she left at another station after her record was read;
// - only services (types 1 to 4) set the last-service fields: a heat or a
//   flushing after a service leaves the expected calving date counting from
//   that service.
#include <climits>

#include "dictionary/Codes.h"
#include "dictionary/DataSetDefaults.h"
#include "dictionary/Vlk01Access.h"
#include "shared/Reposting.h"
#include "shared/StraightWrite.h"

namespace shared {

namespace {

// The calving date that starts the lactation, or the date of birth.
std::int32_t lactationStart(const dict::ZTC10Record& cow, std::uint16_t lactation) {
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    dict::ZTC15Record& calving = dict::C15();
    static const int byAnimal = keyIndex("C15:ANIMALNUMBERKEY");
    calvings.ClearBuffer();
    calving.ANIMALNUMBER = cow.ANIMALNUMBER;
    calving.LACTNUMBER = lactation;
    if (calvings.SetOrderFromBuffer(byAnimal) == 0)
        while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow.ANIMALNUMBER)
            if (calving.LACTNUMBER == lactation) return calving.CALVINGDATE;
    return cow.DATEOFBIRTH;
}

// Natural services, inseminations and embryo transfers breed the cow; a heat
// or a flushing does not, so it never becomes her last service.
bool isBreedingService(std::uint16_t type) {
    return type >= dict::type_of_cycle::naturalOwnBull && type <= dict::type_of_cycle::embryo;
}

void clearInCalf(dict::ZTC10Record& cow) {
    cow.CICDATE = 0;
    cow.EXPECTEDCALVINGDATE = 0;
    cow.EXPECTEDDRYOFFDATE = 0;
    cow.EXPECTEDICP = 0;
}

}  // namespace

std::uint16_t gestationDays() {
    dict::FileAccessClass& settings = dict::Access::ZTS01();
    std::uint16_t days = 0;
    if (settings.Open() == 0) {
        settings.ClearBuffer();
        if (settings.SetOrder(-1) == 0 && settings.TryNext() == 0) days = dict::S01().GESTATIONDAYS;
        settings.Close();
    }
    return days != 0 ? days : dict::defaultGestationDays;
}


void FCREPOSTCYCLES(std::uint16_t lactation) {
    dict::ZTC10Record& cow = dict::C10();
    dict::ZTA10Record& cycle = dict::A10();
    dict::FileAccessClass& cycles = dict::Access::ZTA10();
    static const int byAnimal = keyIndex("A10:ANIMALNUMBERKEY");

    const std::uint16_t gestation = gestationDays();
    const std::int32_t start = lactationStart(cow, lactation);
    const bool current = lactation == cow.LACTATIONNUMBER;
    const bool departed = cow.BREEDINGSTATUS == dict::breeding_status::historical;

    if (current && !departed) {
        cow.BREEDINGSTATUS = dict::breeding_status::open;
        clearInCalf(cow);
        cow.LASTBREDDATE = 0;
        cow.LASTBREDOUTDATE = 0;
        cow.LASTBREDNUMBER = 0;
        cow.LASTBREDSIRENUMBER = 0;
    }

    std::int32_t previousDate = start;
    cycles.ClearBuffer();
    cycle.ANIMALNUMBER = cow.ANIMALNUMBER;
    cycle.LACTNUMBER = lactation;
    cycle.CYCLEDATE = INT32_MIN;
    if (cycles.SetOrderFromBuffer(byAnimal) == 0) {
        while (cycles.TryNext() == 0 && cycle.ANIMALNUMBER == cow.ANIMALNUMBER &&
               cycle.LACTNUMBER == lactation) {
            const std::int64_t days = static_cast<std::int64_t>(cycle.CYCLEDATE) - previousDate;
            cycle.CYCLEDAYS = static_cast<std::uint16_t>(days > 0 && days <= 0xFFFF ? days : 0);
            putStraight(cycles);
            previousDate = cycle.CYCLEDATE;
            if (!current) continue;

            if (cycle.TYPEOFCYCLE == dict::type_of_cycle::pregnancyCheck) {
                if (dict::pregnancy_result::isInCalf(cycle.CICRESULT[0])) {
                    cow.CICDATE = cycle.CYCLEDATE;
                    if (cow.LASTBREDDATE != 0) {
                        cow.EXPECTEDCALVINGDATE = cow.LASTBREDDATE + gestation;
                        const std::int32_t icp = cow.EXPECTEDCALVINGDATE - cow.LASTCALVINGDATE;
                        if (cow.LACTATIONNUMBER > 0)
                            cow.EXPECTEDICP = static_cast<std::uint16_t>(icp > 0 && icp <= 0xFFFF ? icp : 0);
                    } else {
                        cow.EXPECTEDCALVINGDATE = 0;
                        cow.EXPECTEDICP = 0;
                    }
                    if (!departed) cow.BREEDINGSTATUS = dict::breeding_status::inCalf;
                } else {
                    clearInCalf(cow);
                    if (!departed) cow.BREEDINGSTATUS = dict::breeding_status::open;
                }
            } else if (isBreedingService(cycle.TYPEOFCYCLE)) {
                cow.TYPEOFCYCLE = cycle.TYPEOFCYCLE;
                cow.LASTBREDDATE = cycle.INSEMINATIONDATE != 0 ? cycle.INSEMINATIONDATE : cycle.CYCLEDATE;
                cow.LASTBREDSIRENUMBER = cycle.SIRENUMBER;
                cow.LASTBREDOUTDATE = cycle.BREEDINGOUTDATE;
                cow.LASTBREDNUMBER = cycle.BREEDINGNUMBER;
                cow.DONATORNUMBER = cycle.DONATORNUMBER;
            }
        }
    }
    if (current)
        putAnimalStraight({"C10:TYPEOFCYCLE", "C10:LASTBREDDATE", "C10:LASTBREDSIRENUMBER",
                           "C10:LASTBREDOUTDATE", "C10:LASTBREDNUMBER", "C10:DONATORNUMBER", "C10:CICDATE",
                           "C10:EXPECTEDCALVINGDATE", "C10:EXPECTEDDRYOFFDATE", "C10:EXPECTEDICP"},
                          {"C10:BREEDINGSTATUS"});
}

}  // namespace shared
