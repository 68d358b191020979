// A composed line (made by the composed-line strand): the line itself, its owner, its segment as
// the owner (0x24C) and the line (0x2AA) give it, the flagged-line query (0xB308) and its glyph run.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineGeometry.h"
#include "host/text/IComposedLineOwner.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ILineSegment.h"
#include "host/text/IFlaggedLine.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composer.h"

namespace hs {

namespace {

// Holds its own copy of the line and setup, so its answers stay as they were at Set even when the
// story is composed again. ComposedLineStrand::QueryLine calls Set right after creating the
// object.
class ComposedLineImpl final : public CPMUnknown<IComposedLine> {
public:
  explicit ComposedLineImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetCharCount() const override { return line_.span; }
  int32 GetTextIndex() const override { return line_.start; }
  // A line without character positions has no first character to ask, so its left edge is the
  // answer.
  PMReal GetXPosition() const override { return line_.charX.empty() ? line_.left : line_.charX.front(); }
  IComposedLineOwner* QueryOwner() const override {
    // The owner is another interface of this same object; forget passes the reference on to the
    // caller.
    return InterfacePtr<IComposedLineOwner>(this, IID_ICOMPOSEDLINEOWNER).forget();
  }
  int32 GetLineIndex() const override { return setup_.lineIndex; }
  int32 GetBreakKind() const override { return line_.breakKind; }
  bool16 EndsInHyphenation() const override { return line_.hyphenated ? kTrue : kFalse; }
  UID GetFrameUID() const override { return setup_.frame; }
  UIDRef GetStoryRef() const override { return setup_.story; }
  PMReal GetTop() const override { return line_.top; }
  PMReal GetBottom() const override { return line_.bottom; }
  PMReal GetBaseline() const override { return line_.baseline; }
  PMReal GetWidth() const override { return line_.width; }
  // Refers into setup_, so it is valid while this object lives and Set is not called again.
  const std::vector<int32>& GetGlyphIDs() const override { return setup_.glyphs; }
  const std::vector<PMReal>& GetGlyphAdvances() const override { return setup_.advances; }
  bool16 IsLineFlagged() const override { return setup_.flagged ? kTrue : kFalse; }
  void Set(const text::ComposedLine& line, Setup setup) override {
    line_ = line;
    setup_ = std::move(setup);
  }

private:
  text::ComposedLine line_;
  Setup setup_;
};

// The parts of the line object that answer from the line.
template <class I>
class LinePart : public CPMUnknown<I> {
public:
  explicit LinePart(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

protected:
  // A class that binds one of these parts must also bind IID_ICOMPOSEDLINE, because the query's
  // result is dereferenced directly.
  const IComposedLine& Line() const {
    // The line's own interface lives as long as the boss that answers this one.
    InterfacePtr<IComposedLine> line(this, IID_ICOMPOSEDLINE);
    return *line;
  }
};

class ComposedLineOwner final : public LinePart<IComposedLineOwner> {
public:
  using LinePart::LinePart;
  ITextModel* QueryTextModel() const override {
    // The line keeps the story's UIDRef and not a pointer, so the model is looked up at each call
    // and the caller owns the reference it gets.
    return InterfacePtr<ITextModel>(Line().GetStoryRef(), IID_ITEXTMODEL).forget();
  }
};

class ComposedLineGeometry final : public LinePart<IComposedLineGeometry> {
public:
  using LinePart::LinePart;
  // The segment is vertical, from the line's top to its bottom; it says nothing of the text range.
  PMLineSeg GetLineSeg() const override { return {Line().GetTop(), Line().GetBottom()}; }
};

// Gives the same two values as ComposedLineGeometry, as separate calls under another interface.
class LineSegment final : public LinePart<ILineSegment> {
public:
  using LinePart::LinePart;
  PMReal GetTop() const override { return Line().GetTop(); }
  PMReal GetBottom() const override { return Line().GetBottom(); }
};

class FlaggedLine final : public LinePart<IFlaggedLine> {
public:
  using LinePart::LinePart;
  bool16 IsFlagged() const override { return Line().IsLineFlagged(); }
  int32 GetLineIndex() const override { return Line().GetLineIndex(); }
  // Start and end mark are both 1 on a flagged line and both 0 otherwise.
  int32 GetStartMark() const override { return Line().IsLineFlagged() ? 1 : 0; }
  int32 GetCharCount() const override { return Line().GetCharCount(); }
  int32 GetEndMark() const override { return Line().IsLineFlagged() ? 1 : 0; }
};

class GlyphRun final : public LinePart<IGlyphRun> {
public:
  using LinePart::LinePart;
  int32 GetGlyphCount() const override { return static_cast<int32>(Line().GetGlyphIDs().size()); }
  PMReal GetWidth(int32 which) const override {
    // Index 0 alone has a width, the sum of the advances: 5, 7.5 and 2.5 give 15.
    if (which != 0) return 0;
    PMReal width = 0;
    for (PMReal advance : Line().GetGlyphAdvances()) width += advance;
    return width;
  }
  // Points into the line object's own vector. The array has no terminator, so its length must come
  // from GetGlyphCount.
  const int32* GetGlyphIDs() const override { return Line().GetGlyphIDs().data(); }
  const float* GetXPositions() const override {
    if (positions_.empty()) {
      // Entry i is glyph i's own advance times 65536, not a running sum: advances 5 and 7.5 give
      // 327680 and 491520.
      for (PMReal advance : Line().GetGlyphAdvances()) positions_.push_back(static_cast<float>(advance * 65536.0));
    }
    return positions_.data();
  }

private:
  // Mutable so that the const GetXPositions can fill it on first use. Once filled it is not
  // changed, so the pointer handed out holds as long as this object.
  mutable std::vector<float> positions_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ComposedLineImpl, kComposedLineImpl);
HS_REGISTER_IMPLEMENTATION(ComposedLineOwner, kComposedLineOwnerImpl);
HS_REGISTER_IMPLEMENTATION(ComposedLineGeometry, kComposedLineGeometryImpl);
HS_REGISTER_IMPLEMENTATION(LineSegment, kLineSegmentImpl);
HS_REGISTER_IMPLEMENTATION(FlaggedLine, kFlaggedLineImpl);
HS_REGISTER_IMPLEMENTATION(GlyphRun, kGlyphRunImpl);

}  // namespace hs
