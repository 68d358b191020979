// The built ZelModelPlugin.so, loaded through the host stand-in in a fresh process per test.

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "CommandOutput.h"
#include "ExportedSymbols.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "host/base/HostConstants.h"
#include "host/journal/Journal.h"
#include "host/objects/ImplementationRegistration.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/IPlugIn.h"
#include "host/plugins/PlugInManager.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The build passes this path in as a macro. The first test reads the file's symbols, the second
// gives it to the host program on its command line, and the fixture loads it into the test process
// itself.
const fs::path kPlugInFile = ZEL_MODEL_PLUGIN_FILE;

// kPersistent stands for a record with a persistence function and no snapshot function, kSnapshot
// for the reverse, kPlain for neither. The load test checks both pointers of each record against
// this, so a record with both would need a kind of its own.
enum class Kind { kPlain, kPersistent, kSnapshot };

// Every implementation the model plug-in registers, with its persistence or snapshot function.
const std::map<hs::uint32, Kind> kRegistrations = {
    {0xC1A07, Kind::kPersistent}, {0xC1A14, Kind::kPersistent}, {0xC1A18, Kind::kPlain},
    {0xC1A1A, Kind::kPersistent}, {0xC1A1B, Kind::kPlain},      {0xC1A38, Kind::kPlain},
    {0xC1A3B, Kind::kPlain},      {0xC1A3F, Kind::kPlain},      {0xC1A4E, Kind::kPlain},
    {0xC1A5E, Kind::kPlain},      {0xC1A61, Kind::kPersistent}, {0xC1A69, Kind::kPlain},
    {0xC1A6F, Kind::kPersistent}, {0xC1A70, Kind::kPlain},      {0xC1A71, Kind::kPlain},
    {0xC1A72, Kind::kPersistent}, {0xC1A73, Kind::kPlain},      {0xC1A74, Kind::kPlain},
    {0xC1A75, Kind::kPlain},      {0xC1A76, Kind::kPlain},      {0xC1A77, Kind::kPlain},
    {0xC1A78, Kind::kPlain},      {0xC1A79, Kind::kPlain},      {0xC1A7A, Kind::kPlain},
    {0xC1A7F, Kind::kPlain},      {0xC1A84, Kind::kPlain},      {0xC1A85, Kind::kPlain},
    {0xC1A86, Kind::kPlain},      {0xC1A87, Kind::kPlain},      {0xC1A88, Kind::kPlain},
    {0xC1A89, Kind::kPlain},      {0xC1A8A, Kind::kPlain},      {0xC1A8B, Kind::kPlain},
    {0xC1A8C, Kind::kPlain},      {0xC1A8D, Kind::kPlain},      {0xC1A90, Kind::kPlain},
    {0xC1A91, Kind::kPlain},      {0xC1A92, Kind::kPlain},      {0xC1A93, Kind::kPlain},
    {0xC1A94, Kind::kSnapshot},   {0xC1A95, Kind::kPlain},      {0xC1A96, Kind::kPlain},
    {0xC1A97, Kind::kPlain},      {0xC1A98, Kind::kPlain},      {0xC1A99, Kind::kPlain},
    {0xC1A9A, Kind::kPlain},      {0xC1A9B, Kind::kPlain},      {0xC1A9C, Kind::kPlain},
    {0xC1A9D, Kind::kPlain},      {0xC1A9E, Kind::kPlain},      {0xC1AA0, Kind::kPlain},
    {0xC1AA1, Kind::kPlain},      {0xC1AA2, Kind::kPersistent}, {0xC1AA3, Kind::kPlain},
    {0xC1AA4, Kind::kPlain},      {0xC1AA5, Kind::kPlain},      {0xC1AA6, Kind::kPlain},
    {0xC1AA7, Kind::kPlain},      {0xC1AA8, Kind::kPersistent}, {0xC1AA9, Kind::kPlain},
    {0xC1AAA, Kind::kPlain},
};

// The implementations whose classes are not built yet. A change that adds a class and its
// registration record takes its ID out of this list.
const std::set<hs::uint32> kPending = {};

