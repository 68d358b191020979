/*
 * Draws annotations by passing the drawing calls on to a host graphics port, adding the origin
 * from SetOrigin to shape coordinates on the way. The constructor picks the font once, and
 * MeasureText and DrawText both work with it. The port has to be set before anything is drawn,
 * since without one the drawing calls return without effect. Colour, line width and path go
 * straight to the port, while the origin and the font are kept in this object.
 */
#include "ui/shell/VyDrawContextInDesignImpl.h"

#include "host/base/PMString.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/fonts/IFontInstance.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IPMFont.h"
#include "host/geometry/PMMatrix.h"
#include "host/session/ISession.h"

#include <cmath>
#include <string>

namespace
{
hs::InterfacePtr<hs::IFontMgr> QueryDrawContextFontMgr()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    return session != nullptr ? hs::InterfacePtr<hs::IFontMgr>(session, hs::IID_IFONTMGR) : hs::InterfacePtr<hs::IFontMgr>();
}

// The name the port selects a face by: the family, with the style unless it is the regular one.
std::string DrawContextFontName(const hs::IPMFont& font)
{
    std::string name = font.GetFamilyName().GetUTF8String();
    const std::string style = font.GetStyleName().GetUTF8String();
    // Family Arial with style Bold gives "Arial Bold"; with Regular or an empty style it stays
    // "Arial".
    if (!style.empty() && style != "Regular")
        name += " " + style;
    return name;
}
} // namespace

VyDrawContextInDesignImpl::VyDrawContextInDesignImpl()
{
    const hs::InterfacePtr<hs::IFontMgr> fonts = QueryDrawContextFontMgr();
    if (!fonts)
        return;
    font_ = hs::InterfacePtr<hs::IPMFont>(fonts->QueryFont(hs::PMString("Arial"), 0, hs::kFontMgrFlags, hs::kFontMgrHinting, 0));
    if (!font_)
        font_ = hs::InterfacePtr<hs::IPMFont>(
            fonts->QueryFont(fonts->GetDefaultFontName(), 0, hs::kFontMgrFlags, hs::kFontMgrHinting, 0));
    // Set after the fallback, so it follows whichever font was found, or is null if neither was.
    // It does not own the font: code that changes font_ must set it again.
    textFont_ = font_.get();
}

VyDrawContextInDesignImpl::~VyDrawContextInDesignImpl() = default;

std::unique_ptr<VyDrawContextImplement> VyDrawContextInDesignImpl::Make()
{
    return std::make_unique<VyDrawContextInDesignImpl>();
}

void VyDrawContextInDesignImpl::StrokeRect(double left, double top, double right, double bottom)
{
    // Right and bottom are edges and move with the origin: with origin (10, 20) the rectangle 0,
    // 0, 100, 50 goes out as 10, 20, 110, 70. FillRect takes a size instead, which is passed on
    // unchanged.
    if (port_ != nullptr)
        port_->StrokeRect(left + originX_, top + originY_, right + originX_, bottom + originY_);
}

void VyDrawContextInDesignImpl::SetColour(double red, double green, double blue, double alpha)
{
    if (port_ == nullptr)
        return;
    port_->SetRGBColor(red, green, blue);
    port_->SetOpacity(1.0, hs::kTrue);
    port_->SetOpacity(alpha, hs::kTrue);
}

void VyDrawContextInDesignImpl::SetRGBColour(double red, double green, double blue)
{
    if (port_ == nullptr)
        return;
    port_->SetRGBColor(red, green, blue);
    // Resets the opacity, so an alpha set by an earlier SetColour does not carry over to this
    // colour.
    port_->SetOpacity(1.0, hs::kTrue);
}

void VyDrawContextInDesignImpl::SetLineWidth(double width)
{
    if (port_ != nullptr)
        port_->SetLineWidth(width);
}

void VyDrawContextInDesignImpl::FillRect(double x, double y, double width, double height)
{
    if (port_ != nullptr)
        port_->FillRect(x + originX_, y + originY_, width, height);
}

void VyDrawContextInDesignImpl::NewPath(int pointCount)
{
    if (port_ != nullptr)
        port_->NewPath(pointCount);
}

void VyDrawContextInDesignImpl::MoveTo(double x, double y)
{
    if (port_ != nullptr)
        port_->MoveTo(x + originX_, y + originY_);
}

void VyDrawContextInDesignImpl::CurveTo1(double controlX, double controlY, double x, double y)
{
    if (port_ != nullptr)
        port_->CurveToFromCurrent(controlX + originX_, controlY + originY_, x + originX_, y + originY_);
}

void VyDrawContextInDesignImpl::CurveTo(double control1X, double control1Y, double control2X, double control2Y,
                                        double x, double y)
{
    if (port_ != nullptr)
        port_->CurveTo(control1X + originX_, control1Y + originY_, control2X + originX_, control2Y + originY_,
                       x + originX_, y + originY_);
}

void VyDrawContextInDesignImpl::Stroke()
{
    if (port_ != nullptr)
        port_->StrokePath();
}

void VyDrawContextInDesignImpl::SetOrigin(double x, double y)
{
    // Replaces the earlier origin rather than adding to it; points already handed to the port are
    // not moved.
    originX_ = x;
    originY_ = y;
}

void VyDrawContextInDesignImpl::MeasureText(double fontSize, const wchar_t* text, double& width, double& height)
{
    // Written before the first return, so the caller has defined values on failure too.
    width = 0;
    height = 0;
    if (textFont_ == nullptr || fontSize <= 0 || !QueryDrawContextFontMgr())
        return;
    const std::u16string units = hs::PMString(std::wstring(text != nullptr ? text : L"")).GetUTF16();
    const hs::InterfacePtr<hs::IFontInstance> instance(
        textFont_->QueryFontInstance(hs::PMMatrix(fontSize, 0, 0, fontSize, 0, 0)));
    if (!instance)
        return;
    width = instance->GetAdvanceWidth(units);
    const double vertical = instance->GetDescent() + instance->GetAscent();
    // The comparison has a tolerance because the metrics are a floating-point sum; at size 12 the
    // fallback height is 18.
    height = std::fabs(vertical) <= 1e-8 ? 1.5 * fontSize : vertical;
}

void VyDrawContextInDesignImpl::DrawText(double fontSize, const wchar_t* text, double x, double y)
{
    if (port_ == nullptr || textFont_ == nullptr)
        return;
    const std::u16string units = hs::PMString(std::wstring(text != nullptr ? text : L"")).GetUTF16();
    port_->SelectFont(DrawContextFontName(*textFont_), fontSize);
    // The length counts UTF-16 units, so a character stored as a surrogate pair counts as two. The
    // origin is not added to x and y here.
    port_->ShowText(x, y, static_cast<hs::int32>(units.size()), units.c_str(), 1, 0, 0);
}
