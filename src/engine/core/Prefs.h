#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The persistent store of integers by key, kept in `prefs.json` in `$XDG_DATA_HOME/skyblade/` (or
/// `~/.local/share/skyblade/`). Read on first use; a missing file is empty; a corrupt or unreadable one
/// (a number outside the 32-bit range included) reads as empty with one log line and is left as it is.
/// Changes are kept in memory until Save().
class Prefs {
  public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes every key atomically: a temp file of its own beside the store, flushed to disk, then
    /// renamed over it (and the folder flushed), so that processes saving at once never leave a part
    /// of a file. Returns false, with one log line, when the file cannot be written; the values in
    /// memory are kept.
    static bool Save();
    /// Runs `hook` after each Save that wrote the file (a browser writes its storage through then);
    /// an empty function: nothing runs.
    static void SetSavedHook(std::function<void()> hook);

    /// The folder of the store file: the one set by SetDirectory, else the user's data folder.
    static std::string Directory();
    static std::string FilePath();
    /// Uses `directory` from now on (tests); the store is read again from there on next use.
    static void SetDirectory(std::string directory);
    /// Forgets the values in memory, any directory and any saved hook set (tests).
    static void Reset();

  private:
    static std::map<std::string, int, std::less<>>& Values();
    static inline bool loaded_ = false;
    static inline std::optional<std::string> directory_;
    static inline std::function<void()> saved_;
};

}  // namespace engine