// Besides GetPlugIn the plug-in exports only what the shared SOAP runtime looks up by name (its
// generated hooks and the namespace table): no host executable defines them.
TEST(VyModelPluginTest, ExportsGetPlugInAndTheSoapRuntimeHooksOnly)
{
    const std::set<std::string> exported = ExportedSymbols(kPlugInFile);
    EXPECT_TRUE(exported.count("GetPlugIn"));
    EXPECT_TRUE(exported.count("namespaces"));
    // This is the mangled C++ name of soap_putheader(soap*), where 14 is the length of the
    // function name. The hook has C++ linkage, so the plain name would not be found.
    EXPECT_TRUE(exported.count("_Z14soap_putheaderP4soap"));
    // The search for "soap_" is not tied to the start of the name, because a mangled name puts a
    // prefix such as _Z14 before it.
    for (const std::string& name : exported)
        EXPECT_TRUE(name == "GetPlugIn" || name == "namespaces" || name.find("soap_") != std::string::npos) << name;
}

// The host program defines none of the SOAP runtime's hooks: the plug-in must load there on its own.
TEST(VyModelPluginTest, LoadsInTheHostProgram)
{
    TestTemporaryHome home;
    // The journal variable is set for this one command. Single quotes keep paths with spaces
    // together in the shell, and the echo at the end turns the exit status into text, since the
    // test sees nothing but the captured output.
    const std::string command = "ZELHOST_JOURNAL='" + (home.Path() / "journal.txt").string() + "' '" +
                                std::string(ZEL_HOST_PROGRAM) + "' --profile '" + home.Path().string() +
                                "' --headless --plugin '" + kPlugInFile.string() + "' --exit-after 200; echo rc=$?";
    const std::string output = CommandOutput(command);
    EXPECT_NE(output.find("rc=0"), std::string::npos) << output;
    std::ifstream journal(home.Path() / "journal.txt");
    const std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    // A zero exit status alone does not show that the plug-in was loaded, so the journal must say
    // so. With no journal file the text stays empty and this check fails, while the next one would
    // pass.
    EXPECT_NE(text.find("plugin: loaded ZelModelPlugin"), std::string::npos) << text;
    EXPECT_EQ(text.find("load failed"), std::string::npos) << text;
}

// Each test picks its HOME, loads the plug-in through Load and then asks the session workspace for
// interfaces. The environment change and the loaded library outlast a single test body, which is
// why the tests count on a fresh process each.
class VyModelPluginLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test process's own logger, which the plug-in's must leave alone.
        VyLogger::GetInstance().SetName("model_tests");
        // The folder is not called zellogs, so a zellogs folder found by a test can only come from
        // the plug-in.
        VyLogger::GetInstance().SetFolder(home_.Path() / "test-logs");
    }

    // Loads the plug-in with the profile folder at the given place below the temporary folder.
    bool Load(const fs::path& profile)
    {
        ::setenv("HOME", profile.c_str(), 1);
        // HOME has to be set before this call: the tests look below it for what the load itself
        // leaves there, the ZelCrashReports folder and, after a warning, the zellogs folder.
        return host_.LoadPlugIn(kPlugInFile);
    }

    // front() needs at least one loaded module, so the caller first asserts a successful load.
    const hs::PlugInManager::Module& Module()
    {
        return host_->GetPlugIns().GetModules().front();
    }

    // Each call queries the workspace anew, which lets a test compare two results to see whether
    // they are the same object.
    hs::InterfacePtr<IZelModelUtils> ModelUtils()
    {
        return hs::InterfacePtr<IZelModelUtils>(host_->GetWorkspaceRef(), IZelModelUtils::kDefaultIID);
    }

    // Declared before the host and so destroyed after it: the temporary folder is still there
    // while the host goes down.
    TestTemporaryHome home_;
    hs::TestHost host_;
};

