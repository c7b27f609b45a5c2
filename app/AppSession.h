// A normal instance's start and end, before and after its windows: the system facts, the
// settings (the older program's pen settings imported on a first start), the language table,
// the title; the settings saved again at exit. Unattended runs use none of it, so they never
// overwrite a running instance's settings.
#pragma once

#include "app/CAppProfile.h"
#include "app/CommandLine.h"
#include "app/LanguageTable.h"
#include "platform/Messages.h"

#include <filesystem>
#include <string>

namespace pv {

inline constexpr const char *kProductName = "Pictavella";

// "Pictavella3.05E Plus", with " Render!" in render mode.
std::string ApplicationTitle(bool renderMode);
// What an instance answers a later start's query: "PV20" normal, "PVVw" viewer, "PVRe" render.
const char *QueryAnswer(const StartOptions &options);

struct SessionFiles {
    std::filesystem::path settings, olderSettings; // this program's and the older program's
    std::filesystem::path programFolder, dataFolder;
    static SessionFiles Standard();
};

class AppSession {
public:
    // Warnings go to messages (the desktop program's dialogs).
    AppSession(SessionFiles files, MessageHost &messages) : files_(std::move(files)), messages_(messages) {}

    // False when the start must end: a language table is present but cannot be read (the
    // warning has been shown). A settings file that cannot be wholly read is reported once;
    // what could be read of it is used.
    bool Begin(const SystemInfo &system);
    // Saves the settings; a failure is reported and the old file kept. A settings file that
    // was not wholly read is first kept aside, and when that fails it is not replaced.
    void End();
    // The interface speaks English (the language table) or Japanese (the built-in texts) from
    // now on and at the next start; false, the language unchanged, when the table cannot be
    // read (after the warning).
    bool UseEnglish(bool english);
    bool English() const { return texts.Loaded(); }

    CAppProfile profile;
    LanguageTable texts;
    // The settings as read, for the parts kept outside the profile (the pen variants and slots);
    // End writes them with the profile.
    SettingsStore &Store() { return store_; }

private:
    // False, the texts unchanged, when the table cannot be read (after the warning).
    bool LoadTable(const std::filesystem::path &table);

    SessionFiles files_;
    MessageHost &messages_;
    SettingsStore store_;
    bool settingsDamaged_ = false;
};

} // namespace pv
