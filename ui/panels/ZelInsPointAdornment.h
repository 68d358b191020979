#pragma once
// The red mark drawn at each insertion point of a story while insertion points are shown.

#include "host/drawing/ITextAdornment.h"
#include "host/framework/CPMUnknown.h"

namespace hs
{
class IGraphicsPort;
}

/**
    The text adornment of the insertion-point attribute: a vertical red bar as tall as the line with a
    small diamond at its top, at the place of the marker character. Draws nothing while printing or
    exporting (flags 0x200 and 0x1000), while the session workspace's preferences hide insertion
    points, or without the line and the run. Created and destroyed by the host; main thread only.
*/
class ZelInsPointAdornment final : public hs::CPMUnknown<hs::ITextAdornment>
{
public:
    /** The priority of the plug-in's tag marks too. */
    static constexpr hs::int32 kPriority = -1073774592;

    explicit ZelInsPointAdornment(hs::IPMUnknown* boss);

    hs::int32 GetPriority() const override;
    void Draw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line, hs::IPMUnknown* more,
              hs::IGlyphRun* run, hs::IPMUnknown* more2) override;

    /** The mark at x on a line from top to bottom (y grows downwards). */
    static void DrawMark(hs::IGraphicsPort& port, hs::PMReal x, hs::PMReal top, hs::PMReal bottom);
};
