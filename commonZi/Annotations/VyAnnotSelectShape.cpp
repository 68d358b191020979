/*
 * Turns the stored corner and size into a black outline and into bounds, with no margin and no
 * sorting of corners.
 */
#include "commonZi/Annotations/VyAnnotSelectShape.h"

#include "commonZi/Annotations/VyDrawContext.h"

VyAnnotSelectShape::VyAnnotSelectShape(double x, double y, double width, double height)
    : VyAnnotShape(kSelectKind, x, y), width_(width), height_(height)
{
}

void VyAnnotSelectShape::Draw(VyDrawContext& context)
{
    context.SetRGBColour(0, 0, 0);
    context.SetLineWidth(0);
    context.StrokeRect(x_, y_, x_ + width_, y_ + height_);
}

void VyAnnotSelectShape::GetBoundsWithMargin(double& x, double& y, double& width, double& height)
{
    GetBounds(x, y, width, height);
}

// Negative extents come back unchanged, so a caller needing the top-left corner must work it out.
void VyAnnotSelectShape::GetBounds(double& x, double& y, double& width, double& height)
{
    x = x_;
    y = y_;
    width = width_;
    height = height_;
}
