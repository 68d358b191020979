// Service providers, signals and responders, start-up services, error strings, interceptors and
// database observers.

#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandInterceptor.h"
#include "host/commands/ICommandSequence.h"
#include "host/commands/data/IIntData.h"
#include "host/database/DataBase.h"
#include "host/framework/CDatabaseObserver.h"
#include "host/framework/CErrorStringService.h"
#include "host/framework/CResponder.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runner/MainLoop.h"
#include "host/services/IK2ServiceRegistry.h"
#include "host/services/IStartupShutdownService.h"
#include "host/services/SignalMgr.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

// Checks the services a plug-in can offer a host, all served by one set of tables. Handlers do no
// real work: they write a line to the journal under "test", and each test compares those lines
// with the order it expects. Bosses pair a provider, which names the service, with the interface
// that carries it out. The order in which the providers are listed decides the order of calls, so
// several expected results depend on it. Implementation IDs are written as literals both at the
// registrations and in the tables, and must agree.
constexpr ServiceID kOpened{0xE0F};
constexpr ServiceID kClosing{0xE19};
constexpr ClassID kFirstResponder{0x7E7001};
constexpr ClassID kSecondResponder{0x7E7002};
constexpr ClassID kStartupA{0x7E7003};
constexpr ClassID kStartupB{0x7E7004};
constexpr ClassID kErrorStrings{0x7E7005};
constexpr ClassID kInterceptor{0x7E7006};
constexpr ClassID kDataClass{0x7E7007};
constexpr ClassID kServicesDocClass{0x7E7008};
constexpr ClassID kPlainCommand{0x7E7009};
constexpr ClassID kBlockedCommand{0x7E700A};
constexpr PMIID kSignalDataIID{0x7E7010};
constexpr ErrorCode kModuleError{0x7E7099};

void Event(const std::string& text) { Journal::Write("test", text); }

template <int N>
class Provider final : public CServiceProvider {
public:
  explicit Provider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kOpened; }
  // Decides which of the two answers counts. Provider<1> says yes and is registered for both IDs;
  // Provider<2> says no and is known only by its single ID, although it has the same list.
  bool16 HasMultipleIDs() const override { return N == 1 ? kTrue : kFalse; }
  void GetServiceIDs(K2Vector<ServiceID>& ids) override {
    ids.push_back(kOpened);
    ids.push_back(kClosing);
  }
};

template <int N>
class Responder final : public CResponder {
public:
  explicit Responder(IPMUnknown* boss) : CResponder(boss) {}
  // The signal carries its data as a further interface on itself, so the responder queries it like
  // any boss. Without attached data the query is null and the entry says "none".
  void Respond(ISignalMgr* signal) override {
    InterfacePtr<IIntData> data(signal, kSignalDataIID);
    Event("responder " + std::to_string(N) + " got " + ToHex(signal->GetSignal()) + " data " +
          (data ? std::to_string(data->Get()) : "none"));
  }
};

