// Loading real plug-in libraries: registrations, resources, Load and Unload, own statics.

#include "IToyCounter.h"

#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/session/IPlugInList.h"
#include "host/session/ISession.h"
#include "host/journal/Faults.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Also defined inside the toy plug-ins; the test binary exports its own.
__attribute__((visibility("default"))) int ToySharedSymbol() { return 0; }

namespace {

using namespace hs;

// Both paths come from macros set outside this source, so the tests load whichever libraries the
// build names.
const std::filesystem::path kModelToyFile = ZEL_TOY_MODEL_PLUGIN;
const std::filesystem::path kUiToyFile = ZEL_TOY_UI_PLUGIN;

// Toy 1 is the model plug-in and toy 2 the UI one. The pointer is null when that plug-in has no
// add-in on the workspace. The parameter may share its name with the namespace, since only
// namespaces and types are looked up before "::".
InterfacePtr<IToyCounter> CounterOf(Host& host, int toy) {
  return InterfacePtr<IToyCounter>(host.GetWorkspaceRef(), toy::CounterIID(toy));
}

TEST(PlugInLoader, LoadsBothToysEachWithItsOwnStatics) {
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(kModelToyFile));
  ASSERT_TRUE(host.LoadPlugIn(kUiToyFile));
  {
    InterfacePtr<IToyCounter> model = CounterOf(host.GetHost(), 1);
    InterfacePtr<IToyCounter> ui = CounterOf(host.GetHost(), 2);
    ASSERT_TRUE(model && ui) << "the workspace answers both plug-ins' add-ins";
    // Unequal numbers of increments, so a count shared between the two plug-ins would show up as
    // 3.
    model->Increment();
    model->Increment();
    ui->Increment();
    EXPECT_EQ(model->GetCount(), 2);
    EXPECT_EQ(ui->GetCount(), 1);
    EXPECT_EQ(model->GetPlugInCalls(), 1);
    EXPECT_EQ(model->GetLoadCalls(), 1);
    EXPECT_EQ(ui->GetPlugInCalls(), 1);
    EXPECT_EQ(ui->GetLoadCalls(), 1);
    // The same symbol in the test binary and in each plug-in: each plug-in keeps its own.
    EXPECT_EQ(model->CallSharedSymbol(), 1);
    EXPECT_EQ(ui->CallSharedSymbol(), 2);
    EXPECT_EQ(ToySharedSymbol(), 0);
  }
  // The counters above are already released at this point, ahead of the shutdown that unloads the
  // code behind them.
  InterfacePtr<IPlugInList> list(GetExecutionContextSession(), IID_IPLUGINLIST);
  ASSERT_TRUE(list);
  for (auto [toy, file] : {std::pair{1, kModelToyFile}, std::pair{2, kUiToyFile}}) {
    IDFile path;
    ASSERT_TRUE(list->GetPathName(toy::PluginOf(toy), &path));
    // Both sides are made canonical so that links or relative parts do not matter; canonical
    // throws if the file does not exist.
    EXPECT_EQ(std::filesystem::canonical(path.GetPath()), std::filesystem::canonical(file));
  }
  IDFile unknown;
  EXPECT_FALSE(list->GetPathName(PluginID(0x7E0900), &unknown));

  // Shut down by hand, because the Unload entries have to be in the journal before it is read.
  host->ShutDown();
  std::vector<std::string> lifeCycle;
  // The toys also write entries that begin with "home"; rfind with position 0 is a prefix test
  // that leaves those out.
  for (const std::string& text : host.GetJournal().Texts("toy"))
    if (text.rfind("home", 0) != 0) lifeCycle.push_back(text);
  EXPECT_EQ(lifeCycle, (std::vector<std::string>{"Load model", "Load ui", "Unload ui", "Unload model"}));
}

