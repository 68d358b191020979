/*
 * Puts fake suites on the host's selection bosses through a test plug-in, so that tests can watch
 * how a call on the abstract selection reaches the concrete ones. A call on the context's item
 * suite goes to ItemASB, which asks the integrator for the concrete suites and forwards to them;
 * those read their layout or text target anew on each call. What the concrete Apply answers comes
 * from one variable shared by the whole test program, which the fixture resets when it is built
 * and when it is destroyed. The tests construct the fixture first and the document after it, so
 * the plug-in is loaded before there is anything to select.
 */
#include "SelectionFixture.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/selection/ActiveSelectionObserver.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ILayoutTarget.h"
#include "host/selection/ITextTarget.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/testing/TextBuilder.h"

namespace selectiontest {

namespace {

// Each ID ties a class registered below to its entry in Resources(), so the two places must use
// the same constant.
constexpr ImplementationID kItemASBImpl{0x7E1601};
constexpr ImplementationID kItemCSBImpl{0x7E1602};
constexpr ImplementationID kTextCSBImpl{0x7E1603};
constexpr ImplementationID kObserverImpl{0x7E1604};

// Global because the host creates the suites and a test has no instance to configure. Both
// concrete suites read it at the moment Apply returns.
ErrorCode gConcreteResult = kSuccess;

// The suite on the abstract selection. It keeps no state and asks the integrator again for each
// call, so a suite pointer held by a test follows later changes of the selection.
class ItemASB final : public CPMUnknown<IFakeSuite> {
public:
  explicit ItemASB(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Joins the answers in the order the integrator gives them, with "; " between two, for example
  // "layout [5]; text 7 [0, 1)". The text is empty only if there were no suites, since both
  // concrete suites always answer something.
  std::string Describe() const override {
    std::string text;
    for (auto& suite : Suites()) text += (text.empty() ? "" : "; ") + static_cast<IFakeSuite*>(suite.get())->Describe();
    return text.empty() ? "no suites" : text;
  }

  // Runs the concrete suites from last to first and stops at the first result that is not
  // kSuccess. With no suites it returns before a sequence is begun.
  ErrorCode Apply() override {
    const auto suites = Suites();
    if (suites.empty()) return kSuccess;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ErrorCode result = kSuccess;
    for (auto suite = suites.rbegin(); suite != suites.rend() && result == kSuccess; ++suite) {
      result = static_cast<IFakeSuite*>(suite->get())->Apply();
      // Set while the sequence is still open, so the error is already in place when the sequence
      // ends. The failing dispatch test relies on this for the rollback and for reading kFailure
      // afterwards.
      ErrorUtils::PMSetGlobalErrorCode(result);
    }
    // Reached after a failure too, because the loop only stops and does not return; a sequence
    // that was begun is thus ended on both paths.
    CmdUtils::EndCommandSequence(sequence);
    return result;
  }

private:
  // The pointers come back as IPMUnknown. The callers' static_cast to IFakeSuite depends on the
  // integrator having been asked for kItemSuiteIID, so the IID and the casts must change together.
  std::vector<InterfacePtr<IPMUnknown>> Suites() const {
    InterfacePtr<IIntegratorTarget> target(this, IID_IINTEGRATORTARGET);
    return target ? target->GetTarget(kItemSuiteIID) : std::vector<InterfacePtr<IPMUnknown>>();
  }
};

class ItemCSB final : public CPMUnknown<IFakeSuite> {
public:
  explicit ItemCSB(IPMUnknown* boss) : CPMUnknown(boss) {}

  // A missing target or null list gives "layout none", while an empty list would give "layout []",
  // so the two can be told apart in a failed comparison.
  std::string Describe() const override {
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    std::unique_ptr<UIDList> items = target ? target->GetUIDList() : nullptr;
    return items ? "layout " + ItemsText(items->GetUIDs()) : "layout none";
  }

