#pragma once
// The red brackets at the start and at the end of each run of tagged text.

#include "host/drawing/ITextAdornment.h"
#include "host/framework/CPMUnknown.h"

namespace hs
{
class IComposedLine;
class IGlyphRun;
class IGraphicsPort;
} // namespace hs

/**
    The text adornment of the content tag: on screen, while the view preference "highlight tags" is
    on (or the preferences are missing), an opening bracket on the line where a tag run starts and a
    closing bracket on the line where it ends or where the story's text ends; a line marked special
    gets a single red stroke instead. A tag run is the strand's run at the line's first character,
    widened by one neighbouring run on each side holding exactly the same tag. Draws nothing while
    printing or writing PDF (flags 0x1200). Holds no state; host main thread.
*/
class CVyKelTextAdornment final : public hs::CPMUnknown<hs::ITextAdornment>
{
public:
    static constexpr hs::int32 kPriority = -1073774592;

    explicit CVyKelTextAdornment(hs::IPMUnknown* boss);

    hs::int32 GetPriority() const override;
    void Draw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line, hs::IPMUnknown* more,
              hs::IGlyphRun* run, hs::IPMUnknown* more2) override;

    /** The tag run of the line as [start, end); [0, 1) when the line's first character has no tag. */
    static void FindTagRun(hs::IComposedLine& line, hs::int32& start, hs::int32& end);
    /** Start test: the line begins the tag run. End test: the line ends the tag run or the story's
        text. */
    static bool IsTagBoundary(hs::IComposedLine& line, bool endTest);
    /** The line answers 0xB308 with true at slot 3 and non-zero marks at slots 5 and 7. */
    static bool IsSpecialLine(hs::IComposedLine& line);

private:
    static void DrawTagMarks(hs::IGraphicsPort& port, hs::IComposedLine& line, hs::IGlyphRun* run, bool start,
                             bool end);
};
