#pragma once
// The free-hand stroke: a smoothed curve through sampled points.

#include "commonZi/Annotations/VyAnnotPoint.h"
#include "commonZi/Annotations/VyAnnotShape.h"

#include <vector>

/**
    A free-hand stroke (kind 2): the sampled mouse points, joined by curves whose control points
    are derived from each interior point's neighbours. The control points and the bounding box are
    derived when the points change and kept for drawing; with fewer than three points they keep
    their previous values and nothing is drawn. A repeated point is dropped.

    After the shape record the stroke stores a record version (1, ignored on reading), the point
    count and the points. Not copyable; main thread only.
*/
class VyAnnotBezier : public VyAnnotShape
{
public:
    static constexpr std::uint32_t kStrokeRecordVersion = 1;

    /** The position is the first mouse point, which becomes the first path point. */
    VyAnnotBezier(double x, double y);

    bool Write(VySerializer& out) const override;
    /** A point count that cannot fit the remaining bytes, or any failure inside the list, fails and
        leaves the path unchanged. */
    bool Read(VySerializer& in) override;

    void Draw(VyDrawContext& context) override;
    /** Handle 9 inside the bounds with margin (inclusive). */
    bool HitTest(double x, double y, int& handle) override;
    void GetBoundsWithMargin(double& x, double& y, double& width, double& height) override;
    void GetBounds(double& x, double& y, double& width, double& height) override;
    void MoveBy(double dx, double dy) override;
    void SetPosition(double x, double y) override;

    /** Appends the point unless it equals the last one. */
    void AddPoint(double x, double y);
    /** Replaces the path. */
    void SetPoints(const std::vector<VyAnnotPoint>& points);
    const std::vector<VyAnnotPoint>& GetPoints() const { return points_; }
    /** Incoming and outgoing control of each interior point in turn. */
    const std::vector<VyAnnotPoint>& GetControlPoints() const { return controls_; }

private:
    /** Control points and bounding box from three points up; fewer keep the previous ones. */
    void DeriveCurve();
    void ComputeBoundingBox();
    /** The controls of interior point i (1 to n - 2) on its incoming and outgoing side. */
    const VyAnnotPoint& Incoming(std::size_t i) const;
    const VyAnnotPoint& Outgoing(std::size_t i) const;

    std::vector<VyAnnotPoint> points_;
    std::vector<VyAnnotPoint> controls_;
    double minX_ = 0;
    double minY_ = 0;
    double maxX_ = 0;
    double maxY_ = 0;
};
