// A stand-in zip program for the backup windows' tests: it logs its argument
// vector and current folder (one line per run to $FAKE_KVZIP_LOG), answers
// with the next run code of $FAKE_KVZIP_CODES ("0,0,5": the third run fails),
// and leaves a small file where an -add names its archive.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char* log = std::getenv("FAKE_KVZIP_LOG");
    if (!log) return 99;
    int run = 0;
    {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) ++run;
    }
    std::ofstream out(log, std::ios::app);
    out << std::filesystem::current_path().string();
    for (int i = 1; i < argc; ++i) out << "|" << argv[i];
    out << "\n";
    int code = 0;
    if (const char* codes = std::getenv("FAKE_KVZIP_CODES")) {
        std::stringstream list(codes);
        std::string item;
        for (int i = 0; std::getline(list, item, ','); ++i)
            if (i == run) code = std::atoi(item.c_str());
    }
    if (code == 0 && argc >= 3 && std::string(argv[1]) == "-add") std::ofstream(argv[2]) << "fake archive";
    return code;
}
