/*
 * Checks dates kept as day numbers, where day 0 is 28 December 1800 and also stands for no date,
 * and times kept as hundredths of a second since midnight. The cases cover the calendar
 * arithmetic, the guessing of a century for two-digit years and the text forms in both directions.
 * Results that depend on today are made repeatable by fixing the current day for the length of a
 * scope.
 */
#include "platform/runtime/Date.h"

#include <gtest/gtest.h>

namespace {

// Holds the clock at a given day and time while the object lives. The destructor releases it, so a
// failing test cannot leave a fixed day behind for the next one.
struct FixedNow {
    FixedNow(rt::DayNumber day, rt::TimeOfDay time = 0) { rt::fixNow(day, time); }
    ~FixedNow() { rt::fixNow(std::nullopt); }
};

TEST(Date, DayNumberAnchors) {
    struct Case {
        rt::DayNumber n;
        int y, m, d;
        int weekday;
    };
    const Case cases[] = {
        {0, 1800, 12, 28, 0},   {1, 1800, 12, 29, 1},    {4, 1801, 1, 1, 4},       {54425, 1950, 1, 1, 0},
        {61730, 1970, 1, 1, 4}, {73000, 2000, 11, 9, 4}, {90949, 2049, 12, 31, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::dayNumber(c.y, c.m, c.d), c.n) << c.n;
        EXPECT_EQ(rt::year(c.n), c.y) << c.n;
        EXPECT_EQ(rt::month(c.n), c.m) << c.n;
        EXPECT_EQ(rt::day(c.n), c.d) << c.n;
        // Day 0 was a Sunday, so the remainder by 7 is the weekday with Sunday as 0.
        EXPECT_EQ(rt::weekday(c.n), c.n % 7) << c.n;
        EXPECT_EQ(rt::weekday(c.n), c.weekday) << c.n;
    }
    EXPECT_EQ(rt::dayNumber(2023, 2, 29), 0);  // no such day
}

TEST(Date, DateNormalisesMonthAndDay) {
    // Month 0 is the December before the given year, and month -1 the November.
    EXPECT_EQ(rt::date(0, 15, 2020), rt::dayNumber(2019, 12, 15));
    EXPECT_EQ(rt::date(13, 1, 2020), rt::dayNumber(2021, 1, 1));
    EXPECT_EQ(rt::date(2, 31, 2021), rt::dayNumber(2021, 3, 3));  // 31 Jan + 1 month
    EXPECT_EQ(rt::date(2, 31, 2020), rt::dayNumber(2020, 3, 2));  // leap year
    EXPECT_EQ(rt::date(3, 0, 2020), rt::dayNumber(2020, 2, 29));
    EXPECT_EQ(rt::date(-1, 1, 2020), rt::dayNumber(2019, 11, 1));
    EXPECT_EQ(rt::date(1, 1, 1801), 4);
    // A year outside the supported range gives 0, the same value as no date.
    EXPECT_EQ(rt::date(1, 1, 1700), 0);
    EXPECT_EQ(rt::date(1, 1, 12000), 0);
}

TEST(Date, TwoDigitYears) {
    struct Case {
        int yy, current, full;
    };
    // A two-digit year lands at most 20 years ahead of the current one. In 2026, 46 becomes 2046
    // but 47 goes back to 1947, and in 2095 the year 11 moves into the next century as 2111.
    const Case cases[] = {{5, 2026, 2005},  {26, 2026, 2026}, {46, 2026, 2046}, {47, 2026, 1947},
                          {99, 2026, 1999}, {0, 2026, 2000},  {85, 2090, 2085}, {11, 2095, 2111}};
    for (const auto& c : cases)
        EXPECT_EQ(rt::fullYear(c.yy, c.current), c.full) << c.yy << " in " << c.current;
    EXPECT_EQ(rt::fullYear(1998, 2026), 1998);
    // date() takes the current year from the clock, so the day must be fixed before the two-digit
    // years below.
    FixedNow now(rt::dayNumber(2026, 6, 1));
    EXPECT_EQ(rt::date(3, 2, 9), rt::dayNumber(2009, 3, 2));
    EXPECT_EQ(rt::date(3, 2, 87), rt::dayNumber(1987, 3, 2));
}

TEST(Date, TodayAndClock) {
    {
        // Half past five in the afternoon: 6,120,000 for 17 hours plus 180,000 for 30 minutes is
        // 6,300,000.
        FixedNow now(73000, 360000 * 17 + 6000 * 30);
        EXPECT_EQ(rt::today(), 73000);
        EXPECT_EQ(rt::clock(), 6300000);
    }
    // The scope above has ended, so these lines read the real clock and can only check ranges.
    EXPECT_GT(rt::today(), rt::dayNumber(2020, 1, 1));
    EXPECT_GE(rt::clock(), 0);
    EXPECT_LT(rt::clock(), rt::kHundredthsPerDay);
    // 1,000 hundredths are left before midnight at 8,640,000, and 500 follow it.
    EXPECT_EQ(rt::clockElapsed(8'639'000, 500), 1500);  // across midnight
    EXPECT_EQ(rt::clockElapsed(100, 600), 500);
}

TEST(Date, FixedTextForms) {
    const rt::DayNumber march2 = rt::dayNumber(2009, 3, 2);
    EXPECT_EQ(rt::isoDate(march2), "2009-03-02");
    EXPECT_EQ(rt::isoDate(0), "");
    EXPECT_EQ(rt::isoDate(4), "1801-01-01");
    FixedNow now(rt::dayNumber(2026, 6, 1));
    EXPECT_EQ(rt::dayFromIsoText("2009-03-02"), march2);
    EXPECT_EQ(rt::dayFromIsoText("2009-03-02 10:15:00"), march2);
    EXPECT_EQ(rt::dayFromIsoText("   "), 0);
    EXPECT_EQ(rt::ddmmyyyy(march2), "02032009");
    EXPECT_EQ(rt::yyyymmdd(march2), "20090302");
    EXPECT_EQ(rt::dayFromYyyymmdd("20090302"), march2);
    EXPECT_EQ(rt::dayFromYyyymmdd("        "), 0);
    EXPECT_EQ(rt::dayFromDdmmyy("050319"), rt::dayNumber(2019, 3, 5));
    // Scale file "$dd/mm/yyyy": day 2-3, month 5-6, two-digit year 10-11.
    EXPECT_EQ(rt::dayFromPositions("$05/03/2019", 2, 5, 10), rt::dayNumber(2019, 3, 5));
    // Month and day are joined without leading zeros, so 5 January is "15".
    EXPECT_EQ(rt::monthDayKey(rt::dayNumber(2022, 1, 5)), "15");
    EXPECT_EQ(rt::monthDayKey(rt::dayNumber(2022, 12, 25)), "1225");
    EXPECT_EQ(rt::monthDayYearKey(rt::dayNumber(2022, 12, 25)), "12252022");
    EXPECT_EQ(rt::monthDayYearKey(rt::dayNumber(2022, 1, 5)), "152022");
}

TEST(Date, LongDateAndTwelveHourTime) {
    const rt::DayNumber oct4 = rt::dayNumber(2022, 10, 4);
    EXPECT_EQ(rt::longDateText(oct4, rt::DateLocale::english()), "October 4, 2022");
    EXPECT_EQ(rt::longDateText(oct4, rt::DateLocale::afrikaans()), "Oktober 4, 2022");
    EXPECT_EQ(rt::DateLocale::afrikaans().dayNames[static_cast<std::size_t>(rt::weekday(oct4))], "Dinsdag");
    EXPECT_EQ(rt::time12Text(360000 * 17 + 6000 * 30), "5:30PM");
    // Hour 0 and hour 12 are both written as 12, and only AM or PM tells them apart.
    EXPECT_EQ(rt::time12Text(0), "12:00AM");
    EXPECT_EQ(rt::time12Text(360000 * 12 + 6000 * 5), "12:05PM");
}

}  // namespace
