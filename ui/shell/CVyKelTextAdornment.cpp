/*
 * Draws red marks at the ends of text runs that carry the tag attribute. Draw filters out calls
 * that need no marks, asks IsTagBoundary once for the start and once for the end, and hands both
 * answers to DrawTagMarks. Each boundary test has FindTagRun read the run from the story's
 * character attributes again. Nothing is cached, so the marks follow the text as it is at the
 * moment of drawing.
 */
#include "ui/shell/CVyKelTextAdornment.h"

#include "host/drawing/DrawEventData.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineGeometry.h"
#include "host/text/IComposedLineOwner.h"
#include "host/text/IFlaggedLine.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "ui/shell/ZelGlobalTextAdornment.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelViewPreferences.h"

#include <algorithm>
#include <memory>

HS_REGISTER_IMPLEMENTATION(CVyKelTextAdornment, kCVyKelTextAdornmentImpl);

namespace
{
constexpr hs::int32 kTagMarkPrintFlags = 0x1200;
constexpr hs::ClassID kTagMarkTagClass{0xC1A09};
constexpr hs::PMIID kTagMarkTagIID{0xC1A06};

hs::InterfacePtr<hs::ITextModel> QueryTagMarkTextModel(hs::IComposedLine& line)
{
    const hs::InterfacePtr<hs::IComposedLineOwner> owner(line.QueryOwner());
    // A line without an owner gives an empty pointer; the callers test for it.
    return hs::InterfacePtr<hs::ITextModel>(owner ? owner->QueryTextModel() : nullptr);
}

bool TagHighlightingOff()
{
    const hs::InterfacePtr<IVyKelPreferences> preferences = QueryViewPreferences();
    // Missing preferences count as highlighting on, since only a preference that is present and
    // off gives true.
    return preferences && !preferences->GetHighlightTags();
}

// A closed outline of the points, then two 5-point ticks from the given ends, filled red.
void FillTagBracket(hs::IGraphicsPort& port, hs::PMReal x, hs::PMReal top, hs::PMReal height, hs::PMReal tickFrom,
                    hs::PMReal tickTo)
{
    // The 9 equals the MoveTo and LineTo calls that follow: 5 for the bar and 2 for each tick.
    port.NewPath(9);
    port.MoveTo(x, top);
    port.LineTo(x + 2, top);
    port.LineTo(x + 2, top + height);
    port.LineTo(x, top + height);
    port.LineTo(x, top);
    port.ClosePath();
    port.MoveTo(tickFrom, top);
    port.LineTo(tickTo, top);
    port.ClosePath();
    port.MoveTo(tickFrom, top + height);
    port.LineTo(tickTo, top + height);
    port.ClosePath();
    port.SetRGBColor(1, 0, 0);
    port.FillPath();
}
} // namespace

CVyKelTextAdornment::CVyKelTextAdornment(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

hs::int32 CVyKelTextAdornment::GetPriority() const
{
    return kPriority;
}

void CVyKelTextAdornment::Draw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line,
                               hs::IPMUnknown* /*more*/, hs::IGlyphRun* run, hs::IPMUnknown* /*more2*/)
{
    // Either bit of 0x1200 (0x1000 or 0x0200) is enough to stop the drawing. The test comes first,
    // so such calls touch neither the line nor the port.
    if ((flags & kTagMarkPrintFlags) != 0 || TagHighlightingOff())
        return;
    if (line == nullptr || graphics == nullptr || graphics->port == nullptr)
        return;
    const hs::InterfacePtr<hs::IComposedLineOwner> owner(line->QueryOwner());
    if (!owner)
        return;
    const bool start = IsTagBoundary(*line, false);
    const bool end = IsTagBoundary(*line, true);
    DrawTagMarks(*graphics->port, *line, run, start, end);
}

