// The start and end of a normal instance.
#include "app/AppSession.h"

#include "platform/DataPaths.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"

#include <cstdio>

namespace pv {

// %2.2d pads the minor number to two digits, so a minor version of 5 prints as "05". " Plus" is
// always appended, and " Render!" only in render mode.
std::string ApplicationTitle(bool renderMode)
{
    char title[64];
    std::snprintf(title, sizeof title, "%s%d.%2.2dE", kProductName, PV_VERSION_MAJOR, PV_VERSION_MINOR);
    return std::string(title) + " Plus" + (renderMode ? " Render!" : "");
}

// A normal start answers "PV20" whatever the viewer flag says; only unattended runs tell viewer
// from render.
const char *QueryAnswer(const StartOptions &options)
{
    if (!options.unattended)
        return "PV20";
    return options.viewer ? "PVVw" : "PVRe";
}

SessionFiles SessionFiles::Standard()
{
    return {SettingsFilePath(kSettingsApplication), SettingsFilePath(kOlderSettingsApplication), ExecutableFolder(),
            DataFolder()};
}

bool AppSession::Begin(const SystemInfo &system)
{
    // The steps run in this order: read the file and warn at most once if it was damaged, load the
    // profile from what was read, migrate when the stored version is below the current one, and
    // only then choose the language, which reads profile.uiLanguage.
    SettingsLoad load = LoadSettingsFile(files_.settings);
    settingsDamaged_ = !load.problem.empty();
    if (settingsDamaged_)
        messages_.Warning(files_.settings.string() + ": " + load.problem +
                           "; whatever could be read is used, and at exit the file is kept as " +
                           DamagedSettingsPath(files_.settings).string());
    store_ = std::move(load.store);
    profile.Load(store_, system);
    // Only the older file's store is used; a problem reading it is neither reported nor
    // remembered.
    if (profile.appVerID < CAppProfile::kCurrentVersion)
        MigrateSettings(profile, store_, LoadSettingsFile(files_.olderSettings).store);

    // A language chosen before speaks; without a choice, a table found beside the program.
    if (profile.uiLanguage == 2) {
        UseEnglish(true); // without its table the program speaks Japanese, after the warning
        return true;
    }
    // A table beside the program is used unless Japanese was chosen explicitly (1). If such a
    // table cannot be read, Begin returns false and the start ends.
    if (const auto table = FindLanguageTable(files_.programFolder, files_.dataFolder); table && profile.uiLanguage != 1)
        return LoadTable(*table);
    return true;
}

bool AppSession::LoadTable(const std::filesystem::path &table)
{
    // The table loads into a local first, so on failure texts and languageCode stay as they were.
    // The message buffer holds 4096 characters, and snprintf cuts a longer path short.
    LanguageTable loaded;
    std::string problem;
    if (!loaded.Load(table, problem)) {
        char text[4096];
        std::snprintf(text, sizeof text, kLanguageTableFailed, table.c_str());
        messages_.Warning(std::string(text) + " (" + problem + ")");
        return false;
    }
    texts = std::move(loaded);
    profile.system.languageCode = 2;
    return true;
}

bool AppSession::UseEnglish(bool english)
{
    // Japanese empties the table and stores choice 1, so a table found beside the program is
    // ignored at later starts.
    if (!english) {
        texts = LanguageTable{};
        profile.system.languageCode = 0;
        profile.uiLanguage = 1;
        return true;
    }
    // The table beside the program, else the one the program ships.
    const std::filesystem::path table = FindLanguageTable(files_.programFolder, files_.dataFolder)
                                            .value_or(files_.dataFolder / "lang" / kLanguageTableName);
    // On failure uiLanguage is left unchanged, so the next start behaves as before.
    if (!LoadTable(table))
        return false;
    profile.uiLanguage = 2;
    return true;
}

void AppSession::End()
{
    // The profile is written into the store first, so the store holds both the profile and any pen
    // data kept there. When the file was damaged it must be kept aside successfully before it is
    // overwritten; if that fails, nothing is saved.
    profile.Save(store_);
    std::string problem;
    if (settingsDamaged_ && !KeepDamagedSettingsFile(files_.settings, &problem))
        messages_.Warning(files_.settings.string() + ": " + problem + "; the settings are not saved");
    else if (!SaveSettingsFile(files_.settings, store_, &problem))
        messages_.Warning(files_.settings.string() + ": " + problem);
}

} // namespace pv
