/*
 * Starts and closes an older utility program around the frame it is handed, and finds the data set
 * it works on. runProgram sets up the state, the services and the language before the frame runs,
 * and puts the earlier services back afterwards; findDataSet is there for the frame to call in
 * between. Both work on one static state and on objects at file level, so a process can run one
 * such program at a time.
 */
#include "legacy/common/ProgramMain.h"

#include <filesystem>

#include "legacy/common/ProgramFolders.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "shared/ProgramServices.h"
#include "upgrade/component/UpgradeInit.h"

namespace legacy {

namespace {

rt::ErrorClass errorObject;
rt::IniClass settingsObject;
int userLanguageNo = 1;

std::string lower(std::string_view text) {
    std::string result(text);
    // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

rt::IniClass& settings() {
    return settingsObject;
}

ProgramState& programState() {
    static ProgramState state;
    return state;
}

int language() {
    return userLanguageNo;
}

void setLanguage(int language) {
    // Any number but 2 becomes 1, and the same choice goes to the globals and the window library
    // so that all three agree: 3 gives language 1 and "en".
    userLanguageNo = language == 2 ? 2 : 1;
    shared::GLO().LANGUAGENO = userLanguageNo;
    classlib::setUserLanguage(userLanguageNo == 2 ? "af" : "en");
}

std::string say(std::string_view english, std::string_view afrikaans) {
    // Written in the code in UTF-8; messages, the summary and the log take
    // Windows-1252, as do the file names joined to them.
    return rt::fromUtf8(userLanguageNo == 2 ? afrikaans : english);
}

bool findDataSet(classlib::Window& frame, std::string_view programDefault) {
    ProgramState& state = programState();
    const ProgramFolders found =
        findFolders(state.startFolder, programDefault.empty() ? std::string_view(state.startFolder) : programDefault);
    state.programFolder = found.program;
    std::string candidate = state.startFolderGiven ? state.startFolder : found.data;
    // Each round tests the candidate before asking, so a good start folder shows no dialog. A
    // refused choice becomes the next candidate, and with it the folder handed to the dialog; only
    // a data set or a cancel ends the loop.
    for (;;) {
        if (const auto program = dataSetProgramFolder(candidate)) {
            state.programFolder = *program;
            state.dataFolder = rt::fromUtf8(rt::resolvePath(candidate).string());
            setLanguage(shared::userLanguage(state.programFolder));
            return true;
        }
        const auto chosen = classlib::folderDialog(
            frame, say("Choose the folder of a data set", "Kies die gids van 'n datastel"), candidate);
        if (!chosen) {
            state.dataFolder.clear();
            return false;
        }
        if (!dataSetProgramFolder(*chosen))
            rt::message(say("The folder ", "Die gids ") + *chosen +
                            say(" is not a data set.", " is nie 'n datastel nie."),
                        state.name, rt::Icon::Exclamation);
        candidate = *chosen;
    }
}

int runProgram(const ProgramDescription& description, const std::vector<std::string>& arguments,
               const std::function<void()>& frame) {
    ProgramState& state = programState();
    // The state outlives a run, so it is emptied before it is filled; otherwise an earlier run's
    // data folder would still stand in it.
    state = {};
    state.name = description.name;
    state.startFolderGiven = !arguments.empty() && !arguments[0].empty();
    state.startFolder = state.startFolderGiven ? arguments[0] : rt::fromUtf8(rt::currentFolder().string());

    errorObject = rt::ErrorClass();
    settingsObject.init(".\\" + description.settingsFile);
    const classlib::WindowServices previousServices = shared::useProgramServices(errorObject, &settingsObject);
    // The upgrade component tells whether a data set still holds a file of an older layout.
    upgrade::INIT();

    // The language is known before the frame opens from the folders as found;
    // a data set chosen later brings its own user's.
    const ProgramFolders found = findFolders(
        state.startFolder, description.programDefault.empty() ? state.startFolder : description.programDefault);
    std::string programFolder = found.program;
    if (const auto program = dataSetProgramFolder(state.startFolderGiven ? state.startFolder : found.data))
        programFolder = *program;
    std::error_code error;
    // When the program folder found does not exist, the user's language is looked up from the
    // start folder instead. The error-code overload makes a failed check count as "no folder"
    // rather than throw.
    if (!std::filesystem::is_directory(rt::resolvePath(programFolder), error)) programFolder = state.startFolder;
    setLanguage(shared::userLanguage(programFolder));
    // INIT takes userLanguageNo as it stands now, so setLanguage has to come before it.
    shared::PROTAALCLASS().INIT("VLK", programFolder, 1, userLanguageNo, false, false);
    shared::installTranslator(lower(description.name));

    frame();

    shared::PROTAALCLASS().KILL();
    settingsObject.kill();
    // The window services in force before the run come back last, once the translator and the
    // settings object are closed.
    classlib::windowServices() = previousServices;
    return 0;
}

}  // namespace legacy
