// The generated herd. The herd is simulated season by season in memory (each
// animal's life planned at birth: its weighings, its sale, death or culling),
// the records of each season are written as it is simulated, and the animal
// and departure files, whose fields summarise a whole life, at the end.
//
// Each season: cows that are old enough and calved at least ten months ago
// calve from mid-July to the end of September, each after a service 283 days
// earlier (sometimes a heat and a failed service before it) and a pregnancy
// check; the calves are weighed at birth and at the four phase ages while
// they live; replacement heifers and bulls are kept as the herd needs them,
// the other calves are sold after weaning or after the performance test.
#include "bench/herd/HerdGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <tuple>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "dictionary/AnimalRules.h"
#include "dictionary/Codes.h"
#include "dictionary/DataSetDefaults.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
#include "shared/ControlFiles.h"

namespace herd {

// Fills a folder with one linked set of data files drawn from a seed. generateHerd switches the
// folder and a file name, then Generator::run opens a Writer per file, plans the numbers,
// simulates the seasons into the shared list animals_ and writes the whole-life records last. An
// animal's number is its position in that list plus one; sires and dams are held as such numbers,
// 0 for none. A life is planned before its events are written, and draws come from running random
// streams, so adding, dropping or moving one changes the records after it.
std::uint64_t HerdSummary::total() const {
    std::uint64_t n = 0;
    for (const auto& [file, count] : records) n += count;
    return n;
}

namespace {

using rt::DayNumber;

// splitmix64: the same numbers from the same seed everywhere.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state moves on by a fixed odd step and the mixing works on a copy, so the state passes
    // through all 2^64 values before it repeats. Unsigned overflow wraps by the language's rules
    // and is relied on here.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(next() % n); }
    // Both ends can come up: between(-5, 5) asks below for one of 11 values and adds it to -5.
    // High must not lie under low, because the difference is cast to unsigned.
    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    }
    // The top 53 bits of a draw, scaled by 2^-53, give a double from 0 up to but not including 1.
    // So chance(0) is never true, chance(1) always is, and one draw is used either way.
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }
    // Roughly normal around 1 with the given spread.
    double factor(double spread) {
        // Four uniform draws sum to 2 on average with a deviation of about 0.58; times 1.7 that is
        // close to 1, so `spread` is about the standard deviation. The result cannot leave 1 ± 3.4
        // × spread: factor(0.08) stays between 0.728 and 1.272.
        double sum = 0;
        for (int i = 0; i < 4; ++i) sum += static_cast<double>(next() >> 11) * 0x1.0p-53;
        return 1.0 + (sum - 2.0) * spread * 1.7;
    }
    template <class T>
    void shuffle(std::vector<T>& items) {
        // Walks from the back and swaps each place with one at or before it, so all orders are
        // about equally likely. Lists of no or one item use no draw.
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[below(static_cast<std::uint32_t>(i))]);
    }

  private:
    std::uint64_t state_;
};

// `breed` is an index into `breeds`, and a herd's own place in `herds` is what Animal::herd holds,
// so reordering either table changes which codes the records get.
struct Herd {
    const char* code;
    const char* letters;
    const char* description;
    int breed;
};
constexpr std::array<Herd, 3> herds{{{"01", "KVA", "Kovantra Stud A", 0},
                                     {"02", "KVB", "Kovantra Stud B", 1},
                                     {"03", "KVC", "Kovantra Commercial", 2}}};

struct Breed {
    const char* code;
    const char* description;
    const char* official;
};
constexpr std::array<Breed, 4> breeds{{{"BON", "Bonsmara", "BN"},
                                       {"SIM", "Simmentaler", "SM"},
                                       {"ANG", "Angus", "AN"},
                                       {"AFR", "Afrikaner", "AF"}}};

struct Code {
    const char* code;
    const char* description;
};
// depart picks from this table by position: 0 sold, 1 died, 2 culled. Keep the order in step with
// it.
constexpr std::array<Code, 3> leftHerdReasons{{{"SOLD", "Sold"}, {"DIED", "Died"}, {"CULL", "Culled"}}};
// Used by position: addCycle takes entry 0 as the observer of a cycle and entry 2 as the
// inseminator.
constexpr std::array<Code, 3> staff{
    {{"JVW", "Johan van Wyk"}, {"PM", "Peter Mokoena"}, {"AI01", "Anna Inseminator"}}};
// Runs parallel to `treatments`: treat uses one index for both. Entry 0 is the calves'
// vaccination, and yearlyTreatments draws from entries 1 to 3.
constexpr std::array<Code, 4> ailments{
    {{"VAC", "Vaccination"}, {"TIC", "Ticks"}, {"WRM", "Worms"}, {"EYE", "Pinkeye"}}};
constexpr std::array<Code, 4> treatments{
    {{"V01", "Multivalent vaccine"}, {"D01", "Dip"}, {"W01", "Dosing"}, {"A01", "Antibiotic"}}};
constexpr std::array<Code, 3> userMarks{{{"SL", "To be sold"}, {"VT", "See the vet"}, {"SH", "Show animal"}}};
// The feeding statuses a weighing records (the program folder's codes).
constexpr std::array<Code, 4> feedStatuses{
    {{"1", "Veld"}, {"2", "Creep feed"}, {"3", "Feedlot"}, {"4", "Planted pasture"}}};
constexpr std::array<Code, 4> traits{
    {{"FRAM", "Frame"}, {"MUSC", "Muscling"}, {"LEGS", "Feet and legs"}, {"TEMP", "Temperament"}}};
constexpr std::array<const char*, 8> noteTexts{"Calved without help",      "Treated for lameness",
                                               "Good mothering ability",   "Nervous in the crush",
                                               "Moved to the home camp",   "Tag replaced after it was lost",
                                               "Shown at the spring show", "Bought at the Kovantra sale"};
constexpr std::array<const char*, 12> nameParts{"Bloem", "Duin", "Klip", "Rivier", "Veld", "Berg",
                                                "Son",   "Wind", "Dou",  "Reen",   "Ster", "Maan"};

// The four phases of the performance test and their standard ages.
constexpr std::array<int, 4> phaseAges{100, 205, 365, 540};
// Days from service to calving. serve counts back by it from a planned calving, cowsFor uses it to
// ask whether a cow was there to conceive, and serviceForNextSeason counts forward by it to the
// expected calving.
constexpr int gestation = 283;

// Stays goes with `leaves` being 0, and the other three with a leaving day that falls inside the
// data.
enum class Fate : std::uint8_t { Stays, Sold, Died, Culled };

// One animal's plan and running state. It is never taken out of the list when it leaves, since
// later records still look up sires and dams by number; `leaves` alone tells whether it is there
// on a given day.
struct Animal {
    std::uint32_t number = 0;
    std::string code;
    int herd = 0;
    int breed = 0;
    DayNumber born = 0;
    int birthYear = 0;
    std::uint32_t sequence = 0;
    std::uint16_t sex = dict::sex::female;
    std::uint32_t sire = 0;  // animal number
    std::uint32_t dam = 0;   // animal number
    std::uint16_t conceivedBy = 0;
    std::uint16_t regClass = dict::reg_class::grade;
    std::uint16_t birthMass = 0;
    std::uint16_t damMass = 0;
    double growth = 1.0;
    bool bred = false;    // born in the herd
    bool keeper = false;  // kept to breed
    // planned at birth (or when kept)
    DayNumber leaves = 0;  // 0: still in the herd at the end
    Fate fate = Fate::Stays;
    // the state the animal record summarises
    std::uint16_t lactation = 0;
    DayNumber lastCalving = 0;
    DayNumber lastBred = 0;
    std::uint16_t lastBredNumber = 0;
    std::uint32_t lastBredSire = 0;
    std::uint16_t lastBredType = 0;
    DayNumber checked = 0;
    DayNumber expectedCalving = 0;
    // weigh moves lastMass into previousMass before it stores the new one, so an animal's
    // weighings have to be made in date order.
    std::uint16_t lastMass = 0, previousMass = 0;
    DayNumber lastMassDate = 0;
    bool servedAsSire = false;
    bool noted = false;

    // The day of birth counts as alive and the day of leaving does not. With `leaves` at 0 there
    // is no end.
    bool alive(DayNumber day) const { return day >= born && (leaves == 0 || day < leaves); }
};

