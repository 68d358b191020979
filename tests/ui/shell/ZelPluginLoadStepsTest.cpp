// The user-interface plug-in's load steps in process: the resources folder and the translations.

#include "common/MsgfmtCatalogue.h"
#include "TestTemporaryHome.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "host/base/HostConstants.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Faults.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginLoadSteps.h"

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/RuntimeException.hpp>
#include <xercesc/util/XMLExceptMsgs.hpp>

namespace
{

namespace fs = std::filesystem;

// A plug-in of the test binary that the host knows under the UI plug-in's ID.
class ZelIdPlugIn final : public hs::PlugIn
{
public:
    // The base class takes this address before the object's own members exist, so the resources
    // are static and are shared by the instances the tests create.
    ZelIdPlugIn() : PlugIn(&resources_) {}

private:
    static inline const hs::PlugInResources resources_ = [] {
        hs::PlugInResources r;
        r.id = kZelPluginID;
        r.name = "ZelPlugin";
        return r;
    }();
};

TEST(ZelPluginLoadStepsTest, ResourcesFolderBesideThePlugInFileAndItsCatalogue)
{
    TestTemporaryHome folder;
    CompileCatalogue("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "msgid \"Invalid password.\"\nmsgstr \"Wrong password, translated.\"\n",
                     "little", folder.Path() / "(ZelPlugin Resources)/en_US/LC_MESSAGES/ZelClient.mo");
    // With the path known, the folder and its translation are found; with it unknown, the folder
    // is empty and the source text comes back. The second row runs after the first in the same
    // process, so it also shows that setting up an empty folder drops the catalogue loaded before.
    const struct {
        bool pathKnown;
        const char* folder;
        const wchar_t* text;
    } rows[] = {
        {true, "(ZelPlugin Resources)", L"Wrong password, translated."},
        {false, "", L"Invalid password."},
    };
    for (const auto& row : rows) {
        ZelIdPlugIn plugin;
        hs::TestHost host;
        host->GetFaults().SetPlugInPathsUnknown(!row.pathKnown);
        ASSERT_TRUE(host.LoadPlugIn(&plugin, folder.Path() / "ZelPlugin.so"));
        // Starts as the opposite of the expected value, so the check below proves that the call
        // wrote it. An unknown path still counts as having the list.
        bool hadPlugInList = false;
        const fs::path resources = ZelPluginLoadSteps::FindResourcesFolder(host->GetSession(), hadPlugInList);
        EXPECT_TRUE(hadPlugInList);
        EXPECT_EQ(resources, row.pathKnown ? folder.Path() / row.folder : fs::path()) << row.folder;
        ZelPluginLoadSteps::SetUpResources(resources);
        EXPECT_EQ(GetResourcesFolder(), resources);
        EXPECT_EQ(Translate(L"Invalid password."), row.text) << row.folder;
    }
}

TEST(ZelPluginLoadStepsTest, NoPlugInListGivesNoFolder)
{
    ZelIdPlugIn plugin;
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(&plugin, "/opt/zel/ZelPlugin.so"));
    // The plug-in was loaded with a path, so the hidden list alone accounts for the empty folder.
    host->GetFaults().HideInterface(hs::kSessionBoss, hs::IID_IPLUGINLIST);
    bool hadPlugInList = true;
    EXPECT_EQ(ZelPluginLoadSteps::FindResourcesFolder(host->GetSession(), hadPlugInList), fs::path());
    EXPECT_FALSE(hadPlugInList);
}

// A parser that fails to start is reported with its message and leaves nothing to terminate.
TEST(ZelPluginLoadStepsTest, XmlParserFailureIsAStartupErrorAlert)
{
    hs::TestHost host;
    // The exception's text comes from the parser's message loader, which must be up to build it.
    xercesc::XMLPlatformUtils::Initialize();
    // The throwing function takes the place of the real parser start. The Terminate that follows
    // pairs with the test's own Initialize, not with this failed call.
    EXPECT_FALSE(ZelPluginLoadSteps::InitializeXmlParser(
        [] { ThrowXML(xercesc::RuntimeException, xercesc::XMLExcepts::Gen_NoDTDValidator); }));
    xercesc::XMLPlatformUtils::Terminate();
    ASSERT_EQ(host.GetJournal().Count("alert"), 1u);
    EXPECT_TRUE(host.GetJournal().Contains("alert", "startup-error")) << host.GetJournal().Texts("alert").at(0);
    // The prefix has 14 characters, so the alert must be longer than 17: the exception's message
    // has to follow the prefix.
    EXPECT_GT(host.GetJournal().Texts("alert").at(0).size(), std::string("startup-error ").size() + 3);

    // Without an argument the real parser starts, and this success needs its own Terminate. The
    // alert count below stays at one because success reports nothing.
    EXPECT_TRUE(ZelPluginLoadSteps::InitializeXmlParser());
    xercesc::XMLPlatformUtils::Terminate();
    EXPECT_EQ(host.GetJournal().Count("alert"), 1u);
}

} // namespace
