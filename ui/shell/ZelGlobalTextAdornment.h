#pragma once
// The shading of text lines that carry no content tag.

#include "host/drawing/IGlobalTextAdornment.h"
#include "host/framework/CPMUnknown.h"

/**
    Shades, on screen, every composed line whose first character carries no content tag (or a tag
    whose second value is 0), in the colour the session's login data gives (0xRRGGBB). Active only
    in page documents (document type 1) while the view preference "show untagged text" is on. Draws
    nothing while printing or writing PDF (flags 0x1200) or when the line, its owner, its segment,
    the run or the port is missing. Holds no state; host main thread.
*/
class ZelGlobalTextAdornment final : public hs::CPMUnknown<hs::IGlobalTextAdornment>
{
public:
    static constexpr hs::int32 kPriority = -1073741824;

    explicit ZelGlobalTextAdornment(hs::IPMUnknown* boss);

    hs::int32 GetPriority() const override;
    hs::bool16 Answer4() const override;
    hs::bool16 IsActive(const hs::IPMUnknown* frameOrStory) override;
    hs::int32 Answer6() const override;
    hs::bool16 Answer7() const override;
    hs::int32 Answer8() const override;
    void Draw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line, hs::IPMUnknown* unused,
              hs::IGlyphRun* run) override;

    /** Whether the character at the line's first text index carries a content tag whose second
        value is not 0. */
    static bool IsLineTagged(hs::IComposedLine& line);

    /** The run's width without the advance of a trailing glyph -1 (the line's ending character). */
    static hs::PMReal GetLineTextWidth(hs::IGlyphRun& run);
};
