#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyStore;

/// The player's save: integers by key in `prefs.json` in `$XDG_DATA_HOME/skyblade/` (or
/// `~/.local/share/skyblade/`), read and written as a KeyStore (a damaged file kept aside, an atomic
/// save, a failed one said once).
class Prefs {
  public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes every key atomically; false (said once on the error log) when it cannot.
    static bool Save();
    /// Why the last save failed; empty when it went through or none was tried.
    static const std::optional<std::string>& SaveError();
    /// Runs `hook` after each Save that wrote the file (a browser writes its storage through then).
    static void SetSavedHook(std::function<void()> hook);

    /// The folder of the store file: the one set by SetDirectory, else the user's data folder.
    static std::string Directory();
    static std::string FilePath();
    /// Uses `directory` from now on; the store is read again from there on next use.
    static void SetDirectory(std::string directory);
    /// Forgets the values in memory, any directory and any saved hook set (tests).
    static void Reset();

  private:
    static KeyStore& Store();
};

/// The player's settings (the sound): integers by key in `settings.json` in
/// `$XDG_CONFIG_HOME/skyblade/` (or `~/.config/skyblade/`), a KeyStore as Prefs is.
class Settings {
  public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static bool Save();
    static void SetSavedHook(std::function<void()> hook);
    static std::string FilePath();
    static void SetDirectory(std::string directory);
    static void Reset();

  private:
    static KeyStore& Store();
};

}  // namespace engine
