// One number in several ID namespaces: each lookup finds only its own namespace's entry.

#include "TestValue.h"

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using namespace hs;

// One number serves as a class, an interface and an implementation at once, and a small plug-in
// ties the three to different things. The tests load it into a TestHost and look the number up in
// each role; a table that mixed the namespaces would return the wrong entry or one that should not
// exist. Resources() builds the plug-in's description, and DescribeOrNone turns a lookup's result
// into text that can be compared.
constexpr uint32 kShared = 0xC1A09;
constexpr ClassID kTagClass{kShared};
constexpr PMIID kPreferencesIID{kShared};
constexpr ImplementationID kTagImpl{kShared};
constexpr PMIID kTagValueIID{0x7E3001};
constexpr ImplementationID kPreferencesImpl{0x7E3002};

// These are checked at compile time: an ID of one kind cannot stand in for another, and a bare
// number becomes an ID only when the code says so.
static_assert(!std::is_convertible_v<ClassID, PMIID>);
static_assert(!std::is_constructible_v<PMIID, ClassID>);
static_assert(!std::is_convertible_v<ImplementationID, ClassID>);
static_assert(!std::is_convertible_v<uint32, ClassID>);

// The parameter makes two distinct types from one body, so that each can be registered under its
// own implementation ID and tells by its text which one was created.
template <int N>
class NamedValue final : public CPMUnknown<ITestValue> {
public:
  explicit NamedValue(IPMUnknown* boss) : CPMUnknown(boss) {}
  std::string Describe() const override { return N == 1 ? "tag attribute" : "preferences"; }
};

HS_REGISTER_IMPLEMENTATION(NamedValue<1>, kTagImpl);
HS_REGISTER_IMPLEMENTATION(NamedValue<2>, kPreferencesImpl);

PlugInResources Resources() {
  PlugInResources r;
  r.id = PluginID(0x7E3000);
  // The new class and its implementation share the number. The next line adds an interface of that
  // same number to the existing workspace class, backed by the other implementation.
  r.bosses = {{kTagClass, {{kTagValueIID, kTagImpl}}}};
  r.addIns = {{kSessionWorkspaceBoss, {{kPreferencesIID, kPreferencesImpl}}}};
  return r;
}

// Accepts null, which gives "none". The pointer holds the object only until the text has been
// returned.
std::string DescribeOrNone(IPMUnknown* adopted) {
  InterfacePtr<ITestValue> value(static_cast<ITestValue*>(adopted));
  return value ? value->Describe() : "none";
}

TEST(IdNamespaces, ClassInterfaceAndImplementationOfOneNumberStayApart) {
  const PlugInResources resources = Resources();
  // The plug-in is given the address of the resources, so they are declared first and outlive it.
  PlugIn plugin(&resources);
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(&plugin));

  // The class 0xC1A09 answers the tag value, but not the IID 0xC1A09.
  EXPECT_EQ(DescribeOrNone(CreateObject(kTagClass, kTagValueIID)), "tag attribute");
  EXPECT_EQ(DescribeOrNone(CreateObject(kTagClass, kPreferencesIID)), "none");
  // The IID 0xC1A09 on the workspace is the preferences implementation, not implementation 0xC1A09.
  EXPECT_EQ(DescribeOrNone(InstantiateInterface(host->GetWorkspaceRef(), kPreferencesIID)), "preferences");

  EXPECT_NE(host->GetClasses().Find(kTagClass), nullptr);
  // 0x7E3002 is registered, but as an implementation, so the class table must not know it.
  EXPECT_EQ(host->GetClasses().Find(ClassID(kPreferencesImpl.Get())), nullptr);
  const ImplementationEntry* impl = host->GetImplementations().Find(kTagImpl);
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->id, kTagImpl);
  EXPECT_EQ(host->GetImplementations().Find(ImplementationID(kTagValueIID.Get())), nullptr);
}

TEST(IdNamespaces, SecondDefinitionOfAClassIsRefusedAndJournaled) {
  PlugInResources resources = Resources();
  // The repeat names a different interface, 0x7E3003, so that a merge of the two definitions would
  // show.
  resources.bosses.push_back({kTagClass, {{PMIID(0x7E3003), kPreferencesImpl}}});
  PlugIn plugin(&resources);
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(&plugin));
  EXPECT_TRUE(host.GetJournal().Contains("resource", "class 0xC1A09 defined twice"));
  // The first definition stands alone: loading succeeds, but nothing of the second is added to the
  // class.
  EXPECT_EQ(DescribeOrNone(CreateObject(kTagClass, PMIID(0x7E3003))), "none");
}

}  // namespace
