#pragma once
// The back end that annotation drawing goes to.

namespace hs {
class IGraphicsPort;
}

/**
    What a drawing facade forwards to: rectangles, paths and text on one graphics port. The host
    back end draws on the host's port; tests record the calls. Coordinates are the port's; colours
    are components from 0 to 1; text is a null-terminated wide string.
*/
class VyDrawContextImplement
{
public:
    virtual ~VyDrawContextImplement() = default;
    /** Outlines the rectangle with the current colour and line width. */
    virtual void StrokeRect(double left, double top, double right, double bottom) = 0;
    /** Sets the colour and the opacity for what follows. */
    virtual void SetColour(double red, double green, double blue, double alpha) = 0;
    /** Sets the colour with opacity 1. */
    virtual void SetRGBColour(double red, double green, double blue) = 0;
    /** 0 is the thinnest line the device draws. */
    virtual void SetLineWidth(double width) = 0;
    virtual void FillRect(double x, double y, double width, double height) = 0;
    /** Starts a new path; the count is only a hint. */
    virtual void NewPath(int pointCount) = 0;
    virtual void MoveTo(double x, double y) = 0;
    /** A curve to (x, y) with one control point. */
    virtual void CurveTo1(double controlX, double controlY, double x, double y) = 0;
    /** A cubic Bezier curve to (x, y). */
    virtual void CurveTo(double control1X, double control1Y, double control2X, double control2Y,
                         double x, double y) = 0;
    /** Strokes the current path with the current colour and line width. */
    virtual void Stroke() = 0;
    /** A translation added to the coordinates of the rectangle, move and curve operations. */
    virtual void SetOrigin(double x, double y) = 0;
    /** The text's width and the line height at the font size; both 0 when nothing can be
        measured. */
    virtual void MeasureText(double fontSize, const wchar_t* text, double& width,
                             double& height) = 0;
    /** Draws the text with its baseline starting at (x, y). */
    virtual void DrawText(double fontSize, const wchar_t* text, double x, double y) = 0;
    /** The host port to draw on (not owned), for a back end that draws on one: the view's during a
        draw event, a sprite's for the trackers' feedback. Others ignore it. */
    virtual void SetGraphicsPort(hs::IGraphicsPort*) {}
};
