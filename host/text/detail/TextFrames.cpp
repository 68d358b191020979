/*
 * Two links are kept in step here: a text frame names its story in its column, and the story lists
 * its frames in thread order. Joining, splitting and duplicating rewrite both sides; ForgetFrames,
 * which must run while the items still exist, rewrites the lists and deletes the stories left
 * without frames. Duplicating goes from FinishDuplicate through PasteStoryText to the paste path,
 * which can lead back here for frames inside inlines. A static set of the stories being copied
 * ends that recursion.
 */
#include "host/text/detail/TextFrames.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/commands/data/IUIDListData.h"
#include "host/database/DataBase.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/services/SignalMgr.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/PasteData.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace hs::text {

namespace {

// The manager is reference counted: the reference held since new is dropped once the send returns.
void SendSignal(ServiceID signal, IDataBase* db, PMIID iid, IPMUnknown* data) {
  Journal::Write("story-signal", ToHex(signal));
  auto* manager = new SignalMgr(signal, db);
  manager->AddData(iid, data);
  SignalMgr::Send(*manager);
  manager->Release();
}

InterfacePtr<ITextFrameColumn> Column(IDataBase* db, UID frame) {
  return InterfacePtr<ITextFrameColumn>(UIDRef(db, frame), IID_ITEXTFRAMECOLUMN);
}

InterfacePtr<ITextModel> Model(IDataBase* db, UID story) { return InterfacePtr<ITextModel>(UIDRef(db, story), IID_ITEXTMODEL); }

// The stories whose text is being pasted into a copy (by database).
std::set<std::pair<IDataBase*, UID>>& CopyingStories() {
  // The database is part of the key because a UID identifies an object only within its own
  // database.
  static std::set<std::pair<IDataBase*, UID>> copying;
  return copying;
}

}  // namespace

UID NewStory(IDataBase* db, bool signal) {
  const UID story = layout::NewObject(db, kTextStoryBoss);
  if (story == kInvalidUID || !signal) return story;
  InterfacePtr<IUIDData> data(static_cast<IUIDData*>(CreateObject(kStorySignalDataBoss, IID_ISTORYSIGNALUIDDATA)));
  if (data) data->Set(UIDRef(db, story));
  SendSignal(kStoryCreatedSignal, db, IID_ISTORYSIGNALUIDDATA, data);
  return story;
}

// The stories are deleted before the signal is sent, so its receivers get UIDs of objects that no
// longer exist. One signal covers the whole batch.
void DeleteStories(IDataBase* db, const std::vector<UID>& stories) {
  if (stories.empty()) return;
  UIDList list(db);
  for (UID story : stories) {
    list.Append(story);
    db->DeleteUID(story);
  }
  InterfacePtr<IUIDListData> data(static_cast<IUIDListData*>(CreateObject(kStorySignalDataBoss, IID_ISTORYSIGNALUIDLISTDATA)));
  if (data) data->Set(list);
  SendSignal(kStoriesDeletedSignal, db, IID_ISTORYSIGNALUIDLISTDATA, data);
}

std::vector<UID> FramesOf(IDataBase* db, UID story) {
  InterfacePtr<IStoryFrameList> list(UIDRef(db, story), IID_ISTORYFRAMELIST);
  return list ? list->GetFrames() : std::vector<UID>();
}

void SetFrames(IDataBase* db, UID story, const std::vector<UID>& frames) {
  if (InterfacePtr<IStoryFrameList> list{UIDRef(db, story), IID_ISTORYFRAMELIST}) list->SetFrames(frames);
}

UID NewTextFrame(IDataBase* db, UID graphicFrame, UID story) {
  const UID frame = layout::NewObject(db, kMultiColumnItemBoss);
  if (frame == kInvalidUID) return frame;
  // The frame names its story before it enters the hierarchy, so code that meets it as a child can
  // already look the story up.
  Column(db, frame)->SetStoryUID(story);
  layout::AddChild(db, graphicFrame, frame);
  std::vector<UID> frames = FramesOf(db, story);
  frames.push_back(frame);
  SetFrames(db, story, frames);
  return frame;
}

UID TextFrameOf(IDataBase* db, UID item) {
  if (!db || !db->IsValidUID(item)) return kInvalidUID;
  if (db->GetClass(item) == kMultiColumnItemBoss) return item;
  // Looks at direct children only, and the first match wins.
  for (UID child : layout::ChildrenOf(db, item)) {
    if (db->GetClass(child) == kMultiColumnItemBoss) return child;
  }
  return kInvalidUID;
}

