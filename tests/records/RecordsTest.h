// The fixture of the records library's window tests: a data-set folder with
// the code files in it, the headless host, writers of cows and bulls with
// their ancestry, and a minimal picker a test can register under a name the
// records windows look up (removed again when the test ends).
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/SharedCodeSeeds.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "tests/codetables/CodeTableTest.h"
#include "tests/support/OtherHolders.h"

namespace recordstest {

using codetabletest::Fields;

class RecordsTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::names::W50 = (folder_ / "ZtW50").string();  // the work file the windows fill
        // The rear, feed and unreliable codes of the program folder: this test's own, never an earlier test's.
        dict::GLO::CS14 = (folder_ / "ZkS14").string();
        dict::GLO::CS15 = (folder_ / "ZkS15").string();
        dict::GLO::CS16 = (folder_ / "ZkS16").string();
    }
    // The seeded shared codes the breeding and calving forms check and list
    // (types of cycle, conceived-by, birth remarks, ease of calving), in a
    // folder of their own that keeps the test's other code files.
    void seedCodes() {
        std::filesystem::create_directories(folder_ / "seeds");
        dict::seedProgramFolder(folder_ / "seeds");
        dict::GLO::CS10 = (folder_ / "seeds" / "ZkS10").string();
        dict::GLO::CS02 = (folder_ / "seeds" / "ZkS02").string();
        dict::GLO::CS07 = (folder_ / "seeds" / "ZkS07").string();
        dict::GLO::CS09 = (folder_ / "seeds" / "ZkS09").string();
    }
    void TearDown() override {
        for (const std::string& name : pickers_) classlib::unregisterProcedure(name);
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }

    // A picker under `name` that answers with the record of `file` whose key
    // `key` matches what `choose` puts in the buffer; cancelled when `choose`
    // is empty.
    void registerPicker(const std::string& name, std::function<bool()> choose) {
        pickers_.push_back(name);
        classlib::registerProcedure(name, [choose] {
            classlib::GlobalRequest() = 0;
            classlib::GlobalResponse() =
                choose && choose() ? classlib::RequestCompleted : classlib::RequestCancelled;
        });
    }

    // A cow with her recorded sire (0 none) and maternal sire code.
    static void cow(std::uint32_t number, const std::string& code, std::uint32_t sire = 0,
                    const char* maternalSire = "") {
        animal(number, code.c_str());
        changeAnimal(number, [&](dict::ZTC10Record& c) {
            c.SIRENUMBER = sire;
            c.MATERNALSIRECODE = maternalSire;
            c.NAME = "Cow " + code;
        });
    }
    static void bull(std::uint32_t number, const std::string& code, std::uint32_t sire = 0) {
        animal(number, code.c_str(), 0, 2);
        changeAnimal(number, [&](dict::ZTC10Record& c) {
            c.SIRENUMBER = sire;
            c.NAME = "Bull " + code;
        });
    }

    // Another logical thread takes `file` into a transaction of its own and
    // holds it until its window "Holder" is closed (releaseHold), so a
    // transaction of the window under test cannot start meanwhile.
    void holdInTransaction(dict::FileAccessClass& file) { testsupport::holdInTransaction(host_, file); }
    void releaseHold() { host_.close(host_.window("Holder")); }

    // Another program reading the data file `name` ("ZtC10", or a thread's
    // own work list "ZtW50_T2") in a read transaction of its own for as long
    // as the reader lives: a commit that wrote the file cannot end meanwhile.
    using OtherReader = testsupport::OtherReader;
    std::unique_ptr<OtherReader> readerOf(const std::string& name) const {
        return std::make_unique<OtherReader>(folder_ / (name + ".tps"));
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : host.shown()) out.push_back(s.box.text);
        return out;
    }

  private:
    std::vector<std::string> pickers_;
};

}  // namespace recordstest
