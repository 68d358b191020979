/*
 * Keeps a sampled path and turns it into a smooth stroke: a quadratic segment at each end and
 * cubics between them. After construction the path changes through AddPoint, SetPoints or MoveBy,
 * which report the change, alter points_ and call DeriveCurve; from three points up that fills
 * controls_ and then the box. Draw and ComputeBoundingBox walk the same segments, so a change to
 * one needs the same change in the other. Only the points are stored, which is why Read ends in
 * SetPoints.
 */
#include "commonZi/Annotations/VyAnnotBezier.h"

#include "common/VySerializer.h"
#include "commonZi/Annotations/VyDrawContext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kPointBytes = 16;

// The extent of one axis, widened by the values a segment reaches.
struct Extent
{
    double low;
    double high;

    void Add(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

// An axis can turn inside the segment where its derivative is zero, at t = (p0 - c) / (p0 - 2c +
// p1). For 0, 2, 0 that is -2 / -4 = 0.5 with the value 1, so the extent is 0 to 1 and does not
// reach the control's 2. A zero denominator means steady movement along the axis, and the ends
// suffice.
void AddQuadratic(Extent& extent, double p0, double c, double p1)
{
    extent.Add(p0);
    extent.Add(p1);
    const double denominator = p0 - 2 * c + p1;
    if (denominator == 0)
        return;
    const double t = (p0 - c) / denominator;
    if (t < 0 || t > 1)
        return;
    const double u = 1 - t;
    extent.Add(u * u * p0 + 2 * u * t * c + t * t * p1);
}

double Cubic(double p0, double c1, double c2, double p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

// A third of the derivative is g t² - 2 h t + (c1 - p0), and e is h² - g (c1 - p0), negative when
// the axis never turns. For 0, 1, 0, 0 the values are g = 3, h = 2, e = 1, so t is 1 and 1/3, and
// the second widens the extent to 4/9.
void AddCubic(Extent& extent, double p0, double c1, double c2, double p3)
{
    extent.Add(p0);
    extent.Add(p3);
    const double g = 3 * c1 - p0 - 3 * c2 + p3;
    const double e = c1 * c1 - p0 * c2 + p0 * p3 - c1 * c2 - c1 * p3 + c2 * c2;
    if (g == 0 || e < 0)
        return;
    const double h = 2 * c1 - p0 - c2;
    const double root = std::sqrt(static_cast<float>(e));
    for (double t : {(h + root) / g, (h - root) / g}) {
        if (t >= 0 && t <= 1)
            extent.Add(Cubic(p0, c1, c2, p3, t));
    }
}

} // namespace

VyAnnotBezier::VyAnnotBezier(double x, double y) : VyAnnotShape(kBezierKind, x, y)
{
    points_.emplace_back(x, y);
}

bool VyAnnotBezier::Write(VySerializer& out) const
{
    if (!VyAnnotShape::Write(out) || !out.WriteUInt32(kStrokeRecordVersion) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(points_.size())))
        return false;
    return std::all_of(points_.begin(), points_.end(),
                       [&out](const VyAnnotPoint& point) { return point.Write(out); });
}

bool VyAnnotBezier::Read(VySerializer& in)
{
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!VyAnnotShape::Read(in) || !in.ReadUInt32(&version) || !in.ReadUInt32(&count))
        return false;
    // Checked before the loop so that a damaged count cannot grow the list: 47 bytes left admit 2
    // points.
    if (count > in.GetRemaining() / kPointBytes)
        return false;
    std::vector<VyAnnotPoint> points;
    for (std::uint32_t i = 0; i < count; ++i) {
        VyAnnotPoint point;
        if (!point.Read(in))
            return false;
        points.push_back(point);
    }
    SetPoints(points);
    return true;
}

void VyAnnotBezier::Draw(VyDrawContext& context)
{
    const VyAnnotColour& colour = GetColour();
    context.SetColour(colour.red, colour.green, colour.blue, colour.alpha);
    context.SetLineWidth(lineWidth_);
    const std::size_t n = points_.size();
    // Each of the n - 2 interior points has two controls; this test keeps Incoming and Outgoing
    // within the list. The context already has the stroke's colour and width when it returns here.
    if (n < 3 || controls_.size() != 2 * (n - 2))
        return;
    context.NewPath(static_cast<int>(std::min<std::size_t>(n, 0x7FFFFFFF)));
    context.MoveTo(points_[0].GetX(), points_[0].GetY());
    // The end points have no controls of their own, so the first and last segments use the single
    // control of their interior neighbour. With three points the loop below adds nothing and these
    // two segments are the whole stroke.
    context.CurveTo1(Incoming(1).GetX(), Incoming(1).GetY(), points_[1].GetX(), points_[1].GetY());
    for (std::size_t i = 1; i + 2 < n; ++i) {
        context.CurveTo(Outgoing(i).GetX(), Outgoing(i).GetY(), Incoming(i + 1).GetX(),
                        Incoming(i + 1).GetY(),
                        points_[i + 1].GetX(), points_[i + 1].GetY());
    }
    context.CurveTo1(Outgoing(n - 2).GetX(), Outgoing(n - 2).GetY(), points_[n - 1].GetX(),
                     points_[n - 1].GetY());
    context.Stroke();
}

