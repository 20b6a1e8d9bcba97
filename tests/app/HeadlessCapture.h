#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "engine/data/DataDirectory.h"
#include "records/Levels.h"

namespace fixture {

/// What one run of the headless runner printed, and how it ended.
struct Ran {
    int status = 0;
    std::string out, err;

    /// The lines of the output that begin with `start`, in order.
    std::vector<std::string> Lines(const std::string& start) const {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(start)) found.push_back(line);
        return found;
    }
};

/// Runs the headless runner in this process with `args`, its two streams caught.
inline Ran Headless(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Ran ran;
    ran.status = app::RunHeadless(args, out, err);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

/// The shipped levels' scene names, in the order they are played.
inline std::vector<std::string> ShippedLevels() {
    return game::Levels::Load(engine::DataDirectory() + "/levels.json").Scenes;
}

/// The whole of a file's text.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fixture
