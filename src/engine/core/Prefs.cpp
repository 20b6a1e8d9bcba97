#include "engine/core/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::map<std::string, int, std::less<>>& Prefs::Values() {
    static std::map<std::string, int, std::less<>> values;
    if (!loaded_) {
        loaded_ = true;
        values.clear();
        std::string path = FilePath();
        std::error_code error;
        if (!fs::exists(path, error)) return values;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        // Read whole or not at all: a half-understood file must not leave half its values.
        std::map<std::string, int, std::less<>> read;
        bool ok = static_cast<bool>(in);
        try {
            nlohmann::json json = nlohmann::json::parse(text.str());
            ok = ok && json.is_object();
            if (ok)
                for (auto& [key, value] : json.items()) {
                    if (!value.is_number_integer()) {
                        ok = false;
                        break;
                    }
                    read[key] = value.get<int>();
                }
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok)
            values = std::move(read);
        else
            Log::Line("prefs: " + path + " is unreadable or corrupt; starting with no stored values");
    }
    return values;
}

int Prefs::GetInt(std::string_view key, int fallback) {
    auto& values = Values();
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
}

bool Prefs::HasKey(std::string_view key) {
    return Values().find(key) != Values().end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& values = Values();
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void Prefs::DeleteAll() {
    Values().clear();
}

bool Prefs::Save() {
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : Values()) json[key] = value;
    std::string path = FilePath();
    std::string temp = path + ".tmp";
    std::error_code error;
    fs::create_directories(Directory(), error);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Line("prefs: cannot write " + temp);
            fs::remove(temp, error);
            return false;
        }
    }
    fs::rename(temp, path, error);
    if (error) {
        Log::Line("prefs: cannot replace " + path + ": " + error.message());
        fs::remove(temp, error);
        return false;
    }
    return true;
}

std::string Prefs::Directory() {
    if (directory_) return *directory_;
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/skyblade";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.local/share/skyblade";
    return "skyblade";
}

std::string Prefs::FilePath() {
    return Directory() + "/prefs.json";
}

void Prefs::SetDirectory(std::string directory) {
    directory_ = std::move(directory);
    loaded_ = false;
}

void Prefs::Reset() {
    directory_.reset();
    loaded_ = false;
}

}  // namespace engine
