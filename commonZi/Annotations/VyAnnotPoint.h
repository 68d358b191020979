#pragma once
// A point of an annotation path, stored as two doubles.

#include "common/VySerializable.h"

/**
    One point in a spread's inner coordinates (host points, y downwards). Written and read as x then
    y. Two points differ when x or y differ by exact comparison, so a NaN is never equal.
*/
class VyAnnotPoint : public VySerializable
{
public:
    VyAnnotPoint() = default;
    VyAnnotPoint(double x, double y) : x_(x), y_(y) {}
    VyAnnotPoint(const VyAnnotPoint&) = default;
    VyAnnotPoint& operator=(const VyAnnotPoint&) = default;

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;

    double GetX() const { return x_; }
    double GetY() const { return y_; }
    void Set(double x, double y)
    {
        x_ = x;
        y_ = y;
    }

    bool operator==(const VyAnnotPoint& other) const { return x_ == other.x_ && y_ == other.y_; }
    bool operator!=(const VyAnnotPoint& other) const { return !(*this == other); }

private:
    double x_ = 0;
    double y_ = 0;
};
