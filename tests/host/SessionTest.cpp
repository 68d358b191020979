// The session and the host answers the plug-ins read from it.

#include "host/database/IDataBase.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/base/HostSettings.h"
#include "host/base/WLocaleSetting.h"
#include "host/session/IActiveContext.h"
#include "host/session/IApplication.h"
#include "host/session/IInterfaceColors.h"
#include "host/session/IInterfaceScalingPrefs.h"
#include "host/session/IProgressState.h"
#include "host/session/ISession.h"
#include "host/session/ISessionDocumentOptions.h"
#include "host/session/IUserNamePrefs.h"
#include "host/session/IWorkspaceOptions.h"
#include "host/testing/TestHost.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

// Checks what plug-in code gets when it asks the session, its preferences and the tool utilities
// for answers. Each test starts a TestHost of its own, fetches interfaces through the session,
// QuerySessionPreferences or UtilsBoss, and compares their answers with the host's state. The
// first test changes HostSettings while it holds the interfaces, the second compares the journal
// after a few setters, and the third loads a plug-in whose table adds a tool. The host must exist
// before any of these queries is made.
TEST(Session, ReachesWorkspaceApplicationAndSettableAnswers) {
  TestHost host;
  ISession* session = GetExecutionContextSession();
  ASSERT_NE(session, nullptr);

  InterfacePtr<IApplication> application(session->QueryApplication());
  ASSERT_TRUE(application);
  EXPECT_EQ(application->GetMainWindowHandle(), 0x00007FFE80001234ULL);
  // The low half of the handle is 0x80001234, whose top bit is set, so as an int32 it is negative.
  // Code that squeezed the handle through 32 bits would sign-extend it to 0xFFFFFFFF80001234, and
  // the value above tells the two apart.
  EXPECT_LT(static_cast<int32>(static_cast<uint32>(application->GetMainWindowHandle())), 0);

  InterfacePtr<IPMUnknown> workspace(session->QueryWorkspace());
  ASSERT_TRUE(workspace);
  EXPECT_EQ(GetUIDRef(workspace), host->GetWorkspaceRef());
  EXPECT_EQ(GetDataBase(workspace)->GetKind(), IDataBase::Kind::kSession);
  // No document has been opened in this host, so the active context itself exists but answers null
  // for its document.
  EXPECT_EQ(session->GetActiveContext()->GetContextDocument(), nullptr);

  InterfacePtr<ISessionDocumentOptions> options(session, IID_ISESSIONDOCUMENTOPTIONS);
  InterfacePtr<IInterfaceColors> colors(session, IID_IINTERFACECOLORS);
  InterfacePtr<IInterfaceScalingPrefs> scaling(static_cast<IInterfaceScalingPrefs*>(
      QuerySessionPreferences(IID_IINTERFACESCALINGPREFS)));
  ASSERT_TRUE(options && colors && scaling);
  EXPECT_FALSE(options->IsSilentOpen());
  EXPECT_EQ(scaling->GetScaling(), 0);
  EXPECT_EQ(WLocaleSetting::GetLocale().GetLanguage(), 1);

  // The reference reaches the host's own settings, and the interfaces queried above are used again
  // without a new query. The checks below therefore pass only if each answer is read at the time
  // of the call, not kept from when the pointer was fetched.
  HostSettings& settings = host->GetSettings();
  settings.silentOpen = true;
  settings.interfaceScaling = 2;
  settings.languageId = 40;
  // The three components differ from each other, so a mix-up of red, green and blue would show in
  // the comparison.
  settings.interfaceColors[3] = {0x3333, 0x4444, 0x5555};
  EXPECT_TRUE(options->IsSilentOpen());
  EXPECT_EQ(scaling->GetScaling(), 2);
  EXPECT_EQ(WLocaleSetting::GetLocale().GetLanguage(), 40);
  uint16 r = 0, g = 0, b = 0;
  colors->GetRGBComponents(3, r, g, b);
  EXPECT_EQ(std::vector<uint16>({r, g, b}), std::vector<uint16>({0x3333, 0x4444, 0x5555}));
}