// One data file written through the driver, a transaction per batch.
class Writer {
  public:
    // Makes the file and opens it for this writer alone, then starts the first transaction so that
    // add can be called at once. A nonzero result from the driver is a failure and ends in
    // HerdError.
    explicit Writer(int file) : info_(dict::fileAt(file)), file_(dict::declarationFor(file)) {
        if (file_.create() || file_.open(storage::open_mode::readWrite | storage::open_mode::denyAll))
            fail("cannot be made");
        begin();
    }
    template <class Record>
    void add(const Record& record) {
        // The record is copied byte for byte into the file's buffer, which is allowed for
        // trivially copyable types only.
        static_assert(std::is_trivially_copyable_v<Record>);
        // Compares the struct with the length the file declares before copying, so a record type
        // passed with the wrong file number is caught unless the two happen to be equally long.
        if (sizeof record != file_.recordLength())
            throw HerdError(std::string(info_.label()) + ": wrong record type");
        std::memcpy(file_.record(), &record, sizeof record);
        if (file_.add()) fail("refused a record");
        ++count_;
    }
    // Pairs with commit: whoever commits in mid-run has to call begin again before adding more, as
    // run does after each season.
    void begin() {
        if (file_.stream()) fail("cannot begin a transaction");
    }
    void commit() {
        if (file_.flush()) fail("cannot commit");
    }
    // Commits what is still pending first, so the records written after the last season are kept.
    void close() {
        commit();
        file_.close();
    }
    std::uint64_t count() const { return count_; }
    std::string_view label() const { return info_.label(); }

  private:
    // Builds its message from the driver's last error, so it has to be called before any other
    // operation on the file.
    [[noreturn]] void fail(const std::string& what) {
        throw HerdError(std::string(info_.label()) + " " + what + ": " + std::to_string(file_.error()) + " " +
                        std::string(file_.errorText()));
    }
    const dict::FileInfo& info_;
    storage::KeyedFile file_;
    std::uint64_t count_ = 0;
};

// Holds the whole simulation: options, random streams, animals and open writers. It is made for a
// single run, because the counters, the list of animals and the quotas only grow and are not
// reset.
class Generator {
  public:
    // The three streams start from different multiples and offsets of the one seed. Draws from
    // extra_ or later_ therefore leave random_ untouched, and with it the births, sales and deaths
    // it decides.
    Generator(const HerdOptions& options)
        : options_(options),
          random_(options.seed * 0x2545F4914F6CDD1Dull + 7),
          extra_(options.seed * 0x9E3779B97F4A7C15ull + 11),
          later_(options.seed * 0xD1B54A32D192ED03ull + 13) {
        firstSeason_ = options.lastYear - options.years + 1;
        lastDay_ = rt::dayNumber(options.lastYear, 12, 31);
    }

    // The order is binding: plan sets the quotas season reads, and the founders must exist before
    // a cow can calve. The records that sum up a life wait until the last service has been
    // simulated.
    HerdSummary run() {
        for (int f :
             {dict::file::ZTS01, dict::file::DBMONTH, dict::file::ZTB10, dict::file::ZTH10, dict::file::ZTG10,
              dict::file::ZTS20, dict::file::ZTL10,   dict::file::ZTV10, dict::file::ZTV11, dict::file::ZTT10,
              dict::file::ZTT11, dict::file::ZTC10,   dict::file::ZTC90, dict::file::ZTC15, dict::file::ZTC16,
              dict::file::ZTA10, dict::file::ZTM10,   dict::file::ZTP10, dict::file::ZTP11, dict::file::ZTV20,
              dict::file::ZTC13, dict::file::ZTC40,   dict::file::ZTC41, dict::file::ZTG11, dict::file::ZTU10,
              dict::file::ZKS15, dict::file::ZTB90,   dict::file::ZTB91, dict::file::ZTB92})
            writers_.emplace(f, std::make_unique<Writer>(f));
        writeCodes();
        plan();
        addFounders();
        for (int year = firstSeason_; year <= options_.lastYear; ++year) {
            season(year);
            // Committing after each season keeps a transaction to one season's records. The
            // transaction begun after the last season takes the records written below, and close
            // commits it.
            for (auto& [file, writer] : writers_) {
                writer->commit();
                writer->begin();
            }
        }
        // Has to come before writeAnimals, because it still changes the cows' last service, check
        // and expected calving and marks bulls as used.
        serviceForNextSeason();
        writeBirthGroups();
        writeBreedingGroups();
        writeAnimals();
        writeFeedStatuses();
        writeBreedingValues();
        HerdSummary summary;
        // Closing commits, so a file's count goes into the summary after its records are in.
        for (auto& [file, writer] : writers_) {
            writer->close();
            summary.records[std::string(writer->label())] = writer->count();
        }
        summary.animals = static_cast<std::uint32_t>(animals_.size());
        // Departed and still present add up to all animals. Sires are counted by having served, so
        // a bull that has since left is included.
        for (const Animal& a : animals_) {
            if (a.leaves)
                ++summary.departed;
            else
                ++summary.inHerd;
            if (a.servedAsSire) ++summary.bulls;
        }
        summary.firstDay = rt::dayNumber(firstSeason_, 1, 1);
        summary.lastDay = lastDay_;
        return summary;
    }

  private:
    // Throws std::out_of_range for a file that is not in the list run opens, so a new record type
    // needs its file added there first.
    Writer& out(int file) { return *writers_.at(file); }

    // ---- the code files ------------------------------------------------------------------

    void writeCodes() {
        // These records hold the codes that later ones refer to. They are built from the same
        // tables the simulation indexes, so a code used in an animal's record has its entry in the
        // code file.
        dict::ZTS01Record settings{};
        dict::primeSettings(settings, dict::SettingsCreator::UserSpecs);
        out(dict::file::ZTS01).add(settings);
        for (const auto& month : dict::diaryMonths(1)) out(dict::file::DBMONTH).add(month);
        for (const Breed& b : breeds) {
            dict::ZTB10Record r{};
            r.BREEDCODE = b.code;
            r.BREEDDESCRIPTION = b.description;
            r.OFFICIALBREEDCODE = b.official;
            r.BREEDABREVCODE = b.code;
            r.BREEDSOCIETYNAME = std::string(b.description) + " Breeders' Society";
            out(dict::file::ZTB10).add(r);
        }
        for (const Herd& h : herds) {
            dict::ZTH10Record r{};
            r.HERDCODE = h.code;
            r.DESCRIPTION = h.description;
            r.BREEDERNAME = "Kovantra Boerdery";
            r.ADD1 = "Posbus 12";
            r.ADD2 = "Vrede";
            r.POSTCODE = "9835";
            r.BREEDERNUMBER = std::string("K") + h.code;
            r.HERDPREFIX = "KOVANTRA";
            r.HERDDESIGNATIONMARK = h.letters;
            out(dict::file::ZTH10).add(r);
        }
        for (const Code& c : staff) {
            dict::ZTS20Record r{};
            r.STAFFCODE = c.code;
            r.NAME = c.description;
            out(dict::file::ZTS20).add(r);
        }
        for (const Code& c : leftHerdReasons) {
            dict::ZTL10Record r{};
            r.LEFTHERDCODE = c.code;
            r.LEFTHERDDESCRIPTION = c.description;
            r.OFFICIALCODE = c.code;
            out(dict::file::ZTL10).add(r);
        }
        for (const Code& c : ailments) {
            dict::ZTV10Record r{};
            r.AILMENTCODE = c.code;
            r.AILMENTDESCRIPTION = c.description;
            out(dict::file::ZTV10).add(r);
        }
        for (std::size_t i = 0; i < treatments.size(); ++i) {
            dict::ZTV11Record r{};
            r.TREATMENTCODE = treatments[i].code;
            r.TREATMENTDESCRIPTION = treatments[i].description;
            r.PACKSIZE = 50;
            // Pack costs rise by 150 from 400, giving 400, 550, 700 and 850; divided by the pack
            // of 50 that makes unit costs of 8, 11, 14 and 17.
            r.PACKCOST = 400.0 + 150.0 * static_cast<double>(i);
            r.UNITCOST = r.PACKCOST / r.PACKSIZE;
            r.STOCKLEVEL = 100;
            out(dict::file::ZTV11).add(r);
        }
        for (const Code& t : traits) {
            dict::ZTT10Record r{};
            r.TRAITCODE = t.code;
            r.DESCRIPTION = t.description;
            r.TRAITWEIGHT = 1.0;
            out(dict::file::ZTT10).add(r);
            // Scores 1 to 5 for each trait, the range classify clamps to, so a score it writes has
            // its description here.
            for (int score = 1; score <= 5; ++score) {
                dict::ZTT11Record s{};
                s.TRAITCODE = t.code;
                s.SCORECODE = std::to_string(score);
                s.DESCRIPTON = std::string(t.description) + " " + std::to_string(score);
                out(dict::file::ZTT11).add(s);
            }
        }
    }

