// The generated herd as a writing benchmark uses it: copied twice under a
// temporary folder of this process, once for the system's own code
// (`managed`, the current folder) and once for its plain-SQLite floor
// (`floor`), so both start from the same records. Messages are answered by a
// scripted host; a fatal one ends the program after printing what was said.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"

namespace herd {

// The program folder's shared code files (sexes, phases, status codes, the
// birth-notification forms ...)
// named in the current folder, where mavro would name them in its own.
inline void nameProgramFiles() {
    const std::pair<rt::FixedString<128>*, const char*> files[] = {
        {&dict::GLO::CN01, "ZkN01"}, {&dict::GLO::CS02, "ZkS02"}, {&dict::GLO::CS03, "ZkS03"}, {&dict::GLO::CS05, "ZkS05"},
        {&dict::GLO::CS06, "ZkS06"}, {&dict::GLO::CS07, "ZkS07"}, {&dict::GLO::CS08, "ZkS08"},
        {&dict::GLO::CS09, "ZkS09"}, {&dict::GLO::CS10, "ZkS10"}, {&dict::GLO::CS13, "ZkS13"},
        {&dict::GLO::CS14, "ZkS14"}, {&dict::GLO::CS15, "ZkS15"}, {&dict::GLO::CS16, "ZkS16"},
        {&dict::GLO::CS17, "ZkS17"}, {&dict::GLO::CS21, "ZkS21"}, {&dict::GLO::CS40, "ZkS40"},
        {&dict::GLO::CS41, "ZkS41"}, {&dict::GLO::CS50, "ZkS50"}, {&dict::GLO::CS60, "ZkS60"},
        {&dict::GLO::CS70, "ZkS70"}, {&dict::GLO::CS80, "ZkS80"}};
    for (const auto& [name, file] : files) *name = (rt::currentFolder() / file).string();
}

struct HerdCopies {
    std::filesystem::path root, managed, floor;

    // `prepare` runs in `managed` before it is copied to `floor`; the files it
    // opens are closed again before the copy.
    HerdCopies(const std::string& name, const std::filesystem::path& herd, rt::ScriptedMessageHost& messages,
               const std::function<void()>& prepare) {
        static rt::ScriptedMessageHost* said = nullptr;
        said = &messages;
        rt::setProgramEndHandler([](int code) {
            for (const auto& shown : said->shown())
                std::fprintf(stderr, "%s: %s\n", shown.box.caption.c_str(), shown.box.text.c_str());
            std::exit(code);
        });
        rt::setMessageHost(&messages);
        root = std::filesystem::temp_directory_path() / ("kovantra-" + name + "-bench-" + std::to_string(::getpid()));
        managed = root / "managed";
        floor = root / "floor";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(herd, managed);
        rt::setCurrentFolder(managed);
        if (prepare) prepare();
        dict::KillFileManagers();
        std::filesystem::copy(managed, floor);
        rt::setCurrentFolder(managed);
    }
    ~HerdCopies() { std::filesystem::remove_all(root); }

    // A file the system makes at its first run, after the copies were taken:
    // the floor takes the managed copy's file when it has none of its own.
    void floorTakes(int file) const {
        const std::string name = std::string(dict::fileAt(file).declaration->physicalName) + ".tps";
        if (!std::filesystem::exists(floor / name)) std::filesystem::copy_file(managed / name, floor / name);
    }
    HerdCopies(const HerdCopies&) = delete;
    HerdCopies& operator=(const HerdCopies&) = delete;
};

}  // namespace herd
