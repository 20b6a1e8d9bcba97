#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fixture {

/// What a program run through the shell left: its exit status (-1 when it did not exit) and its two
/// streams.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

/// Runs `command` (a shell line: variables, the program, its flags) with its streams kept in files of
/// `folder`. Mesa's driver keeps memory past exit, which a sanitizer build must not count as a leak.
inline ProgramRun RunProgram(const std::string& command, const std::string& folder) {
    const std::string out = folder + "/program.out", err = folder + "/program.err";
    const int status =
        std::system(("ASAN_OPTIONS=detect_leaks=0 " + command + " > '" + out + "' 2> '" + err + "'").c_str());
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

}  // namespace fixture