UID StoryOf(IDataBase* db, UID textFrame) {
  InterfacePtr<ITextFrameColumn> column = Column(db, textFrame);
  return column ? column->GetStoryUID() : kInvalidUID;
}

bool ThreadFrames(IDataBase* db, UID first, UID second) {
  const UID a = TextFrameOf(db, first);
  const UID b = TextFrameOf(db, second);
  const UID storyA = StoryOf(db, a);
  const UID storyB = StoryOf(db, b);
  // Two frames of one story are refused too: the join ends by deleting the second story, which
  // would then be the first one as well.
  if (a == kInvalidUID || b == kInvalidUID || storyA == kInvalidUID || storyB == kInvalidUID || storyA == storyB) {
    layout::Refuse("thread: the items are not two text frames of different stories");
    return false;
  }
  // A thread's span counts its terminator, so span - 1 is both the length to take and the place to
  // insert. With a target span of 6 and a source span of 4, 3 units go in at position 5, ahead of
  // the target's terminator.
  InterfacePtr<ITextModel> target = Model(db, storyA);
  InterfacePtr<ITextModel> source = Model(db, storyB);
  // The owned items move with their anchors: the second story is deleted after the join.
  CopyText(db, source->GetData(), 0, source->GetPrimaryStoryThreadSpan() - 1, storyA, target->GetPrimaryStoryThreadSpan() - 1,
           true);
  std::vector<UID> frames = FramesOf(db, storyA);
  const std::vector<UID> moved = FramesOf(db, storyB);
  // The moved frames go directly after the first frame: [f1, f2] joined at f1 with [g1] becomes
  // [f1, g1, f2].
  auto at = std::find(frames.begin(), frames.end(), a);
  frames.insert(at == frames.end() ? frames.end() : at + 1, moved.begin(), moved.end());
  for (UID frame : moved) Column(db, frame)->SetStoryUID(storyA);
  SetFrames(db, storyA, frames);
  // By now the moved frames name the first story; emptying this list as well leaves no link to the
  // second story when it is deleted.
  SetFrames(db, storyB, {});
  DeleteStories(db, {storyB});

  InterfacePtr<ICommand> threaded(CmdUtils::CreateCommand(kStoryThreadedCmdBoss));
  if (threaded) {
    InterfacePtr<IUIDData>(threaded, IID_IUIDDATA)->Set(UIDRef(db, storyA));
    threaded->SetItemList(UIDList(UIDRef(db, storyA)));
    CmdUtils::ProcessCommand(threaded);
  }
  return true;
}

bool UnthreadFrame(IDataBase* db, UID item) {
  const UID frame = TextFrameOf(db, item);
  const UID story = StoryOf(db, frame);
  InterfacePtr<ITextFrameColumn> column = Column(db, frame);
  if (!column || story == kInvalidUID) {
    layout::Refuse("unthread: the item is not a text frame");
    return false;
  }
  if (column->GetHostCheck()) {
    layout::Refuse("unthread: the frame's host check blocks it");
    return false;
  }
  std::vector<UID> frames = FramesOf(db, story);
  if (frames.size() < 2) {
    layout::Refuse("unthread: the frame is the only frame of its story");
    return false;
  }
  std::erase(frames, frame);
  SetFrames(db, story, frames);
  // NewStory sends its signal before the frame is attached, so receivers see the story without
  // this frame. The old text stays with the old story and its remaining frames.
  const UID fresh = NewStory(db);
  column->SetStoryUID(fresh);
  SetFrames(db, fresh, {frame});
  return true;
}

void ForgetFrames(IDataBase* db, const std::vector<UID>& items) {
  // Grouped by story, so that a story losing several frames has its list rewritten once. Text
  // frames without a story gather under kInvalidUID and are passed over below.
  std::map<UID, std::vector<UID>> leaving;
  for (UID item : items) {
    if (!db->IsValidUID(item)) continue;
    std::vector<UID> tree = layout::DescendantsOf(db, item);
    tree.push_back(item);
    for (UID uid : tree) {
      if (db->GetClass(uid) == kMultiColumnItemBoss) leaving[StoryOf(db, uid)].push_back(uid);
    }
  }
  std::vector<UID> emptied;
  for (const auto& [story, gone] : leaving) {
    if (!db->IsValidUID(story)) continue;
    std::vector<UID> frames = FramesOf(db, story);
    // Removal goes by membership, so a frame collected twice (an item given together with its
    // ancestor) does no harm.
    std::erase_if(frames, [&gone = gone](UID f) { return std::find(gone.begin(), gone.end(), f) != gone.end(); });
    SetFrames(db, story, frames);
    if (frames.empty()) emptied.push_back(story);
  }
  DeleteStories(db, emptied);
}