    // One breeding group per herd for the last season, with a bull of the
    // herd that is still there; and the user's marks.
    void writeBreedingGroups() {
        // The loop over bulls does not stop at a match, so the bull that joined the list last
        // wins. With no bull of the herd left, the sire number stays 0.
        for (std::size_t h = 0; h < herds.size(); ++h) {
            dict::ZTG11Record g{};
            g.BREEDINGGROUP = breedingGroup(static_cast<int>(h));
            g.DESCRIPTION = std::string("Cows of ") + herds[h].description;
            for (std::uint32_t bull : bulls_)
                if (animals_[bull - 1].herd == static_cast<int>(h) && !animals_[bull - 1].leaves)
                    g.SIRENUMBER = bull;
            g.DATEIN = rt::dayNumber(options_.lastYear, 10, 1);
            g.TYPEOFCYCLE = 1;  // natural service
            out(dict::file::ZTG11).add(g);
        }
        for (const Code& c : userMarks) {
            dict::ZTU10Record u{};
            u.USERMARK = c.code;
            u.DESCRIPTION = c.description;
            out(dict::file::ZTU10).add(u);
        }
    }

    // The one place this code is built, so that the group written here and the one writeAnimals
    // puts on a cow agree.
    static std::string breedingGroup(int herd) {
        return std::string("BG") + herds[static_cast<std::size_t>(herd)].code;
    }

    // Covers the years from the oldest animal's birth to the last season without a gap, so the
    // founders' birth groups exist too. It runs after the seasons because the birth counts come
    // from sequences_, which newAnimal fills.
    void writeBirthGroups() {
        for (int year = minBirthYear_; year <= options_.lastYear; ++year) {
            dict::ZTG10Record g{};
            g.GROUPCODE = birthGroup(year);
            g.GROUPDESCRIPTION = "Calves born " + std::to_string(year);
            g.STARTINGDATE = rt::dayNumber(year, 1, 1);
            g.ENDINGDATE = rt::dayNumber(year, 12, 31);
            // Counts all animals born in the year, founders and bought heifers included, and is
            // held at 65535 to fit the 16-bit field.
            const auto births = static_cast<std::uint16_t>(std::min<std::uint32_t>(birthsIn(year), 65535));
            g.NEXTSEQUENCENUMBER = static_cast<std::uint16_t>(births + 1);
            g.TOTALBIRTHS = births;
            g.TESTYEAR = std::to_string(year);
            out(dict::file::ZTG10).add(g);
        }
    }

    // ---- the plan ------------------------------------------------------------------------

