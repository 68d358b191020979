// The built ZelPlugin.so, loaded through the host stand-in in a fresh process per test.

#include "CommandOutput.h"
#include "ExportedSymbols.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/objects/ImplementationRegistration.h"
#include "host/plugins/IPlugIn.h"
#include "host/plugins/PlugInManager.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kZelPlugInFile = ZEL_PLUGIN_FILE;

// The implementations of the plug-in's shell, every one registered. The other subsystems extend the
// table.
const std::set<hs::uint32> kShellRegistrations = {
    0x186200, 0x186202, 0x186203, 0x186204, 0x18620C, 0x18620D, 0x18620E,
    0x186210, 0x186211, 0x186217, 0x186219, 0x18621E, 0x18623D, 0x18623E,
    // The bridge between host panels and JUCE components.
    0x186236, 0x186244, 0x186247, 0x18624D,
    // The document's annotations and the annotation palette's view.
    0x186259, 0x18625C,
    // The annotation tools, their trackers, the drag sprite and the select tool's key handler.
    0x18624F, 0x186250, 0x186251, 0x186252, 0x186254, 0x186255, 0x186256, 0x186257, 0x186258, 0x18625F,
    // The palettes: the insertion-point adornment.
    0x186286,
    // The palettes: the object property palette's view.
    0x186282,
    // The palettes: the content palette's view.
    0x186246,
    // The palettes: the import, template-box and tool-information palettes' views.
    0x186283, 0x186284, 0x186285,
    // The asset library: the link responder's service provider.
    0x186220,
    // The asset library: the link responder.
    0x186221,
    // The asset palette's view.
    0x18624C,
    // The asset drop: the drop helper, the flavour's handler and its scrap data.
    0x18626B,
    0x18626C,
    0x18626D,
};

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VyPluginModuleTest, ExportsGetPlugInAndTheSoapRuntimeHooksOnly)
{
    const std::set<std::string> exported = ExportedSymbols(kZelPlugInFile);
    EXPECT_TRUE(exported.count("GetPlugIn"));
    for (const std::string& name : exported)
        EXPECT_TRUE(name == "GetPlugIn" || name == "namespaces" || name.find("soap_") != std::string::npos) << name;
}

TEST(VyPluginModuleTest, GetPlugInGivesTheOneObject)
{
    void* library = ::dlopen(kZelPlugInFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto getPlugIn = reinterpret_cast<hs::GetPlugInFunction>(::dlsym(library, "GetPlugIn"));
    ASSERT_NE(getPlugIn, nullptr);
    hs::IPlugIn* first = getPlugIn();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(getPlugIn(), first);
    EXPECT_TRUE(first->CanUnload());
    EXPECT_TRUE(first->IsReady());
    first->SetPluginID(hs::PluginID(0x186200));
    EXPECT_EQ(first->GetPluginID(), hs::PluginID(0x186200));
    ::dlclose(library);
}

class VyPluginLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::unsetenv("DISPLAY");
        ::setenv("HOME", home_.Path().c_str(), 1);
        // The test process's own logger, which the plug-in's must leave alone.
        VyLogger::GetInstance().SetName("ui_shell_tests");
        VyLogger::GetInstance().SetFolder(home_.Path() / "test-logs");
    }

    TestTemporaryHome home_;
    hs::TestHost host_;
};

TEST_F(VyPluginLoadTest, LoadsWithItsRegistrationsAndItsOwnLogger)
{
    ASSERT_TRUE(host_.LoadPlugIn(kZelPlugInFile));
    EXPECT_TRUE(host_.GetJournal().Contains("plugin", "loaded ZelPlugin 0x186200"));
    ASSERT_EQ(host_->GetPlugIns().GetModules().size(), 1u);
    const hs::PlugInManager::Module& module = host_->GetPlugIns().GetModules().front();

    std::vector<const hs::ImplementationRegistration*> records;
    module.plugin->GetRegistrations(records);
    std::set<hs::uint32> registered;
    for (const hs::ImplementationRegistration* record : records) {
        const hs::uint32 id = record->id.Get();
        EXPECT_TRUE(registered.insert(id).second) << std::hex << id << " registered twice";
        EXPECT_TRUE(kShellRegistrations.count(id)) << std::hex << id << " is not in the expected table";
        EXPECT_TRUE(record->create && record->destroy && record->size) << std::hex << id;
    }
    for (hs::uint32 id : kShellRegistrations)
        EXPECT_EQ(registered.count(id), 1u) << std::hex << id;

    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(home_.Path() / "zellogs"))
        logs.push_back(entry.path());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].filename().string().rfind("zelplugin", 0), 0u) << logs[0];
    const std::string text = ReadText(logs[0]);
    EXPECT_NE(text.substr(0, text.find('\n')).find("Initializing Zel Plugin"), std::string::npos) << text;
    EXPECT_EQ(VyLogger::GetInstance().MakeFileName().filename().string().rfind("ui_shell_tests_", 0), 0u)
        << "the plug-in has a logger of its own";

    host_->ShutDown();
    EXPECT_EQ(host_.GetJournal().Count("plugin"), 3u) << "loaded, unloaded, closed";
    EXPECT_TRUE(host_.GetJournal().Contains("plugin", "unloaded ZelPlugin"));
}

