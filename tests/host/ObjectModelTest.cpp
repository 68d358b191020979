// Bosses and their interfaces: lazy creation, reference counts, UID objects, faults.

#include "TestValue.h"

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace hs;

// Exercises the boss object model through a small in-memory plug-in: one class offers two
// implementations that journal their lifetime and one whose constructor throws. The fixture fills
// the plug-in's tables, starts a host, loads the plug-in and notes how many objects are alive.
// Each test then creates objects or queries them and checks the results against that count, the
// journal and the pointers it gets back. An implementation ID has to agree between its
// registration and the class table, since the ID is the only link between the two.
constexpr ClassID kWidgetClass{0x7E1001};
constexpr PMIID kFirstIID{0x7E1002};
constexpr PMIID kSecondIID{0x7E1003};
constexpr PMIID kThrowingIID{0x7E1004};
constexpr ImplementationID kFirstImpl{0x7E1005};
constexpr ImplementationID kSecondImpl{0x7E1006};
constexpr ImplementationID kThrowingImpl{0x7E1007};

// Journals its construction and destruction ("object: make N", "object: drop N").
template <int N>
class Traced final : public CPMUnknown<ITestValue> {
public:
  explicit Traced(IPMUnknown* boss) : CPMUnknown(boss) { Journal::Write("object", "make " + std::to_string(N)); }
  // The position of this entry in the journal shows when an implementation goes and in which order
  // relative to its siblings.
  ~Traced() override { Journal::Write("object", "drop " + std::to_string(N)); }
  std::string Describe() const override { return std::to_string(N); }
};

class Throwing final : public CPMUnknown<ITestValue> {
public:
  // The base part is already built when this throws, so C++ destroys the base again, but this
  // class's own destructor does not run.
  explicit Throwing(IPMUnknown* boss) : CPMUnknown(boss) { throw std::logic_error("constructor fails"); }
  std::string Describe() const override { return ""; }
};

HS_REGISTER_IMPLEMENTATION(Traced<1>, kFirstImpl);
HS_REGISTER_IMPLEMENTATION(Traced<2>, kSecondImpl);
HS_REGISTER_IMPLEMENTATION(Throwing, kThrowingImpl);

class ObjectModel : public ::testing::Test {
protected:
  // The tables are filled before the load reads them, and the baseline is taken after it, so
  // objects the host holds for itself do not disturb the counts. EXPECT is used because the fatal
  // ASSERT macros cannot return from a constructor.
  ObjectModel() {
    resources_.id = PluginID(0x7E1000);
    resources_.bosses = {{kWidgetClass, {{kFirstIID, kFirstImpl}, {kSecondIID, kSecondImpl}, {kThrowingIID, kThrowingImpl}}}};
    host_ = std::make_unique<TestHost>();
    EXPECT_TRUE(host_->LoadPlugIn(&plugin_));
    baseline_ = GetLiveObjectCount();
  }

  std::vector<std::string> Events() { return host_->GetJournal().Texts("object"); }

  // Declaration order matters: plugin_ keeps the address of resources_, and members are destroyed
  // in reverse, so the host goes first while the plug-in and its tables still exist.
  PlugInResources resources_;
  PlugIn plugin_{&resources_};
  std::unique_ptr<TestHost> host_;
  std::size_t baseline_ = 0;
};

TEST_F(ObjectModel, BossWithoutUIDDiesWithItsLastReference) {
  // The pointer comes back with a reference that the test must release by hand, as does the one
  // from QueryInterface below.
  auto* first = static_cast<ITestValue*>(CreateObject(kWidgetClass, kFirstIID));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLiveObjectCount(), baseline_ + 1);
  auto* second = static_cast<ITestValue*>(first->QueryInterface(kSecondIID));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Events(), (std::vector<std::string>{"make 1", "make 2"})) << "implementations are made at first query";

  // Two references are held on the one boss. The first Release takes them from 2 to 1 and the live
  // count stays at baseline + 1; the second takes them to 0 and the whole boss goes.
  first->Release();
  EXPECT_EQ(GetLiveObjectCount(), baseline_ + 1) << "the count is per boss, not per interface";
  second->Release();
  EXPECT_EQ(GetLiveObjectCount(), baseline_);
  // Implementations are dropped in the reverse order of their making.
  EXPECT_EQ(Events(), (std::vector<std::string>{"make 1", "make 2", "drop 2", "drop 1"}));
}

