#pragma once
// The drawing facade that annotation shapes draw on.

#include <memory>

class VyDrawContextImplement;

/**
    Rectangle, path and text drawing for annotation shapes, forwarded to a back end. A context lives
    for one draw: the caller creates it, attaches its port to the back end (GetImplement), lets the
    shapes draw and destroys it. Colour, line width and path are the back end's state.

    The default constructor asks the back-end factory registered at load (the user-interface
    plug-in registers the host's); with no factory there is no back end and every operation does
    nothing, MeasureText leaving its outputs as the caller set them. The factory is per loaded
    module and set on the main thread before any drawing. Not copyable.
*/
class VyDrawContext
{
public:
    using ImplementFactory = std::unique_ptr<VyDrawContextImplement> (*)();

    /** Registers the factory of the back end of every later context; null removes it. */
    static void SetImplementFactory(ImplementFactory factory);

    VyDrawContext();
    /** A context over the given back end (which may be null). */
    explicit VyDrawContext(std::unique_ptr<VyDrawContextImplement> implement);
    virtual ~VyDrawContext();
    VyDrawContext(const VyDrawContext&) = delete;
    VyDrawContext& operator=(const VyDrawContext&) = delete;

    /** The owned back end; null when there is none. */
    VyDrawContextImplement* GetImplement() const { return implement_.get(); }

    void StrokeRect(double left, double top, double right, double bottom);
    void SetColour(double red, double green, double blue, double alpha);
    void SetRGBColour(double red, double green, double blue);
    void SetLineWidth(double width);
    void FillRect(double x, double y, double width, double height);
    void NewPath(int pointCount);
    void MoveTo(double x, double y);
    void CurveTo1(double controlX, double controlY, double x, double y);
    void CurveTo(double control1X, double control1Y, double control2X, double control2Y, double x,
                 double y);
    void Stroke();
    void MeasureText(double fontSize, const wchar_t* text, double& width, double& height);
    void DrawText(double fontSize, const wchar_t* text, double x, double y);

private:
    std::unique_ptr<VyDrawContextImplement> implement_;
};
