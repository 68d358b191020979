/*
 * Builds a vector icon once, in the constructor, and fills it over the look and feel's background
 * at every paint. MakeShape and InsetOf both switch on the icon type, so a new type needs an entry
 * in each. The shapes' coordinates fix only their proportions, because painting fits the path's
 * own bounds, not the 16 x 16 box, into the area left by the inset. That is why some shapes may
 * reach outside the box.
 */
#include "ui/toolkit/ZelButtonIcon.h"

#include <cmath>

namespace
{
// Every shape is drawn in a 16 x 16 box; paintButton scales it to the icon area.
void AddTriangle(juce::Path& path, float x1, float y1, float x2, float y2, float x3, float y3)
{
    path.addTriangle(x1, y1, x2, y2, x3, y3);
}

juce::Path RefreshShape()
{
    juce::Path arc;
    // Angles are radians clockwise from the top: the arc runs from about 20 to 309 degrees and
    // leaves a gap of about 71 at the upper left.
    arc.addCentredArc(8.0f, 8.0f, 6.0f, 6.0f, 0.0f, 0.35f, 5.4f, true);
    juce::Path shape;
    // Stroking replaces what the target path holds, so the arrow head can be added only
    // afterwards.
    juce::PathStrokeType(2.0f).createStrokedPath(shape, arc);
    // The arrow head at the arc's open end (top, slightly right of centre).
    AddTriangle(shape, 9.0f, -0.5f, 13.0f, 2.6f, 8.6f, 5.0f);
    return shape;
}

juce::Path StarShape()
{
    juce::Path shape;
    shape.addStar({8.0f, 8.0f}, 5, 3.2f, 8.0f);
    return shape;
}

juce::Path BinShape()
{
    juce::Path shape;
    shape.addRectangle(2.0f, 2.0f, 12.0f, 2.0f); // lid
    shape.addRectangle(6.0f, 0.0f, 4.0f, 2.0f);  // handle
    juce::Path body;
    body.startNewSubPath(3.0f, 5.0f);
    body.lineTo(13.0f, 5.0f);
    body.lineTo(12.0f, 16.0f);
    body.lineTo(4.0f, 16.0f);
    body.closeSubPath();
    // Two slots cut out of the body.
    body.addRectangle(6.0f, 7.0f, 1.2f, 7.0f);
    body.addRectangle(8.8f, 7.0f, 1.2f, 7.0f);
    // Under the even-odd rule the slots, lying inside the body, count twice and become holes.
    body.setUsingNonZeroWinding(false);
    shape.addPath(body);
    // The rule of the path that is filled decides, and addPath brings over only the outlines, so
    // it is set here too. Lid, handle and body do not overlap, so none of them cancels another.
    shape.setUsingNonZeroWinding(false);
    return shape;
}

juce::Path CheckShape()
{
    juce::Path line;
    line.startNewSubPath(2.0f, 8.5f);
    line.lineTo(6.5f, 13.0f);
    line.lineTo(14.0f, 3.0f);
    juce::Path shape;
    juce::PathStrokeType(2.5f).createStrokedPath(shape, line);
    return shape;
}

juce::Path PencilShape()
{
    juce::Path shape;
    shape.startNewSubPath(11.0f, 1.0f);
    shape.lineTo(15.0f, 5.0f);
    shape.lineTo(5.0f, 15.0f);
    // The square corner at (1, 15) is the pencil's point.
    shape.lineTo(1.0f, 15.0f);
    shape.lineTo(1.0f, 11.0f);
    shape.closeSubPath();
    return shape;
}

juce::Path MagnifierShape()
{
    juce::Path shape;
    juce::Path ring;
    ring.addEllipse(1.5f, 1.5f, 9.0f, 9.0f);
    juce::PathStrokeType(2.0f).createStrokedPath(shape, ring);
    juce::Path handle;
    // The handle starts about 4.95 from the ring's centre, within the ring's stroke (3.5 to 5.5),
    // so the two join without a gap.
    handle.startNewSubPath(9.5f, 9.5f);
    handle.lineTo(15.0f, 15.0f);
    juce::Path strokedHandle;
    juce::PathStrokeType(2.5f).createStrokedPath(strokedHandle, handle);
    shape.addPath(strokedHandle);
    return shape;
}

juce::Path ListShape()
{
    juce::Path shape;
    for (int line = 0; line < 4; ++line)
        shape.addRectangle(1.0f, 1.5f + 4.0f * static_cast<float>(line), 14.0f, 1.5f);
    return shape;
}

juce::Path MakeShape(int iconType)
{
    juce::Path shape;
    switch (iconType)
    {
        case 0: return RefreshShape();
        case 1:
            shape.addRectangle(-1.0f, 7.0f, 18.0f, 2.0f);
            shape.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::pi / 4, 8.0f, 8.0f));
            {
                // The second bar needs a path of its own, as a transform turns everything already
                // in the path.
                juce::Path other;
                other.addRectangle(-1.0f, 7.0f, 18.0f, 2.0f);
                other.applyTransform(juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4, 8.0f, 8.0f));
                shape.addPath(other);
            }
            return shape;
        case 2:
            // The bars overlap in the middle; the default non-zero winding keeps that square
            // filled.
            shape.addRectangle(7.0f, 1.0f, 2.0f, 14.0f);
            shape.addRectangle(1.0f, 7.0f, 14.0f, 2.0f);
            return shape;
        case 3: shape.addRectangle(1.0f, 7.0f, 14.0f, 2.0f); return shape;
        case 4: return MagnifierShape();
        case 5: AddTriangle(shape, 8.0f, 3.0f, 15.0f, 13.0f, 1.0f, 13.0f); return shape;
        case 6: AddTriangle(shape, 1.0f, 3.0f, 15.0f, 3.0f, 8.0f, 13.0f); return shape;
        case 7: AddTriangle(shape, 4.0f, 1.0f, 13.0f, 8.0f, 4.0f, 15.0f); return shape;
        case 8:
            AddTriangle(shape, 2.0f, 1.0f, 11.0f, 8.0f, 2.0f, 15.0f);
            // A gap of 1 is left between the triangle's tip at 11 and the bar; type 10 mirrors
            // this.
            shape.addRectangle(12.0f, 1.0f, 2.5f, 14.0f);
            return shape;
        case 9: AddTriangle(shape, 12.0f, 1.0f, 3.0f, 8.0f, 12.0f, 15.0f); return shape;
        case 10:
            shape.addRectangle(1.5f, 1.0f, 2.5f, 14.0f);
            AddTriangle(shape, 14.0f, 1.0f, 5.0f, 8.0f, 14.0f, 15.0f);
            return shape;
        case 11: return CheckShape();
        case 12: return PencilShape();
        case 13: return BinShape();
        case 14: shape.addEllipse(4.0f, 4.0f, 8.0f, 8.0f); return shape;
        case 15: shape.addRectangle(2.0f, 2.0f, 12.0f, 12.0f); return shape;
        case 16:
            shape.startNewSubPath(8.0f, 0.0f);
            shape.lineTo(16.0f, 8.0f);
            shape.lineTo(8.0f, 16.0f);
            shape.lineTo(0.0f, 8.0f);
            shape.closeSubPath();
            return shape;
        case 17: return StarShape();
        case 18: return ListShape();
        // An empty path makes paintButton stop after the background.
        default: return shape;
    }
}