  // Deletes just the first selected item and then answers the result the test set, whatever became
  // of the deletion. With {a, b} selected, a goes and b stays.
  ErrorCode Apply() override {
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    std::unique_ptr<UIDList> items = target ? target->GetUIDList() : nullptr;
    if (items && !items->IsEmpty()) {
      InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
      remove->SetItemList(UIDList(items->GetRef(0)));
      CmdUtils::ProcessCommand(remove);
    }
    return gConcreteResult;
  }
};

// Serves both the item and the text suite IID on the text selection, so a text selection answers
// the item suite's dispatch as well.
class TextCSB final : public CPMUnknown<IFakeSuite> {
public:
  explicit TextCSB(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Writes the range half-open: story 12 with positions 1 to 4 gives "text 12 [1, 4)", and a caret
  // repeats its position. A null model reference is checked first and gives "text none".
  std::string Describe() const override {
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    if (!target || target->GetTextModelRef().IsNull()) return "text none";
    return "text " + std::to_string(target->GetTextModelRef().GetUID()) + " [" + std::to_string(target->GetStart()) +
           ", " + std::to_string(target->GetEnd()) + ")";
  }

  ErrorCode Apply() override { return gConcreteResult; }
};

// Journals "test: changed <what the item suite describes>" and "test: attribute text <0|1> item
// <0|1>"; "front none" replaces the description without a front document.
class JournalingObserver final : public ActiveSelectionObserver {
public:
  // The IID given to the base is the one Resources() adds the observer under and AttachObserver()
  // queries; the three must agree.
  explicit JournalingObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, kObserverIID) {}

protected:
  void OnSelectionChanged(const SelectionMessage*) override {
    InterfacePtr<IPMUnknown> selection(QueryAbstractSelection());
    InterfacePtr<IFakeSuite> suite(selection, kItemSuiteIID);
    Journal::Write("test", "changed " + (suite ? suite->Describe() : std::string("front none")));
  }
  // Reports the two suites separately: a message that affected only the text suite writes
  // "attribute text 1 item 0".
  void OnSelectionAttributeChanged(const SelectionMessage* message) override {
    Journal::Write("test", std::string("attribute text ") + (message->WasSuiteAffected(kTextSuiteIID) ? "1" : "0") +
                               " item " + (message->WasSuiteAffected(kItemSuiteIID) ? "1" : "0"));
  }
};

HS_REGISTER_IMPLEMENTATION(ItemASB, kItemASBImpl);
HS_REGISTER_IMPLEMENTATION(ItemCSB, kItemCSBImpl);
HS_REGISTER_IMPLEMENTATION(TextCSB, kTextCSBImpl);
HS_REGISTER_IMPLEMENTATION(JournalingObserver, kObserverImpl);

// Adds the fakes to existing bosses. The same kItemSuiteIID gets a different implementation on the
// abstract, layout and text selection, which is what lets one query work on each of them.
PlugInResources Resources() {
  PlugInResources r;
  r.id = PluginID(0x7E1600);
  r.name = "selection test";
  r.addIns = {
      {kAbstractSelectionBoss, {{kItemSuiteIID, kItemASBImpl}}},
      {kLayoutSelectionBoss, {{kItemSuiteIID, kItemCSBImpl}}},
      {kTextSelectionBoss, {{kItemSuiteIID, kTextCSBImpl}, {kTextSuiteIID, kTextCSBImpl}}},
      {kApplicationBoss, {{kObserverIID, kObserverImpl}}},
  };
  return r;
}

}  // namespace

void SetConcreteResult(ErrorCode result) { gConcreteResult = result; }

UIDList Items(IDataBase* db, const std::vector<UID>& items) {
  UIDList list(db);
  for (UID uid : items) list.Append(uid);
  return list;
}

// The text starts as "[", so a size above 1 means an item was already written and a comma is due:
// {4, 9} grows from "[4" to "[4, 9" and ends as "[4, 9]". An empty list gives "[]".
std::string ItemsText(const std::vector<UID>& items) {
  std::string text = "[";
  for (UID uid : items) text += (text.size() > 1 ? ", " : "") + std::to_string(uid);
  return text + "]";
}

// db is read from builder, so builder must stay declared before it. The inserted text has 13
// characters; the story's own final character makes the 14 units the range tests count on.
SelectionDocument::SelectionDocument() : db(builder.GetDataBase()) {
  const UID spread = builder.GetSpreads().front();
  a = builder.AddFrame(spread, {10, 10, 100, 100});
  b = builder.AddFrame(spread, {110, 10, 200, 100});
  c = builder.AddFrame(spread, {210, 10, 300, 100});
  TextBuilder text(builder);
  textFrame = text.AddTextFrame(spread, {10, 200, 300, 400});
  story = text.StoryOf(textFrame);
  text.Insert(story, 0, "Selected text");
}

// plugin_ keeps the address of resources_, so resources_ must be declared first. host_ is declared
// last and therefore destroyed first, while the plug-in it loaded still exists.
SelectionFixture::SelectionFixture() : resources_(Resources()), plugin_(&resources_) {
  gConcreteResult = kSuccess;
  host_.LoadPlugIn(&plugin_);
}

SelectionFixture::~SelectionFixture() { gConcreteResult = kSuccess; }

void SelectionFixture::AttachObserver() {
  InterfacePtr<IObserver> observer(host_->GetApplicationBoss(), kObserverIID);
  observer->AutoAttach();
}

// The reference added here belongs to the caller, who hands the result to an InterfacePtr to have
// it released. Null when there is no active context or it has no selection.
IPMUnknown* SelectionFixture::QueryContextSelection() {
  InterfacePtr<IActiveContext> context(host_.GetHost().GetSession(), IID_IACTIVECONTEXT);
  IPMUnknown* selection = context ? context->GetContextSelection() : nullptr;
  if (selection) selection->AddRef();
  return selection;
}

InterfacePtr<IFakeSuite> SelectionFixture::ContextItemSuite() {
  InterfacePtr<IPMUnknown> selection(QueryContextSelection());
  return InterfacePtr<IFakeSuite>(selection, kItemSuiteIID);
}

}  // namespace selectiontest