void FinishDuplicate(IDataBase* db, const std::vector<UID>& sources, const std::vector<UID>& copies) {
  // The copied text frames, by the frame they were copied from.
  std::map<UID, UID> copyOf;
  // Originals and copies are paired by their place in the two trees, which relies on both being
  // listed in the same order. The items themselves are put in front because they may be text
  // frames.
  for (std::size_t i = 0; i < sources.size() && i < copies.size(); ++i) {
    std::vector<UID> from = layout::DescendantsOf(db, sources[i]);
    std::vector<UID> to = layout::DescendantsOf(db, copies[i]);
    from.insert(from.begin(), sources[i]);
    to.insert(to.begin(), copies[i]);
    for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
      if (db->GetClass(from[k]) == kMultiColumnItemBoss) copyOf[from[k]] = to[k];
    }
  }
  // Stories being copied further up (a text frame inside an inline of the story it shows): their
  // copied frames keep showing them, so that copying ends.
  std::set<UID> done;
  for (const auto& [frame, copy] : copyOf) {
    const UID story = StoryOf(db, frame);
    // The insertion into done comes last in the test, so a story shown by several copied frames is
    // copied once, at the first of them.
    if (story == kInvalidUID || IsCopyingStory(db, story) || !done.insert(story).second) continue;
    const UID fresh = NewStory(db);
    // The text arrives through the paste path: the paste hooks run (under the host hold of the
    // copy that duplicates).
    if (!PasteStoryText(db, story, db, fresh)) {
      // NewStory has already announced the story, so it is removed through DeleteStories, which
      // announces the deletion.
      DeleteStories(db, {fresh});
      continue;
    }
    std::vector<UID> thread;
    // Walks the source's thread, not the map, whose order is by UID. With thread [12, 7, 9], 12
    // copied to 30, 7 to 31 and 9 not copied, the new thread is [30, 31].
    for (UID source : FramesOf(db, story)) {
      auto found = copyOf.find(source);
      if (found == copyOf.end()) continue;
      thread.push_back(found->second);
      Column(db, found->second)->SetStoryUID(fresh);
    }
    SetFrames(db, fresh, thread);
  }
}

bool IsCopyingStory(IDataBase* source, UID story) { return CopyingStories().contains({source, story}); }

bool PasteStoryText(IDataBase* source, UID story, IDataBase* target, UID copy) {
  std::set<std::pair<IDataBase*, UID>>& copying = CopyingStories();
  // The mark belongs to the outer call here, so this return must leave it in place.
  if (!copying.insert({source, story}).second) return false;
  InterfacePtr<ITextModel> from = Model(source, story);
  InterfacePtr<ITextModel> to = Model(target, copy);
  if (from && to) {
    const int32 length = from->GetPrimaryStoryThreadSpan() - 1;
    if (length > 0) to->Paste(0, std::make_shared<PasteData>(source, from->GetData(), 0, length, false));
    // The story's last paragraph keeps its paragraph attributes (held by the final character).
    const StoryData& data = from->GetData();
    const int32 end = from->GetPrimaryStoryThreadSpan() - 1;
    // Read after the paste, which has moved the copy's terminator. The paste stopped short of the
    // source's terminator, so that character's style and overrides have to be carried over by
    // hand; the run lengths stay the copy's own.
    const int32 copyEnd = to->GetPrimaryStoryThreadSpan() - 1;
    for (bool paragraph : {false, true}) {
      const Run last = data.Strand(paragraph).RunN(data.Strand(paragraph).IndexAt(end));
      to->EditData().ChangeRuns(paragraph, copyEnd, 1, [&](Run& run) {
        run.style = last.style;
        run.overrides = last.overrides;
      });
    }
  }
  // An early return added above this line would leave the story marked, and later copies of it
  // would be turned away.
  copying.erase({source, story});
  return from && to;
}

}  // namespace hs::text
