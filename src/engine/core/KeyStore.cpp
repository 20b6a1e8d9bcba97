#include "engine/core/KeyStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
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

// A store of a few keys is a few hundred bytes; a file this long is not one.
constexpr uintmax_t kMostBytes = 1 << 20;
// Far longer than a save takes: a temp file this old belongs to no save in progress.
constexpr auto kStaleTemp = std::chrono::minutes(1);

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

// Reads the store whole or not at all: a half-understood file must not leave half its values. Empty
// when the file cannot be read or is not a store of ours.
std::optional<std::map<std::string, int, std::less<>>> ReadStore(const std::string& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error || size > kMostBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) return std::nullopt;
    std::map<std::string, int, std::less<>> read;
    try {
        const nlohmann::json json = nlohmann::json::parse(text.str());
        if (!json.is_object()) return std::nullopt;
        for (auto& [key, value] : json.items()) {
            // A number outside the integer range is not ours: narrowing it would invent a value.
            if (!IsStoredInt(value)) return std::nullopt;
            read[key] = static_cast<int>(value.get<int64_t>());
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return read;
}

// Moves a damaged store out of the way under a name of its own beside it, so that the next save never
// writes over what the player may want back. The name it got, or empty when it cannot be moved.
std::optional<std::string> KeepAside(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".damaged";
        if (n > 1) aside.append("-").append(std::to_string(n));
        std::error_code error;
        if (fs::exists(aside, error) || error) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return std::nullopt;
    }
    return std::nullopt;
}

// A save's temp file is the store's name, a dot and six letters or digits; one older than any save in
// progress was left by a process killed mid-save.
void RemoveStaleTemps(const std::string& path) {
    const fs::path store(path);
    const std::string prefix = store.filename().string() + ".";
    std::error_code error;
    const auto oldest = fs::file_time_type::clock::now() - kStaleTemp;
    for (fs::directory_iterator it(store.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c); }))
            continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && entry.last_write_time(ignored) < oldest)
            fs::remove(entry.path(), ignored);
    }
}

// Makes the rename itself durable; a folder that cannot be synced still holds a whole file.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

KeyStore::KeyStore(std::string name, std::string what, std::function<std::string()> folder)
    : name_(std::move(name)), what_(std::move(what)), folder_(std::move(folder)) {}

std::map<std::string, int, std::less<>>& KeyStore::Values() {
    if (!loaded_) {
        loaded_ = true;
        values_.clear();
        const std::string path = FilePath();
        RemoveStaleTemps(path);
        std::error_code error;
        if (!fs::exists(path, error) && !error) return values_;
        if (std::optional<std::map<std::string, int, std::less<>>> read = ReadStore(path)) {
            values_ = std::move(*read);
        } else if (std::optional<std::string> aside = KeepAside(path)) {
            Log::Error(name_ + ": " + path + " is damaged and cannot be read; it is kept as " + *aside +
                       " and the game goes on without it");
        } else {
            // Nothing is saved over a store that could not be kept aside.
            blocked_ = true;
            Log::Error(name_ + ": " + path +
                       " is damaged and cannot be read, nor moved aside; the game goes on without it and "
                       "saves nothing over it");
        }
    }
    return values_;
}

int KeyStore::GetInt(std::string_view key, int fallback) {
    auto& values = Values();
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void KeyStore::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
}

bool KeyStore::HasKey(std::string_view key) {
    return Values().find(key) != Values().end();
}

void KeyStore::DeleteKey(std::string_view key) {
    auto& values = Values();
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void KeyStore::DeleteAll() {
    Values().clear();
}

bool KeyStore::Save() {
    Values();  // a store not read yet is read (and a damaged one kept aside) before it is written over
    const std::string path = FilePath();
    if (blocked_) return SaveFailed(path + " is damaged and could not be moved aside");
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : Values()) json[key] = value;
    const std::string text = json.dump(2) + '\n';
    std::error_code error;
    fs::create_directories(Directory(), error);

    // A temp file of this save's own in the same folder, on disk before it replaces the store: two
    // processes saving at once, or a crash, leave the old file or a new one, never a part of one.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return SaveFailed("cannot write a temp file beside " + path + ": " + std::strerror(errno));
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = written ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int why = written ? errno : writeError;
        ::unlink(temp.c_str());
        return SaveFailed("cannot write " + path + ": " + std::strerror(why));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return SaveFailed("cannot replace " + path + ": " + std::strerror(renameError));
    }
    SyncFolder(Directory());
    saveError_.reset();
    if (saved_) saved_();
    return true;
}

bool KeyStore::SaveFailed(const std::string& why) {
    // Said once on the error stream however many saves fail; each one still goes in the log.
    if (saidSaveError_)
        Log::Line(name_ + ": not saved: " + why);
    else
        Log::Error(name_ + ": " + what_ + " not saved: " + why);
    saidSaveError_ = true;
    saveError_ = why;
    return false;
}

const std::optional<std::string>& KeyStore::SaveError() const {
    return saveError_;
}

std::string KeyStore::Directory() const {
    return directory_ ? *directory_ : folder_();
}

std::string KeyStore::FilePath() const {
    return Directory() + "/" + name_ + ".json";
}

void KeyStore::SetDirectory(std::string directory) {
    directory_ = std::move(directory);
    Forget();
}

void KeyStore::SetSavedHook(std::function<void()> hook) {
    saved_ = std::move(hook);
}

void KeyStore::Reset() {
    directory_.reset();
    saved_ = nullptr;
    Forget();
}

void KeyStore::Forget() {
    loaded_ = false;
    blocked_ = false;
    saidSaveError_ = false;
    saveError_.reset();
}

}  // namespace engine
