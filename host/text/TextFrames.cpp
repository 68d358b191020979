// The text frame's data (0xCA12, persistent; 0xCA13 and 0x256 answer from it) and the story's
// frame thread.
//
// Stored forms: the text frame: its story UID and its host check (bool16); the frame list: a
// uint32 count and the frame UIDs.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/text/IFrameList.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextFrameStoryRef.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/TextFrames.h"

#include <algorithm>

namespace hs {

namespace {

// Stores which story the frame shows and its host check. Text start and span are not stored but
// looked up in the story's composition on each call. The frame's link to its story and the story's
// list of frames are separate records: SetStoryUID changes only the first.
class TextFrameColumn final : public CPMUnknown<ITextFrameColumn> {
public:
  explicit TextFrameColumn(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetStoryUID() const override { return story_; }
  int32 TextStart() const override { return Composed().start; }
  int32 TextSpan() const override { return Composed().span; }
  int32 GetFrameListCount() const override { return static_cast<int32>(Frames().size()); }
  UID GetFrameListUID(int32 n) const override { return layout::UIDAt(Frames(), n); }
  // A text frame of the stand-in is one column: column 1 is the frame itself.
  UID GetColumnAt(int32 index) const override { return index == 1 ? GetUIDRef().GetUID() : kInvalidUID; }
  bool16 GetHostCheck() const override { return hostCheck_; }
  void SetHostCheck(bool16 check) override {
    // PreDirty comes before the assignment, while the old value is still in place; the other
    // setters keep the same order.
    PreDirty();
    // Any nonzero value is stored as kTrue.
    hostCheck_ = check != kFalse ? kTrue : kFalse;
  }
  void SetStoryUID(UID story) override {
    PreDirty();
    story_ = story;
  }
  IFrameList* QueryFrameList() const override {
    // forget gives the reference to the caller, who must release it; otherwise the temporary
    // pointer would drop it on return.
    return InterfacePtr<IFrameList>(UIDRef(GetDataBase(), story_), IID_IFRAMELIST).forget();
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    // The same code reads and writes. The local carries story_ out when writing and brings the
    // stored value in when reading, so the assignment back matters only for reading. The order of
    // the two transfers is the stored form.
    uint32 story = story_;
    stream->XferUInt32(story);
    story_ = story;
    stream->XferBool(hostCheck_);
  }

private:
  std::vector<UID> Frames() const { return text::FramesOf(GetDataBase(), story_); }
  // This frame's share of the story's composition.
  text::ComposedFrame Composed() const {
    // The story UID is looked up in the frame's own database, so frame and story must live in the
    // same one.
    InterfacePtr<IFrameList> frames(UIDRef(GetDataBase(), story_), IID_IFRAMELIST);
    if (!frames) return {};
    for (const text::ComposedFrame& frame : frames->GetComposition().frames) {
      if (frame.frame == GetUIDRef().GetUID()) return frame;
    }
    // A frame that the composition does not list answers with a default share, as does one whose
    // story has no frame list.
    return {};
  }

  UID story_ = kInvalidUID;
  bool16 hostCheck_ = kFalse;
};

class TextFrameStoryRef final : public CPMUnknown<ITextFrameStoryRef> {
public:
  explicit TextFrameStoryRef(IPMUnknown* boss) : CPMUnknown(boss) {}
  UIDRef GetStoryRef() const override {
    InterfacePtr<ITextFrameColumn> column(this, IID_ITEXTFRAMECOLUMN);
    // The column stores a bare UID; pairing it with this frame's database makes a full reference.
    // Without a column the reference is empty.
    return column ? UIDRef(GetDataBase(), column->GetStoryUID()) : UIDRef();
  }
};

// Keeps the frames of a story in order, as a persistent list of UIDs.
class StoryFrameList final : public CPMUnknown<IStoryFrameList> {
public:
  explicit StoryFrameList(IPMUnknown* boss) : CPMUnknown(boss) {}
  const std::vector<UID>& GetFrames() const override { return frames_; }
  void SetFrames(const std::vector<UID>& frames) override {
    // Setting the same list again does not mark the object as changed. Order counts: {5, 9} and
    // {9, 5} are different lists.
    if (frames == frames_) return;
    PreDirty();
    frames_ = frames;
  }
  void ReadWrite(IPMStream* stream, ImplementationID) {
    // The list passes through plain uint32 values because that is what the transfer takes; when
    // reading, the values replace the frames copied in here.
    std::vector<uint32> values(frames_.begin(), frames_.end());
    layout::TransferUInt32List(stream, values);
    frames_.assign(values.begin(), values.end());
  }

private:
  std::vector<UID> frames_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextFrameColumn, kTextFrameColumnImpl);
// Only this class is registered without persistence: it answers from the column and stores
// nothing.
HS_REGISTER_IMPLEMENTATION(TextFrameStoryRef, kTextFrameStoryRefImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(StoryFrameList, kStoryFrameListImpl);

}  // namespace hs