void CVyKelTextAdornment::FindTagRun(hs::IComposedLine& line, hs::int32& start, hs::int32& end)
{
    // These values stand for "no tag" and remain on each early return up to the attribute test.
    start = 0;
    end = 1;
    const hs::InterfacePtr<hs::ITextModel> model = QueryTagMarkTextModel(line);
    const hs::InterfacePtr<hs::IAttributeStrand> strand(
        model ? static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND))
              : nullptr);
    if (!strand)
        return;
    const hs::int32 s = line.GetTextIndex();
    const hs::int32 n = line.GetCharCount();
    hs::int32 length = 0;
    hs::int32 runStart = 0;
    const std::shared_ptr<const hs::AttributeBossList> list = strand->GetLocalOverrides(s, &length, &runStart);
    if (!list || !list->ContainsAttribute(kTagMarkTagClass))
        return;
    const hs::InterfacePtr<hs::IPMUnknown> tag(list->QueryByClassID(kTagMarkTagClass, kTagMarkTagIID));
    start = runStart;
    // The run is first cut at the line's end and may grow again below. With s = 40, n = 30,
    // runStart = 25 and length = 100, this gives [25, 70).
    end = s + std::min(n, length);
    if (!tag)
        return;
    hs::IDataBase* db = line.GetStoryRef().GetDataBase();
    // The strand starts a new run wherever another attribute changes, so one tag can span several
    // runs. If the run before holds the same tag, its start is taken over. The guard keeps
    // runStart - 1 from becoming -1.
    if (runStart > 0) {
        hs::int32 previousStart = 0;
        const std::shared_ptr<const hs::AttributeBossList> previous =
            strand->GetLocalOverrides(runStart - 1, nullptr, &previousStart);
        // ContainsExact compares with this very tag, so a neighbouring run with a different tag
        // does not join.
        if (previous && previous->ContainsExact(db, tag.get(), kTagMarkTagClass))
            start = previousStart;
    }
    hs::int32 nextLength = 0;
    // Looks at the position just past the end found so far. In the example above that is 70, still
    // the same tag; with a nextLength of 70 the end becomes 140, and the line ending at 70 is not
    // the tag's last.
    const std::shared_ptr<const hs::AttributeBossList> next = strand->GetLocalOverrides(end, &nextLength);
    if (next && next->ContainsExact(db, tag.get(), kTagMarkTagClass) && nextLength != 0)
        end += nextLength;
}

bool CVyKelTextAdornment::IsTagBoundary(hs::IComposedLine& line, bool endTest)
{
    hs::int32 start = 0;
    hs::int32 end = 0;
    FindTagRun(line, start, end);
    const hs::int32 s = line.GetTextIndex();
    // The run was looked up at the line's first character, so for tagged text start is at most s.
    // Equality means the run begins with this line.
    if (!endTest)
        return s == start;
    const hs::int32 lineEnd = s + line.GetCharCount();
    if (lineEnd == end)
        return true;
    const hs::InterfacePtr<hs::ITextModel> model = QueryTagMarkTextModel(line);
    // The story's last line holds the final character too: it ends at or past the text's end.
    return model && lineEnd >= model->GetStoryTextEnd();
}

bool CVyKelTextAdornment::IsSpecialLine(hs::IComposedLine& line)
{
    const hs::InterfacePtr<hs::IFlaggedLine> flagged(&line, hs::IID_IFLAGGEDLINE);
    // The marks are read only after the line has answered that it is flagged.
    return flagged && flagged->IsFlagged() && flagged->GetStartMark() != 0 && flagged->GetEndMark() != 0;
}

void CVyKelTextAdornment::DrawTagMarks(hs::IGraphicsPort& port, hs::IComposedLine& line, hs::IGlyphRun* run,
                                       bool start, bool end)
{
    const hs::InterfacePtr<hs::IComposedLineOwner> owner(line.QueryOwner());
    const hs::InterfacePtr<hs::IComposedLineGeometry> geometry(owner.get(), hs::IID_ICOMPOSEDLINEGEOMETRY);
    if (!geometry)
        return;
    const hs::PMLineSeg segment = geometry->GetLineSeg();
    const hs::PMReal x0 = line.GetXPosition();
    const hs::PMReal t = segment.Top();
    const hs::PMReal h = segment.DeltaY();
    // The single stroke replaces both brackets, so start and end have no effect on such a line.
    if (IsSpecialLine(line)) {
        port.NewPath(2);
        port.MoveTo(x0, t);
        port.LineTo(x0, t + 10);
        port.ClosePath();
        port.SetLineWidth(15);
        port.SetRGBColor(1, 0, 0);
        port.StrokePath();
        return;
    }
    if (start)
        FillTagBracket(port, x0, t, h, x0 + 2, x0 + 7);
    if (end) {
        const hs::PMReal w = run != nullptr ? ZelGlobalTextAdornment::GetLineTextWidth(*run) : 0;
        // The bar is 2 wide, so its right edge meets the end of the text. With x0 = 100 and w =
        // 250, it spans 348 to 350 and the ticks run back to 343. Without a glyph run the width
        // counts as 0.
        const hs::PMReal xe = x0 + w - 2;
        FillTagBracket(port, xe, t, h, xe, xe - 5);
    }
}
