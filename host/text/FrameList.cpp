// A story's composition kept between queries (the frame list), its composer (0x241) and its
// composed-line strand.
//
// The composition is current while the story's database has not changed since it was made
// (the database's change count). A text command brackets its change with BeginTextChange and
// EndTextChange: when nothing else changed in between, the composition stays usable up to the
// paragraph holding the change's first index, and only the rest is recomposed. Any other change
// (attributes applied outside a text command, geometry, threading, undo, redo) damages it from 0.

#include "host/database/DataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineStrand.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/TextFrames.h"

#include <algorithm>
#include <utility>

namespace hs {

namespace {

// The cast relies on the database being the host's DataBase. Without a database the count is 0.
uint64 ChangeCountOf(IDataBase* db) { return db ? static_cast<DataBase*>(db)->GetChangeCount() : 0; }

class FrameList final : public CPMUnknown<IFrameList> {
public:
  explicit FrameList(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Answers -1 when the composition is current, 0 when all of it must be made again, and otherwise
  // the index where the damage starts. A change count that differs from the stamp overrides
  // damagedFrom_.
  int32 GetFirstDamagedIndex() const override {
    if (!composed_ || stamp_ != ChangeCountOf(GetDataBase())) return 0;
    return damagedFrom_;
  }
  int32 GetFrameCount() const override { return static_cast<int32>(Frames().size()); }
  UID GetNthFrameUID(int32 n) const override {
    const std::vector<UID> frames = Frames();
    return n >= 0 && n < static_cast<int32>(frames.size()) ? frames[static_cast<size_t>(n)] : kInvalidUID;
  }
  UID GetFrameHolding(int32 index) override {
    // May compose the story first, so the answer reflects the current text.
    const text::Composition& composition = GetComposition();
    const int32 line = composition.LineAt(index);
    if (line < 0) return kInvalidUID;
    // A negative frame index would become a huge size_t here and fail the range test below, giving
    // kInvalidUID.
    const size_t frame = static_cast<size_t>(composition.lines[static_cast<size_t>(line)].frame);
    return frame < composition.frames.size() ? composition.frames[frame].frame : kInvalidUID;
  }

  const text::Composition& GetComposition() override {
    const int32 damaged = GetFirstDamagedIndex();
    if (damaged < 0) return composition_;
    IDataBase* db = GetDataBase();
    const UID story = GetUIDRef().GetUID();
    // Damage past 0 lets Recompose take over the old composition and reuse its start; damage at 0
    // leaves nothing to reuse. The result lands in the same member, so references handed out
    // earlier see the new content.
    composition_ = damaged > 0 ? text::Recompose(db, story, std::move(composition_), damaged) : text::ComposeStory(db, story);
    composed_ = true;
    damagedFrom_ = -1;
    // Read after composing, so a count raised during composition does not make the result look
    // stale at once.
    stamp_ = ChangeCountOf(db);
    return composition_;
  }

  void BeginTextChange(int32 index) override {
    // Must run before the text changes. If the composition is already out of date, tracking stays
    // off and the differing stamp keeps the damage at 0.
    tracking_ = composed_ && stamp_ == ChangeCountOf(GetDataBase());
    // Keeps the lowest start of damage not yet recomposed: with 40 pending, a change at 12 gives
    // 12, and a later one at 60 leaves 12. A negative index counts as 0.
    if (tracking_) damagedFrom_ = damagedFrom_ < 0 ? std::max(index, 0) : std::min(damagedFrom_, std::max(index, 0));
  }
  void EndTextChange() override {
    // Must run after the change. Taking the new count accepts the command's own changes; without
    // this the stamps would differ and the whole story would be composed again.
    if (tracking_) stamp_ = ChangeCountOf(GetDataBase());
    tracking_ = false;
  }

private:
  // Asks for the story's frames afresh, so counting frames or getting the nth one does not compose
  // anything.
  std::vector<UID> Frames() const { return text::FramesOf(GetDataBase(), GetUIDRef().GetUID()); }

  text::Composition composition_;
  bool composed_ = false;
  bool tracking_ = false;
  // The database's change count for which composition_ and damagedFrom_ hold.
  uint64 stamp_ = 0;
  // First damaged text index, or -1 when nothing is damaged; meaningful only while stamp_ matches.
  int32 damagedFrom_ = -1;
};

class FrameListComposer final : public CPMUnknown<IFrameListComposer> {
public:
  explicit FrameListComposer(IPMUnknown* boss) : CPMUnknown(boss) {}
  void RecomposeThruLastFrame() override {
    InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
    // Called for its effect, the result being dropped; a current composition is left as it is.
    if (frames) frames->GetComposition();
  }
};

class ComposedLineStrand final : public CPMUnknown<IComposedLineStrand> {
public:
  explicit ComposedLineStrand(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetLineCount() override { return static_cast<int32>(Composition().lines.size()); }
  int32 GetLineIndexHolding(int32 textIndex) override { return Composition().LineAt(textIndex); }
  // An index that no line holds gives a negative line index, which QueryLine turns into null.
  IComposedLine* QueryLineHolding(int32 textIndex) override { return QueryLine(GetLineIndexHolding(textIndex)); }
  IFrameList* QueryFrameList() const override { return InterfacePtr<IFrameList>(this, IID_IFRAMELIST).forget(); }

  IComposedLine* QueryLine(int32 lineIndex) override {
    const text::Composition& composition = Composition();
    if (lineIndex < 0 || lineIndex >= static_cast<int32>(composition.lines.size())) return nullptr;
    const text::ComposedLine& line = composition.lines[static_cast<size_t>(lineIndex)];
    IDataBase* db = GetDataBase();
    const UID story = GetUIDRef().GetUID();
    IComposedLine::Setup setup;
    setup.story = GetUIDRef();
    setup.lineIndex = lineIndex;
    const size_t frame = static_cast<size_t>(line.frame);
    setup.frame = frame < composition.frames.size() ? composition.frames[frame].frame : kInvalidUID;
    text::LineGlyphs glyphs = text::GlyphsOf(db, story, line);
    setup.glyphs = std::move(glyphs.ids);
    setup.advances = std::move(glyphs.advances);
    // Asked once, when the line object is made; the object keeps this answer.
    setup.flagged = Faults::Running()->IsFlaggedLine(db, story, lineIndex);
    IComposedLine* made = CreateObject2<IComposedLine>(kComposedLineBoss);
    // The new object's reference goes to the caller; when creation fails the caller gets null.
    if (made) made->Set(line, std::move(setup));
    return made;
  }

private:
  const text::Composition& Composition() {
    // Returned when the object has no frame list, so that callers see zero lines and need no null
    // check.
    static const text::Composition kNone;
    InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
    // The composition belongs to the frame list on this same object, so the reference outlives the
    // local pointer.
    return frames ? frames->GetComposition() : kNone;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FrameList, kFrameListImpl);
HS_REGISTER_IMPLEMENTATION(FrameListComposer, kFrameListComposerImpl);
HS_REGISTER_IMPLEMENTATION(ComposedLineStrand, kComposedLineStrandImpl);

}  // namespace hs