bool VyAnnotBezier::HitTest(double x, double y, int& handle)
{
    double left = 0, top = 0, width = 0, height = 0;
    GetBoundsWithMargin(left, top, width, height);
    // The whole box counts as a hit, however far the curve itself is from the position.
    if (x >= left && x <= left + width && y >= top && y <= top + height) {
        handle = 9;
        return true;
    }
    handle = 0;
    return false;
}

void VyAnnotBezier::GetBoundsWithMargin(double& x, double& y, double& width, double& height)
{
    GetBounds(x, y, width, height);
    WidenByMargin(x, y, width, height);
}

void VyAnnotBezier::GetBounds(double& x, double& y, double& width, double& height)
{
    x = minX_;
    y = minY_;
    width = maxX_ - minX_;
    height = maxY_ - minY_;
}

void VyAnnotBezier::MoveBy(double dx, double dy)
{
    // Reported before the first field changes, so that the state before the move can still be
    // kept.
    WillChange();
    x_ += dx;
    y_ += dy;
    for (VyAnnotPoint& point : points_)
        point.Set(point.GetX() + dx, point.GetY() + dy);
    DeriveCurve();
}

void VyAnnotBezier::SetPosition(double x, double y)
{
    // The shift is measured from the shape's stored position, not from the corner of its bounding
    // box.
    MoveBy(x - x_, y - y_);
}

void VyAnnotBezier::AddPoint(double x, double y)
{
    const VyAnnotPoint point(x, y);
    // Only the last point is compared, so a stroke may cross an earlier one. Returning before
    // WillChange reports no change for a dropped point.
    if (!points_.empty() && points_.back() == point)
        return;
    WillChange();
    points_.push_back(point);
    DeriveCurve();
}

void VyAnnotBezier::SetPoints(const std::vector<VyAnnotPoint>& points)
{
    WillChange();
    points_ = points;
    DeriveCurve();
}

void VyAnnotBezier::DeriveCurve()
{
    const std::size_t n = points_.size();
    // Also guards ComputeBoundingBox, which reads the first point and the controls without a check
    // of its own.
    if (n < 3)
        return;
    controls_.clear();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const VyAnnotPoint& previous = points_[i - 1];
        const VyAnnotPoint& current = points_[i];
        const VyAnnotPoint& next = points_[i + 1];
        // The tangent at a point runs parallel to the line between its neighbours, and each
        // control lies half the neighbour's projected distance along it. For (0,0), (3,4), (10,0)
        // the tangent is (1,0), a is 3 and b is 7, so the controls are (1.5,4) and (6.5,4).
        const double dx = next.GetX() - previous.GetX();
        const double dy = next.GetY() - previous.GetY();
        const double length = std::sqrt(dx * dx + dy * dy);
        // When both neighbours coincide, as in A, B, A, a zero tangent puts both controls on the
        // point itself and avoids dividing by zero.
        const double tx = length == 0 ? 0 : dx / length;
        const double ty = length == 0 ? 0 : dy / length;
        const double a = std::fabs((current.GetX() - previous.GetX()) * tx +
                                   (current.GetY() - previous.GetY()) * ty);
        controls_.emplace_back(current.GetX() - tx * a / 2, current.GetY() - ty * a / 2);
        const double b =
            std::fabs((next.GetX() - current.GetX()) * tx + (next.GetY() - current.GetY()) * ty);
        controls_.emplace_back(current.GetX() + tx * b / 2, current.GetY() + ty * b / 2);
    }
    ComputeBoundingBox();
}

void VyAnnotBezier::ComputeBoundingBox()
{
    const std::size_t n = points_.size();
    Extent xs{points_[0].GetX(), points_[0].GetX()};
    Extent ys{points_[0].GetY(), points_[0].GetY()};
    AddQuadratic(xs, points_[0].GetX(), Incoming(1).GetX(), points_[1].GetX());
    AddQuadratic(ys, points_[0].GetY(), Incoming(1).GetY(), points_[1].GetY());
    for (std::size_t i = 1; i + 2 < n; ++i) {
        AddCubic(xs, points_[i].GetX(), Outgoing(i).GetX(), Incoming(i + 1).GetX(),
                 points_[i + 1].GetX());
        AddCubic(ys, points_[i].GetY(), Outgoing(i).GetY(), Incoming(i + 1).GetY(),
                 points_[i + 1].GetY());
    }
    AddQuadratic(xs, points_[n - 2].GetX(), Outgoing(n - 2).GetX(), points_[n - 1].GetX());
    AddQuadratic(ys, points_[n - 2].GetY(), Outgoing(n - 2).GetY(), points_[n - 1].GetY());
    minX_ = xs.low;
    maxX_ = xs.high;
    minY_ = ys.low;
    maxY_ = ys.high;
}

const VyAnnotPoint& VyAnnotBezier::Incoming(std::size_t i) const
{
    // Pairs start at interior point 1: i = 1 uses entries 0 and 1, i = 2 uses 2 and 3. An i of 0
    // would wrap round.
    return controls_[2 * (i - 1)];
}

const VyAnnotPoint& VyAnnotBezier::Outgoing(std::size_t i) const
{
    return controls_[2 * (i - 1) + 1];
}