template <int N>
class StartupService final : public CPMUnknown<IStartupShutdownService> {
public:
  explicit StartupService(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Startup() override { Event("Startup " + std::to_string(N)); }
  void Shutdown() override { Event("Shutdown " + std::to_string(N)); }
};

class ModuleErrorStrings final : public CErrorStringService {
public:
  // The plug-in ID is the one set in ServicesResources, whose string tables hold the text for
  // kModuleError.
  explicit ModuleErrorStrings(IPMUnknown* boss) : CErrorStringService(boss, PluginID(0x7E7000), 650) {}
};

class BlockingInterceptor final : public CPMUnknown<ICommandInterceptor> {
public:
  explicit BlockingInterceptor(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Takes over just the one command class; all others run as usual.
  InterceptResult InterceptProcessCommand(ICommand* command) override {
    return GetClass(command) == kBlockedCommand ? kIntercepted : kNotIntercepted;
  }
  InterceptResult InterceptScheduleCommand(ICommand*) override { return kNotIntercepted; }
  InterceptResult InterceptExecuteDynamic(ICommand*) override { return kNotIntercepted; }
  // Journals each call so that the test can tell a command that ran from one that was taken over.
  void CommandProcessed(ICommand* command) override { Event("processed " + ToHex(GetClass(command))); }
  void CommandScheduled(ICommand*) override {}
  InterceptResult InterceptExecuteImmediate(ICommand*) override { return kNotIntercepted; }
  InterceptResult InterceptUndo(IDataBase*) override { return kNotIntercepted; }
  InterceptResult InterceptRedo(IDataBase*) override { return kNotIntercepted; }
  InterceptResult InterceptBeginSequence() override { return kNotIntercepted; }
  InterceptResult InterceptEndSequence() override { return kNotIntercepted; }
};

class PlainCommand final : public Command {
public:
  explicit PlainCommand(IPMUnknown* boss) : Command(boss) {}
  // Two command classes share this implementation, so the entry asks the boss for its class.
  void Do() override {
    Event("Do " + ToHex(GetClass(this)));
    // A command without items, as in the interceptor test, only journals. With items it makes one
    // object in their database, which gives the observer something to report.
    if (const UIDList* items = GetItemList(); items && items->GetDataBase()) items->GetDataBase()->NewUID(kDataClass);
  }
};

class CountingDbObserver final : public CDatabaseObserver {
public:
  explicit CountingDbObserver(IPMUnknown* boss) : CDatabaseObserver(boss) {}
  void ObjectCreated(IDataBase*, UID uid, ClassID boss) override {
    Event("created uid " + std::to_string(uid) + " class " + ToHex(boss));
  }
  // The host repeats this level in its journal entry when the observer is registered.
  int32 GetNotificationLevel() const override { return 2; }
};

HS_REGISTER_IMPLEMENTATION(Provider<1>, ImplementationID(0x7E7101));
HS_REGISTER_IMPLEMENTATION(Provider<2>, ImplementationID(0x7E7102));
HS_REGISTER_IMPLEMENTATION(Responder<1>, ImplementationID(0x7E7103));
HS_REGISTER_IMPLEMENTATION(Responder<2>, ImplementationID(0x7E7104));
HS_REGISTER_IMPLEMENTATION(StartupService<1>, ImplementationID(0x7E7105));
HS_REGISTER_IMPLEMENTATION(StartupService<2>, ImplementationID(0x7E7106));
HS_REGISTER_IMPLEMENTATION(ModuleErrorStrings, ImplementationID(0x7E7107));
HS_REGISTER_IMPLEMENTATION(BlockingInterceptor, ImplementationID(0x7E7108));
HS_REGISTER_IMPLEMENTATION(PlainCommand, ImplementationID(0x7E7109));
HS_REGISTER_IMPLEMENTATION(CountingDbObserver, ImplementationID(0x7E710A));

PlugInResources ServicesResources() {
  PlugInResources r;
  r.id = PluginID(0x7E7000);
  // The two responder bosses bring their own providers. The startup, error string and interceptor
  // bosses use providers that come with the host and supply only the working interface.
  r.bosses = {
      {kFirstResponder,
       {{IID_IK2SERVICEPROVIDER, ImplementationID(0x7E7101)}, {IID_IRESPONDER, ImplementationID(0x7E7103)}}},
      {kSecondResponder,
       {{IID_IK2SERVICEPROVIDER, ImplementationID(0x7E7102)}, {IID_IRESPONDER, ImplementationID(0x7E7104)}}},
      {kStartupA, {{IID_IK2SERVICEPROVIDER, kStartupShutdownProviderImpl}, {IID_ISTARTUPSHUTDOWN, ImplementationID(0x7E7105)}}},
      {kStartupB, {{IID_IK2SERVICEPROVIDER, kStartupShutdownProviderImpl}, {IID_ISTARTUPSHUTDOWN, ImplementationID(0x7E7106)}}},
      {kErrorStrings,
       {{IID_IK2SERVICEPROVIDER, kErrorStringProviderImpl}, {IID_IERRORSTRINGSERVICE, ImplementationID(0x7E7107)}}},
      {kInterceptor,
       {{IID_IK2SERVICEPROVIDER, kCommandInterceptorProviderImpl}, {IID_ICOMMANDINTERCEPTOR, ImplementationID(0x7E7108)}}},
      {kDataClass, {{kSignalDataIID, kIntDataImpl}}},
      {kServicesDocClass, {{IID_IDATABASEOBSERVER, ImplementationID(0x7E710A)}}},
      {kPlainCommand, {{IID_ICOMMAND, ImplementationID(0x7E7109)}}},
      {kBlockedCommand, {{IID_ICOMMAND, ImplementationID(0x7E7109)}}},
  };
  // Order counts here: the first responder stands before the second and startup A before B, even
  // with others in between, and the tests expect calls in that order.
  r.serviceProviders = {{kFirstResponder}, {kStartupA}, {kSecondResponder}, {kStartupB}, {kErrorStrings}, {kInterceptor}};
  r.strings = {{"0x7e7000kSomethingFailed", "Something failed"}};
  // An error code leads to a key and the key to a text, so the key has to be spelled the same in
  // both tables.
  r.errorStrings = {{kModuleError, "0x7e7000kSomethingFailed"}};
  return r;
}

class Services : public ::testing::Test {
protected:
  Services() { EXPECT_TRUE(host_.LoadPlugIn(&plugin_)); }
  std::vector<std::string> Events() { return host_.GetJournal().Texts("test"); }