// The SIGSEGV action is read three times, before the load, after it and after shutdown, to show
// that the handler comes and goes with the plug-in. In between, the registration records are
// compared with the table in both directions.
TEST_F(VyModelPluginLoadTest, LoadsWithItsRegistrationsOwnLoggerAndCrashHandler)
{
    // With a null new action, sigaction changes nothing and just reports the current one.
    struct sigaction before{};
    ::sigaction(SIGSEGV, nullptr, &before);

    // Neither "users" nor "jo" exists yet, so the load has to create the missing parents of its
    // crash folder as well.
    const fs::path profile = home_.Path() / "users" / "jo";
    ASSERT_TRUE(Load(profile));
    EXPECT_EQ(host_.GetJournal().Count("plugin"), 1u);
    EXPECT_TRUE(host_.GetJournal().Contains("plugin", "loaded ZelModelPlugin"));
    ASSERT_EQ(host_->GetPlugIns().GetModules().size(), 1u);
    EXPECT_EQ(Module().id, hs::PluginID(0xC1A00));

    std::vector<const hs::ImplementationRegistration*> records;
    Module().plugin->GetRegistrations(records);
    std::set<hs::uint32> registered;
    for (const hs::ImplementationRegistration* record : records) {
        const hs::uint32 id = record->id.Get();
        // insert reports false in second when the ID is already in the set, which is how a
        // duplicate record shows up.
        EXPECT_TRUE(registered.insert(id).second) << std::hex << id << " registered twice";
        auto row = kRegistrations.find(id);
        // This has to be an ASSERT: the next lines dereference the row, and the end iterator must
        // not be dereferenced.
        ASSERT_NE(row, kRegistrations.end()) << std::hex << id << " is not a registration of the model plug-in";
        // Comparing two booleans tests both directions: a persistent kind without the function
        // fails, and so does a function on a kind that should have none.
        EXPECT_EQ(record->persistence != nullptr, row->second == Kind::kPersistent) << std::hex << id;
        EXPECT_EQ(record->snapshot != nullptr, row->second == Kind::kSnapshot) << std::hex << id;
        EXPECT_TRUE(record->create && record->destroy && record->size) << std::hex << id;
    }
    // Two booleans that must differ: each ID of the table is either registered or pending. An ID
    // that is in neither set compares false with false and fails, and one in both compares true
    // with true and fails too.
    for (const auto& [id, kind] : kRegistrations)
        EXPECT_NE(registered.count(id) == 1, kPending.count(id) == 1) << std::hex << id;
    // The loop above visits the table's IDs alone, so a pending ID that the table lacks would
    // escape it. The sum of the sizes catches that.
    EXPECT_EQ(registered.size() + kPending.size(), kRegistrations.size());

    EXPECT_TRUE(fs::is_directory(profile / "ZelCrashReports")) << "made with its parents";
    EXPECT_FALSE(fs::exists(profile / "zellogs")) << "the load writes no log line";
    struct sigaction loaded{};
    ::sigaction(SIGSEGV, nullptr, &loaded);
    EXPECT_NE(loaded.sa_flags & SA_SIGINFO, 0) << "the crash handler is installed";

    // rfind with position 0 can match at the very start only, so this is a "starts with" test. Had
    // the plug-in set its name on this binary's logger, the prefix would be gone.
    EXPECT_EQ(VyLogger::GetInstance().MakeFileName().filename().string().rfind("model_tests_", 0), 0u)
        << "the plug-in has a logger of its own";

    // Shutting the host down unloads the plug-in, so the signal action can be read for the last
    // time only after this.
    host_->ShutDown();
    struct sigaction unloaded{};
    ::sigaction(SIGSEGV, nullptr, &unloaded);
    EXPECT_EQ(unloaded.sa_handler, before.sa_handler) << "unload restores the previous action";
    EXPECT_EQ(unloaded.sa_flags & (SA_SIGINFO | SA_ONSTACK), before.sa_flags & (SA_SIGINFO | SA_ONSTACK));
}