TEST(Session, RecordedSettersJournalWhatTheyGet) {
  TestHost host;
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IProgressState> progress(session, IID_IPROGRESSSTATE);
  InterfacePtr<IUserNamePrefs> user(static_cast<IUserNamePrefs*>(QuerySessionPreferences(IID_IUSERNAMEPREFS)));
  InterfacePtr<IWorkspaceOptions> option(static_cast<IWorkspaceOptions*>(QuerySessionPreferences(IID_IWORKSPACEOPTIONS)));
  ASSERT_TRUE(progress && user && option);

  progress->SetProgressActive(kFalse);
  IDataBase* db = host->GetSessionDataBase();
  // The transaction is open around the user name alone, which is why that journal line ends in
  // depth 1. Both other setters run outside it.
  db->BeginTransaction();
  user->SetUserName(PMString("jdoe"));
  db->EndTransaction();
  option->SetOption(kFalse);

  // The whole journal is compared, so the order of the calls above counts, and so does any further
  // line a setter or query might write.
  EXPECT_EQ(host.GetJournal().Lines(), (std::vector<std::string>{
                                           "progress: state off",
                                           "workspace: user name \"jdoe\" in transaction depth 1",
                                           "workspace: option off",
                                       }));
  EXPECT_EQ(user->GetUserName(), PMString("jdoe"));
}

TEST(Session, ToolUtilitiesSwitchTheActiveToolOfAType) {
  constexpr ClassID kTextTool{0x7E4101};
  // The resources and the plug-in are passed on by address. Declared before the host, they are
  // destroyed after it, so its pointers stay valid while it shuts down.
  PlugInResources resources;
  resources.id = PluginID(0x7E4100);
  resources.bosses = {{kTextTool, {{IID_ITOOL, kToolImpl}}}};
  resources.tools = {{kTextTool, kDefaultToolType, ITool::kTextTool}};
  PlugIn plugin(&resources);
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(&plugin));

  InterfacePtr<IToolBoxUtils> tools(UtilsBoss::QueryUtils<IToolBoxUtils>());
  ASSERT_TRUE(tools);
  // Nothing has been made active yet, so this is the host's own default tool, although the plug-in
  // has registered another tool for the same type.
  InterfacePtr<ITool> active(tools->QueryActiveTool(kDefaultToolType));
  ASSERT_TRUE(active);
  EXPECT_EQ(active->GetToolClass(), kDefaultToolBoss);
  EXPECT_EQ(active->GetToolKind(), ITool::kOtherTool);

  InterfacePtr<ITool> text(tools->QueryTool(kTextTool));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetToolKind(), ITool::kTextTool);
  tools->SetActiveTool(text, kDefaultToolType);
  EXPECT_EQ(InterfacePtr<ITool>(tools->QueryActiveTool(kDefaultToolType))->GetToolClass(), kTextTool);

  // The default tool can be fetched by its class while another is active, and setting it again
  // undoes the switch.
  InterfacePtr<ITool> standard(tools->QueryTool(kDefaultToolBoss));
  tools->SetActiveTool(standard, kDefaultToolType);
  EXPECT_EQ(InterfacePtr<ITool>(tools->QueryActiveTool(kDefaultToolType))->GetToolClass(), kDefaultToolBoss);
  // Two switches give two lines, so the queries leave no trace under "tool". The default tool's
  // class and the tool type print as the same number, 0x1D010.
  EXPECT_EQ(host.GetJournal().Texts("tool"),
            (std::vector<std::string>{"active 0x7E4101 for type 0x1D010", "active 0x1D010 for type 0x1D010"}));
  // A class that no tool table lists gives a null pointer.
  EXPECT_FALSE(InterfacePtr<ITool>(tools->QueryTool(ClassID(0x7E41FF))));
}

}  // namespace