  // plugin_ takes the address of resources_, so the tables must be complete before it, and they
  // outlive the host declared after both.
  PlugInResources resources_ = ServicesResources();
  PlugIn plugin_{&resources_};
  TestHost host_;
};

TEST_F(Services, SignalsReachEveryResponderOfTheIDInProviderOrder) {
  InterfacePtr<IIntData> data(static_cast<IIntData*>(CreateObject(kDataClass, kSignalDataIID)));
  data->Set(17);
  InterfacePtr<SignalMgr> signal(new SignalMgr(kOpened, nullptr));
  // The data travels under the same interface ID that the responders query.
  signal->AddData(kSignalDataIID, data);
  // The result is the number of responders reached: both providers name kOpened, while only the
  // first names kClosing, so the later call gives 1.
  EXPECT_EQ(SignalMgr::Send(*signal), 2);
  SignalMgr closing(kClosing, nullptr);
  closing.AddRef();  // a stack signal manager is never released to zero
  EXPECT_EQ(SignalMgr::Send(closing), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"responder 1 got 0xE0F data 17", "responder 2 got 0xE0F data 17",
                                               "responder 1 got 0xE19 data none"}));

  InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), IID_IK2SERVICEREGISTRY);
  ASSERT_TRUE(registry);
  EXPECT_EQ(registry->GetServiceProviderCount(kOpened), 2);
  EXPECT_EQ(registry->GetServiceProviderCount(ServiceID(0x7E7FFF)), 0);
  // The index starts at 0, so 1 asks for the second provider.
  InterfacePtr<IPMUnknown> second(registry->QueryNthServiceProvider(kOpened, 1));
  EXPECT_EQ(GetClass(second), kSecondResponder);
}

TEST_F(Services, StartupInRegistrationOrderShutdownInReverse) {
  host_->StartUp();
  // The repeated call changes nothing, as the single pair of Startup entries shows.
  host_->StartUp();
  // Called before the journal is read, since the Shutdown entries are part of the expected list.
  host_->ShutDown();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Startup 1", "Startup 2", "Shutdown 2", "Shutdown 1"}));
}

TEST_F(Services, ErrorShownWithTheErrorStringServiceText) {
  ErrorUtils::PMSetGlobalErrorCode(kModuleError);
  // The alert is checked after the main loop has run a dispatch, and each code gets its own, so
  // that the two alerts come out separately and in order.
  host_->GetMainLoop().RunDispatch();
  // No table knows 77, so the text falls back to the number itself.
  ErrorUtils::PMSetGlobalErrorCode(ErrorCode(77));
  host_->GetMainLoop().RunDispatch();
  EXPECT_EQ(host_.GetJournal().Texts("alert"),
            (std::vector<std::string>{"error " + std::to_string(kModuleError) + " \"Something failed\"",
                                      "error 77 \"Error 77\""}));
}

TEST_F(Services, InterceptorCanTakeACommandOver) {
  for (ClassID commandClass : {kPlainCommand, kBlockedCommand}) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
    // The caller sees success in both cases. For the blocked command neither Do nor
    // CommandProcessed runs, and the journal entry is the only trace of it.
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  }
  EXPECT_EQ(Events(), (std::vector<std::string>{"Do 0x7E7009", "processed 0x7E7009"}));
  EXPECT_TRUE(host_.GetJournal().Contains("command", "process 0x7E700A intercepted by 0x7E7006"));
}

TEST_F(Services, DatabaseObserverSeesCreationsWhileRegisteredButNotTheirReplay) {
  DataBase doc(IDataBase::Kind::kDocument);
  doc.CreateRoot(kServicesDocClass);
  const auto makeObject = [&] {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlainCommand));
    // The root serves only to bring the database to the command, which makes its object there.
    command->SetItemList(UIDList(UIDRef(&doc, doc.GetRootUID())));
    CmdUtils::ProcessCommand(command);
  };
  makeObject();  // before registration: not reported
  InterfacePtr<IDatabaseObserver> observer(UIDRef(&doc, doc.GetRootUID()), IID_IDATABASEOBSERVER);
  doc.AddObserver(observer);
  makeObject();
  CommandProcessor& commands = host_->GetCommands();
  // Takes back the creation of uid 3, and the redo brings it in again; neither adds a "created"
  // entry.
  commands.Undo(&doc);
  commands.Redo(&doc);
  doc.RemoveObserver(observer);
  makeObject();
  // The commands journal their own "Do" entries under the same tag, so only the observer's are
  // picked out.
  std::vector<std::string> created;
  for (const std::string& event : Events())
    if (event.rfind("created", 0) == 0) created.push_back(event);
  // The root and the object made before registration take the first two UIDs, so the observed one
  // is 3. The object made after RemoveObserver is missing from the list.
  EXPECT_EQ(created, (std::vector<std::string>{"created uid 3 class 0x7E7007"}));
  EXPECT_TRUE(host_.GetJournal().Contains("db-observer", "registered, level 2"));
  observer.reset();
}

}  // namespace