TEST_F(ObjectModel, AbsentInterfacesAnswerNull) {
  // 0x7E10FF appears in no table, so the first call fails on the interface of a known class and
  // the second on the class itself.
  EXPECT_EQ(CreateObject(kWidgetClass, PMIID(0x7E10FF)), nullptr);
  EXPECT_EQ(CreateObject(ClassID(0x7E10FF), kFirstIID), nullptr);
  EXPECT_EQ(GetLiveObjectCount(), baseline_) << "a boss that answers nothing is gone again";
  InterfacePtr<ITestValue> first(static_cast<ITestValue*>(CreateObject(kWidgetClass, kFirstIID)));
  EXPECT_FALSE(InterfacePtr<ITestValue>(first, PMIID(0x7E10FF)));
  EXPECT_EQ(GetUIDRef(first), UIDRef()) << "an object without UID has the null reference";
  EXPECT_EQ(GetClass(first), kWidgetClass);
}

TEST_F(ObjectModel, UIDObjectOutlivesItsReferencesUntilDeleted) {
  IDataBase* db = host_->GetHost().GetSessionDataBase();
  UID uid = db->NewUID(kWidgetClass);
  ASSERT_NE(uid, kInvalidUID);
  EXPECT_EQ(db->GetClass(uid), kWidgetClass);
  // Kept only to compare addresses; it is never dereferenced, so it may outlast the pointer it
  // came from.
  const ITestValue* seen = nullptr;
  {
    InterfacePtr<ITestValue> value(UIDRef(db, uid), kFirstIID);
    ASSERT_TRUE(value);
    seen = value.get();
    EXPECT_EQ(GetUIDRef(value), UIDRef(db, uid));
    EXPECT_EQ(GetDataBase(value), db);
  }
  InterfacePtr<ITestValue> again(UIDRef(db, uid), kFirstIID);
  EXPECT_EQ(again.get(), seen) << "the same instance, kept by the database";
  // Releases the last reference before the delete, so the single "make 1" and the missing drop in
  // the next check show the object living on with no holder.
  again.reset();
  EXPECT_EQ(Events(), (std::vector<std::string>{"make 1"}));
  EXPECT_TRUE(db->DeleteUID(uid));
  EXPECT_FALSE(db->IsValidUID(uid));
  EXPECT_EQ(Events(), (std::vector<std::string>{"make 1", "drop 1"}));
  EXPECT_FALSE(db->DeleteUID(db->GetRootUID())) << "the root lives as long as its database";
}

TEST_F(ObjectModel, ThrowingConstructorIsJournaledAndAnswersNull) {
  EXPECT_EQ(CreateObject(kWidgetClass, kThrowingIID), nullptr);
  // The entry joins the implementation ID with the text of the exception, which does not leave
  // CreateObject.
  EXPECT_TRUE(host_->GetJournal().Contains("exception", "create 0x7E1007: constructor fails"));
}

TEST_F(ObjectModel, FaultsFailCreationAndHideInterfaces) {
  // One fault covers both ways of creation: the plain object comes back null and the database
  // hands out no UID.
  host_->GetHost().GetFaults().FailCreateObject(kWidgetClass);
  EXPECT_EQ(CreateObject(kWidgetClass, kFirstIID), nullptr);
  EXPECT_EQ(host_->GetHost().GetSessionDataBase()->NewUID(kWidgetClass), kInvalidUID);

  TestHost* host = host_.get();
  host->GetHost().GetFaults().HideInterface(kSessionWorkspaceBoss, IID_IUSERNAMEPREFS);
  EXPECT_FALSE(InterfacePtr<IPMUnknown>(host->GetHost().GetWorkspaceRef(), IID_IUSERNAMEPREFS));
}

TEST_F(ObjectModel, InstalledAddInAnswersOnTheHostBoss) {
  constexpr PMIID kFakeIID{0x7E1010};
  ASSERT_TRUE(InstallAddIn(kSessionWorkspaceBoss, kFakeIID, [](IPMUnknown* boss) { return new Traced<9>(boss); }));
  // A second add-in for the same boss and interface is refused, and the one installed first stays.
  EXPECT_FALSE(InstallAddIn(kSessionWorkspaceBoss, kFakeIID, [](IPMUnknown* boss) { return new Traced<9>(boss); }));
  InterfacePtr<ITestValue> fake(host_->GetHost().GetWorkspaceRef(), kFakeIID);
  ASSERT_TRUE(fake);
  EXPECT_EQ(fake->Describe(), "9");
}

}  // namespace
