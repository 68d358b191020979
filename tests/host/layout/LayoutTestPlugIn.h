#pragma once
// A fixture for the layout tests: the document-test plug-in (page blobs, a database observer on
// documents) plus an observer on documents that journals what it receives, and a document that
// holds every kind of place an item can have.

#include "../documents/DocumentTestPlugIn.h"

#include "host/base/UIDList.h"
#include "host/framework/CObserver.h"
#include "host/notify/ISubject.h"
#include "host/testing/DocBuilder.h"

#include <string>
#include <vector>

namespace layouttest {

using namespace hs;

inline constexpr PMIID kLayoutObserverIID{0x7E9A01};

// Journals "test: Update <protocol> change <class>" (with " state <s> items [..]" when the
// change comes from a command) and "test: LazyUpdate <protocol>".
class LayoutObserver final : public CObserver {
public:
  explicit LayoutObserver(IPMUnknown* boss) : CObserver(boss, kLayoutObserverIID) {}
  void Update(ClassID change, ISubject* subject, ProtocolID protocol, void* changedBy) override;
  void LazyUpdate(ISubject* subject, ProtocolID protocol, const LazyNotificationData* data) override;
};

// "[1, 2, 3]".
std::string ItemsText(const UIDList& items);
// hs::Dump without its first line (the database line, whose modified mark undo sets).
std::string ObjectsOf(IDataBase& db);

// A host with the plug-ins loaded and a temporary folder.
class LayoutFixture {
public:
  LayoutFixture();
  ~LayoutFixture();

  TestHost& Host() { return host_; }
  DocumentManager& Documents() { return host_->GetDocuments(); }
  IDFile File(const std::string& name) const { return IDFile(folder_.Path() / name); }
  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }
  void ClearJournal() { host_.GetJournal().Clear(); }
  // Attaches the document's observer to its subject under the protocol.
  void Observe(const UIDRef& document, ProtocolID protocol, ISubject::AttachmentKind kind);
  // Registers the document-test plug-in's database observer with the document.
  void ObserveCreations(const UIDRef& document);
  // Undoes the newest step of the document's database.
  bool Undo(IDataBase* db);
  bool Redo(IDataBase* db);

private:
  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
  TestTemporaryHome folder_;
};

// Facing pages, 612 x 792, three pages: spread 1 holds page 1 (right), spread 2 pages 2 (left)
// and 3 (right), 72 points below spread 1 on the pasteboard. On "Layer 1":
//  - spread 1: frame a on page 1, frame guide in the guide part on page 1;
//  - spread 2: group outer = [frame b (page 2), group inner = [frame c, frame d] (page 3)], then
//    frame pasteboard left of page 2;
//  - the master spread: frame master on its first page.
struct LayoutDocument {
  LayoutDocument();

  DocBuilder builder;
  IDataBase* db;
  UID spread1, spread2, master;
  UID page1, page2, page3, masterPage1, masterPage2;
  UID a, guide, b, c, d, inner, outer, pasteboard, onMaster;
};

}  // namespace layouttest
