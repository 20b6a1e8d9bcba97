#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsStoredInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    if (!value.is_number_integer()) return false;
    int64_t v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced still holds a whole file.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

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
                    // A number outside the integer range is not ours: narrowing it would invent a value.
                    if (!IsStoredInt(value)) {
                        ok = false;
                        break;
                    }
                    read[key] = static_cast<int>(value.get<int64_t>());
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
    const std::string text = json.dump(2) + '\n';
    const std::string path = FilePath();
    std::error_code error;
    fs::create_directories(Directory(), error);

    // A temp file of this save's own in the same folder, on disk before it replaces the store: two
    // processes saving at once, or a crash, leave the old file or a new one, never a part of one.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Line("prefs: cannot write a temp file beside " + path + ": " + std::strerror(errno));
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written) {
        Log::Line("prefs: cannot write " + temp + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Line("prefs: cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(Directory());
    if (saved_) saved_();
    return true;
}

void Prefs::SetSavedHook(std::function<void()> hook) {
    saved_ = std::move(hook);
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
    saved_ = nullptr;
    loaded_ = false;
}

}  // namespace engine
