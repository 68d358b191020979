/*
 * Runs the steps of the model plug-in's load one at a time: finding the resources folder, setting
 * up translations, setting up the logger and installing crash reports. The steps build on each
 * other: the folder found through the session's plug-in list feeds the translations, and the
 * logger takes the warning when crash reports cannot be installed. The logger and crash report
 * tests first move the home to a temporary folder, since the paths they check lie below it. The
 * logger is a singleton and the crash handler is reached through static functions, so each of
 * these tests sets up the logger anew.
 */
#include "InDesignModel/Core/ZelModelLoadSteps.h"

#include "InDesignModel/Core/ZelCrashHandler.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "TestTemporaryHome.h"
#include "common/MsgfmtCatalogue.h"
#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/HostConstants.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Faults.h"
#include "host/plugins/PlugInResources.h"
#include "host/base/HostSettings.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// An in-process plug-in with the model plug-in's ID, so that the plug-in list answers its file.
class ModelIdPlugIn final : public hs::PlugIn
{
public:
    // The base receives only an address here, because resources_ is constructed after it; the ID
    // is filled in by the body, before the plug-in is handed to a host.
    ModelIdPlugIn() : PlugIn(&resources_) { resources_.id = kZelModelPluginID; }

private:
    hs::PlugInResources resources_;
};

// A missing folder gives an empty list instead of the exception directory_iterator would throw.
// The order of the entries is unspecified, so a caller that compares by position has to sort them.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
    }
    return files;
}

