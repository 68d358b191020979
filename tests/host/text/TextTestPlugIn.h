#pragma once
// A fixture for the text tests: a host with a plug-in that defines the content tag (0xC1A09) and
// the insertion-point (0xC1A5B) attribute classes as the model plug-in does (a persistent value
// with a name), and a document with a text builder.

#include "../documents/DocumentTestPlugIn.h"

#include "host/framework/CObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"

#include <optional>
#include <string>

namespace texttest {

using namespace hs;

inline constexpr ClassID kTagAttrBoss{0xC1A09};
inline constexpr ClassID kInsPointAttrBoss{0xC1A5B};
inline constexpr PMIID kTagDataIID{0xC1A06};
inline constexpr PMIID kInsPointDataIID{0xC1A3F};
inline constexpr PMIID kStoryObserverIID{0xC1A32};
// The adornments the test reports add: the tag's and the insertion point's.
inline constexpr ClassID kTagAdornmentBoss{0x18620A};
inline constexpr ClassID kInsPointAdornmentBoss{0x18625D};
// Both test attribute classes bind a report (IID_IATTRREPORT) as the model plug-in's do: with a
// drawing style and a value above 0 it adds (its class, its adornment class, 0); a value of
// kThrowingTagValue throws. It journals "test: report <class> answers" when asked its answers.
inline constexpr int32 kThrowingTagValue = -99;

// The value of a test attribute: a name and a number, both persistent.
class ITestTag : public IPMUnknown {
public:
  virtual void Set(const std::string& name, int32 value) = 0;
  virtual std::string GetName() const = 0;
  virtual int32 GetValue() const = 0;
  // Equal values, ignoring the name (as the plug-in's own equality test does).
  virtual bool IsEqual(const ITestTag* other) const = 0;
};

// The story's content snapshots (0xC1A31) reduced to what the host must get right: a pending
// index, committed by the story's observer with PreDirty first, so that undo restores the
// committed one (the only persistent value).
inline constexpr PMIID kSnapshotIID{0xC1A31};
class ITestSnapshot : public IPMUnknown {
public:
  virtual void SetPending(int32 index) = 0;
  // With a pending index: PreDirty, then it becomes the committed one.
  virtual void Commit() = 0;
  virtual int32 GetIndex() const = 0;
};

// Journals "test: Update 0x202 change <class>" and "test: LazyUpdate 0x202"; Update commits the
// story's snapshots when the hook script says so.
class StoryObserver final : public CObserver {
public:
  explicit StoryObserver(IPMUnknown* boss) : CObserver(boss, kStoryObserverIID) {}
  void Update(ClassID change, ISubject* subject, ProtocolID protocol, void* changedBy) override;
  void LazyUpdate(ISubject* subject, ProtocolID protocol, const LazyNotificationData* data) override;
};

// What the fixture's text-command hooks do. Off (the default) they answer as the host's bases
// and record nothing; recording, each call journals a "hook" entry.
struct HookScript {
  bool record = false;
  // The insert pre-process's answer in place of the typed text.
  std::optional<std::string> insertText;
  // The delete pre-process sets the length to 0 and answers true.
  bool refuseDelete = false;
  // The delete pre-process deletes the story's first character itself, once.
  bool nestedDelete = false;
  // The replace pre-process's answer in place of the new text.
  std::optional<std::string> replaceText;
  // The deletion depth: raised by each delete pre-process, lowered by each delete post-process.
  int32 depth = 0;
  int32 maxDepth = 0;
  // The story observer's Update commits the story's snapshots (0xC1A31).
  bool commitSnapshots = false;
  // Each paste post-process (recording or not) appends the copy utility's host hold for the
  // story's database.
  std::vector<bool> pasteHolds;
};

// The hidden-text object's class (its model data: a test tag).
inline constexpr ClassID kHiddenTextBoss{0xC1A47};
HookScript& Hooks();

// A test owned item that looks after itself (IOwnedItem): its object keeps a thread (dictionary =
// its UID, key 0) as a hidden text does; its memento journals each call ("memento: <operation>")
// and does what the model plug-in's does with the host's text model, register and copy utility.
// With mementos off the item gives only its delete command.
inline constexpr ClassID kOwnedTestBoss{0x7E9D30};
inline constexpr ClassID kOwnedTestMementoBoss{0x7E9D31};
struct OwnedItemScript {
  bool mementos = true;
};
OwnedItemScript& OwnedItems();

// An object of the class anchored at the position of the story (U+FEFF), made in one command as
// the model's create command makes a hidden text: the anchor, the object, its owned-item record
// (and its link, when it is an IOwnedItem), its registration, its thread at the end holding the
// content. kInvalidUID when a step fails.
UID AddThreadOwner(IDataBase* db, UID story, int32 position, ClassID objectClass, const std::string& content);

// hs::Dump without its first line (the database line, whose modified mark undo sets).
std::string ObjectsOf(IDataBase& db);

class TextFixture {
public:
  TextFixture();
  ~TextFixture();

  TestHost& Host() { return host_; }
  IDFile File(const std::string& name) const { return IDFile(folder_.Path() / name); }
  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }
  bool Undo(IDataBase* db);
  bool Redo(IDataBase* db);
  // A new attribute of the test class with the value.
  static InterfacePtr<IPMUnknown> Tag(const std::string& name, int32 value, ClassID tagClass = kTagAttrBoss);
  // Attaches the story's observer to its subject (regular and lazy, protocol 0x202).
  void ObserveStory(const UIDRef& story);

private:
  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
  TestTemporaryHome folder_;
};

}  // namespace texttest
