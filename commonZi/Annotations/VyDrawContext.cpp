/*
 * Passes each drawing call on to the one back end the context owns, after testing that there is
 * one, so shapes can draw without knowing whether anything receives the calls. The back end is
 * settled in the constructor, either by the registered factory or by the caller, and no method
 * here replaces it. A factory registered later therefore affects only contexts constructed after
 * it.
 */
#include "commonZi/Annotations/VyDrawContext.h"

#include "commonZi/Annotations/VyDrawContextImplement.h"

namespace {

// Initialised with a constant, so it is null before any dynamic initialiser runs and a
// registration made while the module loads is not overwritten afterwards.
VyDrawContext::ImplementFactory gFactory = nullptr;

} // namespace

void VyDrawContext::SetImplementFactory(ImplementFactory factory)
{
    gFactory = factory;
}

// The factory may itself return null; the context then acts as if none were registered.
VyDrawContext::VyDrawContext() : implement_(gFactory != nullptr ? gFactory() : nullptr) {}

VyDrawContext::VyDrawContext(std::unique_ptr<VyDrawContextImplement> implement)
    : implement_(std::move(implement))
{
}

VyDrawContext::~VyDrawContext() = default;

void VyDrawContext::StrokeRect(double left, double top, double right, double bottom)
{
    if (implement_)
        implement_->StrokeRect(left, top, right, bottom);
}

void VyDrawContext::SetColour(double red, double green, double blue, double alpha)
{
    if (implement_)
        implement_->SetColour(red, green, blue, alpha);
}

void VyDrawContext::SetRGBColour(double red, double green, double blue)
{
    if (implement_)
        implement_->SetRGBColour(red, green, blue);
}

void VyDrawContext::SetLineWidth(double width)
{
    if (implement_)
        implement_->SetLineWidth(width);
}

void VyDrawContext::FillRect(double x, double y, double width, double height)
{
    if (implement_)
        implement_->FillRect(x, y, width, height);
}

void VyDrawContext::NewPath(int pointCount)
{
    if (implement_)
        implement_->NewPath(pointCount);
}

void VyDrawContext::MoveTo(double x, double y)
{
    if (implement_)
        implement_->MoveTo(x, y);
}

void VyDrawContext::CurveTo1(double controlX, double controlY, double x, double y)
{
    if (implement_)
        implement_->CurveTo1(controlX, controlY, x, y);
}

void VyDrawContext::CurveTo(double control1X, double control1Y, double control2X, double control2Y,
                            double x, double y)
{
    if (implement_)
        implement_->CurveTo(control1X, control1Y, control2X, control2Y, x, y);
}

void VyDrawContext::Stroke()
{
    if (implement_)
        implement_->Stroke();
}

// Callers should set width and height beforehand, since without a back end they are not written.
void VyDrawContext::MeasureText(double fontSize, const wchar_t* text, double& width, double& height)
{
    if (implement_)
        implement_->MeasureText(fontSize, text, width, height);
}

void VyDrawContext::DrawText(double fontSize, const wchar_t* text, double x, double y)
{
    if (implement_)
        implement_->DrawText(fontSize, text, x, y);
}
