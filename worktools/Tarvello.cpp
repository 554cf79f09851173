// Tarvello: the handheld recorder's round trip. The 21 recorder tables are
// refilled from the herd, the user runs the recorder's download and says
// when it is done, the recorder's recordings are taken back, the animals
// whose calving date differs are printed, and one summary tells what was
// written, what came back, what was skipped and what failed.
//
// Guarantees: a data source or table that cannot be reached is found before
// anything is written and is one message, never a program end; a source
// that goes away midway ends the transfer with the same message, the step
// it broke in rolled back. A table another connection holds keeps its rows
// and is named in the summary. Only one transfer runs at a time.
#include <string>
#include <vector>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Message.h"
#include "platform/storage/OdbcTable.h"
#include "shared/Globals.h"
#include "worktools/RecorderRun.h"
#include "worktools/RecorderStep.h"
#include "worktools/Vlk06.h"

namespace vlk06 {

namespace {

bool afrikaans() {
    return shared::GLO().LANGUAGENO == 2;
}

constexpr const char* kCaption = "Tarvello";

void (*const kWriters[])() = {
    WritePZid,          WritePZAilments,    WritePZBGCodes,     WritePZBreedCodes,      WritePZColorCodes,
    WritePZEClass,      WritePZEvent,       WritePZEyeCodes,    WritePZHeat,            WritePZHerdCodes,
    WritePZHornCodes,   WritePZEocCodes,    WritePZPattenCodes, WritePZPersList,        WritePZStatusCodes,
    WritePZTreatment,   WritePZWeights,     WritePZWIACodes,    WritePZRearStatusCodes, WritePZFeedingStatusCodes,
    WritePZUnreliableCodes};

constexpr int kTables[] = {
    dict::file::PZ_ID,        dict::file::PZ_AILMENT,     dict::file::PZ_BGCODES,    dict::file::PZ_BREEDCODES,
    dict::file::PZ_COLORCODES, dict::file::PZ_ECLASS,     dict::file::PZ_EVENT,      dict::file::PZ_EYECODES,
    dict::file::PZ_HEAT,      dict::file::PZ_HERDCODES,   dict::file::PZ_HORNCODES,  dict::file::PZ_EOCCODES,
    dict::file::PZ_PATTENCODES, dict::file::PZ_PERS_LIST, dict::file::PZ_STATUSCODES, dict::file::PZ_TREATMENT,
    dict::file::PZ_WEIGHTS,   dict::file::PZ_WIACODES,    dict::file::PZ_REARSTATUSCODES,
    dict::file::PZ_FEEDINGSTATUSCODES, dict::file::PZ_UNRELIABLE};

void unreachable(const std::string& table, const std::string& why) {
    rt::message(afrikaans() ? "Die databron \"Tarvello\" of sy tabel " + table + " is nie bereikbaar nie:|" + why +
                                  "|Niks is oorgedra nie."
                            : "The data source \"Tarvello\" or its table " + table + " cannot be reached:|" + why +
                                  "|The transfer has stopped.",
                kCaption, rt::Icon::Exclamation);
}

// Every table the transfer writes can be opened: else one message and false.
bool everyTableThere() {
    for (int index : kTables) {
        dict::FileAccessClass& table = dict::access(index);
        if (table.TryOpen() == 0) {
            table.Close();
            continue;
        }
        unreachable(std::string(table.Declaration().physicalName), openFailure(index));
        return false;
    }
    return true;
}

// The last step's table could not be opened: the source went away.
bool sourceGone() {
    const TableOutcome& last = transferOutcomes().back();
    if (!last.unreachable) return false;
    unreachable(last.table, last.error);
    return true;
}

void showSummary() {
    const bool af = afrikaans();
    std::string written, back, trouble;
    long recordings = 0;
    for (const TableOutcome& outcome : transferOutcomes()) {
        if (!outcome.reader) {
            written += (written.empty() ? "" : ", ") + outcome.table + " " + std::to_string(outcome.written);
        } else {
            back += (back.empty() ? "" : ", ") + outcome.table + " " + std::to_string(outcome.taken);
            if (outcome.table != "PZ_id") recordings += outcome.taken;
        }
        if (!outcome.error.empty())
            trouble += "|" + outcome.table + (af ? " onveranderd: " : " unchanged: ") + outcome.error;
        if (outcome.failed > 0) {
            trouble += "|" + outcome.table + (af ? " nie gestuur nie: " : " not sent: ");
            std::string names;
            for (const std::string& name : outcome.refused) names += (names.empty() ? "" : ", ") + name;
            trouble += names.empty() ? std::to_string(outcome.failed) : names;
        }
        if (!outcome.skipped.empty()) {
            std::string codes;
            for (const std::string& code : outcome.skipped) codes += (codes.empty() ? "" : ", ") + code;
            trouble += "|" + outcome.table + (af ? " oorgeslaan (onbekende of dubbelsinnige kode): "
                                                  : " skipped (unknown or ambiguous code): ") + codes;
        }
        if (outcome.writeFailures > 0)
            trouble += "|" + outcome.table + (af ? " kon nie skryf nie: " : " could not be written: ") +
                       std::to_string(outcome.writeFailures);
    }
    std::string text = (af ? "Na Tarvello geskryf: " : "Written to Tarvello: ") + written + "|" +
                       (af ? "Van Tarvello teruggeneem: " : "Taken back from Tarvello: ") + back + trouble;
    if (recordings == 0)
        text += af ? "|Geen nuwe aantekeninge het teruggekom nie: die aflaai het waarskynlik nie geloop nie."
                   : "|No new recordings came back: the download probably did not run.";
    rt::message(text, kCaption, trouble.empty() ? rt::Icon::Information : rt::Icon::Exclamation);
}

// The one transfer running in this process.
bool& running() {
    static bool flag = false;
    return flag;
}

}  // namespace

void Tarvello() {
    if (running()) {
        rt::message(afrikaans() ? "'n Oordrag na Tarvello loop reeds." : "A transfer to Tarvello is already running.",
                    kCaption, rt::Icon::Exclamation);
        return;
    }
    running() = true;
    transferOutcomes().clear();
    if (everyTableThere()) {
        bool gone = false;
        for (void (*writer)() : kWriters) {
            writer();
            if ((gone = sourceGone())) break;
        }
        if (!gone) {
            if (afrikaans())
                rt::message("Druk die aflaaiknoppie op Tarvello en kies OK sodra Tarvello klaar is", "Begin aflaai",
                            rt::Icon::None, rt::ButtonOk, rt::ButtonOk);
            else
                rt::message("Press the start button on Tarvello and select OK after Tarvello finished",
                            "Start download", rt::Icon::None, rt::ButtonOk, rt::ButtonOk);
            recorderWarnings() = 0;
            taggedBeforeMarking().clear();
            for (void (*reader)() : {ReadPZid, ReadPZWeights, ReadPZHeat, ReadPZEvents}) {
                reader();
                if ((gone = sourceGone())) break;
            }
            if (!gone) {
                if (recorderWarnings() != 0) PrintWarnings();
                showSummary();
            }
        }
    }
    taggedBeforeMarking().clear();
    running() = false;
}

std::uint8_t& recorderWarnings() {
    static std::uint8_t flag = 0;
    return flag;
}

std::set<std::uint32_t>& taggedBeforeMarking() {
    static std::set<std::uint32_t> animals;
    return animals;
}

}  // namespace vlk06
