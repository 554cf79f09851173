// The herd the weighing windows are tried on: phases, dam-age bands, a dam
// and her calf, on real files in a data-set folder of their own.
#pragma once

#include "tests/records/RecordsTest.h"

namespace weighingtest {

using codetabletest::Fields;

constexpr std::int32_t calfBorn = 80000;
constexpr std::int32_t damBorn = calfBorn - 1220;  // 40 months old at the calf's birth

class WeighingTest : public recordstest::RecordsTest {
  protected:
    static void phase(std::uint16_t number, std::uint16_t youngest, std::uint16_t oldest,
                      std::uint16_t measure, const char* description = "") {
        add(dict::file::ZKS40, {{"CS40:PHASENUMBER", std::to_string(number)},
                                {"CS40:DESCRIPTION", description},
                                {"CS40:YOUNGESTDAYSAGE", std::to_string(youngest)},
                                {"CS40:OLDESTDAYSAGE", std::to_string(oldest)},
                                {"CS40:MEASUREDAYS", std::to_string(measure)}});
    }
    static void band(const char* breed, std::uint16_t sex, std::uint16_t low, std::uint16_t high,
                     const char* factor) {
        add(dict::file::ZTB12, {{"B12:BREEDCODE", breed},
                                {"B12:SEX", std::to_string(sex)},
                                {"B12:MINIMUMCALVINGAGE", std::to_string(low)},
                                {"B12:MAXIMUMCALVINGAGE", std::to_string(high)},
                                {"B12:CORRECTIONFACTOR", factor}});
    }
    // The sexes 1 and 2; dam 1 "DAM1" (breed BON, last mass 120) and her calf 2 "CALF2" (bull,
    // birth mass 35, sire 7), with the one phase and band of the worked example.
    void herd() {
        add(dict::file::ZKS03, {{"CS03:SEX", "1"}});
        add(dict::file::ZKS03, {{"CS03:SEX", "2"}});
        phase(1, 80, 300, 205, "Weaning");
        band("BON", 2, 36, 47, "15");
        animal(1, "DAM1", damBorn, 1);
        changeAnimal(1, [](dict::ZTC10Record& c) {
            c.BREEDCODE = "BON";
            c.LASTMASS = 120;
            c.GROUPCODE = "G1";
        });
        animal(2, "CALF2", calfBorn, 2);
        changeAnimal(2, [](dict::ZTC10Record& c) {
            c.DAMCODE = "DAM1";
            c.BIRTHMASS = 35;
            c.SIRENUMBER = 7;
            c.BREEDCODE = "SIM";
            c.GROUPCODE = "G24";
        });
    }
    // The phase records, one line each: animal, phase, date, mass, days, corrected mass, ADA,
    // factor, month age, dam number, breed, dam mass.
    static std::vector<std::string> phaseRecords() {
        std::vector<std::string> out;
        const char* labels[] = {"P10:ANIMALNUMBER", "P10:PHASENUMBER",      "P10:RECORDDATE",
                                "P10:MASS",         "P10:MASSDAYS",         "P10:CORRECTEDMASS",
                                "P10:CORRECTEDADA", "P10:CORRECTIONFACTOR", "P10:MONTHAGE",
                                "P10:DAMNUMBER",    "P10:BREEDCODE",        "P10:DAMMASS"};
        std::vector<std::vector<std::string>> columns;
        for (const char* label : labels) columns.push_back(column(dict::file::ZTP10, label));
        for (std::size_t row = 0; row < columns[0].size(); ++row) {
            std::string line;
            for (std::size_t c = 0; c < columns.size(); ++c) line += (c ? " " : "") + columns[c][row];
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace weighingtest
