/*
 * Builds the starting contents of two files as plain records in memory: the day counts of the
 * program settings and the twelve diary months. The functions share no state and write nothing to
 * disk, so the caller adds what they return or fill in.
 */
#include "dictionary/DataSetDefaults.h"

#include <string_view>

namespace dict {

void primeSettings(ZTS01Record& settings, SettingsCreator creator) {
    // The creators differ in two values: the form sets WARNNOTBRED to 60 and DAYSTOFIRSTCIC to 42,
    // the certification 75 and 50.
    const bool form = creator == SettingsCreator::UserSpecs;
    settings.GESTATIONDAYS = defaultGestationDays;
    settings.RESTPERIOD = 50;
    settings.WARNNOTCYCLING = 30;
    settings.WARNNOTBRED = form ? 60 : 75;
    settings.WARNNOTINCALF = 150;
    settings.WARNBRINGHOME = 14;
    settings.DAYSTOFIRSTCIC = form ? 42 : 50;
    settings.DAYSTOSECONDCIC = 100;
}

std::array<DBMONTHRecord, 12> diaryMonths(int languageNo) {
    struct Month {
        std::string_view english, afrikaans, abbreviation, abbreviationAfrikaans;
        std::int16_t days;
    };
    static constexpr Month months[12] = {
        {"January", "Januarie", "JAN", "JAN", 31},     {"February", "Februarie", "FEB", "FEB", 28},
        {"March", "Maart", "MAR", "MAR", 31},          {"April", "April", "APR", "APR", 30},
        {"May", "Mei", "MAY", "MEI", 31},              {"June", "Junie", "JUN", "JUN", 30},
        {"July", "Julie", "JUL", "JUL", 31},           {"August", "Augustus", "AUG", "AUG", 31},
        {"September", "September", "SEP", "SEP", 30},  {"October", "Oktober", "OCT", "OKT", 31},
        {"November", "November", "NOV", "NOV", 30},    {"December", "Desember", "DEC", "DES", 31},
    };
    // Language 2 selects the Afrikaans names; every other number falls back to English.
    const bool afrikaans = languageNo == 2;
    std::array<DBMONTHRecord, 12> records{};
    for (std::size_t i = 0; i < 12; ++i) {
        DBMONTHRecord& record = records[i];
        record = DBMONTHRecord{};
        // MONTHNR counts from 1 while the table counts from 0, so months[0] becomes month 1.
        record.MONTHNR = static_cast<std::uint32_t>(i + 1);
        record.DESCRIPTION = afrikaans ? months[i].afrikaans : months[i].english;
        record.MONTHABB = afrikaans ? months[i].abbreviationAfrikaans : months[i].abbreviation;
        record.DAYS = months[i].days;
    }
    return records;
}

}  // namespace dict
