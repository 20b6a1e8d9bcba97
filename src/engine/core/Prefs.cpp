/*
 * Forwards two sets of static calls, Prefs and Settings, to two separate KeyStore objects, so
 * progress and settings keep their own keys, folder and saved hook. A call goes through its
 * class's Store(), which makes the store on first use and hands back the same one from then on. No
 * value is cached here, so both classes show whatever their store holds at the moment of the call.
 */
#include "engine/core/Prefs.h"

#include "engine/core/KeyStore.h"
#include "engine/core/UserFolders.h"

namespace engine {

KeyStore& Prefs::Store() {
    // The folder is handed over as a function, not as a path, so this line does not itself look at
    // the environment.
    static KeyStore store("prefs", "progress", UserDataFolder);
    return store;
}

int Prefs::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}

void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void Prefs::DeleteAll() {
    Store().DeleteAll();
}

bool Prefs::Save() {
    return Store().Save();
}

const std::optional<std::string>& Prefs::SaveError() {
    return Store().SaveError();
}

void Prefs::SetSavedHook(std::function<void()> hook) {
    Store().SetSavedHook(std::move(hook));
}

std::string Prefs::Directory() {
    return Store().Directory();
}

std::string Prefs::FilePath() {
    return Store().FilePath();
}

void Prefs::SetDirectory(std::string directory) {
    Store().SetDirectory(std::move(directory));
}

void Prefs::Reset() {
    Store().Reset();
}

KeyStore& Settings::Store() {
    static KeyStore store("settings", "settings", UserConfigFolder);
    return store;
}

int Settings::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}

void Settings::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

bool Settings::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

bool Settings::Save() {
    return Store().Save();
}

void Settings::SetSavedHook(std::function<void()> hook) {
    Store().SetSavedHook(std::move(hook));
}

std::string Settings::FilePath() {
    return Store().FilePath();
}

void Settings::SetDirectory(std::string directory) {
    Store().SetDirectory(std::move(directory));
}

void Settings::Reset() {
    Store().Reset();
}

}  // namespace engine