TEST_F(VyPluginLoadTest, WithoutThePlugInsPathTheLoadGoesOn)
{
    host_->GetFaults().SetPlugInPathsUnknown(true);
    ASSERT_TRUE(host_.LoadPlugIn(kZelPlugInFile));
    EXPECT_FALSE(host_.GetJournal().Contains("plugin", "load failed"));
    host_->ShutDown();
    EXPECT_TRUE(host_.GetJournal().Contains("plugin", "unloaded ZelPlugin"));
}

// The XML parser is one per process: the plug-in's unload ends only its own initialisation, so
// the parser of whoever else initialised it still works.
TEST_F(VyPluginLoadTest, UnloadLeavesTheSharedParserToItsOtherUsers)
{
    xercesc::XMLPlatformUtils::Initialize();
    ASSERT_TRUE(host_.LoadPlugIn(kZelPlugInFile));
    host_->ShutDown();
    {
        static const char kDocument[] = "<a><b>1</b></a>";
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(kDocument), sizeof kDocument - 1, "small");
        xercesc::XercesDOMParser parser;
        parser.parse(source);
        EXPECT_EQ(parser.getErrorCount(), 0u);
        ASSERT_NE(parser.getDocument(), nullptr);
        EXPECT_NE(parser.getDocument()->getDocumentElement(), nullptr);
    }
    xercesc::XMLPlatformUtils::Terminate();
}

// Both plug-ins in the host program without a display: load, a few ticks, SIGTERM, shut-down
// services in reverse load order, the two unloads, exit 0.
TEST(VyPluginHostTest, HeadlessHostRunsBothPlugInsAndStopsOnSigterm)
{
    TestTemporaryHome home;
    const fs::path journalFile = home.Path() / "journal.txt";
    const std::string command = "unset DISPLAY; ZELHOST_JOURNAL='" + journalFile.string() + "' '" +
                                std::string(ZEL_HOST_PROGRAM) + "' --profile '" + home.Path().string() +
                                "' --headless --plugin '" + std::string(ZEL_MODEL_PLUGIN_FILE) + "' --plugin '" +
                                kZelPlugInFile.string() + "' & pid=$!; " +
                                // A busy machine may take a while to load both: the signal waits for the
                                // second load (at most 30 s), then for a few ticks.
                                "for i in $(seq 300); do grep -qs 'plugin: loaded ZelPlugin' '" +
                                journalFile.string() + "' && break; sleep 0.1; done; sleep 1; " +
                                "kill -TERM $pid; wait $pid; echo rc=$?";
    const std::string output = CommandOutput(command);
    EXPECT_NE(output.find("rc=0"), std::string::npos) << output;
    const std::string journal = ReadText(journalFile);
    EXPECT_EQ(journal.find("load failed"), std::string::npos) << journal;
    const auto count = [&journal](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = journal.find(text); at != std::string::npos; at = journal.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("plugin: loaded ZelPlugin"), 1u) << journal;
    EXPECT_EQ(count("plugin: unloaded ZelPlugin"), 1u) << journal;
    const std::size_t modelUnload = journal.find("unloaded ZelModelPlugin");
    const std::size_t uiUnload = journal.find("unloaded ZelPlugin");
    ASSERT_NE(modelUnload, std::string::npos) << journal;
    EXPECT_LT(uiUnload, modelUnload) << "unloads in reverse load order";
}

} // namespace