    // How many founders and how many calves each season, so that the herd ends
    // with exactly the animals asked for.
    void plan() {
        const std::uint32_t n = options_.animals;
        // Divides the animals over the seasons plus the founding stock. With 50000 animals and 20
        // years it is 50000 / 18, about 2778; 96% of that gives 2666 founder cows, and one bull to
        // 25 cows gives 106.
        const double perSeason = static_cast<double>(n) / (options_.years * 0.85 + 1.0);
        founderCows_ = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(perSeason * 0.96));
        founderBulls_ = std::max<std::uint32_t>(1, founderCows_ / 25);
        if (founderCows_ + founderBulls_ > n) {
            founderBulls_ = n >= 2 ? 1 : 0;
            founderCows_ = n - founderBulls_;
        }
        const std::uint32_t rest = n - founderCows_ - founderBulls_;
        // Spreads what is left evenly and gives the remainder to the first seasons. In the example
        // 47228 animals remain: 2361 a season, with 2362 in the first eight, so the quotas add up
        // exactly.
        for (int y = 0; y < options_.years; ++y)
            quota_.push_back(rest / options_.years +
                             (static_cast<std::uint32_t>(y) < rest % options_.years ? 1 : 0));
        targetCows_ = std::max<std::uint32_t>(founderCows_, 1);
        targetBulls_ = std::max<std::uint32_t>(founderBulls_, 1);
    }

    // The only place animals are added. The reference it returns, like any other into animals_, is
    // good until the next call, because the list may move as it grows.
    Animal& newAnimal(int herdIndex, DayNumber born, std::uint16_t sex) {
        Animal a;
        a.number = static_cast<std::uint32_t>(animals_.size() + 1);
        a.herd = herdIndex;
        // The herd's usual breed, a starting value: addFounders and calve may put another in its
        // place.
        a.breed = herds[herdIndex].breed;
        a.born = born;
        a.birthYear = rt::year(born);
        // Counts from 1 within one herd and birth year. Together with the herd's letters and the
        // year that makes the animal code unique.
        a.sequence = ++sequences_[{herdIndex, a.birthYear}];
        a.code = animalCode(herdIndex, a.birthYear, a.sequence);
        a.sex = sex;
        a.growth = random_.factor(0.08);
        // Females start from 32 and others from 36, each times a factor between 0.66 and 1.34, so
        // birth masses run from about 21 to 48.
        a.birthMass = static_cast<std::uint16_t>(
            std::lround((sex == dict::sex::female ? 32 : 36) * random_.factor(0.1)));
        minBirthYear_ = std::min(minBirthYear_, a.birthYear);
        animals_.push_back(std::move(a));
        return animals_.back();
    }

    // The founders: cows of three to eight years and their bulls, in the herds
    // round about, bought in before the first season.
    void addFounders() {
        // Ages are counted back from 1 January of the first season. Cows come first in the list
        // and bulls after them, both dealt to the herds in turn.
        const DayNumber start = rt::dayNumber(firstSeason_, 1, 1);
        for (std::uint32_t i = 0; i < founderCows_ + founderBulls_; ++i) {
            const bool bull = i >= founderCows_;
            const int herdIndex = static_cast<int>(i % herds.size());
            const DayNumber born =
                start - 365 * random_.between(bull ? 3 : 3, bull ? 5 : 8) - random_.between(0, 90);
            Animal& a = newAnimal(herdIndex, born, bull ? dict::sex::male : dict::sex::female);
            // One founder in ten gets breed 3, which no herd has as its own. Calves take their
            // dam's breed, so it lives on through these cows.
            if (random_.chance(0.1)) a.breed = 3;
            a.regClass = random_.chance(0.8) ? dict::reg_class::stud : dict::reg_class::appendix;
            a.conceivedBy = dict::conceived_by::naturalMating;
            a.keeper = true;
            // Gives a cow the calvings her age suggests, one a year from the third: born five
            // years before the start, she gets 3. lastCalving stays 0, so she may calve in the
            // first season.
            a.lactation = bull ? 0 : static_cast<std::uint16_t>(std::max(0, (start - born) / 365 - 2));
            planKeeperLife(a, start);
            if (bull) bulls_.push_back(a.number);
        }
    }

    // A breeding animal's end: cows culled from nine to thirteen years old,
    // bulls after four seasons of service, a few die on the way.
    void planKeeperLife(Animal& a, DayNumber from) {
        // `from` is the earliest day a death may be planned for, so a founder cannot die before
        // the data begins.
        const bool bull = a.sex != dict::sex::female;
        DayNumber end =
            a.born + 365 * (bull ? random_.between(6, 7) : random_.between(9, 13)) + random_.between(0, 200);
        Fate fate = Fate::Culled;
        if (random_.chance(bull ? 0.05 : 0.08)) {
            // An early death falls between this day and the planned end. The max(1, ...) keeps the
            // range from being empty or negative, and the outer min keeps death from coming later
            // than the end already drawn.
            const DayNumber earliest = std::max(from, a.born + 400);
            end = std::min(end, earliest + static_cast<DayNumber>(random_.below(
                                               static_cast<std::uint32_t>(std::max(1, end - earliest)))));
            fate = Fate::Died;
        }
        // An end after the last day is dropped, and the animal stays with `leaves` 0. Code further
        // on relies on this: a nonzero `leaves` is a departure inside the data.
        if (end <= lastDay_) {
            a.leaves = end;
            a.fate = fate;
        }
    }

    // ---- a season ------------------------------------------------------------------------

    std::vector<std::uint32_t> bullsOf(int herdIndex, DayNumber day) {
        // A herdIndex under 0 means any herd. Bulls that have left remain in bulls_ and are passed
        // over here, as are those younger than 450 days on the day asked for.
        std::vector<std::uint32_t> out;
        for (std::uint32_t number : bulls_) {
            const Animal& b = animals_[number - 1];
            if (b.alive(day) && day - b.born >= 450 && (herdIndex < 0 || b.herd == herdIndex))
                out.push_back(number);
        }
        return out;
    }

    // Looks for a bull in the cow's own herd, then in any herd. It returns 0 if there is none,
    // which serve takes as a reason to inseminate.
    std::uint32_t pickSire(const Animal& cow, DayNumber day) {
        auto own = bullsOf(cow.herd, day);
        if (own.empty()) own = bullsOf(-1, day);
        if (own.empty()) return 0;
        return own[random_.below(static_cast<std::uint32_t>(own.size()))];
    }

    // The cows that can calve in a season starting on `start`.
    std::vector<std::uint32_t> cowsFor(DayNumber start, DayNumber end) {
        // A cow must be there both when she would conceive and on `end`, so her planned leaving
        // cannot fall before her calving. She also has to be at least 700 days old, and 300 days
        // past her last calving if she has had one.
        std::vector<std::uint32_t> cows;
        for (const Animal& a : animals_)
            if (a.sex == dict::sex::female && a.keeper && a.alive(start - gestation) && a.alive(end) &&
                start - a.born >= 700 && (a.lastCalving == 0 || start - a.lastCalving >= 300))
                cows.push_back(a.number);
        return cows;
    }

    // Adds exactly the season's quota of animals: calves first, then bought heifers for the
    // shortfall. That is what makes the total come out at the number asked for.
    void season(int year) {
        const DayNumber start = rt::dayNumber(year, 7, 15);
        const DayNumber end = rt::dayNumber(year, 9, 30);
        const std::uint32_t quota = quota_[static_cast<std::size_t>(year - firstSeason_)];
        auto cows = cowsFor(start, end);
        // Shuffling before cutting to the quota makes the choice of cows random. Sorting
        // afterwards brings them back to number order, so calves are numbered in the order of
        // their dams.
        random_.shuffle(cows);
        if (cows.size() > quota) cows.resize(quota);
        std::sort(cows.begin(), cows.end());
        // Marks where this season's animals begin. It has to be taken before the first calving, as
        // the loops below use it to find them.
        const std::size_t firstCalf = animals_.size();
        for (std::uint32_t cow : cows) {
            const DayNumber day = start + random_.between(0, end - start);
            calve(cow, day);
        }
        // Heifers bought in where the cows could not bear the season's calves.
        for (std::uint32_t i = static_cast<std::uint32_t>(cows.size()); i < quota; ++i) {
            // Born 610 to 730 days before the season starts, so they can calve the year after.
            // They are breeding animals at once and have neither sire nor dam.
            Animal& a = newAnimal(static_cast<int>(i % herds.size()), start - 730 + random_.between(0, 120),
                                  dict::sex::female);
            a.keeper = true;
            planKeeperLife(a, start);
        }
        // Has to come before calfLife, which writes weighings only up to the planned leaving day
        // and picks the phase file by whether there is one.
        keepReplacements(year, firstCalf);
        for (std::size_t i = firstCalf; i < animals_.size(); ++i)
            if (animals_[i].bred) calfLife(animals_[i]);
        yearlyTreatments(year);
    }

    // `previous` is the day of the event before, or 0 for none, in which case the cycle length is
    // written as 0. The lactation number is the cow's current one, so events before a calving
    // carry the number from before it.
    void addCycle(const Animal& cow, DayNumber day, std::uint16_t type, std::uint32_t sire,
                  std::uint16_t number, DayNumber previous) {
        dict::ZTA10Record c{};
        c.ANIMALNUMBER = cow.number;
        c.LACTNUMBER = cow.lactation;
        c.CYCLEDATE = day;
        c.TYPEOFCYCLE = type;
        c.CYCLEDAYS = previous ? static_cast<std::uint16_t>(std::clamp(day - previous, 0, 65535)) : 0;
        c.CONDITIONSCORE = 3.0f;
        c.OBSERVERCODE = staff[0].code;
        // Sire, serve number and insemination date are filled for services alone; a heat or a
        // pregnancy check leaves them empty.
        if (dict::type_of_cycle::isService(type)) {
            c.SIRENUMBER = sire;
            c.BREEDINGNUMBER = number;
            c.INSEMINATIONDATE = day;
            if (type == dict::type_of_cycle::insemination) {
                c.INSEMINATORCODE = staff[2].code;
                c.NUMBEROFSTRAWS = 1.0f;
                c.BATCHNUMBER = "B" + std::to_string(rt::year(day));
            }
        }
        if (type == dict::type_of_cycle::pregnancyCheck) {
            c.CICRESULT = std::string(1, dict::pregnancy_result::inCalf);
            c.VETERINARY = "Dr. Kovantra";
            c.CERTIFIEDBYWHOM = "Dr. Kovantra";
        }
        out(dict::file::ZTA10).add(c);
    }

    // The services that lead to a calving on `calving` (or that a cow is in
    // calf of at the end), with the heat and failed service before them and
    // the pregnancy check after; returns the sire and sets the cow's summary.
    std::uint32_t serve(Animal& cow, DayNumber calving, std::uint16_t& serves, std::uint16_t& type) {
        // Up to five days either side of the usual length, so a pregnancy lasts between 278 and
        // 288 days.
        const DayNumber service = calving - gestation + random_.between(-5, 5);
        const std::uint32_t sire = pickSire(cow, service);
        // Without a bull the service is an insemination with sire 0. The test comes first, so in
        // that case no chance is drawn.
        type = sire && random_.chance(0.75) ? dict::type_of_cycle::naturalOwnBull
                                            : dict::type_of_cycle::insemination;
        serves = random_.chance(0.25) ? 2 : 1;
        DayNumber previous = cow.lastCalving;
        // Services lie 21 days apart and the last one is the one that takes. With two serves the
        // first is 21 days before it, and a heat, if drawn, another 21 days earlier.
        DayNumber first = service - 21 * (serves - 1);
        if (random_.chance(0.3)) {
            addCycle(cow, first - 21, dict::type_of_cycle::heat, 0, 0, previous);
            previous = first - 21;
        }
        // `previous` moves along with the events, so the cycle days are counted from the calving
        // to the first event and from event to event after that.
        for (std::uint16_t n = 1; n <= serves; ++n) {
            const DayNumber day = service - 21 * (serves - n);
            addCycle(cow, day, type, sire, n, previous);
            previous = day;
        }
        // A check that would fall after the last day is not written, and the cow stays served but
        // unchecked. This can happen to services late in the last year.
        const DayNumber check = service + random_.between(60, 90);
        if (check <= lastDay_) {
            addCycle(cow, check, dict::type_of_cycle::pregnancyCheck, 0, 0, 0);
            cow.checked = check;
        }
        // The successful service, not a failed one before it, is what the animal record and the
        // calving record show.
        cow.lastBred = service;
        cow.lastBredNumber = serves;
        cow.lastBredSire = sire;
        cow.lastBredType = type;
        if (sire) animals_[sire - 1].servedAsSire = true;
        return sire;
    }

    void calve(std::uint32_t cowNumber, DayNumber day) {
        std::uint16_t serves = 0, type = 0;
        // Runs first because the calving record needs the sire, the number of serves and
        // cow.lastBred, which serve sets.
        const std::uint32_t sire = serve(animals_[cowNumber - 1], day, serves, type);
        Animal& cow = animals_[cowNumber - 1];
        const std::uint16_t cowMass =
            static_cast<std::uint16_t>(std::lround(520 * cow.growth * random_.factor(0.05)));
        dict::ZTC15Record c{};
        c.CALVINGNUMBER = ++calvings_;
        c.ANIMALNUMBER = cow.number;
        c.LACTNUMBER = static_cast<std::uint16_t>(cow.lactation + 1);
        c.CALVINGDATE = day;
        c.SIRENUMBER = sire;
        c.NUMBEROFCALVES = 1;
        // Stays 0 at a first calving, and for a founder's first one in the data, as her earlier
        // calvings have no date.
        c.INTERCALVINGPERIOD = cow.lastCalving ? static_cast<std::uint16_t>(day - cow.lastCalving) : 0;
        c.NUMBEROFSERVES = serves;
        c.CONDITIONSCORE = 3.0f;
        c.COWMASS = cowMass;
        c.CONCEIVEDBY = type == dict::type_of_cycle::insemination ? dict::conceived_by::artificialInsemination
                                                                  : dict::conceived_by::naturalMating;
        c.BIRTHREMARKS = dict::calving_code::newBirthRemark;
        c.BIRTHSTATUS = dict::calving_code::birthStatus(1);
        c.EASEOFCALVING = dict::calving_code::newEaseOfCalving;
        c.HERDCODE = herds[cow.herd].code;
        c.BREEDCODE = breeds[cow.breed].code;
        c.INSEMINATIONDATE = cow.lastBred;
        out(dict::file::ZTC15).add(c);

        const std::uint16_t sex = random_.chance(0.5) ? dict::sex::female : dict::sex::male;
        // Copies of what the calf needs from its dam, taken now because newAnimal may leave `cow`
        // pointing at freed memory.
        const int herdIndex = cow.herd;
        const int breed = cow.breed;
        const std::uint16_t damClass = cow.regClass;
        Animal& calf = newAnimal(herdIndex, day, sex);  // may move the animals: no references across it
        calf.breed = breed;
        calf.sire = sire;
        calf.dam = cowNumber;
        calf.bred = true;
        calf.damMass = cowMass;
        calf.conceivedBy = c.CONCEIVEDBY;
        // An unknown sire counts as grade. Two stud parents give a stud calf; any other registered
        // dam gives an appendix calf, and an unregistered dam a grade one, whatever the sire is.
        const std::uint16_t sireClass = sire ? animals_[sire - 1].regClass : dict::reg_class::grade;
        calf.regClass = damClass == dict::reg_class::stud && sireClass == dict::reg_class::stud
                            ? dict::reg_class::stud
                        : dict::reg_class::isRegistered(damClass) ? dict::reg_class::appendix
                                                                  : dict::reg_class::grade;
        dict::ZTC16Record k{};
        k.CALVINGNUMBER = c.CALVINGNUMBER;
        k.CALFCODE = calf.code;
        k.SEX = calf.sex;
        k.BIRTHMASS = calf.birthMass;
        k.FORREGISTRATION = dict::reg_class::isRegistered(calf.regClass) ? 1 : 0;
        k.YEARLETTER = std::to_string(calf.birthYear);
        k.SEQUENCENUMBER = static_cast<std::uint16_t>(std::min<std::uint32_t>(calf.sequence, 65535));
        k.GROUPCODE = birthGroup(calf.birthYear);
        // Most registered calves of the last season are still to be notified to the society.
        if (k.FORREGISTRATION && calf.birthYear == options_.lastYear && extra_.chance(0.8))
            k.PRINTBIRTHNOTIFICATION = 1;
        out(dict::file::ZTC16).add(k);

        // Looked up afresh after newAnimal. The check is cleared because it belonged to the
        // pregnancy just ended; left in place, it would mark the cow as in calf after a later,
        // unchecked service.
        Animal& mother = animals_[cowNumber - 1];
        mother.lactation = static_cast<std::uint16_t>(mother.lactation + 1);
        mother.lastCalving = day;
        mother.checked = 0;
    }

    // Keeps as many of the season's heifer and bull calves as the herd needs
    // two seasons on; the others are sold.
    void keepReplacements(int year, std::size_t firstCalf) {
        // A calf born this season is about two years old by then and can have its first calf, so
        // the herd is measured against that season's needs.
        const DayNumber ahead = rt::dayNumber(year + 2, 7, 15);
        std::uint32_t cows = 0, bulls = 0;
        for (const Animal& a : animals_) {
            if (!a.keeper || !a.alive(ahead)) continue;
            if (a.sex == dict::sex::female)
                ++cows;
            else
                ++bulls;
        }
        // Past the last planned season the last quota is used.
        const std::uint32_t nextQuota = year - firstSeason_ + 2 < options_.years
                                            ? quota_[static_cast<std::size_t>(year - firstSeason_ + 2)]
                                            : quota_.back();
        // Aims at 15% more cows than calves wanted and one bull to 25 cows, rounded up. A quota of
        // 2361 gives 2715 cows and 109 bulls.
        targetCows_ = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(nextQuota * 1.15));
        targetBulls_ = std::max<std::uint32_t>(1, (targetCows_ + 24) / 25);
        std::vector<std::size_t> heifers, bullCalves;
        for (std::size_t i = firstCalf; i < animals_.size(); ++i)
            (animals_[i].sex == dict::sex::female ? heifers : bullCalves).push_back(i);
        random_.shuffle(heifers);
        random_.shuffle(bullCalves);
        const DayNumber start = rt::dayNumber(year, 7, 15);
        std::uint32_t needCows = targetCows_ > cows ? targetCows_ - cows : 0;
        // Half the missing bulls, rounded up, are kept in a season: 9 missing gives 5. Cows are
        // replaced in full as far as there are heifers.
        std::uint32_t needBulls = targetBulls_ > bulls ? (targetBulls_ - bulls + 1) / 2 : 0;
        // The list also holds this season's bought heifers. They are breeding animals with a
        // planned life already, so the test on `bred` passes over them.
        for (std::size_t i : heifers)
            if (needCows && animals_[i].bred) {
                animals_[i].keeper = true;
                planKeeperLife(animals_[i], start);
                --needCows;
            }
        for (std::size_t i : bullCalves)
            if (needBulls) {
                animals_[i].keeper = true;
                planKeeperLife(animals_[i], start);
                // From here bullsOf can find him, though he is not used before he is 450 days old.
                bulls_.push_back(animals_[i].number);
                --needBulls;
            }
        for (std::size_t i = firstCalf; i < animals_.size(); ++i) {
            Animal& a = animals_[i];
            if (a.keeper) continue;
            // Sold after weaning, some after the performance test; a few die young.
            DayNumber end =
                a.born + (random_.chance(0.3) ? random_.between(560, 640) : random_.between(230, 330));
            // Set first and corrected below: death replaces it, and an end after the last day
            // turns it back to Stays so that it agrees with `leaves`.
            a.fate = Fate::Sold;
            if (random_.chance(0.03)) {
                end = a.born + random_.between(3, 200);
                a.fate = Fate::Died;
            }
            if (end <= lastDay_)
                a.leaves = end;
            else
                a.fate = Fate::Stays;
        }
    }

    // ---- a calf's life: weighings, phases, treatments, notes, classification ----------------

    std::uint16_t massAt(const Animal& a, int age) const {
        // Growth slows in steps at 205, 365 and 540 days and ends at 1500. A female of birth mass
        // 32 and growth 1.0 comes to 227 at 205 days, 333 at 365 and 433 at 540.
        const double dailyGain = (a.sex == dict::sex::female ? 0.95 : 1.08) * a.growth;
        double mass = a.birthMass;
        mass += dailyGain * std::min(age, 205);
        if (age > 205) mass += dailyGain * 0.7 * (std::min(age, 365) - 205);
        if (age > 365) mass += dailyGain * 0.6 * (std::min(age, 540) - 365);
        if (age > 540) mass += dailyGain * 0.4 * (std::min(age, 1500) - 540);
        return static_cast<std::uint16_t>(std::lround(mass));
    }

    void weigh(Animal& a, DayNumber day, std::uint16_t mass, std::uint16_t phase) {
        dict::ZTM10Record m{};
        m.ANIMALNUMBER = a.number;
        m.RECORDDATE = day;
        m.MASS = mass;
        m.PHASENUMBER = phase;
        m.GROUPCODE = herds[a.herd].code;
        m.CONDITIONSCORE = 3.0f;
        // Gain per day of age (from the birth mass) and per day since the
        // weighing before (the birth for the first), kept to 2 decimals as
        // the weighing services keep them (no dam-age correction: the herd
        // has no correction table).
        const int age = day - a.born;
        // The weighing on the day of birth has age 0 and skips the gains, which would divide by
        // zero.
        if (age > 0) {
            m.AVEDAYAGE = std::round(100.0 * (mass - a.birthMass) / age) / 100.0;
            // A birth weighing is dated `born` and so does not count as one before. From birth
            // mass 36, a mass of 140 at 100 days gives 1.04 for both gains; 230 at 200 days then
            // gives 0.97 since birth and 0.90 since the last weighing.
            const bool before = a.lastMassDate > a.born && a.lastMassDate < day;
            const int days = before ? day - a.lastMassDate : age;
            const int from = before ? a.lastMass : a.birthMass;
            m.AVEDAILYGAIN = std::round(100.0 * (mass - from) / days) / 100.0;
        }
        if (a.dam) {
            m.DAMNUMBER = a.dam;
            m.DAMMASS = a.damMass;
            m.DAMCALVINGNUMBER = animals_[a.dam - 1].lactation;
        }
        // Kept in the member because phaseRecord repeats it for the same weighing. The birth
        // weighing has no status and draws nothing.
        feedStatus_ = day > a.born ? feedStatus(a, phase) : "";
        m.FEEDSTATUS = feedStatus_;
        out(dict::file::ZTM10).add(m);
        // Done last, since the gains above still need the old mass and date.
        a.previousMass = a.lastMass;
        a.lastMass = mass;
        a.lastMassDate = day;
    }

    void phaseRecord(const Animal& a, DayNumber day, std::uint16_t mass, std::uint16_t phase) {
        // `age` divides below, so the animal must be past its day of birth. calfLife calls this
        // from 90 days on at the earliest, and after weigh, whose feedStatus_ it uses.
        const int age = day - a.born;
        const int standard = phaseAges[phase - 1];
        const double gain = static_cast<double>(mass - a.birthMass) / age;
        // Moves the mass to the standard age at the animal's own rate of gain. Birth mass 36 and
        // 140 at 104 days is a gain of 1.0, so at the standard 100 days it is 136.
        const auto corrected = static_cast<std::uint16_t>(std::lround(a.birthMass + gain * standard));
        const auto index = static_cast<std::uint16_t>(std::clamp<long>(std::lround(100 * a.growth), 50, 150));
        const std::string group = birthGroup(a.birthYear);
        if (a.leaves) {  // a departed animal's phases are kept with the history
            dict::ZTP11Record p{};
            p.ANIMALNUMBER = a.number;
            p.SIRENUMBER = a.sire;
            p.BREEDCODE = breeds[a.breed].code;
            p.SEX = a.sex;
            p.PHASENUMBER = phase;
            p.MONTHAGE = static_cast<std::uint16_t>(age * 12 / 365);
            p.RECORDDATE = day;
            p.MASS = mass;
            p.MASSDAYS = static_cast<std::uint16_t>(age);
            p.CORRECTEDMASS = corrected;
            p.CORRECTEDADG = gain;
            p.CORRECTEDADA = static_cast<double>(corrected) / standard;
            p.CORRECTIONFACTOR = 1.0;
            p.PHASEINDEX = index;
            p.GROUPCODE = group;
            out(dict::file::ZTP11).add(p);
            return;
        }
        dict::ZTP10Record p{};
        p.ANIMALNUMBER = a.number;
        p.SIRENUMBER = a.sire;
        p.DAMNUMBER = a.dam;
        p.DAMMASS = a.damMass;
        p.BREEDCODE = breeds[a.breed].code;
        p.SEX = a.sex;
        p.PHASENUMBER = phase;
        p.MONTHAGE = static_cast<std::uint16_t>(age * 12 / 365);
        p.RECORDDATE = day;
        p.MASS = mass;
        p.MASSDAYS = static_cast<std::uint16_t>(age);
        p.CORRECTEDMASS = corrected;
        p.CORRECTEDADG = gain;
        p.CORRECTEDADA = static_cast<double>(corrected) / standard;
        p.CORRECTIONFACTOR = 1.0;
        p.PHASEINDEX = index;
        p.GROUPCODE = group;
        p.FEEDSTATUS = feedStatus_;  // the phase weighing's
        out(dict::file::ZTP10).add(p);
    }

    // Calves run on the veld, some with creep feed; young bulls in the
    // performance test go to the feedlot; grown animals graze veld or planted
    // pasture.
    std::string feedStatus(const Animal& a, std::uint16_t phase) {
        // Codes are picked by place in feedStatuses. Phases 1 and 2 give creep feed in three cases
        // of ten, else veld. In phases 3 and 4 males may go to the feedlot; the rest, and yearly
        // weighings with phase 0, are on veld or planted pasture.
        const auto code = [](std::size_t i) { return std::string(feedStatuses[i].code); };
        if (phase == 1 || phase == 2) return code(later_.chance(0.3) ? 1 : 0);
        if ((phase == 3 || phase == 4) && a.sex != dict::sex::female && later_.chance(0.4)) return code(2);
        return code(later_.chance(0.25) ? 3 : 0);
    }

    // `ailment` indexes both ailments and treatments, so it has to be from 0 to 3. Index 0 is the
    // calf vaccination with its own quantity, cost and remark.
    void treat(const Animal& a, DayNumber day, int ailment) {
        dict::ZTV20Record v{};
        v.ANIMALNUMBER = a.number;
        v.LACTATIONNUMBER = a.lactation;
        v.VETERINARYDATE = day;
        v.AILMENTCODE = ailments[static_cast<std::size_t>(ailment)].code;
        v.TREATMENTCODE = treatments[static_cast<std::size_t>(ailment)].code;
        v.QTY = ailment == 0 ? 2.0f : 5.0f;
        v.COST = ailment == 0 ? 16.0f : 45.0f;
        v.REMARKS = ailment == 0 ? "Calf vaccination" : "";
        out(dict::file::ZTV20).add(v);
    }

    // Writes one heading and a score for each trait, tied together by the classification number.
    // The score is 3 times growth, rounded, give or take one: growth 1.1 gives 2, 3 or 4.
    void classify(const Animal& a, DayNumber day) {
        dict::ZTC40Record c{};
        c.CLASSIFICATIONNUMBER = ++classifications_;
        c.ANIMALNUMBER = a.number;
        c.CLASSIFICATIONDATE = day;
        c.CLASSIFIEDBY = "Breed society inspector";
        out(dict::file::ZTC40).add(c);
        for (const Code& t : traits) {
            dict::ZTC41Record s{};
            s.CLASSIFICATIONNUMBER = c.CLASSIFICATIONNUMBER;
            s.TRAITCODE = t.code;
            s.SCORECODE = std::to_string(
                std::clamp<int>(static_cast<int>(std::lround(3 * a.growth)) + random_.between(-1, 1), 1, 5));
            out(dict::file::ZTC41).add(s);
        }
    }

    // Writes the calf's whole youth at once, days ahead of the current season included. That works
    // because its leaving day is already fixed and anything after the last day is left out.
    void calfLife(Animal& a) {
        if (a.bred) weigh(a, a.born, a.birthMass, 0);
        for (std::uint16_t phase = 1; phase <= phaseAges.size(); ++phase) {
            const DayNumber day = a.born + phaseAges[phase - 1] + random_.between(-10, 10);
            // Stopping is enough: phases are at least 105 days apart and shift by 10 at most, so
            // if one is too late the later ones are too.
            if (!a.alive(day) || day > lastDay_) break;
            const std::uint16_t mass = massAt(a, day - a.born);
            weigh(a, day, mass, phase);
            phaseRecord(a, day, mass, phase);
        }
        const DayNumber vaccination = a.born + random_.between(110, 140);
        if (a.alive(vaccination) && vaccination <= lastDay_) treat(a, vaccination, 0);
        const DayNumber inspection = a.born + random_.between(560, 620);
        // Kept animals are inspected without a draw, the others one time in ten.
        if ((a.keeper || random_.chance(0.1)) && a.alive(inspection) && inspection <= lastDay_)
            classify(a, inspection);
        if (random_.chance(0.06)) {
            // A note falls on a day from birth up to the day before leaving, or before the last
            // day of the data. The test guards the unsigned range below against being zero or
            // negative.
            const DayNumber until = a.leaves ? a.leaves : lastDay_;
            if (until > a.born)
                note(a, a.born + static_cast<DayNumber>(
                                     random_.below(static_cast<std::uint32_t>(until - a.born))));
        }
    }

    void note(Animal& a, DayNumber day) {
        // Read by writeAnimals, which sets the notes mark on the animal's record.
        a.noted = true;
        dict::ZTC13Record n{};
        n.ANIMALNUMBER = a.number;
        n.NOTEDATE = day;
        n.REMARKS = noteTexts[random_.below(noteTexts.size())];
        out(dict::file::ZTC13).add(n);
    }

    // Treatments of animals in the herd through the year, and the yearly
    // weighing of the breeding animals.
    void yearlyTreatments(int year) {
        const DayNumber first = rt::dayNumber(year, 1, 1);
        for (Animal& a : animals_) {
            // Yearly weighings start 120 days or more into the year, so an animal passing this
            // test is at least 660 days old at its first one. Its last phase weighing came at 550
            // days at most, which keeps the weighings in date order.
            if (!a.keeper || !a.alive(first) || first - a.born < 540) continue;
            if (random_.chance(0.15)) {
                const DayNumber day = first + random_.between(0, 364);
                // Draws one of the ailments 1 to 3, never the calf vaccination. The chance was
                // drawn before, and an animal gone by that day is left out.
                if (a.alive(day)) treat(a, day, 1 + static_cast<int>(random_.below(3)));
            }
            const DayNumber weighing = rt::dayNumber(year, 5, 1) + random_.between(0, 20);
            // A grown animal's mass goes up and down with the season's grazing.
            if (a.alive(weighing))
                weigh(a, weighing,
                      static_cast<std::uint16_t>(
                          std::lround(massAt(a, weighing - a.born) * extra_.factor(0.05))),
                      0);
        }
    }

    // Cows served in the last months of the data, for the season after it:
    // they end in calf (or served and not yet checked).
    void serviceForNextSeason() {
        // That season is not simulated, so no calving is written: only services, which fall from
        // about October to late December, and such checks as still fit in the last year.
        const DayNumber start = rt::dayNumber(options_.lastYear + 1, 7, 15);
        const DayNumber end = rt::dayNumber(options_.lastYear + 1, 9, 30);
        for (std::uint32_t number : cowsFor(start, start)) {
            const DayNumber calving = start + random_.between(0, end - start);
            std::uint16_t serves = 0, type = 0;
            serve(animals_[number - 1], calving, serves, type);
            // Counted from the service, not from the calving day drawn above, so the two can
            // differ by up to five days.
            animals_[number - 1].expectedCalving = animals_[number - 1].lastBred + gestation;
        }
    }

    // ---- the animal and departure records -------------------------------------------------

    void writeAnimals() {
        for (const Animal& a : animals_) {
            dict::ZTC10Record r{};
            r.ANIMALNUMBER = a.number;
            r.ANIMALCODE = a.code;
            r.PREFIX = "KOVANTRA";
            // Made from number, year and sequence: number 12 of 2005 with sequence 7 is Bloem 5-7.
            // The dam's name below is put together the same way, so change both or a calf will
            // show a name its dam does not have.
            r.NAME = std::string(nameParts[a.number % nameParts.size()]) + " " +
                     std::to_string(a.birthYear % 100) + "-" + std::to_string(a.sequence);
            r.HERDCODE = herds[a.herd].code;
            r.BREEDCODE = breeds[a.breed].code;
            r.DATEOFBIRTH = a.born;
            r.SEX = a.sex;
            r.CONCEIVEDBY = a.conceivedBy;
            r.REGCLASS = a.regClass;
            r.SIRENUMBER = a.sire;
            if (a.dam) {
                // The dam's own record may lie anywhere in the file; her code and name, and her
                // parents' codes, are copied from animals_ instead.
                const Animal& dam = animals_[a.dam - 1];
                r.DAMCODE = dam.code;
                r.DAMNAME = dict::parentName(
                    "KOVANTRA", std::string(nameParts[dam.number % nameParts.size()]) + " " +
                                    std::to_string(dam.birthYear % 100) + "-" + std::to_string(dam.sequence));
                if (dam.sire) r.MATERNALSIRECODE = animals_[dam.sire - 1].code;
                if (dam.dam) r.MATERNALDAMCODE = animals_[dam.dam - 1].code;
            }
            r.YEARLETTER = std::to_string(a.birthYear);
            r.SEQUENCENUMBER = static_cast<std::uint16_t>(std::min<std::uint32_t>(a.sequence, 65535));
            // Sequences above 9999 get no registration number. The year letter and sequence must
            // be filled before this, as the number is made from them.
            if (dict::reg_class::isRegistered(a.regClass) && a.sequence <= 9999)
                r.REGISTRATIONNUMBER =
                    dict::registrationNumber(breeds[a.breed].official, a.sex, herds[a.herd].letters,
                                             r.YEARLETTER.view(), r.SEQUENCENUMBER, true);
            r.HERDDESIGNATIONMARK = herds[a.herd].letters;
            r.GROUPCODE = birthGroup(a.birthYear);
            r.BIRTHMASS = a.birthMass;
            r.BIRTHMASSDATE = a.bred ? a.born : 0;
            r.BIRTHDAMMASS = a.damMass;
            r.LASTMASS = a.lastMass;
            r.LASTMASSDATE = a.lastMassDate;
            r.PREVIOUSMASS = a.previousMass;
            r.LASTCONDITIONSCORE = a.lastMass ? 3.0f : 0.0f;
            r.LASTCALVINGDATE = a.lastCalving;
            r.LACTATIONNUMBER = a.lactation;
            r.LASTBREDDATE = a.lastBred;
            r.LASTBREDNUMBER = a.lastBredNumber;
            r.LASTBREDSIRENUMBER = a.lastBredSire;
            r.TYPEOFCYCLE = a.lastBredType;
            r.CICDATE = a.checked;
            r.EXPECTEDCALVINGDATE = a.expectedCalving;
            // The cows still in the herd run in their herd's breeding group;
            // some animals carry a mark of the user's.
            if (!a.leaves && a.sex == dict::sex::female && a.lactation > 0)
                r.BREEDINGGROUP = breedingGroup(a.herd);
            if (!a.leaves && extra_.chance(0.1))
                r.USERMARKCODE1 = userMarks[extra_.below(userMarks.size())].code;
            // In calf needs both a check and a service later than the last calving. A cow served
            // but not yet checked is therefore shown as open.
            r.BREEDINGSTATUS = a.checked && a.lastBred > a.lastCalving ? dict::breeding_status::inCalf
                                                                       : dict::breeding_status::open;
            if (a.noted) r.ISNOTES = "1";
            // Judged on the day the animal left, or on the last day if it is still there.
            r.ANIMALCLASS = classAt(a, a.leaves ? a.leaves : lastDay_);
            dict::applyCodeSplit(r);
            // depart copies its fields out of `r`, so it comes after they are filled and before
            // departAnimal is given the record.
            if (a.leaves) {
                depart(a, r);
                dict::departAnimal(r);
            }
            out(dict::file::ZTC10).add(r);
        }
    }

    // ---- added later: feeding statuses and breeding values -------------------------------

    void writeFeedStatuses() {
        // Goes to the file name that FeedStatusFile has put in place, not to the program folder's.
        for (const Code& c : feedStatuses) {
            dict::ZKS15Record r{};
            r.CODE = c.code;
            r.DESCRIPTION = c.description;
            out(dict::file::ZKS15).add(r);
        }
    }

    // A third of the animals carry the national scheme's values and the
    // BreedPlan group and interim runs' values, evaluated at the end of the
    // last season; values spread around 0, accuracies from 30 to 90.
    void writeBreedingValues() {
        // Takes the 1 off the factor to centre the values on 0 and rounds to two decimals. A
        // spread of 2.0 stays within ±6.8.
        const auto value = [&](double spread) {
            return std::round(100.0 * (later_.factor(spread) - 1.0)) / 100.0;
        };
        const auto accuracy = [&] { return static_cast<std::uint16_t>(later_.between(30, 90)); };
        // A BreedPlan column: the value with its sign, right-aligned in
        // `width`, with one decimal in five columns and none in four.
        const auto column = [](double v, int width) {
            // Values that would round to zero are set to plain zero, since a small negative one
            // would print with a minus. In five columns 3.26 becomes a blank and +3.3; in four,
            // -0.4 becomes two blanks and +0.
            if (std::abs(v) < (width >= 5 ? 0.05 : 0.5)) v = 0;  // no "-0"
            char text[16];
            std::snprintf(text, sizeof text, "%+*.*f", width, width >= 5 ? 1 : 0, v);
            return std::string(text);
        };
        for (const Animal& a : animals_) {
            // Drawn for all animals, departed ones included. The draws come from later_, so their
            // order with the calls below decides the values.
            if (!later_.chance(1.0 / 3)) continue;
            dict::ZTB90Record b{};
            b.ANIMALNUMBER = a.number;
            b.DATE = lastDay_;
            b.BIRTHDIRECT = value(2.0);
            b.BIRTHDIRECTACC = accuracy();
            b.BIRTHMATERNAL = value(1.0);
            b.BIRTHMATERNALACC = accuracy();
            b.CALFTEMPO = value(5.0);
            b.CALFTEMPOACC = accuracy();
            b.WEANDIRECT = value(8.0);
            b.WEANDIRECTACC = accuracy();
            b.WEANMATERNAL = value(5.0);
            b.WEANMATERNALACC = accuracy();
            b.YEARDIRECT = value(12.0);
            b.YEARACC = accuracy();
            b.MONTHDIRECT = value(15.0);
            b.MONTHACC = accuracy();
            b.FEEDCONVERSIONRATIO = value(0.3);
            b.FCRACC = accuracy();
            b.AVEARAGEDAILYGAIN = value(0.1);
            b.ADGACC = accuracy();
            b.KLEIBERRATIO = value(0.2);
            b.KLBACC = accuracy();
            b.SCROTUMCIRCUMFERENCE = a.sex == dict::sex::female ? 0.0 : value(1.0);
            b.SCRACC = a.sex == dict::sex::female ? 0 : accuracy();
            b.SHOULDERHEIGHT = value(2.0);
            b.SHDACC = accuracy();
            b.BODYLENGTH = value(3.0);
            b.BODYLENGTHACC = accuracy();
            out(dict::file::ZTB90).add(b);
            // Both runs' records have the same fields.
            const auto breedPlan = [&](auto g, int run) {
                char id[24];
                // Breed code padded to 3 and animal code to 14, so the usual 12-character code is
                // followed by two blanks.
                std::snprintf(id, sizeof id, "%-3s%-14s", breeds[static_cast<std::size_t>(a.breed)].code,
                              a.code.c_str());
                g.ANIMALNUMBER = a.number;
                g.ANIMALID = id;
                g.ANALYSISDATE = lastDay_;
                // Adding 100 and dropping the first digit keeps the leading zero: 2005 gives 105
                // and then 05.
                g.BIRTHYEAR = std::to_string(a.birthYear % 100 + 100).substr(1);
                g.SEX = a.sex == dict::sex::female ? "F" : "M";
                g.ANIMALSTATUS = a.leaves ? "D" : "A";
                g.REGISTRATIONSTATUS = dict::reg_class::isRegistered(a.regClass) ? "R" : "U";
                g.CURRENTOWNED = a.leaves ? "N" : "Y";
                g.BIRTHWEIGHTEBV = column(value(2.0), 5);
                g.DAY200MILKEBV = column(value(3.0), 4);
                g.DAY200GROWTHEBV = column(value(6.0), 4);
                g.DAY400WEIGHTEBV = column(value(8.0), 4);
                g.DAY600WEIGHTEBV = column(value(9.0), 4);
                g.BIRTHWEIGHTACC = std::to_string(accuracy());
                g.DAY200MILKACC = std::to_string(accuracy());
                g.DAY200GROWTHACC = std::to_string(accuracy());
                g.DAY400WEIGHTACC = std::to_string(accuracy());
                g.DAY600WEIGHTACC = std::to_string(accuracy());
                out(run).add(g);
            };
            // Called once for each run with a record of that run's type. Both draw afresh, so the
            // two runs hold different values for the same animal.
            breedPlan(dict::ZTB91Record{}, dict::file::ZTB91);
            breedPlan(dict::ZTB92Record{}, dict::file::ZTB92);
        }
    }

    // A female that has calved is a breeding cow. A male is a breeding bull once he has served, or
    // if he was kept and is more than 750 days old; the others are classed by sex and age.
    std::uint16_t classAt(const Animal& a, DayNumber day) const {
        if (a.sex == dict::sex::female)
            return a.lactation ? dict::animal_class::breedingCow : dict::calfClass(a.sex, a.born, day);
        if (a.servedAsSire || (a.keeper && day - a.born > 750)) return dict::animal_class::breedingBull;
        return dict::calfClass(a.sex, a.born, day);
    }

    // Called only for animals with a leaving day, and with the animal's filled record, so that
    // both files show the same code, name and registration number.
    void depart(const Animal& a, const dict::ZTC10Record& r) {
        dict::ZTC90Record h{};
        h.ANIMALNUMBER = a.number;
        h.ANIMALCODE = r.ANIMALCODE;
        h.ANIMALCODENUMBER = r.ANIMALCODENUMBER;
        h.NAME = r.NAME;
        h.LEFTHERDCODE = leftHerdReasons[a.fate == Fate::Died ? 1 : a.fate == Fate::Culled ? 2 : 0].code;
        h.LEFTHERDDATE = a.leaves;
        h.OFFICIALCODE = h.LEFTHERDCODE;
        // 12.5 for each unit of the mass worked out for the day of leaving; an animal that died
        // brings 0.
        h.SOLDPRICE = a.fate == Fate::Died ? 0.0 : 12.5 * massAt(a, a.leaves - a.born);
        h.HERDCODE = r.HERDCODE;
        h.BREEDCODE = r.BREEDCODE;
        h.DATEOFBIRTH = a.born;
        h.SEX = a.sex;
        h.CONCEIVEDBY = a.conceivedBy;
        h.REGCLASS = a.regClass;
        h.SIRENUMBER = a.sire;
        h.DAMCODE = r.DAMCODE;
        h.REGISTRATIONNUMBER = r.REGISTRATIONNUMBER.view();
        h.GROUPCODE = r.GROUPCODE;
        h.BIRTHMASS = a.birthMass;
        out(dict::file::ZTC90).add(h);
    }

    // Adds up the last sequence of each herd for the year, which is the number of animals born in
    // it.
    std::uint32_t birthsIn(int year) const {
        std::uint32_t n = 0;
        for (const auto& [key, count] : sequences_)
            if (key.second == year) n += count;
        return n;
    }

    // The last three digits of the year: 2005 gives 005 and 1998 gives 998. The second modulo
    // keeps a negative year within 0 to 999, so the text fits its buffer.
    static std::string birthGroup(int year) {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", ((year % 1000) + 1000) % 1000);
        return text;
    }

    HerdOptions options_;
    Random random_;
    // The draws of what was added to the herd later, so the rest stays as it was.
    Random extra_;
    // Those of the feeding statuses and breeding values, added later still.
    Random later_;
    std::string feedStatus_;  // of the last weighing
    int firstSeason_ = 0;
    // Starts above any real year, so the first animal made brings it down.
    int minBirthYear_ = 99999;
    DayNumber lastDay_ = 0;
    std::uint32_t founderCows_ = 0, founderBulls_ = 0, targetCows_ = 0, targetBulls_ = 0;
    // Animals to add in each season, indexed by year minus firstSeason_.
    std::vector<std::uint32_t> quota_;
    // Animal n is at place n - 1. Nothing is removed or reordered, because numbers already written
    // to the files depend on it.
    std::vector<Animal> animals_;
    std::vector<std::uint32_t> bulls_;
    // Last sequence given out, by herd and birth year. It numbers new animals and also gives the
    // yearly birth counts.
    std::map<std::pair<int, int>, std::uint32_t> sequences_;
    std::uint32_t calvings_ = 0;
    std::uint32_t classifications_ = 0;
    std::map<int, std::unique_ptr<Writer>> writers_;
};

