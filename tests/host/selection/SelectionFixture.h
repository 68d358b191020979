#pragma once
// A fixture for the selection tests: a plug-in with fake suites on the host's selections (an
// abstract item suite that dispatches through the integrator, concrete item and text suites) and
// an active-selection observer on the application that journals what it is told; a document with
// three frames on its first page and a text frame showing a story.

#include "host/base/UIDList.h"
#include "host/framework/PlugIn.h"
#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <memory>
#include <string>
#include <vector>

namespace selectiontest {

using namespace hs;

// The model's suite IDs, as the fakes answer them.
inline constexpr PMIID kItemSuiteIID{0xC1A38};
inline constexpr PMIID kTextSuiteIID{0xC1A33};
inline constexpr PMIID kObserverIID{0x7E1608};

// The fake suites: on the abstract selection Describe and Apply go to the concrete suites, last
// first (Apply in one command sequence, stopping at the first non-zero result, which becomes the
// global error); on a concrete selection Describe tells what its target holds and Apply deletes
// the first selected item and answers the result the test set.
class IFakeSuite : public IPMUnknown {
public:
  virtual std::string Describe() const = 0;
  virtual ErrorCode Apply() = 0;
};

// What the concrete suites' Apply answers (0 unless a test sets it).
void SetConcreteResult(ErrorCode result);

// The list of the items on the database.
UIDList Items(IDataBase* db, const std::vector<UID>& items);
// "[a, b]" of the UIDs.
std::string ItemsText(const std::vector<UID>& items);

struct SelectionDocument {
  SelectionDocument();
  DocBuilder builder;
  IDataBase* db;
  UID a, b, c;
  UID textFrame, story;
};

class SelectionFixture {
public:
  SelectionFixture();
  ~SelectionFixture();
  TestHost& Host() { return host_; }
  std::vector<std::string> Told() { return host_.GetJournal().Texts("test"); }
  void ClearJournal() { host_.GetJournal().Clear(); }
  // Attaches the plug-in's observer to the active selection.
  void AttachObserver();
  // The active context's selection manager, with a reference.
  IPMUnknown* QueryContextSelection();
  // The item suite of the active context's selection.
  InterfacePtr<IFakeSuite> ContextItemSuite();

private:
  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
};

}  // namespace selectiontest
