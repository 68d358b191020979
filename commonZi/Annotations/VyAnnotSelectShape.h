#pragma once
// The select tool's rubber band.

#include "commonZi/Annotations/VyAnnotShape.h"

/**
    The rectangle the annotation select tool drags out (kind 3). It is drawn as a black outline,
    hits nothing and is never stored in a layer; its size setters notify no one. Not copyable.
*/
class VyAnnotSelectShape : public VyAnnotShape
{
public:
    VyAnnotSelectShape(double x, double y, double width, double height);

    void Draw(VyDrawContext& context) override;
    /** Position and size as stored, also with margin. */
    void GetBoundsWithMargin(double& x, double& y, double& width, double& height) override;
    void GetBounds(double& x, double& y, double& width, double& height) override;

    double GetWidth() const { return width_; }
    double GetHeight() const { return height_; }
    void SetWidth(double width) { width_ = width; }
    void SetHeight(double height) { height_ = height; }

private:
    double width_;
    double height_;
};