// Setting the flags one after another, without clearing them in between, shows that no two share
// storage.
TEST_F(VyModelPluginLoadTest, ModelUtilsFlagsStartFalseAndReadBackWhatWasSet)
{
    ASSERT_TRUE(Load(home_.Path()));
    hs::InterfacePtr<IZelModelUtils> utils = ModelUtils();
    ASSERT_TRUE(utils);
    using Setter = void (IZelModelUtils::*)(bool);
    using Getter = bool (IZelModelUtils::*)() const;
    // Pairs of member pointers let the same loops run over every flag; the name is there for the
    // failure message.
    const struct {
        const char* name;
        Setter set;
        Getter get;
    } flags[] = {
        {"flag A", &IZelModelUtils::SetFlagA, &IZelModelUtils::GetFlagA},
        {"merging", &IZelModelUtils::SetMerging, &IZelModelUtils::IsMerging},
        {"link attempted", &IZelModelUtils::SetLinkDifferentEisAttempted, &IZelModelUtils::WasLinkDifferentEisAttempted},
        {"observer locked", &IZelModelUtils::SetDBObserverLocked, &IZelModelUtils::IsDBObserverLocked},
        {"placing image", &IZelModelUtils::SetPlacingImage, &IZelModelUtils::IsPlacingImage},
        {"placing math", &IZelModelUtils::SetPlacingMath, &IZelModelUtils::IsPlacingMath},
        {"spare", &IZelModelUtils::SetSpareFlag, &IZelModelUtils::GetSpareFlag},
    };
    for (const auto& flag : flags)
        EXPECT_FALSE((utils.get()->*flag.get)()) << flag.name;
    for (const auto& flag : flags) {
        (utils.get()->*flag.set)(true);
        // The flags are set in table order, so after each step those up to the current one must be
        // true and the later ones false. After "merging", at index 1, indexes 0 and 1 read true
        // and 2 to 6 read false. Comparing the addresses is valid because both elements lie in one
        // array.
        for (const auto& other : flags)
            EXPECT_EQ((utils.get()->*other.get)(), &other <= &flag) << flag.name << " set, " << other.name;
    }
    for (const auto& flag : flags) {
        (utils.get()->*flag.set)(false);
        EXPECT_FALSE((utils.get()->*flag.get)()) << flag.name;
    }
    hs::InterfacePtr<IZelModelUtils> again = ModelUtils();
    // The first reference is still held here, so equal addresses mean one object and not a freed
    // address used again.
    EXPECT_EQ(again.get(), utils.get()) << "one object per session workspace";
}

TEST_F(VyModelPluginLoadTest, PlaceModeGoesToThePluginsPlaceProcessor)
{
    ASSERT_TRUE(Load(home_.Path()));
    hs::InterfacePtr<IZelModelUtils> utils = ModelUtils();
    ASSERT_TRUE(utils);
    EXPECT_EQ(utils->GetPlaceMode(), 0) << "no target at first";
    // The values take in a negative one and end with 0, so the mode is seen to go back to its
    // initial value as well.
    for (const hs::int32 mode : {-1, 42, 0}) {
        utils->SetPlaceMode(mode);
        EXPECT_EQ(utils->GetPlaceMode(), mode);
        // The test binary has its own copy of the ZelDPlaceProcessor class and so its own
        // instance. It staying at 0 while the utils return -1 or 42 shows that the two instances
        // are separate.
        EXPECT_EQ(ZelDPlaceProcessor::GetInstance().GetMode(), 0)
            << "the plug-in keeps its own processor, not the one of this binary";
    }
    utils->SetPlaceMode(17);
    // The mode is set through one reference and read through a newly queried one.
    EXPECT_EQ(ModelUtils()->GetPlaceMode(), 17) << "kept by the process-wide processor, read through any reference";
    EXPECT_FALSE(utils->IsMerging());
}

TEST_F(VyModelPluginLoadTest, ExistingCrashFolderIsLeftAsItIs)
{
    const fs::path folder = home_.Path() / "ZelCrashReports";
    TestTemporaryHome::WriteFile(folder / "zelmodelplugin-1-2.txt", "an earlier report");
    // Owner-only rights differ from what a newly made folder gets under the usual umask, so a
    // folder that was replaced would be noticed by its permissions.
    fs::permissions(folder, fs::perms::owner_all);

    ASSERT_TRUE(Load(home_.Path()));
    EXPECT_EQ(TestTemporaryHome::ReadFile(folder / "zelmodelplugin-1-2.txt"), "an earlier report");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(home_.Path() / "zellogs"));
}