// Restores the thread's current folder however the generator ends.
struct FolderScope {
    // Read when the object is made, so it has to be made before the folder is changed.
    std::filesystem::path previous = rt::currentFolder();
    ~FolderScope() { rt::setCurrentFolder(previous); }
};

// The feeding-status codes belong to the program folder, which the
// benchmarks name in the data set's folder (nameProgramFiles): they are
// written there, and the name the program had is given back.
struct FeedStatusFile {
    // Copied before the constructor body puts the new name in place, and given back by the
    // destructor even if generating throws.
    rt::FixedString<128> previous = dict::GLO::CS15;
    explicit FeedStatusFile(const std::filesystem::path& folder) {
        dict::GLO::CS15 = (folder / "ZkS15").string();
    }
    ~FeedStatusFile() { dict::GLO::CS15 = previous; }
    FeedStatusFile(const FeedStatusFile&) = delete;
    FeedStatusFile& operator=(const FeedStatusFile&) = delete;
};

}  // namespace

// Letters, four digits of year and five of sequence: herd 0, 2005 and 12 give KVA200500012. A
// herdIndex outside the table is not checked for.
std::string animalCode(int herdIndex, int birthYear, std::uint32_t sequence) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04d%05u", herds[static_cast<std::size_t>(herdIndex)].letters,
                  birthYear, sequence);
    return text;
}