TEST(PlugInLoader, ExceptionInLoadIsJournaledAndTheOtherPlugInStillLoads) {
  // The variable belongs to the whole process. It is set before the host loads anything and
  // removed after both loads, so that later tests do not inherit it. Its value picks the toy that
  // refuses.
  setenv("ZEL_TOY_THROW_IN_LOAD", "model", 1);
  TestHost host;
  EXPECT_FALSE(host.LoadPlugIn(kModelToyFile));
  EXPECT_TRUE(host.LoadPlugIn(kUiToyFile));
  unsetenv("ZEL_TOY_THROW_IN_LOAD");

  EXPECT_TRUE(host.GetJournal().Contains("exception", "IPlugIn::Load: toy model refuses"));
  EXPECT_TRUE(host.GetJournal().Contains("plugin", "load failed toy-model"));
  EXPECT_TRUE(host->GetPlugIns().HasFailures());
  EXPECT_FALSE(CounterOf(host.GetHost(), 1)) << "a failed plug-in's add-ins are withdrawn";
  EXPECT_TRUE(CounterOf(host.GetHost(), 2));

  host->ShutDown();
  std::vector<std::string> lifeCycle;
  for (const std::string& text : host.GetJournal().Texts("toy"))
    if (text.rfind("home", 0) != 0) lifeCycle.push_back(text);
  // "Load model" is there because the toy writes it before it throws. No "Unload model" follows,
  // since a plug-in whose Load failed is not unloaded.
  EXPECT_EQ(lifeCycle, (std::vector<std::string>{"Load model", "Load ui", "Unload ui"}));
}

TEST(PlugInLoader, MissingLibraryIsJournaledAndTheHostGoesOn) {
  TestHost host;
  EXPECT_FALSE(host.LoadPlugIn("/nonexistent/NoSuchPlugIn.so"));
  // The entry carries only the file name, not the directory.
  EXPECT_TRUE(host.GetJournal().Contains("plugin", "load failed NoSuchPlugIn.so"));
  EXPECT_TRUE(host.LoadPlugIn(kUiToyFile));
}

// A plug-in finds its resources beside its file while its Load runs: the list answers it then.
TEST(PlugInLoader, PlugInListAnswersAPlugInsFileWhileItsLoadRuns) {
  class FileAskingPlugIn final : public PlugIn {
  public:
    // The base gets just the address of resources_, which is constructed after it; the ID is
    // therefore set in the body.
    FileAskingPlugIn() : PlugIn(&resources_) { resources_.id = PluginID(0x7E0A00); }
    bool16 Load(ISession* session) override {
      InterfacePtr<IPlugInList> list(session, IID_IPLUGINLIST);
      IDFile file;
      // Stays empty if the list or the path is missing, and the comparison at the end then fails.
      // Load itself succeeds either way.
      if (list && list->GetPathName(resources_.id, &file)) fileDuringLoad = file.GetPath();
      return kTrue;
    }
    std::filesystem::path fileDuringLoad;

  private:
    PlugInResources resources_;
  };
  // Declared before the host, so it is still alive while the host is torn down.
  FileAskingPlugIn plugin;
  TestHost host;
  // The plug-in object is passed in directly, so no library has to exist at this path; the host
  // only remembers it.
  ASSERT_TRUE(host.LoadPlugIn(&plugin, "/opt/zel/Asking.so"));
  EXPECT_EQ(plugin.fileDuringLoad, std::filesystem::path("/opt/zel/Asking.so"));
}

TEST(PlugInLoader, PlugInPathsCanBeMadeUnavailable) {
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(kModelToyFile));
  // Set after the load, so it affects just the question asked of the list. The list itself still
  // answers, until the second fault below hides it as well.
  host->GetFaults().SetPlugInPathsUnknown(true);
  InterfacePtr<IPlugInList> list(GetExecutionContextSession(), IID_IPLUGINLIST);
  IDFile file;
  EXPECT_FALSE(list->GetPathName(toy::PluginOf(1), &file));
  EXPECT_TRUE(file.IsEmpty());

  host->GetFaults().HideInterface(kSessionBoss, IID_IPLUGINLIST);
  EXPECT_FALSE(InterfacePtr<IPlugInList>(GetExecutionContextSession(), IID_IPLUGINLIST));
}

TEST(PlugInLoader, HostsRunOneAfterTheOther) {
  for (int round = 0; round < 2; ++round) {
    TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(kModelToyFile));
    // Declared after the host and therefore released first, while the library is still loaded.
    InterfacePtr<IToyCounter> model = CounterOf(host.GetHost(), 1);
    ASSERT_TRUE(model);
    // The library was closed after the first round, so its statics start again.
    EXPECT_EQ(model->GetPlugInCalls(), 1);
    EXPECT_EQ(model->Increment(), 1);
  }
}

}  // namespace
