// The main pass of the Ve3 conversion: the animal table into the animal
// register, phase masses and departures (loop A adds the sires and dams it
// names, loop B every animal), each calf's calving of its dam, then each
// cow's calvings numbered by date with their inter-calving periods through
// the work file ZTW60. It runs inside the caller's transaction: a tested
// write that fails sets "Transaction Error - " with the step under way, and
// the caller discards the whole conversion.
//
// Where the values are decided rather than copied: registration class 1
// only for a generation that is one of the listed two-character codes; the
// last bred sire and the donor are the animals with those codes; the
// expected calving date comes from the cow's own latest mating; gains that
// do not fit their field are stored as 0 and listed; the breed is blank when
// the herd's breed was not in the breed table.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/DirectWrite.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/rhcon/Ve3Conversion.h"
#include "legacy/rhcon/Ve3Values.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/KeyedFile.h"
#include "shared/FileListWindow.h"
#include "shared/LeanPass.h"
#include "shared/ReadsWhere.h"
#include "shared/StraightWrite.h"

namespace rhcon {

namespace {

struct Phase {
    std::uint16_t number;
    const char* age;
};
constexpr Phase kPhases[] = {{1, "100"}, {2, "205"}, {3, "365"}, {4, "540"}};

std::string column(const char* name, const char* age) {
    return std::string(name) + age;
}

bool fetchByCode(dict::FileAccessClass& file, const char* key, dict::ZTC10Record& record, const std::string& code) {
    file.ClearBuffer();
    record.ANIMALCODE = code;
    return file.TryFetch(shared::keyIndex(key)) == 0;
}

constexpr std::uint32_t kUshort = 0xFFFF;
constexpr std::uint32_t kByte = 0xFF;

}  // namespace

std::uint32_t Ve3Conversion::whole(Ve3Table table, std::uint32_t record, const char* column, std::uint32_t largest) {
    const double value = sources[table]->number(column);
    bool bad = false;
    const std::uint32_t taken = wholeNumber(value, largest, &bad);
    if (bad && !quiet_) summary.listed(sources[table]->label(), record, column, rt::numberText(value), "0");
    return taken;
}

std::uint32_t Ve3Conversion::wholeOfText(Ve3Table table, std::uint32_t record, const char* column,
                                         std::uint32_t largest) {
    const std::string text = sources[table]->text(column);
    bool bad = false;
    const std::uint32_t taken = wholeNumber(text, largest, &bad);
    if (bad && !quiet_) summary.listed(sources[table]->label(), record, column, text, "0");
    return taken;
}

std::int32_t Ve3Conversion::day(Ve3Table table, std::uint32_t record, const char* column) {
    const double value = sources[table]->number(column);
    bool bad = false;
    const std::int32_t taken = dayNumber(value, &bad);
    if (bad && !quiet_) summary.listed(sources[table]->label(), record, column, rt::numberText(value), "0");
    return taken;
}

float Ve3Conversion::shortReal(Ve3Table table, std::uint32_t record, const char* column) {
    const double value = sources[table]->number(column);
    bool bad = false;
    const float taken = rhcon::shortReal(value, &bad);
    if (bad && !quiet_) summary.listed(sources[table]->label(), record, column, rt::numberText(value), "0");
    return taken;
}

bool Ve3Conversion::fail(const std::string& errorText) {
    error = "Transaction Error - " + errorText.substr(0, 32) + "|" + progressText;
    failed_ = true;
    return false;
}

std::uint32_t Ve3Conversion::newAnimal(const std::string& code, std::uint16_t sex) {
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    animals.ClearBuffer();
    dict::C10().ANIMALNUMBER = nextAnimal_;
    dict::C10().ANIMALCODE = code;
    dict::C10().SEX = sex;
    const auto own = wholeParents_ ? ownRecord_.find(nextAnimal_) : ownRecord_.end();
    const bool whole = own != ownRecord_.end() && own->second != 0;
    if (whole) {
        // Filled as loop B fills it from its own record, which it then
        // leaves as it is; the reading of the table goes on where it was.
        legacy::SourceTable& data = *sources[DATA];
        const std::vector<unsigned char> reading(data.buffer(),
                                                 data.buffer() + data.declaration().recordLength);
        const std::vector<unsigned char>& image = held_.at(DATA).records.at(own->second - 1);
        std::copy(image.begin(), image.end(), data.buffer());
        quiet_ = true;
        asOf_ = own->second;
        const bool departed = !data.text("UITKREDE").empty() && data.number("UITKDATUM") != 0;
        fillAnimal(data, own->second, departed);
        finishAnimal(data, own->second, departed);
        quiet_ = false;
        asOf_ = 0;
        std::copy(reading.begin(), reading.end(), data.buffer());
    }
    if (legacy::directAdd(animals) != 0) {
        fail(legacy::lastErrorText(animals));
        return 0;
    }
    if (whole) addedWhole_[nextAnimal_] = {code, sex};
    codes_.add(code, nextAnimal_);
    sexOf_[nextAnimal_] = sex;
    return nextAnimal_++;
}

std::uint32_t Ve3Conversion::numberOfCode(const std::string& code) {
    if (asOf_ == 0) return codes_.find(code);
    const std::uint32_t number = planned_.find(code);
    const auto at = numberedAt_.find(number);
    return at == numberedAt_.end() || at->second <= asOf_ ? number : 0;
}

// Loop A adds the parents bare and loop B writes each animal whole from its
// record. A parent with exactly one record of its own is written whole by
// loop A instead, and loop B leaves it as it is: the record and its place in
// the file are the same, with one write. For that loop A needs the numbers
// loop B will find at that record, so both loops' numbering is worked out
// here first. It is done only over an emptied animal file, and not when
// two records share a registration or MR ID number: such a pair fails its
// second write, which must fail where it did.
// When the calving file is empty too, each cow's calvings are numbered here
// by date as the renumbering will number them, so that each is added with
// its numbers; the renumbering still numbers every cow's dates and writes
// those that differ from what was added.
void Ve3Conversion::planParents() {
    wholeParents_ = false;
    planned_ = codes_;
    numberedAt_.clear();
    ownRecord_.clear();
    addedWhole_.clear();
    calvingNumbers_.clear();
    const auto found = held_.find(DATA);
    if (dict::Access::ZTC10().Records() != 0 || found == held_.end() || !found->second.opened) return;
    legacy::SourceTable& data = *sources[DATA];
    const std::vector<std::vector<unsigned char>>& records = found->second.records;
    const std::vector<unsigned char> reading(data.buffer(), data.buffer() + data.declaration().recordLength);
    std::uint32_t next = nextAnimal_;
    std::unordered_map<std::uint32_t, std::uint16_t> sexOf;  // as the animal is last written
    for (const std::vector<unsigned char>& image : records) {
        std::copy(image.begin(), image.end(), data.buffer());
        for (const auto& [parent, sex] : {std::pair{"IDVAAR", 2}, std::pair{"IDMOER", 1}}) {
            const std::string code = data.text(parent);
            if (code.empty() || planned_.find(code) != 0) continue;
            sexOf[next] = static_cast<std::uint16_t>(sex);
            planned_.add(code, next++);
        }
    }
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> calvingDates;
    const std::uint32_t parents = next;
    std::unordered_set<std::string> registrations, mrids;
    bool shared = false;
    std::uint32_t record = 0;
    for (const std::vector<unsigned char>& image : records) {
        std::copy(image.begin(), image.end(), data.buffer());
        ++record;
        const std::string code = data.text("IDNR");
        std::uint32_t number = planned_.find(code);
        if (number == 0) {
            number = next++;
            planned_.add(code, number);
            numberedAt_[number] = record;
        }
        if (number < parents) {
            const auto [own, first] = ownRecord_.emplace(number, record);
            if (!first) own->second = 0;
        }
        sexOf[number] = static_cast<std::uint16_t>(wholeNumber(data.text("GESLAG"), 0xFFFF));
        if (!data.text("IDMOER").empty())
            if (const std::uint32_t dam = planned_.find(data.text("IDMOER")))
                calvingDates[dam].push_back(dayNumber(data.number("GEBDATUM")));
        // As the unique keys compare them: as stored, letter case aside.
        dict::ZTC10Record stored;
        stored.REGISTRATIONNUMBER = data.text("REKNR");
        stored.MRIDNUMBER = mridText(data.text("REKNR"));
        const std::string registration = rt::upper(stored.REGISTRATIONNUMBER.clippedView()),
                          mrid = rt::upper(stored.MRIDNUMBER.clippedView());
        if (!registration.empty() && !registrations.insert(registration).second) shared = true;
        if (!mrid.empty() && !mrids.insert(mrid).second) shared = true;
    }
    std::copy(reading.begin(), reading.end(), data.buffer());
    wholeParents_ = !shared;
    if (dict::Access::ZTC15().Records() != 0) return;
    for (auto& [cow, dates] : calvingDates) {
        if (sexOf[cow] != 1) continue;
        std::sort(dates.begin(), dates.end());
        dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
        auto& numbers = calvingNumbers_[cow];
        for (std::size_t i = 0; i < dates.size(); ++i)
            numbers[dates[i]] = {
                static_cast<std::uint16_t>(i + 1),
                i == 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(dates[i] - dates[i - 1])};
    }
}

bool Ve3Conversion::mainPass(storage::KeyedFile& calvingDates) {
    failed_ = false;
    animalsNumbered_ = false;
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    if (animals.UseFile()) return fail(legacy::lastErrorText(animals));
    animals.File()->eraseAll();
    // Every animal the pass adds is kept in these as it is numbered.
    if (const int rc = codes_.load()) return fail(std::string(storage::errorText(rc)));
    sexOf_.clear();
    nextAnimal_ = 1;
    nextCalving_ = 1;
    {
        dict::FileAccessClass& calvings = dict::Access::ZTC15();
        if (calvings.UseFile() == 0) {
            storage::KeyedFile& file = *calvings.File();
            file.set(shared::keyIndex("C15:CALVINGNUMBERKEY"));
            if (file.previous() == storage::NoError) {
                std::uint32_t highest = 0;
                std::memcpy(&highest, file.record() + calvings.Declaration().fields[0].offset, sizeof highest);
                nextCalving_ = highest + 1;
            }
        }
    }
    // The matings are read again by the matings pass, the animal table by
    // both loops: each is read from its file once.
    hold(DEKK);
    hold(DATA);
    // Each cow's latest mating, read once.
    latestMating_.clear();
    eachRecord(DEKK, 0, [&](std::uint32_t record) {
        legacy::SourceTable& dekk = *sources[DEKK];
        const std::string cow = rt::upper(dekk.text("IDMOER"));
        if (cow.empty()) return;
        // Bad dates are listed when the matings pass reads them.
        const std::int32_t when = dayNumber(dekk.number("DATUMIN"));
        auto found = latestMating_.find(cow);
        if (found == latestMating_.end() || when >= found->second.first)
            latestMating_[cow] = {when, day(DEKK, record, "VERWAGT")};
    });
    planParents();
    if (!loopA() || !loopB()) return false;
    release(DATA);
    progressText = "Updating the Calving Numbers and ICP";
    animalsNumbered_ = renumberCalvings(calvingDates);
    return animalsNumbered_;
}

bool Ve3Conversion::loopA() {
    legacy::SourceTable& data = *sources[DATA];
    eachRecord(DATA, 0, [&](std::uint32_t) {
        if (failed_) return;
        struct Parent {
            const char* column;
            const char* text;
            std::uint16_t sex;
            Row row;
        };
        for (const Parent& p : {Parent{"IDVAAR", "Adding Sires ", 2, Sires}, Parent{"IDMOER", "Adding Dams ", 1, MainFiles}}) {
            const std::string code = data.text(p.column);
            if (code.empty() || failed_) continue;
            progressText = p.text + code;
            if (codes_.find(code) != 0) continue;
            if (newAnimal(code, p.sex)) ++counts[p.row];
        }
    });
    return !failed_;
}

// Each animal is written once, whole: a new one added, one loop A added
// bare or an earlier record named updated; one loop A added whole is filled
// again as she was (for her phases, departure and calving) and left as she
// is. The phase records and the departure read only fields the text numbers
// leave alone. A write that fails names the step under way when the
// animal's own fields were filled.
bool Ve3Conversion::loopB() {
    legacy::SourceTable& data = *sources[DATA];
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    eachRecord(DATA, 0, [&](std::uint32_t record) {
        if (failed_) return;
        const std::string code = data.text("IDNR");
        const std::uint32_t number = codes_.find(code);
        const auto whole = number ? addedWhole_.find(number) : addedWhole_.end();
        bool known;
        if (whole != addedWhole_.end()) {
            // The bare record loop A would have added.
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = number;
            dict::C10().ANIMALCODE = whole->second.first;
            dict::C10().SEX = whole->second.second;
            known = true;
        } else {
            // A code that is not on file is not looked for.
            known = number != 0 && fetchByCode(animals, "C10:ANIMALCODEKEY", dict::C10(), code);
        }
        if (!known) {
            progressText = "Adding all the Animals - " + code;
            ++counts[MainFiles];
            animals.ClearBuffer();
            dict::C10().ANIMALNUMBER = nextAnimal_;
            dict::C10().ANIMALCODE = code;
            dict::C10().SEX = 0;
            codes_.add(code, nextAnimal_++);
        }
        const bool departed = !data.text("UITKREDE").empty() && data.number("UITKDATUM") != 0;
        if (!fillAnimal(data, record, departed)) return;
        const std::string filled = progressText;
        if (!addPhases(data, record)) return;
        dict::ZTC10Record& animal = dict::C10();
        if (departed) {
            progressText = "Adding Historical Animals - " + code;
            if (!addDeparture(data, record)) return;
        } else {
            progressText = "Adding Text Numbers - " + code;
        }
        finishAnimal(data, record, departed);
        if (whole == addedWhole_.end() &&
            (known ? legacy::directPut(animals) : legacy::directAdd(animals)) != 0) {
            const std::string why = legacy::lastErrorText(animals);
            progressText = filled;
            fail(why);
            return;
        }
        sexOf_[animal.ANIMALNUMBER] = animal.SEX;
        if (!data.text("IDMOER").empty()) addCalving(data);
    });
    return !failed_;
}

// The text numbers, or for a departed animal none and breeding status 9.
void Ve3Conversion::finishAnimal(legacy::SourceTable& data, std::uint32_t record, bool departed) {
    dict::ZTC10Record& animal = dict::C10();
    if (departed) {
        animal.ANIMALCODETEXT = "";
        animal.ANIMALCODENUMBER = 0;
        animal.HISTORYANIMALCODE = "";
        animal.BREEDINGSTATUS = 9;
        return;
    }
    bool bad = false;
    animal.ANIMALCODENUMBER = animalCodeNumber(animal.DATEOFBIRTH, animal.SEQUENCENUMBER, &bad);
    if (bad && !quiet_)
        summary.listed(data.label(), record, "GEBDATUM",
                       rt::numberText(rt::year(animal.DATEOFBIRTH)) + " " + data.text("VOLGNO"), "0");
    animal.HISTORYANIMALCODE = animal.ANIMALCODE;
}

bool Ve3Conversion::fillAnimal(legacy::SourceTable& data, std::uint32_t record, bool departed) {
    dict::ZTC10Record& a = dict::C10();
    a.PREFIX = prefixMark_;
    a.NAME = data.text("IDNAAM");
    a.DATEOFBIRTH = day(DATA, record, "GEBDATUM");
    a.BREEDCODE = breedWritten_;
    a.HERDCODE = herdCode_;
    a.SEX = static_cast<std::uint16_t>(wholeOfText(DATA, record, "GESLAG", kUshort));
    a.CARRIERCOW = data.text("DRAER").substr(0, 6);
    const std::string sire = data.text("IDVAAR");
    if (!sire.empty())
        if (const std::uint32_t number = numberOfCode(sire)) a.SIRENUMBER = number;
    a.DAMCODE = data.text("IDMOER");
    a.REGISTRATIONNUMBER = data.text("REKNR");
    const std::string generation = data.text("GENERASIE");
    a.REGCLASS = registrationClass(generation);
    a.BLOODTYPINGNUMBER = data.text("BLOEDNR");
    a.LASTCALVINGDATE = day(DATA, record, "LKALFDATUM");
    a.LACTATIONNUMBER = static_cast<std::uint16_t>(whole(DATA, record, "KALFAANTAL", kUshort));
    a.LASTBREDDATE = day(DATA, record, "DEKDAT");
    a.LASTBREDSIRENUMBER = numberOfCode(data.text("BULID"));
    a.DONATORNUMBER = numberOfCode(data.text("SKENKER"));
    const auto mating = latestMating_.find(rt::upper(data.text("IDNR")));
    a.EXPECTEDCALVINGDATE = mating == latestMating_.end() ? 0 : mating->second.second;
    a.BIRTHMASS = static_cast<std::uint16_t>(whole(DATA, record, "GEBMASSA", kUshort));
    a.INDEXGROUP = data.text("INDEKSKODE").substr(0, 2);
    a.BREEDINGGROUP = data.text("TEELGROEP").substr(0, 2);
    a.HERDDESIGNATIONMARK = data.text("KUDDEK");
    a.MRIDNUMBER = mridText(data.text("REKNR"));
    a.YEARLETTER = data.text("JAARLE");
    a.INSPECTEDDATE = day(DATA, record, "KEURDA");
    a.PASSEDINSPECTION = static_cast<std::uint8_t>(wholeOfText(DATA, record, "GEKEUR", kByte));
    a.SEQUENCENUMBER = static_cast<std::uint16_t>(wholeOfText(DATA, record, "VOLGNO", kUshort));
    a.USERMARKCODE1 = data.text("TOGGLE1");
    a.USERMARKCODE2 = data.text("TOGGLE2");
    if (a.EXPECTEDCALVINGDATE != 0) a.BREEDINGSTATUS = 1;
    a.GENERATION = generation;
    a.CALFBOOKNUMBER = data.text("KALFBNR");
    a.DAMLINEMARK = data.text("BLOEDLYN");
    if (const auto kind = animalClass(a.SEX, departed)) a.ANIMALCLASS = *kind;
    return true;
}

bool Ve3Conversion::addPhases(legacy::SourceTable& data, std::uint32_t record) {
    dict::FileAccessClass& phases = dict::Access::ZTP10();
    const dict::ZTC10Record& a = dict::C10();
    dict::ZTP10Record& p = dict::P10();
    for (const Phase& phase : kPhases) {
        if (data.number(column("MAS", phase.age)) == 0) continue;
        p.ANIMALNUMBER = a.ANIMALNUMBER;
        p.SIRENUMBER = a.SIRENUMBER;
        p.BREEDCODE = a.BREEDCODE.clipped();
        p.SEX = a.SEX;
        p.PHASENUMBER = phase.number;
        p.RECORDDATE = day(DATA, record, column("DAT", phase.age).c_str());
        p.MASS = static_cast<std::uint16_t>(whole(DATA, record, column("MAS", phase.age).c_str(), kUshort));
        p.MASSDAYS = static_cast<std::uint16_t>(whole(DATA, record, column("OUD", phase.age).c_str(), kUshort));
        // Gains of 100 and more do not fit their field: stored as 0 and listed.
        for (const char* gain : {"GMA", "GDO"}) {
            const double read = data.number(column(gain, phase.age));
            bool bad = false;
            const double value = dailyGain(read, &bad);
            if (bad) summary.listed(sources[DATA]->label(), record, column(gain, phase.age), std::to_string(read), "0");
            if (gain[1] == 'M') p.CORRECTEDADG = value;
            else p.CORRECTEDADA = value;
        }
        p.OFFICIALINDEX = static_cast<std::uint16_t>(whole(DATA, record, column("IND", phase.age).c_str(), kUshort));
        if (legacy::directAdd(phases) != 0) return fail(legacy::lastErrorText(phases));
    }
    return true;
}

bool Ve3Conversion::addDeparture(legacy::SourceTable& data, std::uint32_t record) {
    dict::FileAccessClass& departures = dict::Access::ZTC90();
    const dict::ZTC10Record a = dict::C10();
    departures.ClearBuffer();
    dict::C90().ANIMALNUMBER = a.ANIMALNUMBER;
    if (departures.TryFetch(shared::keyIndex("C90:ANIMALNUMBERKEY")) == 0) return true;
    departures.ClearBuffer();
    dict::ZTC90Record& d = dict::C90();
    d.ANIMALNUMBER = a.ANIMALNUMBER;
    d.ANIMALCODE = a.ANIMALCODE.clipped();
    d.LEFTHERDCODE = data.text("UITKREDE");
    d.LEFTHERDDATE = day(DATA, record, "UITKDATUM");
    d.HERDCODE = a.HERDCODE.clipped();
    d.BREEDCODE = a.BREEDCODE.clipped();
    d.DATEOFBIRTH = a.DATEOFBIRTH;
    d.SEX = a.SEX;
    d.CONCEIVEDBY = a.CONCEIVEDBY;
    d.REGCLASS = a.REGCLASS;
    d.SIRENUMBER = a.SIRENUMBER;
    d.DAMCODE = a.DAMCODE.clipped();
    d.REGISTRATIONNUMBER = a.REGISTRATIONNUMBER.clipped().substr(0, 12);
    d.BLOODTYPINGNUMBER = a.BLOODTYPINGNUMBER.clipped();
    d.GROUPCODE = a.GROUPCODE.clipped();
    d.BIRTHMASS = a.BIRTHMASS;
    d.MRIDNUMBER = wholeNumber(a.MRIDNUMBER.clipped(), 0xFFFFFFFF);
    d.BOLUSNUMBER = a.BOLUSNUMBER.clipped();
    d.COLOURCODE = a.COLOURCODE.clipped();
    d.PATTERNCODE = a.PATTERNCODE.clipped();
    d.CALFBOOKNUMBER = a.CALFBOOKNUMBER.clipped();
    d.TGNUMB = a.TGNUMB;
    if (legacy::directAdd(departures) != 0) return fail(legacy::lastErrorText(departures));
    return true;
}

bool Ve3Conversion::addCalving(legacy::SourceTable& data) {
    progressText = "Adding the calvings";
    // The dam is found by her code and number as the pass keeps them: every
    // animal on file was numbered by this pass.
    const std::uint32_t dam = codes_.find(data.text("IDMOER"));
    if (dam == 0) return true;
    const dict::ZTC10Record& calf = dict::C10();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    calvings.ClearBuffer();
    dict::ZTC15Record& c = dict::C15();
    c.CALVINGNUMBER = nextCalving_;
    c.ANIMALNUMBER = dam;
    c.CALVINGDATE = calf.DATEOFBIRTH;
    if (const auto cow = calvingNumbers_.find(dam); cow != calvingNumbers_.end())
        if (const auto numbers = cow->second.find(c.CALVINGDATE); numbers != cow->second.end()) {
            c.LACTNUMBER = numbers->second.first;
            c.INTERCALVINGPERIOD = numbers->second.second;
        }
    c.SIRENUMBER = calf.SIRENUMBER;
    c.CONCEIVEDBY = calf.CONCEIVEDBY;
    c.BIRTHREMARKS = data.text("KALFSTAT");
    c.BIRTHSTATUS = data.text("GEBSTAT");
    c.EASEOFCALVING = data.text("KALFGEM");
    c.HERDCODE = calf.HERDCODE.clipped();
    c.BREEDCODE = calf.BREEDCODE.clipped();
    if (legacy::directAdd(calvings) != 0) return fail(legacy::lastErrorText(calvings));
    if (sexOf_[dam] != 1 &&
        fetchByCode(dict::Access::ZTC10A(), "C10A:ANIMALCODEKEY", dict::C10A(), data.text("IDMOER")))
        summary.warn(legacy::say("The calving of ", "Die kalwing van ") + calf.ANIMALCODE.clipped() +
                     legacy::say(" names ", " noem ") + dict::C10A().ANIMALCODE.clipped() +
                     legacy::say(", who is not a cow: it keeps calving number 0",
                                 ", wat nie 'n koei is nie: dit behou kalwingsnommer 0"));
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    dict::ZTC16Record& k = dict::C16();
    k.CALVINGNUMBER = nextCalving_++;
    k.CALFCODE = calf.ANIMALCODE.clipped();
    k.SEX = calf.SEX;
    k.BIRTHMASS = calf.BIRTHMASS;
    k.YEARLETTER = calf.YEARLETTER.clipped();
    k.SEQUENCENUMBER = calf.SEQUENCENUMBER;
    k.GROUPCODE = calf.GROUPCODE.clipped();
    k.COLOURCODE = calf.COLOURCODE.clipped();
    k.PATTERNCODE = calf.PATTERNCODE.clipped();
    k.INDEXGROUP = calf.INDEXGROUP.clipped();
    if (legacy::directAdd(calves) != 0) return fail(legacy::lastErrorText(calves));
    return true;
}

// Each cow's calving dates go through the work file, which numbers them in
// date order with the period since the date before; each date's number and
// period are then written to her calvings of that date in one statement,
// unless they were added with them. The calvings' dams and dates are read
// once, in a lean pass (the renumbering changes neither), and only the cows
// with calvings are walked. A dam whose calvings were added numbered but
// who is not a cow has them set back to 0.
bool Ve3Conversion::renumberCalvings(storage::KeyedFile& dates) {
    struct DateRecord {
        std::int32_t date;
        std::uint16_t number, period;
    };
    static_assert(sizeof(DateRecord) == 8);
    static const int calvingsOfCow = shared::keyIndex("C15:ANIMALNUMBERKEY");
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    auto record = [&] { return reinterpret_cast<DateRecord*>(dates.record()); };
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> datesOf;
    if (const int rc = shared::leanPass<dict::ZTC15Record>(
            calvings, "C15:ANIMALNUMBERKEY", {"C15:ANIMALNUMBER", "C15:CALVINGDATE"},
            [&](const dict::ZTC15Record& c) { datesOf[c.ANIMALNUMBER].push_back(c.CALVINGDATE); }))
        return fail(std::string(storage::errorText(rc)));
    std::vector<std::uint32_t> cows;
    if (const int rc = shared::leanPass<dict::ZTC10Record>(
            animals, "C10:ANIMALNUMBERKEY", {"C10:ANIMALNUMBER", "C10:SEX"}, [&](const dict::ZTC10Record& a) {
                if (a.SEX == 1 && datesOf.count(a.ANIMALNUMBER)) cows.push_back(a.ANIMALNUMBER);
            }))
        return fail(std::string(storage::errorText(rc)));
    std::sort(cows.begin(), cows.end());
    const std::vector<int> numberedFields = {shared::fieldIndex("C15:LACTNUMBER"),
                                             shared::fieldIndex("C15:INTERCALVINGPERIOD")};
    for (const std::uint32_t cow : cows) {
        for (const std::int32_t date : datesOf[cow]) {
            std::memset(dates.record(), 0, 8);
            record()->date = date;
            if (dates.get(0) == storage::NoError) continue;
            std::memset(dates.record(), 0, 8);
            record()->date = date;
            if (dates.add() != storage::NoError) return fail(std::string(dates.errorText()));
        }
        std::vector<DateRecord> numbered;
        std::int32_t previous = 0;
        dates.set(0);
        while (dates.next() == storage::NoError) {
            DateRecord& r = *record();
            r.number = static_cast<std::uint16_t>(numbered.size() + 1);
            r.period = numbered.empty() ? 0 : static_cast<std::uint16_t>(r.date - previous);
            if (dates.put() != storage::NoError) return fail(std::string(dates.errorText()));
            previous = r.date;
            numbered.push_back(r);
        }
        const auto added = calvingNumbers_.find(cow);
        for (const DateRecord& r : numbered) {
            if (added != calvingNumbers_.end()) {
                const auto numbers = added->second.find(r.date);
                if (numbers != added->second.end() && numbers->second == std::pair{r.number, r.period})
                    continue;
            }
            calvings.ClearBuffer();
            dict::C15().ANIMALNUMBER = cow;
            const std::vector<unsigned char> range(calvings.Buffer(), calvings.Buffer() + calvings.RecordLength());
            dict::C15().LACTNUMBER = r.number;
            dict::C15().INTERCALVINGPERIOD = r.period;
            const storage::FieldCondition onDate =
                shared::fieldIs("C15:CALVINGDATE", storage::FieldCondition::Op::Equal, r.date);
            long changed = 0;
            calvings.File()->assign(calvingsOfCow, range.data(), 1, &onDate, numberedFields, calvings.Buffer(),
                                    changed);
        }
        dates.set(-1);
        while (dates.next() == storage::NoError)
            if (dates.erase() != storage::NoError) return fail(std::string(dates.errorText()));
    }
    for (const auto& [dam, numbers] : calvingNumbers_) {
        if (std::binary_search(cows.begin(), cows.end(), dam)) continue;
        calvings.ClearBuffer();
        dict::C15().ANIMALNUMBER = dam;
        const std::vector<unsigned char> range(calvings.Buffer(),
                                               calvings.Buffer() + calvings.RecordLength());
        dict::C15().LACTNUMBER = 0;
        dict::C15().INTERCALVINGPERIOD = 0;
        long changed = 0;
        calvings.File()->assign(calvingsOfCow, range.data(), 1, nullptr, numberedFields, calvings.Buffer(),
                                changed);
    }
    return true;
}

}  // namespace rhcon