namespace {

// The shared herds of this process, removed when it ends.
struct SharedHerds {
    std::map<std::tuple<std::uint32_t, int, std::uint64_t>, std::filesystem::path> folders;
    // Failures to remove are ignored, because an exception leaving a destructor would end the
    // program.
    ~SharedHerds() {
        std::error_code ignored;
        for (const auto& [key, folder] : folders) std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

const std::filesystem::path& sharedHerd(std::uint32_t animals, int years, std::uint64_t seed) {
    static SharedHerds herds;
    const auto key = std::make_tuple(animals, years, seed);
    // A herd already made in this process is handed out again, so callers share one folder and
    // must not change what is in it.
    if (auto found = herds.folders.find(key); found != herds.folders.end()) return found->second;
    // The process id keeps programs running side by side out of each other's folders, and the
    // other parts keep herds with different options apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kovantra-herd-" + std::to_string(::getpid()) + "-" + std::to_string(animals) + "-" +
         std::to_string(years) + "-" + std::to_string(seed));
    std::error_code ignored;
    // Clears a folder left by an earlier process that had the same id.
    std::filesystem::remove_all(folder, ignored);
    generateHerd(folder, HerdOptions{animals, years, seed});
    // Entered only once the herd is complete, so if generating throws, the next call tries again.
    // The reference stays good as more herds are added, since a std::map does not move its
    // entries.
    return herds.folders.emplace(key, folder).first->second;
}

HerdSummary generateHerd(const std::filesystem::path& folder, const HerdOptions& options) {
    // Two is the least that gives a founder cow and a founder bull. All limits are tested before
    // anything on disk is touched.
    if (options.animals < 2) throw HerdError("a herd needs at least two animals");
    if (options.years < 1 || options.years > 200) throw HerdError("a herd is generated over 1 to 200 years");
    if (options.animals > 5'000'000) throw HerdError("at most 5,000,000 animals");
    std::error_code e;
    // The error is not looked at here: if the folder could not be made, changing to it fails just
    // below and that is reported.
    std::filesystem::create_directories(folder, e);
    // Locals are undone in reverse: the generator goes first, then the file name is given back,
    // and last the folder.
    FolderScope scope;
    if (!rt::setCurrentFolder(folder)) throw HerdError("cannot use the folder " + folder.string());
    // Has to be in place before run, which opens the feeding-status file along with the others.
    FeedStatusFile feedStatuses(folder);
    Generator generator(options);
    HerdSummary summary = generator.run();
    // The herd is written as this program writes, so the set carries the
    // program's data version and is never taken for one to upgrade.
    if (!rt::putIni("SPECS", "Version", shared::FCVERSION(), (folder / "Tworx.Ini").string()))
        throw HerdError("cannot write the data version into " + folder.string());
    return summary;
}

}  // namespace herd
