// The rules for animal records, the settings record and the diary months.
#include <gtest/gtest.h>

#include "dictionary/AnimalRules.h"
#include "dictionary/Codes.h"
#include "dictionary/DataSetDefaults.h"

namespace {

// The split reads from the front: letters first, then the digits that follow them.
TEST(AnimalRules, SplitsTheAnimalCodeIntoLettersAndNumber) {
    struct Case {
        const char* code;
        const char* letters;
        std::uint32_t number;
    };
    // At most four letters are kept, yet the number behind a longer run is still found: XYZWVU12
    // gives XYZW and 12. The number ends at the first non-digit, so AB12K gives 12, and in AB-12
    // the dash stands before any digit and leaves 0. Too large a number stops at 4294967295 and
    // does not wrap.
    const Case cases[] = {
        {"XY123", "XY", 123}, {"123", "", 123},   {"XYZWVU12", "XYZW", 12}, {"XYZ", "XYZ", 0},
        {"AB12K", "AB", 12},  {"AB-12", "AB", 0}, {"", "", 0},              {"Q99999999999", "Q", 4294967295u},
    };
    for (const Case& c : cases) {
        const dict::AnimalCodeParts parts = dict::splitAnimalCode(c.code);
        EXPECT_EQ(parts.letters, c.letters) << c.code;
        EXPECT_EQ(parts.number, c.number) << c.code;
    }
}

// Unlike the split above, these two functions gather digits from anywhere in the code, passing
// over whatever stands between them.
TEST(AnimalRules, ADepartureKeepsEveryDigitOfTheCode) {
    struct Case {
        const char* code;
        std::uint32_t number;  // a departure's: never 0
        std::uint32_t digits;  // the digits alone
    };
    // AB 12/7 gives 127 from both. Where the digits come to 0, as in ABC, X000 or an empty code,
    // the departure's number is raised to 1 while the plain one stays 0. Both stop at 4294967295.
    const Case cases[] = {{"AB 12/7", 127, 127},
                          {"RX12-3", 123, 123},
                          {"ABC", 1, 0},
                          {"X000", 1, 0},
                          {"2004-0042K", 20040042, 20040042},
                          {"", 1, 0},
                          {"9999999999999", 4294967295u, 4294967295u}};
    for (const Case& c : cases) {
        EXPECT_EQ(dict::codeNumberByDigits(c.code), c.number) << c.code;
        EXPECT_EQ(dict::codeDigitsNumber(c.code), c.digits) << c.code;
    }
}

// An in-calf animal with group, paddock and code split filled in, so a test can see which of them
// a rule clears. EXPECTEDCALVINGDATE stays 0, which decides the status after a recall.
dict::ZTC10Record herdAnimal(const char* code, std::uint16_t animalClass) {
    dict::ZTC10Record animal{};
    animal.ANIMALCODE = code;
    animal.ANIMALCLASS = animalClass;
    animal.BREEDINGSTATUS = dict::breeding_status::inCalf;
    animal.BREEDINGGROUP = "G1";
    animal.PADDOCKCODE = "P7";
    dict::applyCodeSplit(animal);
    return animal;
}

TEST(AnimalRules, SaveKeepsTheSplitOnlyForHerdAnimals) {
    dict::ZTC10Record cow = herdAnimal("KV12", dict::animal_class::breedingCow);
    EXPECT_EQ(cow.ANIMALCODETEXT.clipped(), "KV");
    EXPECT_EQ(cow.ANIMALCODENUMBER, 12u);
    EXPECT_EQ(cow.HISTORYANIMALCODE.clipped(), "KV12");

    // Copied from the cow with its split filled, so the blanks below can only come from the save.
    dict::ZTC10Record recipient = cow;
    recipient.ANIMALCLASS = dict::animal_class::recipient;
    dict::applyCodeSplitOnSave(recipient);
    EXPECT_TRUE(recipient.ANIMALCODETEXT.blank());
    EXPECT_TRUE(recipient.HISTORYANIMALCODE.blank());
    EXPECT_EQ(recipient.ANIMALCODENUMBER, 0u);

    dict::ZTC10Record ox = cow;  // historical ox: status 9, fields left as they are
    ox.ANIMALCLASS = dict::animal_class::historicalOx;
    ox.BREEDINGSTATUS = dict::breeding_status::historical;
    // A fresh split of NEW1 would give number 1 and history code NEW1; finding KV12 and 12 shows
    // that the save did not touch them.
    ox.ANIMALCODE = "NEW1";
    dict::applyCodeSplitOnSave(ox);
    EXPECT_EQ(ox.HISTORYANIMALCODE.clipped(), "KV12");
    EXPECT_EQ(ox.ANIMALCODENUMBER, 12u);
}

TEST(AnimalRules, DepartureAndRecallMoveTheClassBothWays) {
    struct Case {
        std::uint16_t herdClass, historical, recalled;
    };
    // Class 1 departs as 1001 and comes back as 1, and 2, 4 and 5 return in the same way. Class 3
    // does not: it departs as 1012 and keeps that after the recall. Classes 100, 101 and 0 pass
    // through both steps unchanged.
    const Case cases[] = {{1, 1001, 1}, {2, 1011, 2}, {3, 1012, 1012}, {4, 1000, 4},
                          {5, 1010, 5}, {100, 100, 100}, {101, 101, 101}, {0, 0, 0}};
    for (const Case& c : cases) {
        dict::ZTC10Record animal = herdAnimal("KV12", c.herdClass);
        dict::departAnimal(animal);
        EXPECT_EQ(animal.ANIMALCLASS, c.historical) << c.herdClass;
        EXPECT_EQ(animal.BREEDINGSTATUS, dict::breeding_status::historical);
        EXPECT_TRUE(dict::breeding_status::isInHistory(animal.BREEDINGSTATUS));
        EXPECT_TRUE(animal.ANIMALCODETEXT.blank());
        EXPECT_TRUE(animal.HISTORYANIMALCODE.blank());
        EXPECT_TRUE(animal.BREEDINGGROUP.blank());
        EXPECT_TRUE(animal.PADDOCKCODE.blank());
        EXPECT_EQ(animal.ANIMALCODENUMBER, 0u);
        // The code itself must survive the departure, because the recall rebuilds the history code
        // and the number from it.
        EXPECT_EQ(animal.ANIMALCODE.clipped(), "KV12");

        dict::recallFromHistory(animal);
        EXPECT_EQ(animal.ANIMALCLASS, c.recalled) << c.herdClass;
        // The animal was in calf before it departed, but without an expected calving date it comes
        // back as open.
        EXPECT_EQ(animal.BREEDINGSTATUS, dict::breeding_status::open);
        EXPECT_EQ(animal.HISTORYANIMALCODE.clipped(), "KV12");
        EXPECT_EQ(animal.ANIMALCODENUMBER, 12u);
    }
    // With an expected calving date the recall restores the in-calf status. The date must
    // therefore outlast the departure.
    dict::ZTC10Record expecting = herdAnimal("KV13", 1);
    expecting.EXPECTEDCALVINGDATE = 80000;
    dict::departAnimal(expecting);
    dict::recallFromHistory(expecting);
    EXPECT_EQ(expecting.BREEDINGSTATUS, dict::breeding_status::inCalf);
}

TEST(AnimalRules, NonHerdAnimalsAndCalves) {
    dict::ZTC10Record animal = herdAnimal("NH1", 1001);
    dict::makeNonHerdAnimal(animal);
    EXPECT_EQ(animal.ANIMALCLASS, dict::animal_class::nonHerd);
    EXPECT_FALSE(dict::animal_class::belongsToHerd(animal.ANIMALCLASS));
    // The animal is not made non-herd again between the turns, so the male starts from class 1 and
    // still gets 2: the sex decides, not the class held before.
    for (auto [sex, expected] : {std::pair{dict::sex::female, 1}, {dict::sex::male, 2}}) {
        animal.SEX = sex;
        // Set back on each turn, since the recall before it left the status open.
        animal.BREEDINGSTATUS = dict::breeding_status::historical;
        dict::recallNonHerdAnimal(animal);
        EXPECT_EQ(animal.ANIMALCLASS, expected);
        EXPECT_EQ(animal.BREEDINGSTATUS, dict::breeding_status::open);
        EXPECT_EQ(animal.ANIMALCODENUMBER, 1u);
    }
    // Neither sex: class and status stay as they were, the code split is redone.
    animal.SEX = dict::sex::ox;
    animal.ANIMALCLASS = dict::animal_class::nonHerd;
    animal.BREEDINGSTATUS = dict::breeding_status::historical;
    // Cleared because the loop above already left a 1 here; the 1 expected below must come from
    // this recall.
    animal.ANIMALCODENUMBER = 0;
    dict::recallNonHerdAnimal(animal);
    EXPECT_EQ(animal.ANIMALCLASS, dict::animal_class::nonHerd);
    EXPECT_EQ(animal.BREEDINGSTATUS, dict::breeding_status::historical);
    EXPECT_EQ(animal.ANIMALCODENUMBER, 1u);
    // The boundary lies between 750 and 751 days. Born on day 79250 the animal is still a heifer
    // or bull calf; born on 79249 it is full-grown. An ox counts as a bull calf until then and
    // gets a class of its own only afterwards.
    const std::int32_t today = 80000;
    EXPECT_EQ(dict::calfClass(dict::sex::female, today - 750, today), dict::animal_class::heifer);
    EXPECT_EQ(dict::calfClass(dict::sex::ox, today - 750, today), dict::animal_class::bullCalf);
    EXPECT_EQ(dict::calfClass(dict::sex::female, today - 751, today), dict::animal_class::breedingCow);
    EXPECT_EQ(dict::calfClass(dict::sex::male, today - 751, today), dict::animal_class::breedingBull);
    EXPECT_EQ(dict::calfClass(dict::sex::ox, today - 751, today), dict::animal_class::ox);
}

TEST(AnimalRules, StatesRegistrationNumbersAndParentNames) {
    // One animal is taken through the states in turn, so each check also shows that the state
    // follows the record's present class and status.
    dict::ZTC10Record animal = herdAnimal("KV12", dict::animal_class::heifer);
    EXPECT_EQ(dict::animalState(animal), dict::AnimalState::InHerd);
    dict::departAnimal(animal);
    EXPECT_EQ(dict::animalState(animal), dict::AnimalState::Historical);
    dict::makeNonHerdAnimal(animal);
    EXPECT_EQ(dict::animalState(animal), dict::AnimalState::NonHerd);
    animal.ANIMALCLASS = dict::animal_class::recipient;
    // Replaces the historical status that a departure gives, so the recipient is judged as a
    // living one.
    animal.BREEDINGSTATUS = dict::breeding_status::open;
    EXPECT_EQ(dict::animalState(animal), dict::AnimalState::Recipient);

    struct Case {
        const char* breed;
        std::uint16_t sex;
        const char* mark;
        const char* year;
        std::uint16_t sequence;
        bool trim;
        const char* expected;
    };
    // The parts are breed, F or M, mark, two characters of the year and a four-digit sequence:
    // BON, F, KVAN, 19, 0007. An ox gets M like a male. A year of four characters gives its last
    // two. Trimming removes the blanks that otherwise pad breed and mark, and there a sequence of
    // 0 adds no digits: BOMKVQ.
    const Case cases[] = {
        {"BON", dict::sex::female, "KVAN", "2019", 7, false, "BONFKVAN190007"},
        {"BO ", dict::sex::male, "KV  ", "Q   ", 123, false, "BO MKV  Q0123"},
        {"BO ", dict::sex::ox, "KV  ", "Q   ", 0, true, "BOMKVQ"},
        {"SIM", dict::sex::female, "AB", "", 12, true, "SIMFAB0012"},
        // Not four long: the first two characters, clipped.
        {"SIM", dict::sex::female, "XY  ", "201 ", 7, false, "SIMFXY  200007"},
        {"SIM", dict::sex::female, "XY", "K ", 7, true, "SIMFXYK0007"},
        {"SIM", dict::sex::female, "XY", "A B", 7, true, "SIMFXYA0007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dict::registrationNumber(c.breed, c.sex, c.mark, c.year, c.sequence, c.trim), c.expected);

    // Both parts are clipped and joined by one blank; a blank first part leaves no blank in front
    // of the name.
    EXPECT_EQ(dict::parentName("KVAN  ", "BELLA  "), "KVAN BELLA");
    EXPECT_EQ(dict::parentName("   ", "BELLA"), "BELLA");
}

// The two creators do not write the same defaults: WARNNOTBRED is 60 or 75, and DAYSTOFIRSTCIC 42
// or 50.
TEST(DataSetDefaults, SettingsRecordOfEitherCreator) {
    dict::ZTS01Record form{};
    dict::primeSettings(form, dict::SettingsCreator::UserSpecs);
    dict::ZTS01Record certify{};
    // Set before priming to show that primeSettings does not write this field; in the other record
    // it stays at the 0 it began with.
    certify.SORTANIMALSNUMBER = 1;
    dict::primeSettings(certify, dict::SettingsCreator::CertifyCalf);
    EXPECT_EQ(form.GESTATIONDAYS, 279);
    EXPECT_EQ(form.RESTPERIOD, 50);
    EXPECT_EQ(form.WARNNOTCYCLING, 30);
    EXPECT_EQ(form.WARNNOTBRED, 60);
    EXPECT_EQ(certify.WARNNOTBRED, 75);
    EXPECT_EQ(form.WARNNOTINCALF, 150);
    EXPECT_EQ(form.WARNBRINGHOME, 14);
    EXPECT_EQ(form.DAYSTOFIRSTCIC, 42);
    EXPECT_EQ(certify.DAYSTOFIRSTCIC, 50);
    EXPECT_EQ(form.DAYSTOSECONDCIC, 100);
    EXPECT_EQ(form.SORTANIMALSNUMBER, 0);
    EXPECT_EQ(certify.SORTANIMALSNUMBER, 1);  // left as the buffer held it
}

TEST(DataSetDefaults, DiaryMonthsInEitherLanguage) {
    const auto english = dict::diaryMonths(1);
    const auto afrikaans = dict::diaryMonths(2);
    // The array counts from 0 and MONTHNR from 1, so May is at index 4.
    EXPECT_EQ(english[0].MONTHNR, 1u);
    EXPECT_EQ(english[11].MONTHNR, 12u);
    EXPECT_EQ(english[4].DESCRIPTION.clipped(), "May");
    EXPECT_EQ(afrikaans[4].DESCRIPTION.clipped(), "Mei");
    EXPECT_EQ(afrikaans[4].MONTHABB.clipped(), "MEI");
    EXPECT_EQ(afrikaans[9].MONTHABB.clipped(), "OKT");
    EXPECT_EQ(afrikaans[11].MONTHABB.clipped(), "DES");
    EXPECT_EQ(english[11].MONTHABB.clipped(), "DEC");
    EXPECT_EQ(english[1].DAYS, 28);
    // The total catches a wrong length in a month not checked by itself. With February at 28 it
    // makes an ordinary year, not a leap year.
    int days = 0;
    for (const auto& month : english) days += month.DAYS;
    EXPECT_EQ(days, 365);
}

TEST(Codes, LanguageDependentLetters) {
    EXPECT_EQ(dict::pregnancy_result::inCalfLetter(2), 'J');
    EXPECT_EQ(dict::pregnancy_result::inCalfLetter(1), 'Y');
    // Takes the letter without a language, so a result stored as J is understood whichever
    // language is in use.
    EXPECT_TRUE(dict::pregnancy_result::isInCalf('J'));
    EXPECT_FALSE(dict::pregnancy_result::isInCalf('N'));
    EXPECT_EQ(dict::attention::text(dict::attention::notBred, 2), "Nie Gedek");
    // Compared as text: the pregnancy check's code sorts ahead of any code that begins with a
    // capital letter.
    EXPECT_LT(std::string_view(dict::attention::pregnancyCheck.attentionCode), std::string_view("A"));
    EXPECT_TRUE(dict::type_of_cycle::isService(5));
    EXPECT_FALSE(dict::type_of_cycle::isService(dict::type_of_cycle::pregnancyCheck));
}

}  // namespace
