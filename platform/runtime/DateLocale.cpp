// The English and Afrikaans date conventions of the program.
#include "platform/runtime/DateLocale.h"

namespace rt {

namespace {
// The function-local static is built on the first call, so code that runs during static
// initialisation elsewhere can already read a complete setting. dateLocale() and setDateLocale()
// both reach the one object through here.
DateLocale& current() {
    static DateLocale locale = DateLocale::english();
    return locale;
}
}  // namespace

DateLocale DateLocale::english() {
    DateLocale l;
    l.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    l.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    l.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    l.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return l;
}

// Replaces only the names. The date and time forms and the AM and PM marks stay at the struct's
// defaults, the same as in english().
DateLocale DateLocale::afrikaans() {
    DateLocale l;
    l.monthNames = {"Januarie", "Februarie", "Maart",     "April",   "Mei",      "Junie",
                    "Julie",    "Augustus",  "September", "Oktober", "November", "Desember"};
    l.shortMonthNames = {"Jan", "Feb", "Mrt", "Apr", "Mei", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Des"};
    l.dayNames = {"Sondag", "Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrydag", "Saterdag"};
    l.shortDayNames = {"So", "Ma", "Di", "Wo", "Do", "Vr", "Sa"};
    return l;
}

const DateLocale& dateLocale() {
    return current();
}

void setDateLocale(const DateLocale& locale) {
    // Assigns into the existing object, so a reference obtained earlier from dateLocale() stays
    // valid and shows the new names.
    current() = locale;
}

}  // namespace rt