int InsetOf(int iconType)
{
    if (iconType == 0 || iconType == 1)
        return 3;
    if (iconType == 3)
        return 6;
    // This range includes 3, so the test for 3 has to come first.
    if (iconType >= 2 && iconType <= 18)
        return 4;
    return 0;
}
} // namespace

ZelButtonIcon::ZelButtonIcon(int iconType, const juce::String& buttonName)
    : juce::Button(buttonName), icon_(MakeShape(iconType)), inset_(InsetOf(iconType))
{
}

ZelButtonIcon::~ZelButtonIcon() = default;

juce::ModifierKeys ZelButtonIcon::GetLastModifiers() const
{
    return lastModifiers_;
}

int ZelButtonIcon::GetIconInset() const
{
    return inset_;
}

const juce::Path& ZelButtonIcon::GetIconShape() const
{
    return icon_;
}

void ZelButtonIcon::clicked(const juce::ModifierKeys& modifiers)
{
    // Stored first, so that code run by the click already reads this click's keys. The call below
    // keeps the base class's forwarding to the overload without arguments.
    lastModifiers_ = modifiers;
    clicked();
}

void ZelButtonIcon::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const bool on = getToggleState();
    const juce::Colour background =
        findColour(on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    getLookAndFeel().drawButtonBackground(g, *this, background, highlighted, down);

    // A side no longer than twice the inset leaves nothing to draw in: type 3 shows no icon at 12
    // pixels or less.
    const juce::Rectangle<float> area = getLocalBounds().reduced(inset_).toFloat();
    if (icon_.isEmpty() || area.isEmpty())
        return;
    const juce::Colour iconColour =
        findColour(on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    g.setColour(iconColour.withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f));
    // The tighter side sets the scale. For type 3 at 24 x 24 the area is 12 x 12, so the 14 x 2
    // bar is scaled by 12 / 14 to about 12 x 1.7.
    g.fillPath(icon_, icon_.getTransformToScaleToFit(area, true));
}
