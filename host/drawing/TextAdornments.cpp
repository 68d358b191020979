/*
 * Walks a page item and what it holds, finds the visible text frames and has the adornments draw
 * on their composed lines. DrawItem passes each text frame to DrawFrame, which has the active
 * global adornments draw a line before DrawRuns handles the runs of that line. For each run with
 * adornments, DrawRuns makes an object that answers for the run's place itself and for glyphs and
 * segment through the line. The port's transform is set for one frame at a time and put back to
 * identity afterwards.
 */
#include "host/drawing/TextAdornments.h"

#include "host/database/DataBase.h"
#include "host/drawing/IAdornedRun.h"
#include "host/drawing/RecordingPort.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/services/ServiceRegistry.h"
#include "host/swatches/IItemVisibility.h"
#include "host/text/AttributeReports.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineStrand.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ILineSegment.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"

#include <algorithm>

namespace hs {

namespace {

// The place of one run within its line. It answers with zeros and a null line until Set is called,
// and then keeps a reference to the line for as long as it lives or until the next Set.
class AdornedRun final : public CPMUnknown<IAdornedRun> {
public:
  explicit AdornedRun(IPMUnknown* boss) : CPMUnknown(boss) {}
  PMReal GetXPosition() const override { return x_; }
  int32 GetTextIndex() const override { return start_; }
  int32 GetCharCount() const override { return count_; }
  // The added reference belongs to the caller, who must release it; OfLine does so by putting the
  // result in an InterfacePtr.
  IComposedLine* QueryLine() const override {
    if (line_) line_->AddRef();
    return line_.get();
  }
  void Set(IComposedLine* line, int32 start, int32 count, PMReal x) override {
    // The new line is referenced before reset lets go of the old one, so setting the same line
    // again cannot drop its last reference.
    if (line) line->AddRef();
    line_.reset(line);
    start_ = start;
    count_ = count;
    x_ = x;
  }

private:
  InterfacePtr<IComposedLine> line_;
  int32 start_ = 0;
  int32 count_ = 0;
  PMReal x_ = 0;
};

// The run's other parts answer for its line.
template <class I>
class RunPart : public CPMUnknown<I> {
public:
  explicit RunPart(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

protected:
  // Goes from this part to the run's IAdornedRun, from there to the line, and asks the line for
  // the same interface. The result is null before Set, and the parts below use it unchecked, so
  // Set must come before any question to them.
  InterfacePtr<I> OfLine() const {
    InterfacePtr<IAdornedRun> run(this, IID_IADORNEDRUN);
    InterfacePtr<IComposedLine> line(run ? run->QueryLine() : nullptr);
    return InterfacePtr<I>(line, I::kDefaultIID);
  }
};

// The answers are those of the whole line, not of the run: an adornment picks out its own glyphs
// with GetTextIndex and GetCharCount of IAdornedRun.
class AdornedRunGlyphs final : public RunPart<IGlyphRun> {
public:
  using RunPart::RunPart;
  int32 GetGlyphCount() const override { return OfLine()->GetGlyphCount(); }
  PMReal GetWidth(int32 which) const override { return OfLine()->GetWidth(which); }
  const int32* GetGlyphIDs() const override { return OfLine()->GetGlyphIDs(); }
  // The line object keeps its positions as long as the run holds the line.
  const float* GetXPositions() const override { return OfLine()->GetXPositions(); }
};

class AdornedRunSegment final : public RunPart<ILineSegment> {
public:
  using RunPart::RunPart;
  PMReal GetTop() const override { return OfLine()->GetTop(); }
  PMReal GetBottom() const override { return OfLine()->GetBottom(); }
};

// An item without the visibility interface counts as visible.
bool IsHidden(IDataBase* db, UID item) {
  InterfacePtr<IItemVisibility> visibility(UIDRef(db, item), IID_IITEMVISIBILITY);
  return visibility && visibility->IsHidden();
}

// The x distance of the text index from the line's origin: the advances of the glyphs before it
// (one glyph per character).
PMReal XOf(const IComposedLine& line, int32 index) {
  // For a line starting at index 10 with advances 5, 6 and 7, index 12 has two glyphs before it
  // and gives 11. The clamp makes an index before the line give 0 and one past its end the full
  // width.
  const std::vector<PMReal>& advances = line.GetGlyphAdvances();
  const auto before = static_cast<std::size_t>(std::clamp(index - line.GetTextIndex(), 0, int32(advances.size())));
  PMReal x = 0;
  for (std::size_t i = 0; i < before; ++i) x += advances[i];
  return x;
}

}  // namespace

// These three make up the run object that DrawRuns creates as kAdornedRunBoss, which is how the
// parts reach each other by interface ID.
HS_REGISTER_IMPLEMENTATION(AdornedRun, kAdornedRunImpl);
HS_REGISTER_IMPLEMENTATION(AdornedRunGlyphs, kAdornedRunGlyphsImpl);
HS_REGISTER_IMPLEMENTATION(AdornedRunSegment, kAdornedRunSegmentImpl);

TextAdornments::TextAdornments(GraphicsData* graphics, RecordingPort* port, DrawMode mode)
    : graphics_(graphics), port_(port), flags_(mode == DrawMode::kScreen ? 0 : kAdornmentPrintFlags) {
  std::vector<std::pair<int32, InterfacePtr<IGlobalTextAdornment>>> found;
  for (IPMUnknown* provider : ServiceRegistry::Running()->FindProviders(kGlobalTextAdornmentService)) {
    InterfacePtr<IGlobalTextAdornment> adornment(provider, IID_IGLOBALTEXTADORNMENT);
    int32 priority = 0;
    // The priority is asked once, here. A provider without the interface, or whose call fails,
    // takes no part in this drawing.
    if (adornment && CallPlugIn("IGlobalTextAdornment::GetPriority", [&] { priority = adornment->GetPriority(); })) {
      found.emplace_back(priority, std::move(adornment));
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& entry : found) globals_.push_back(std::move(entry.second));
}

// Failures are kept too: a class that gives no object, or whose priority call fails, stays in the
// map with a null adornment and is not tried again. The returned reference stays valid while
// further classes are added, because a std::map does not move its elements; DrawRuns relies on
// this.
const TextAdornments::Made& TextAdornments::AdornmentOf(ClassID adornmentClass) {
  auto found = made_.find(adornmentClass);
  if (found != made_.end()) return found->second;
  Made made;
  made.adornment.reset(static_cast<ITextAdornment*>(CreateObject(adornmentClass, IID_ITEXTADORNMENT)));
  if (made.adornment &&
      !CallPlugIn("ITextAdornment::GetPriority", [&] { made.priority = made.adornment->GetPriority(); })) {
    made.adornment.reset();
  }
  return made_.emplace(adornmentClass, std::move(made)).first->second;
}

// A hidden item ends the walk for everything inside it, so a visible frame in a hidden group is
// not adorned.
void TextAdornments::DrawItem(IDataBase* db, UID item) {
  if (!db || !db->IsValidUID(item) || IsHidden(db, item)) return;
  if (InterfacePtr<ITextFrameColumn>(UIDRef(db, item), IID_ITEXTFRAMECOLUMN)) {
    // A text frame without geometry of its own stands in the frame that holds it.
    const bool ownGeometry = InterfacePtr<IGeometry>(UIDRef(db, item), IID_IGEOMETRY) != nullptr;
    DrawFrame(db, item, ownGeometry ? item : layout::ParentOf(db, item));
  }
  for (UID child : layout::ChildrenOf(db, item)) DrawItem(db, child);
}

// The frame decides which lines are taken, the holder whose coordinates they are drawn in. The
// caller must have checked that the frame has an ITextFrameColumn, since it is used here
// unchecked.
void TextAdornments::DrawFrame(IDataBase* db, UID frame, UID holder) {
  InterfacePtr<ITextFrameColumn> column(UIDRef(db, frame), IID_ITEXTFRAMECOLUMN);
  InterfacePtr<IComposedLineStrand> strand(UIDRef(db, column->GetStoryUID()), IID_ICOMPOSEDLINESTRAND);
  if (!strand) return;
  std::vector<IGlobalTextAdornment*> active;
  for (const InterfacePtr<IGlobalTextAdornment>& adornment : globals_) {
    // Starts as false so that a call failing before it answers leaves the adornment out for this
    // frame.
    bool16 yes = kFalse;
    CallPlugIn("IGlobalTextAdornment::IsActive", [&] { yes = adornment->IsActive(column); });
    if (yes) active.push_back(adornment.get());
  }
  // Without a global adornment, only runs that ask for one draw anything.
  if (active.empty() && !HasAdornedRun(db, column->GetStoryUID())) return;
  // The early returns all come before this line, so the transform is never left set by them.
  port_->SetTransform(layout::InnerToSpread(db, holder));
  const std::string frameText = ToHex(frame);
  for (int32 n = 0; n < strand->GetLineCount(); ++n) {
    InterfacePtr<IComposedLine> line(strand->QueryLine(n));
    // The strand belongs to the story, which may run through several frames, so lines standing in
    // other frames are passed over. The line number n therefore counts within the story, not
    // within the frame.
    if (!line || line->GetFrameUID() != frame) continue;
    InterfacePtr<IGlyphRun> glyphs(line, IID_IGLYPHRUN);
    for (IGlobalTextAdornment* adornment : active) {
      Journal::Write("adornment", "global " + frameText + " line " + std::to_string(n));
      CallPlugIn("IGlobalTextAdornment::Draw", [&] { adornment->Draw(graphics_, flags_, line, nullptr, glyphs); });
    }
    DrawRuns(line, frame);
  }
  port_->SetTransform(PMMatrix());
}

bool TextAdornments::HasAdornedRun(IDataBase* db, UID story) {
  // Kept from drawing to drawing while the document does not change.
  struct Known {
    uint64 serial = 0;
    uint64 count = 0;
    std::map<UID, bool> stories;
  };
  // Shared by all drawings on this thread, but for one database state at a time: another serial or
  // change count empties it, so drawing two documents in turn works the answers out again.
  thread_local Known known;
  auto* database = static_cast<DataBase*>(db);
  if (known.serial != database->GetSerial() || known.count != database->GetChangeCount()) {
    known.stories.clear();
    known.serial = database->GetSerial();
    known.count = database->GetChangeCount();
  }
  auto adorned = known.stories.find(story);
  if (adorned != known.stories.end()) return adorned->second;
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  bool any = false;
  for (const RunAdornments& run : ComposeRunAdornments(model, 0, model ? model->TotalLength() : 0)) any = any || !run.adornments.empty();
  // Working the runs out may itself count as a change: the answer is kept at the count after it.
  if (known.count != database->GetChangeCount()) {
    // Answers for other stories were found at the old count, so they are dropped along with it.
    known.stories.clear();
    known.count = database->GetChangeCount();
  }
  known.stories.emplace(story, any);
  return any;
}

// Asks only for the line's own stretch of text, so a run is given here as it falls within this
// line.
void TextAdornments::DrawRuns(IComposedLine* line, UID frame) {
  InterfacePtr<ITextModel> model(line->GetStoryRef(), IID_ITEXTMODEL);
  for (const RunAdornments& run : ComposeRunAdornments(model, line->GetTextIndex(), line->GetCharCount())) {
    std::vector<const Made*> adornments;
    for (const IDrawingStyle::Adornment& added : run.adornments) {
      const Made& made = AdornmentOf(added.adornmentClass);
      // A class without a usable object is skipped; when no others remain, no run object is made
      // at all.
      if (made.adornment) adornments.push_back(&made);
    }
    if (adornments.empty()) continue;
    std::stable_sort(adornments.begin(), adornments.end(), [](const Made* a, const Made* b) { return a->priority < b->priority; });
    // One object serves all adornments of the run, and the next run gets a new one, so an
    // adornment that keeps a reference does not see its run change.
    InterfacePtr<IAdornedRun> adorned(CreateObject2<IAdornedRun>(kAdornedRunBoss));
    if (!adorned) continue;
    adorned->Set(line, run.start, run.length, XOf(*line, run.start));
    InterfacePtr<IGlyphRun> glyphs(adorned, IID_IGLYPHRUN);
    for (const Made* made : adornments) {
      // Written before the call, so an adornment that fails while drawing still has its entry in
      // the journal.
      Journal::Write("adornment", ToHex(GetClass(made->adornment)) + " " + ToHex(frame) + " line " +
                                      std::to_string(line->GetLineIndex()) + " run " + std::to_string(run.start) + " " +
                                      std::to_string(run.length));
      CallPlugIn("ITextAdornment::Draw",
                 [&] { made->adornment->Draw(graphics_, flags_, line, nullptr, glyphs, nullptr); });
    }
  }
}

}  // namespace hs
