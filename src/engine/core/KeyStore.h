#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Integers by key in one JSON file, `<name>.json` in a folder of the user's. Read on first use; a
/// missing file is empty. A damaged one (unreadable, not JSON, a value that is not a 32-bit integer,
/// longer than any store) is renamed aside to `<name>.json.damaged` (or `.damaged-2` and on), said
/// once with Log::Error, and the store starts empty; when it cannot be moved, nothing is saved over
/// it. Temp files left by saves killed midway are removed on that first read. Changes are kept in
/// memory until Save().
class KeyStore {
  public:
    /// `name` names the file and the store's lines, `what` says what a failed save loses ("progress"),
    /// `folder` gives the user's folder for it when none is set.
    KeyStore(std::string name, std::string what, std::function<std::string()> folder);

    int GetInt(std::string_view key, int fallback = 0);
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes every key atomically: a temp file of its own beside the store, flushed to disk, then
    /// renamed over it (and the folder flushed), so that processes saving at once never leave a part
    /// of a file. Returns false when the file cannot be written (the first time with Log::Error, then
    /// with a log line); the values in memory are kept.
    bool Save();
    /// Why the last save failed; empty when it went through or none was tried.
    const std::optional<std::string>& SaveError() const;

    /// The folder of the store file: the one set by SetDirectory, else the user's.
    std::string Directory() const;
    std::string FilePath() const;
    /// Uses `directory` from now on; the store is read again from there on next use.
    void SetDirectory(std::string directory);
    /// Runs `hook` after each Save that wrote the file (a browser writes its storage through then);
    /// an empty function: nothing runs.
    void SetSavedHook(std::function<void()> hook);
    /// Forgets the values in memory, any directory and any saved hook set (tests).
    void Reset();

  private:
    std::map<std::string, int, std::less<>>& Values();
    bool SaveFailed(const std::string& why);
    void Forget();

    std::string name_, what_;
    std::function<std::string()> folder_;
    std::optional<std::string> directory_;
    std::map<std::string, int, std::less<>> values_;
    bool loaded_ = false;
    bool blocked_ = false;  // a damaged store stayed in place: nothing is saved over it
    bool saidSaveError_ = false;
    std::optional<std::string> saveError_;
    std::function<void()> saved_;
};

}  // namespace engine
