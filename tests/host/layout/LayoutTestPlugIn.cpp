/*
 * Loads a test plug-in into a host, turns notifications into journal text, and builds the sample
 * document that the layout tests share. The fixture adds an observer to the document class; once
 * Observe has attached it to a protocol, each notification becomes one line in the "test" journal,
 * which tests compare as plain strings. ItemsText and ObjectsOf give item lists and whole
 * databases a comparable text form. The fixture must exist before a document is built, since the
 * observer is registered when the plug-in is loaded.
 */
#include "LayoutTestPlugIn.h"

#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/Dump.h"
#include "host/database/IDatabaseObserver.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

namespace layouttest {

namespace {

constexpr ImplementationID kLayoutObserverImpl{0x7E9A11};

// Names the protocols whose changedBy pointer is a command. Update casts that pointer without a
// further check, so adding a protocol that passes something else would be undefined behaviour.
bool FromCommand(ProtocolID protocol) { return protocol == IID_ICOMMANDMGR || protocol == IID_IITEMSADDED; }

InterfacePtr<ICommandHistory> History() {
  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
}

}  // namespace

std::string ItemsText(const UIDList& items) {
  std::string out = "[";
  for (int32 i = 0; i < items.Length(); ++i) out += (i ? ", " : "") + std::to_string(items.At(i));
  return out + "]";
}

std::string ObjectsOf(IDataBase& db) {
  const std::string dump = Dump(db);
  // Drops the dump's first line, so two dumps can be equal even if that line differs. Without a
  // line break, find returns npos, adding 1 wraps to 0, and the whole text is kept.
  return dump.substr(dump.find('\n') + 1);
}

void LayoutObserver::Update(ClassID change, ISubject*, ProtocolID protocol, void* changedBy) {
  std::string text = "Update " + ToHex(protocol) + " change " + ToHex(change);
  if (FromCommand(protocol) && changedBy) {
    auto* command = static_cast<ICommand*>(changedBy);
    const UIDList* items = command->GetItemList();
    // A command without an item list is written as "[]", the same as one with an empty list.
    text += " state " + std::to_string(command->GetCommandState()) + " items " + (items ? ItemsText(*items) : "[]");
  }
  Journal::Write("test", text);
}

void LayoutObserver::LazyUpdate(ISubject*, ProtocolID protocol, const LazyNotificationData*) {
  Journal::Write("test", "LazyUpdate " + ToHex(protocol));
}

HS_REGISTER_IMPLEMENTATION(LayoutObserver, kLayoutObserverImpl);

LayoutFixture::LayoutFixture() : resources_(doctest::Resources()), plugin_(&resources_) {
  // The observer must be in the resources before LoadPlugIn runs, and the plug-in is given only
  // their address, so the resources have to stay alive with it.
  resources_.addIns.push_back({kDocBoss, {{kLayoutObserverIID, kLayoutObserverImpl}}});
  host_.LoadPlugIn(&plugin_);
}

LayoutFixture::~LayoutFixture() = default;

void LayoutFixture::Observe(const UIDRef& document, ProtocolID protocol, ISubject::AttachmentKind kind) {
  InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
  InterfacePtr<IObserver> observer(document, kLayoutObserverIID);
  subject->AttachObserver(observer, protocol, kLayoutObserverIID, kind);
}

void LayoutFixture::ObserveCreations(const UIDRef& document) {
  InterfacePtr<IDatabaseObserver> observer(document, doctest::kDbObserverIID);
  document.GetDataBase()->AddObserver(observer);
}

bool LayoutFixture::Undo(IDataBase* db) { return History()->Undo(db); }
bool LayoutFixture::Redo(IDataBase* db) { return History()->Redo(db); }

// Three facing pages make two spreads: page 1 alone, then pages 2 and 3. The database is read from
// the builder in the initializer list, so the builder must be declared before it.
LayoutDocument::LayoutDocument() : builder(DocumentSetup{612, 792, true, 3}), db(builder.GetDataBase()) {
  const std::vector<UID> spreads = builder.GetSpreads();
  spread1 = spreads.at(0);
  spread2 = spreads.at(1);
  master = builder.GetMasterSpreads().at(0);
  page1 = builder.GetPagesOf(spread1).at(0);
  page2 = builder.GetPagesOf(spread2).at(0);
  page3 = builder.GetPagesOf(spread2).at(1);
  masterPage1 = builder.GetPagesOf(master).at(0);
  masterPage2 = builder.GetPagesOf(master).at(1);
  a = builder.AddFrame(spread1, {100, 100, 200, 200});
  guide = builder.AddFrame(spread1, {300, 300, 400, 400}, 0, kInvalidUID, true);
  b = builder.AddFrame(spread2, {50, 50, 150, 150});
  c = builder.AddFrame(spread2, {700, 100, 800, 200});
  d = builder.AddFrame(spread2, {900, 300, 1000, 400});
  pasteboard = builder.AddFrame(spread2, {-300, 100, -200, 200});
  // The inner group has to exist before the outer one can take its UID.
  inner = builder.AddGroup({c, d});
  outer = builder.AddGroup({b, inner});
  onMaster = builder.AddFrame(master, {10, 10, 60, 60});
  // This comes last, so the whole sample content belongs to the saved state.
  builder.MarkSaved();
}

}  // namespace layouttest