TEST(ZelModelLoadStepsTest, ResourcesFolderBesideThePlugInFile)
{
    // Only the last extension is dropped, so "Zel.Model.so" gives "(Zel.Model Resources)", and the
    // folder part is kept as it is, relative or absolute.
    const struct {
        const char* pluginFile;
        const char* folder;
    } rows[] = {
        {"F/N.so", "F/(N Resources)"},
        {"/opt/zel/ZelModelPlugin.so", "/opt/zel/(ZelModelPlugin Resources)"},
        {"/a b/Zel.Model.so", "/a b/(Zel.Model Resources)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ZelModelLoadSteps::ResourcesFolderOf(row.pluginFile), fs::path(row.folder)) << row.pluginFile;
}

TEST(ZelModelLoadStepsTest, ResourcesFolderFromTheSessionsPlugInList)
{
    // Declared before the host, which is given its address: locals are destroyed in reverse order,
    // so the plug-in outlives the host.
    ModelIdPlugIn plugin;
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(&plugin, "/opt/zel/ZelModelPlugin.so"));
    hs::ISession* session = host->GetSession();
    EXPECT_EQ(ZelModelLoadSteps::FindResourcesFolder(session), fs::path("/opt/zel/(ZelModelPlugin Resources)"));

    // Two ways of not knowing the file, a list without paths and no list at all, must both give an
    // empty path. The first is switched off again so that the second is tested on its own.
    host->GetFaults().SetPlugInPathsUnknown(true);
    EXPECT_EQ(ZelModelLoadSteps::FindResourcesFolder(session), fs::path());
    host->GetFaults().SetPlugInPathsUnknown(false);
    host->GetFaults().HideInterface(hs::kSessionBoss, hs::IID_IPLUGINLIST);
    EXPECT_EQ(ZelModelLoadSteps::FindResourcesFolder(session), fs::path());
}

TEST(ZelModelLoadStepsTest, TranslationsInTheHostsInterfaceLanguage)
{
    TestTemporaryHome folder;
    // The target path has to match the folder derived from the plug-in file loaded below, plus the
    // locale of language 3. The entry with the empty msgid is the catalogue's header, which names
    // the character set.
    CompileCatalogue("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "msgid \"Zel Server login error.\"\nmsgstr \"Anmeldefehler am Zel-Server.\"\n",
                     "little", folder.Path() / "(ZelModelPlugin Resources)/de_DE/LC_MESSAGES/ZelClient.mo");
    // The order of the rows matters. Language 99 has no locale of its own here and gets "en", and
    // the text must return to the source string although the first row loaded the German one. In
    // the last row the locale is still de_DE, but the unknown path leaves no folder to load from,
    // so the source string is returned again.
    const struct {
        hs::int32 languageId;
        bool pathKnown;
        const char* locale;
        const wchar_t* text;
    } rows[] = {
        {3, true, "de_DE", L"Anmeldefehler am Zel-Server."},
        {99, true, "en", L"Zel Server login error."},
        {3, false, "de_DE", L"Zel Server login error."},
    };
    for (const auto& row : rows) {
        ModelIdPlugIn plugin;
        hs::TestHost host;
        ASSERT_TRUE(host.LoadPlugIn(&plugin, folder.Path() / "ZelModelPlugin.so"));
        host->GetSettings().languageId = row.languageId;
        host->GetFaults().SetPlugInPathsUnknown(!row.pathKnown);
        EXPECT_EQ(GetUILanguageCode(), row.locale);

        ZelModelLoadSteps::SetUpTranslations(ZelModelLoadSteps::FindResourcesFolder(host->GetSession()));
        EXPECT_EQ(Translate(L"Zel Server login error."), row.text) << "language " << row.languageId;
    }
}

TEST(ZelModelLoadStepsTest, LoggerWritesInfoAndAboveIntoTheProfilesLogFolder)
{
    TestTemporaryHome home;
    home.UseAsHome();
    ZelModelLoadSteps::SetUpLogger();
    VyLogger& logger = VyLogger::GetInstance();
    // Level 2 is the one logged as [INFO] below; a line of level 1 lies under it and must neither
    // be written nor cause the folder to be made.
    EXPECT_EQ(logger.GetLevel(), 2);
    EXPECT_FALSE(fs::exists(home.Path() / "zellogs")) << "the folder is made by the first line";

    logger.Log(1, "a debug line");
    EXPECT_FALSE(fs::exists(home.Path() / "zellogs"));
    logger.Log(2, "an info line");

    const std::vector<fs::path> files = FilesIn(home.Path() / "zellogs");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(zelmodelplugin_\d{8}_\d{6}\.log)")))
        << files[0];
    const std::string log = TestTemporaryHome::ReadFile(files[0]);
    EXPECT_NE(log.find("[INFO] an info line\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("a debug line"), std::string::npos);
}

TEST(ZelModelLoadStepsTest, LoggerKeepsTheNumberOfFilesTheSettingsAllow)
{
    TestTemporaryHome home;
    home.UseAsHome();
    TestTemporaryHome::WriteFile(home.Path() / "ZelClient.cfg", "[SETTINGS]\nMaxLogFiles=3\n");
    for (int day = 1; day <= 6; ++day)
        TestTemporaryHome::WriteFile(home.Path() / "zellogs" / ("zelmodelplugin_2020010" + std::to_string(day) + "_000000.log"), "old\n");
    ZelModelLoadSteps::SetUpLogger();
    // Applied after the logger's set-up and before the first line, so the limit of 3 is in force
    // when the new file is opened.
    ZelModelLoadSteps::ApplyLogSettings();
    VyLogger::GetInstance().Log(2, "a new file");

    std::vector<fs::path> files = FilesIn(home.Path() / "zellogs");
    std::sort(files.begin(), files.end());
    // The limit counts the new file too: of six old files and one new one, the four oldest go,
    // which leaves those of the 5th and 6th and the new one. The time stamps in the names make the
    // sorted order the order of age.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "zelmodelplugin_20200105_000000.log");
    EXPECT_EQ(files[1].filename(), "zelmodelplugin_20200106_000000.log");
    EXPECT_NE(TestTemporaryHome::ReadFile(files[2]).find("a new file"), std::string::npos);
}

TEST(ZelModelLoadStepsTest, CrashReportsInstallOrWarnOnce)
{
    TestTemporaryHome home;
    home.UseAsHome();
    // Set up while HOME is still the temporary home, so the log stays in its zellogs folder
    // although HOME is changed twice below.
    ZelModelLoadSteps::SetUpLogger();

    // A profile folder that lies below a plain file: the crash folder cannot be made.
    TestTemporaryHome::WriteFile(home.Path() / "plain", "x");
    ::setenv("HOME", (home.Path() / "plain" / "profile").c_str(), 1);
    EXPECT_FALSE(ZelModelLoadSteps::SetUpCrashReports());
    EXPECT_FALSE(ZelCrashHandler::IsInstalled());

    // A missing profile folder: made with its parents.
    ::setenv("HOME", (home.Path() / "new" / "profile").c_str(), 1);
    EXPECT_TRUE(ZelModelLoadSteps::SetUpCrashReports());
    EXPECT_TRUE(fs::is_directory(home.Path() / "new" / "profile" / "ZelCrashReports"));
    EXPECT_TRUE(ZelCrashHandler::IsInstalled());
    // The handler is installed for the whole process and would otherwise outlast this test and its
    // temporary folder.
    ZelCrashHandler::Uninstall();

    const std::vector<fs::path> logs = FilesIn(home.Path() / "zellogs");
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = TestTemporaryHome::ReadFile(logs[0]);
    // The pattern leaves open the temporary path in front of /plain and the system's reason after
    // the colon.
    const std::regex warning(R"(\[WARN\] crash reports off: cannot create the folder \S*/plain/profile/ZelCrashReports: )");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), warning), std::sregex_iterator()), 1) << log;
    // The second search starts just past the first hit, so a further warning of different wording
    // is caught as well.
    EXPECT_EQ(log.find("[WARN]", log.find("[WARN]") + 1), std::string::npos) << "one warning only";
}

} // namespace
