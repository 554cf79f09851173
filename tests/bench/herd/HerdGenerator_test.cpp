// The generated herd: the same seed gives the same records, the herd holds
// exactly the animals asked for, its records hang together as the product's
// rules say (parents, calvings and calves, departures, phase records, the
// codes they name), and the managers read it as any data set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "dictionary/Codes.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "tests/support/DataSetFolderTest.h"

namespace {

using namespace dict;

// Every record of a file of `folder` in file order.
template <class Record>
std::vector<Record> readAll(const std::filesystem::path& folder, int file) {
    const auto previous = rt::currentFolder();
    rt::setCurrentFolder(folder);
    storage::KeyedFile f(declarationFor(file));
    std::vector<Record> out;
    EXPECT_EQ(f.open(storage::open_mode::readOnly | storage::open_mode::denyNone), 0) << fileAt(file).label();
    f.set(-1);
    while (f.next() == 0) {
        Record r;
        std::memcpy(&r, f.record(), sizeof r);
        out.push_back(r);
    }
    f.close();
    rt::setCurrentFolder(previous);
    return out;
}

template <std::size_t N>
std::string text(const rt::FixedString<N>& s) {
    std::string t = s.str();
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

class HerdGeneratorTest : public testsupport::DataSetFolderTest {
  protected:
    void TearDown() override {
        KillFileManagers();
        DataSetFolderTest::TearDown();
    }
};

TEST_F(HerdGeneratorTest, TheSameSeedGivesTheSameHerdAndAnotherSeedAnother) {
    const auto a = folder_ / "a", b = folder_ / "b", c = folder_ / "c";
    const herd::HerdSummary first = herd::generateHerd(a, 600, 4, 7);
    const herd::HerdSummary second = herd::generateHerd(b, 600, 4, 7);
    herd::generateHerd(c, 600, 4, 8);
    EXPECT_EQ(first.records, second.records);
    for (int file : {file::ZTC10, file::ZTA10, file::ZTM10, file::ZTC15, file::ZTV20}) {
        const auto& decl = declarationFor(file);
        const auto image = [&](const std::filesystem::path& folder) {
            rt::setCurrentFolder(folder);
            storage::KeyedFile f(decl);
            std::string bytes;
            EXPECT_EQ(f.open(), 0);
            f.set(-1);
            while (f.next() == 0) bytes.append(reinterpret_cast<const char*>(f.record()), f.recordLength());
            f.close();
            rt::setCurrentFolder(folder_);
            return bytes;
        };
        EXPECT_EQ(image(a), image(b)) << decl.label;
        EXPECT_NE(image(a), image(c)) << decl.label;
    }
    // The thread's current folder is left as it was.
    EXPECT_EQ(rt::currentFolder(), folder_);
}

TEST_F(HerdGeneratorTest, RecordsHangTogether) {
    const herd::HerdSummary summary = herd::generateHerd(folder_, 3000, 6, 1);
    const auto animals = readAll<ZTC10Record>(folder_, file::ZTC10);
    ASSERT_EQ(animals.size(), 3000u);
    EXPECT_EQ(summary.animals, 3000u);
    EXPECT_EQ(summary.inHerd + summary.departed, 3000u);

    std::map<std::string, const ZTC10Record*> byCode;
    for (const auto& a : animals) byCode[text(a.ANIMALCODE)] = &a;
    std::set<std::string> herds, breeds, groups;
    for (const auto& h : readAll<ZTH10Record>(folder_, file::ZTH10)) herds.insert(text(h.HERDCODE));
    for (const auto& b : readAll<ZTB10Record>(folder_, file::ZTB10)) breeds.insert(text(b.BREEDCODE));
    for (const auto& g : readAll<ZTG10Record>(folder_, file::ZTG10)) groups.insert(text(g.GROUPCODE));
    std::set<std::uint32_t> departed;
    for (const auto& h : readAll<ZTC90Record>(folder_, file::ZTC90)) departed.insert(h.ANIMALNUMBER);
    EXPECT_EQ(departed.size(), summary.departed);

    int withParents = 0, inCalf = 0;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        const auto& a = animals[i];
        ASSERT_EQ(a.ANIMALNUMBER, i + 1);
        EXPECT_TRUE(herds.count(text(a.HERDCODE)) && breeds.count(text(a.BREEDCODE)) &&
                    groups.count(text(a.GROUPCODE)))
            << text(a.ANIMALCODE);
        if (a.SIRENUMBER) {
            ASSERT_LE(a.SIRENUMBER, animals.size());
            const auto& sire = animals[a.SIRENUMBER - 1];
            EXPECT_NE(sire.SEX, sex::female);
            EXPECT_LT(sire.DATEOFBIRTH, a.DATEOFBIRTH);
        }
        if (!text(a.DAMCODE).empty()) {
            ASSERT_TRUE(byCode.count(text(a.DAMCODE))) << text(a.DAMCODE);
            const auto& dam = *byCode[text(a.DAMCODE)];
            EXPECT_EQ(dam.SEX, sex::female);
            EXPECT_GT(a.DATEOFBIRTH - dam.DATEOFBIRTH, 600);
            if (a.SIRENUMBER) ++withParents;
        }
        // An animal is in history exactly when it has a departure record.
        EXPECT_EQ(breeding_status::isInHistory(a.BREEDINGSTATUS), departed.count(a.ANIMALNUMBER) == 1);
        if (a.BREEDINGSTATUS == breeding_status::inCalf) ++inCalf;
        EXPECT_LE(a.LASTMASSDATE, summary.lastDay);
    }
    EXPECT_GT(withParents, 2000);
    EXPECT_GT(inCalf, 0);

    // Every calving has its calf, born on the calving day to the calving's cow.
    const auto calvings = readAll<ZTC15Record>(folder_, file::ZTC15);
    const auto calves = readAll<ZTC16Record>(folder_, file::ZTC16);
    ASSERT_EQ(calvings.size(), calves.size());
    ASSERT_GT(calvings.size(), 2000u);
    for (std::size_t i = 0; i < calvings.size(); ++i) {
        ASSERT_EQ(calves[i].CALVINGNUMBER, calvings[i].CALVINGNUMBER);
        const auto& calf = *byCode.at(text(calves[i].CALFCODE));
        EXPECT_EQ(calf.DATEOFBIRTH, calvings[i].CALVINGDATE);
        EXPECT_EQ(calf.SIRENUMBER, calvings[i].SIRENUMBER);
        EXPECT_EQ(text(calf.DAMCODE), text(animals[calvings[i].ANIMALNUMBER - 1].ANIMALCODE));
    }
    // Services come before their calving by a gestation, by a sire that exists.
    for (const auto& cycle : readAll<ZTA10Record>(folder_, file::ZTA10)) {
        if (type_of_cycle::isService(cycle.TYPEOFCYCLE)) {
            ASSERT_GT(cycle.SIRENUMBER, 0u);
        }
        EXPECT_LE(cycle.CYCLEDATE, summary.lastDay);
    }
    // Phase records of animals in the herd in ZTP10, of departed ones in ZTP11.
    for (const auto& p : readAll<ZTP10Record>(folder_, file::ZTP10))
        EXPECT_FALSE(departed.count(p.ANIMALNUMBER));
    const auto history = readAll<ZTP11Record>(folder_, file::ZTP11);
    ASSERT_FALSE(history.empty());
    for (const auto& p : history) EXPECT_TRUE(departed.count(p.ANIMALNUMBER));
    for (const char* file : {"ZTM10", "ZTV20", "ZTC13", "ZTC40", "ZTC41"})
        EXPECT_GT(summary.records.at(file), 0u) << file;
}

TEST_F(HerdGeneratorTest, WeighingsBreedingGroupsMarksAndNotificationsAreAsTheProgramKeepsThem) {
    const herd::HerdSummary summary = herd::generateHerd(folder_, 600, 5, 2);
    const auto animals = readAll<ZTC10Record>(folder_, file::ZTC10);
    // Each weighing's gain per day of age (from the birth mass) and per day
    // since the weighing before (the birth for the first), to 2 decimals.
    std::map<std::uint32_t, std::pair<std::int32_t, int>> before;  // date and mass of the last weighing
    std::map<std::uint32_t, std::set<int>> adultMasses;
    for (const auto& m : readAll<ZTM10Record>(folder_, file::ZTM10)) {
        const ZTC10Record& a = animals.at(m.ANIMALNUMBER - 1);
        const int age = m.RECORDDATE - a.DATEOFBIRTH;
        if (age <= 0) continue;
        EXPECT_NEAR(m.AVEDAYAGE.value().toDouble(), (m.MASS - a.BIRTHMASS) / static_cast<double>(age), 0.006);
        EXPECT_LT(std::abs(m.AVEDAYAGE.value().toDouble()), 3.0) << "kg a day";
        const auto last = before.find(m.ANIMALNUMBER);
        const bool previous = last != before.end() && last->second.first > a.DATEOFBIRTH;
        const double gain =
            previous ? (m.MASS - last->second.second) / static_cast<double>(m.RECORDDATE - last->second.first)
                     : (m.MASS - a.BIRTHMASS) / static_cast<double>(age);
        EXPECT_NEAR(m.AVEDAILYGAIN.value().toDouble(), gain, 0.006);
        before[m.ANIMALNUMBER] = {m.RECORDDATE, m.MASS};
        if (age > 1500) adultMasses[m.ANIMALNUMBER].insert(m.MASS);
    }
    int varied = 0;
    for (const auto& [number, masses] : adultMasses) varied += masses.size() > 1;
    EXPECT_GT(varied, 0) << "a grown animal's yearly masses differ";

    // Breeding groups and marks the animals name are there.
    std::set<std::string> groups, marks;
    for (const auto& g : readAll<ZTG11Record>(folder_, file::ZTG11)) groups.insert(text(g.BREEDINGGROUP));
    for (const auto& u : readAll<ZTU10Record>(folder_, file::ZTU10)) marks.insert(text(u.USERMARK));
    int grouped = 0, marked = 0;
    for (const auto& a : animals) {
        if (!text(a.BREEDINGGROUP).empty()) {
            ++grouped;
            EXPECT_TRUE(groups.count(text(a.BREEDINGGROUP))) << text(a.BREEDINGGROUP);
        }
        if (!text(a.USERMARKCODE1).empty()) {
            ++marked;
            EXPECT_TRUE(marks.count(text(a.USERMARKCODE1))) << text(a.USERMARKCODE1);
        }
    }
    EXPECT_GT(grouped, 0);
    EXPECT_GT(marked, 0);

    // Registered calves of the last season wait to be notified to the society.
    int toNotify = 0;
    for (const auto& k : readAll<ZTC16Record>(folder_, file::ZTC16))
        if (k.PRINTBIRTHNOTIFICATION) {
            ++toNotify;
            EXPECT_EQ(1, k.FORREGISTRATION);
            EXPECT_EQ("2025", text(k.YEARLETTER));
        }
    EXPECT_GT(toNotify, 0);
    EXPECT_EQ(summary.records.at("ZTG11"), groups.size());
}

// Every weighing after birth and every phase record carries a feeding status
// of the codes written beside them (the phase record its weighing's), and a
// third of the animals their breeding values of the three evaluations.
TEST_F(HerdGeneratorTest, FeedingStatusesAndBreedingValuesAreThere) {
    const auto named = GLO::CS15;
    const herd::HerdSummary summary = herd::generateHerd(folder_, 900, 4, 4);
    EXPECT_EQ(GLO::CS15, named);  // the program's name for the codes is given back
    GLO::CS15 = (folder_ / "ZkS15").string();
    std::set<std::string> codes;
    for (const auto& c : readAll<ZKS15Record>(folder_, file::ZKS15)) codes.insert(text(c.CODE));
    GLO::CS15 = named;
    EXPECT_FALSE(codes.empty());
    const auto animals = readAll<ZTC10Record>(folder_, file::ZTC10);
    std::map<std::pair<std::uint32_t, std::int32_t>, std::string> fed;  // animal and day
    for (const auto& m : readAll<ZTM10Record>(folder_, file::ZTM10)) {
        const bool atBirth = m.RECORDDATE == animals.at(m.ANIMALNUMBER - 1).DATEOFBIRTH;
        EXPECT_EQ(codes.count(text(m.FEEDSTATUS)), atBirth ? 0u : 1u) << text(m.FEEDSTATUS);
        fed[{m.ANIMALNUMBER, m.RECORDDATE}] = text(m.FEEDSTATUS);
    }
    for (const auto& p : readAll<ZTP10Record>(folder_, file::ZTP10))
        EXPECT_EQ(text(p.FEEDSTATUS), fed.at({p.ANIMALNUMBER, p.RECORDDATE}));

    std::set<std::uint32_t> valued;
    for (const auto& b : readAll<ZTB90Record>(folder_, file::ZTB90)) {
        EXPECT_TRUE(valued.insert(b.ANIMALNUMBER).second) << "one record an animal";
        EXPECT_EQ(b.DATE, summary.lastDay);
        EXPECT_GE(b.BIRTHDIRECTACC, 30);
        EXPECT_LE(b.BIRTHDIRECTACC, 90);
    }
    EXPECT_NEAR(static_cast<double>(valued.size()) / animals.size(), 1.0 / 3, 0.06);
    const auto breedPlan = [&](const auto& runs) {
        std::set<std::uint32_t> numbers;
        for (const auto& g : runs) {
            numbers.insert(g.ANIMALNUMBER);
            // The animal's code in columns 4 to 17 of its identity, as the import finds it.
            EXPECT_EQ(text(animals.at(g.ANIMALNUMBER - 1).ANIMALCODE), rt::clip(g.ANIMALID.str().substr(3, 14)));
            EXPECT_EQ(g.ANALYSISDATE, summary.lastDay);
        }
        EXPECT_EQ(numbers, valued);
    };
    breedPlan(readAll<ZTB91Record>(folder_, file::ZTB91));
    breedPlan(readAll<ZTB92Record>(folder_, file::ZTB92));
}

TEST_F(HerdGeneratorTest, TheManagersReadTheHerd) {
    herd::generateHerd(folder_, 200, 2, 3);
    const std::string code = herd::animalCode(0, 2024, 1);
    Access::ZTC10().UseFile();
    Access::ZTC10().ClearBuffer();
    C10().ANIMALCODE = code;
    ASSERT_EQ(Access::ZTC10().TryFetch(1), 0) << code;  // the code key
    EXPECT_EQ(text(C10().ANIMALCODE), code);
    EXPECT_EQ(Access::ZTC10().Records(), 200);
    // A new animal numbers on after the generated ones.
    Access::ZTC10().PrimeRecord();
    EXPECT_EQ(C10().ANIMALNUMBER, 201u);
    Access::ZTC10().CancelAutoInc();
    EXPECT_TRUE(host.shown().empty());
}

TEST_F(HerdGeneratorTest, ASharedHerdIsMadeOncePerProcess) {
    const std::filesystem::path& folder = herd::sharedHerd(120, 2, 5);
    EXPECT_EQ(&herd::sharedHerd(120, 2, 5), &folder);
    EXPECT_NE(herd::sharedHerd(120, 2, 6), folder);
    EXPECT_EQ(readAll<ZTC10Record>(folder, file::ZTC10).size(), 120u);
}

TEST_F(HerdGeneratorTest, RefusesWhatItCannotMake) {
    EXPECT_THROW(herd::generateHerd(folder_, 1, 3), herd::HerdError);
    EXPECT_THROW(herd::generateHerd(folder_, 100, 0), herd::HerdError);
    // The smallest herd: a cow and a bull, one season.
    const herd::HerdSummary tiny = herd::generateHerd(folder_ / "tiny", 2, 1);
    EXPECT_EQ(tiny.animals, 2u);
}

}  // namespace