// The path of the crash folder is taken by a regular file, so no folder can be made there. The
// load must still succeed, without a handler and with one line in the log.
TEST_F(VyModelPluginLoadTest, PlainFileInPlaceOfTheCrashFolderGivesOneWarningAndTheLoadGoesOn)
{
    TestTemporaryHome::WriteFile(home_.Path() / "ZelCrashReports", "not a folder");
    struct sigaction before{};
    ::sigaction(SIGSEGV, nullptr, &before);

    ASSERT_TRUE(Load(home_.Path()));
    EXPECT_TRUE(fs::is_regular_file(home_.Path() / "ZelCrashReports"));
    EXPECT_TRUE(ModelUtils()) << "the load went on to the end";
    struct sigaction after{};
    ::sigaction(SIGSEGV, nullptr, &after);
    // The address is the one read before the load, so the plug-in did not install its handler
    // without a place for the reports.
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "no crash handler";

    std::vector<fs::path> logs;
    // Without an error code argument the iterator throws if zellogs does not exist, and the test
    // then fails there.
    for (const auto& entry : fs::directory_iterator(home_.Path() / "zellogs"))
        logs.push_back(entry.path());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].filename().string().rfind("zelmodelplugin_", 0), 0u);
    const std::string log = TestTemporaryHome::ReadFile(logs[0]);
    // The line break at the end of the searched text pins down the end of the message, so extra
    // words after "folder" would fail.
    EXPECT_NE(log.find("[WARN] crash reports off: " + (home_.Path() / "ZelCrashReports").string() + " is not a folder\n"),
              std::string::npos)
        << log;
    // If the first line break is also the last character, there is exactly one line. An empty log
    // would pass this check, as npos equals 0 - 1 in size_t, but the check above has already ruled
    // that out.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line";
}

TEST_F(VyModelPluginLoadTest, SessionWorkspaceAnswersTheContentManager)
{
    ASSERT_TRUE(Load(home_.Path()));
    hs::InterfacePtr<IZelContentManager> contents(host_->GetWorkspaceRef(), IZelContentManager::kDefaultIID);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->GetPendingFiles().empty());
    contents->QueueContentFileState2(6, 10, L"ei10/p.jpg");
    hs::InterfacePtr<IZelContentManager> again(host_->GetWorkspaceRef(), IZelContentManager::kDefaultIID);
    // An ASSERT, because the next two lines index the first element.
    ASSERT_EQ(again->GetPendingFiles().size(), 1u) << "one manager per session workspace";
    EXPECT_EQ(again->GetPendingFiles()[0]->GetPath(), L"ei10/p.jpg");
    EXPECT_EQ(again->GetPendingFiles()[0]->GetState(), 2);
    // Cleared through one reference and checked through the other, which again needs both to reach
    // the same manager.
    contents->ClearPendingFiles();
    EXPECT_TRUE(again->GetPendingFiles().empty());
}

TEST_F(VyModelPluginLoadTest, SessionWorkspaceAnswersTheTagUtils)
{
    ASSERT_TRUE(Load(home_.Path()));
    hs::InterfacePtr<IZelTagUtils> utils(host_->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
    ASSERT_TRUE(utils);
    EXPECT_FALSE(utils->GetNotifySuspended());
    utils->SetNotifySuspended(true);
    hs::InterfacePtr<IZelTagUtils> again(host_->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
    EXPECT_TRUE(again->GetNotifySuspended()) << "one object per session workspace";
    // Of the four arguments the test follows the last one: the 100 must come back from GetValue3.
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag(utils->CreateTagAttribute(L"head", 1, 6, 100));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetValue3(), 100);
    hs::InterfacePtr<IZelInsPointDataAttr> marker(utils->CreateInsPointAttribute(8));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetId(), 8);
}

TEST_F(VyModelPluginLoadTest, SessionWorkspaceAnswersTheEIContentManager)
{
    ASSERT_TRUE(Load(home_.Path()));
    hs::InterfacePtr<IZelEIContentManager> manager(host_->GetWorkspaceRef(), IZelEIContentManager::kDefaultIID);
    ASSERT_TRUE(manager);
    hs::InterfacePtr<IZelEIContentManager> again(host_->GetWorkspaceRef(), IZelEIContentManager::kDefaultIID);
    EXPECT_EQ(manager.get(), again.get()) << "one object per session workspace";
    // With no document open the update has to report failure by its return value.
    EXPECT_FALSE(manager->UpdateEis(500, 12, 10, 40)) << "no open document";
}

} // namespace
