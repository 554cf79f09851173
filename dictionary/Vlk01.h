// VLK01: the data files' access and relation managers, one set per logical
// thread, and the library's process-wide objects (error and settings objects,
// fuzzy matcher, application name) with its start-up and shut-down.
//
// - Every thread has its own managers of every file: dict::Access::ZTC10(),
//   dict::Relate::ZTC10() (Vlk01Access.h). A started thread's set is built
//   when it starts and killed when it ends, closing what it still has open;
//   the first thread's set is built when the process starts (or on first use).
// - Managers report through the shared error object as it was when they were
//   built; VLK01_INIT hands the caller's error object to the calling
//   thread's managers and to every set built after it.
// - VLK01_INIT and VLK01_KILL run once per process (a flag set on entry).
// - The request globals are the window layer's per-thread ones
//   (classlib::GlobalRequest(), GlobalResponse(), VCRRequest()).
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/classlib/FileManager.h"
#include "platform/classlib/RelationManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/FixedString.h"
#include "platform/runtime/FuzzyMatcher.h"
#include "platform/runtime/IniClass.h"

namespace dict {

// The access manager of one data file (ACCESS:label).
class FileAccessClass : public classlib::FileManager {
  public:
    explicit FileAccessClass(int file) : file_(file) {}
    void Init();
    void Kill() override;
    int FileIndex() const { return file_; }
    const FileInfo& Info() const { return fileAt(file_); }
    bool HasFieldChecks() const override { return !Info().checks.empty(); }

  protected:
    int ValidateFieldServer(int field, bool handleErrors) override;
    bool UpgradeLayout() override;

  private:
    int file_;
};

// The relation manager of one data file (RELATE:label).
class FileRelateClass : public classlib::RelationManager {
  public:
    explicit FileRelateClass(int file) : file_(file) {}
    void Init();
    void Kill() override;
    void DeferedAddRelations() override;
    int FileIndex() const { return file_; }

  private:
    int file_;
};

// The calling thread's managers of a file; the thread's set is built first if
// it has none.
FileAccessClass& access(int file);
FileRelateClass& relate(int file);
// The ACCESS: / RELATE: references as they stand: null before the thread's set
// is built and after it was killed.
FileAccessClass* accessReference(int file);
FileRelateClass* relateReference(int file);

// Hands `errors` to the calling thread's access managers of the named files (a
// library's start-up does this for the files it uses); nothing when `errors`
// is null. A name the dictionary does not declare is a fault in `library`'s
// list and throws std::logic_error.
void setErrorsOfFiles(std::span<const std::string_view> names, std::string_view library,
                      rt::ErrorClass* errors);

// Builds (create step, then initialise step, for every file in order) and
// kills the calling thread's manager set.
void InitFileManagers();
void KillFileManagers();

// Hooks the runtime calls (registered when the library loads).
void DataDllProcessInit();
void DataDllProcessKill();
void DataDllThreadStart();
void DataDllThreadEnd();

// Exported VLK01:INIT and VLK01:KILL; either argument may be absent.
void VLK01_INIT(rt::ErrorClass* errors = nullptr, rt::IniClass* settings = nullptr);
void VLK01_KILL();

extern rt::FixedString<20> AppNameDesc;

}  // namespace dict

namespace vlk01 {
// VLK01:INIT and VLK01:KILL under the names the other libraries' chains use.
inline void INIT(rt::ErrorClass* errors, rt::IniClass* settings) {
    dict::VLK01_INIT(errors, settings);
}
inline void KILL() {
    dict::VLK01_KILL();
}

// The library's own objects and the shared references.
rt::ErrorClass& libraryErrors();
rt::IniClass& librarySettings();
rt::FuzzyMatcher& fuzzyMatcher();
rt::ErrorClass* sharedErrors();
rt::IniClass* sharedSettings();
bool translatorActive();
bool initDone();
bool killDone();
}  // namespace vlk01
