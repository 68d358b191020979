/*
 * Draws a red mark over a text run when the host asks for it, after checking that the output is
 * not print or export and that the preference is on. Draw works out the position from the line and
 * the run, and DrawMark paints the shape in two passes, fill and then stroke.
 */
#include "ui/panels/ZelInsPointAdornment.h"

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IAdornedRun.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/text/IComposedLine.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ILineSegment.h"
#include "ui/panels/ZelPanelsIDs.h"

HS_REGISTER_IMPLEMENTATION(ZelInsPointAdornment, kZelInsPointAdornmentImpl);

namespace
{
// A missing session, workspace or preferences object counts as "hidden", so nothing is drawn.
bool InsertionPointsShown()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return false;
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    const hs::InterfacePtr<IVyKelPreferences> preferences(workspace.get(), IVyKelPreferences::kDefaultIID);
    return preferences && preferences->GetShowInsertionPoints();
}

// Sizes follow the line height. For x 100, top 0 and bottom 16 the path climbs from (100, 16) to
// (100, 4), goes round the diamond through (98, 2), (100, 0) and (102, 2), and returns to (100,
// 4). The stem encloses no area, so filling colours only the diamond and the stroke makes the bar
// visible.
void AddInsPointMarkPath(hs::IGraphicsPort& port, hs::PMReal x, hs::PMReal top, hs::PMReal bottom)
{
    const hs::PMReal h = bottom - top;
    port.NewPath(6);
    port.MoveTo(x, bottom);
    port.LineTo(x, top + h / 4);
    port.LineTo(x - h / 8, top + h / 8);
    port.LineTo(x, top);
    port.LineTo(x + h / 8, top + h / 8);
    port.LineTo(x, top + h / 4);
    port.ClosePath();
}
} // namespace

ZelInsPointAdornment::ZelInsPointAdornment(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

hs::int32 ZelInsPointAdornment::GetPriority() const
{
    return kPriority;
}

void ZelInsPointAdornment::Draw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line,
                                hs::IPMUnknown* /*more*/, hs::IGlyphRun* run, hs::IPMUnknown* /*more2*/)
{
    if ((flags & hs::kAdornmentPrintFlags) != 0 || graphics == nullptr || graphics->port == nullptr)
        return;
    if (line == nullptr || run == nullptr || !InsertionPointsShown())
        return;
    const hs::InterfacePtr<hs::ILineSegment> segment(run, hs::ILineSegment::kDefaultIID);
    const hs::InterfacePtr<hs::IAdornedRun> adorned(run, hs::IAdornedRun::kDefaultIID);
    if (!segment || !adorned)
        return;
    // The run's x position is added to that of its line, while top and bottom come from the run's
    // segment.
    DrawMark(*graphics->port, adorned->GetXPosition() + line->GetXPosition(), segment->GetTop(), segment->GetBottom());
}

void ZelInsPointAdornment::DrawMark(hs::IGraphicsPort& port, hs::PMReal x, hs::PMReal top, hs::PMReal bottom)
{
    // The saved graphics state is restored at the end, so the line width and colour do not carry
    // over into later drawing.
    port.GSave();
    port.SetLineWidth(2.0);
    AddInsPointMarkPath(port, x, top, bottom);
    port.SetRGBColor(1, 0, 0);
    port.FillPath();
    // The path is built again so that the stroke does not depend on a path surviving FillPath.
    AddInsPointMarkPath(port, x, top, bottom);
    port.SetRGBColor(1, 0, 0);
    port.StrokePath();
    port.GRestore();
}
