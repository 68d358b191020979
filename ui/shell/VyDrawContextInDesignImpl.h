#pragma once
// The annotation drawing back end that draws on the host's graphics port.

#include "commonZi/Annotations/VyDrawContextImplement.h"
#include "host/objects/InterfacePtr.h"

#include <memory>

namespace hs
{
class IGraphicsPort;
class IPMFont;
} // namespace hs

/**
    Turns the drawing facade's calls into calls of a host graphics port. The port is set right
    after construction (SetGraphicsPort) and is not owned. StrokeRect, MeasureText and DrawText
    accept a back end without port (nothing is drawn); the other operations need the port. The
    origin is added to the coordinates of StrokeRect, FillRect, MoveTo and both curves. The font is
    the session's "Arial", else the font manager's default font; without font manager or font, text
    is neither measured nor drawn. Lives for one drawing pass; host main thread.
*/
class VyDrawContextInDesignImpl final : public VyDrawContextImplement
{
public:
    VyDrawContextInDesignImpl();
    ~VyDrawContextInDesignImpl() override;
    VyDrawContextInDesignImpl(const VyDrawContextInDesignImpl&) = delete;
    VyDrawContextInDesignImpl& operator=(const VyDrawContextInDesignImpl&) = delete;

    /** The factory the plug-in registers with the drawing facade at load. */
    static std::unique_ptr<VyDrawContextImplement> Make();

    void SetGraphicsPort(hs::IGraphicsPort* port) override { port_ = port; }

    void StrokeRect(double left, double top, double right, double bottom) override;
    void SetColour(double red, double green, double blue, double alpha) override;
    void SetRGBColour(double red, double green, double blue) override;
    void SetLineWidth(double width) override;
    void FillRect(double x, double y, double width, double height) override;
    void NewPath(int pointCount) override;
    void MoveTo(double x, double y) override;
    void CurveTo1(double controlX, double controlY, double x, double y) override;
    void CurveTo(double control1X, double control1Y, double control2X, double control2Y, double x,
                 double y) override;
    void Stroke() override;
    void SetOrigin(double x, double y) override;
    /** Width 0 and height 0 without font manager, font or a size above 0; a font whose vertical
        metrics add up to 0 gives a line height of 1.5 times the size. */
    void MeasureText(double fontSize, const wchar_t* text, double& width, double& height) override;
    void DrawText(double fontSize, const wchar_t* text, double x, double y) override;

private:
    hs::IGraphicsPort* port_ = nullptr;
    double originX_ = 0;
    double originY_ = 0;
    hs::InterfacePtr<hs::IPMFont> font_;
    hs::IPMFont* textFont_ = nullptr;
};
