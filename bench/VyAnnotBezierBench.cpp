// Drawing 200 strokes of 500 points each with their kept control points and boxes, against
// deriving them again before every draw. The back end records nothing.

#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyDrawContext.h"
#include "commonZi/Annotations/VyDrawContextImplement.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One pass over the set sends 200 * 500 = 100,000 points to the back end, while the reported item
// rate counts strokes, not points.
constexpr int kStrokes = 200;
constexpr int kPoints = 500;

// Keeps the last coordinates so that the calls are not optimised away.
class SilentBackEnd : public VyDrawContextImplement
{
public:
    void StrokeRect(double, double, double, double) override {}
    void SetColour(double, double, double, double) override {}
    void SetRGBColour(double, double, double) override {}
    void SetLineWidth(double) override {}
    void FillRect(double, double, double, double) override {}
    void NewPath(int) override {}
    // The end point is added to a member so that the drawing calls leave a result. CurveTo1 and
    // CurveTo do the same and ignore the control points they are given.
    void MoveTo(double x, double y) override { sink_ += x + y; }
    void CurveTo1(double, double, double x, double y) override { sink_ += x + y; }
    void CurveTo(double, double, double, double, double x, double y) override { sink_ += x + y; }
    // Handing the running sum to the benchmark library at each stroke forces the compiler to keep
    // the additions that led to it.
    void Stroke() override { benchmark::DoNotOptimize(sink_); }
    void SetOrigin(double, double) override {}
    void MeasureText(double, const wchar_t*, double&, double&) override {}
    void DrawText(double, const wchar_t*, double, double) override {}

private:
    // Runs on over all strokes and iterations without a reset; its value means nothing.
    double sink_ = 0;
};

std::vector<std::unique_ptr<VyAnnotBezier>> MakeStrokes()
{
    std::vector<std::unique_ptr<VyAnnotBezier>> strokes;
    for (int s = 0; s < kStrokes; ++s) {
        std::vector<VyAnnotPoint> points;
        // Each stroke is a sine wave of height 40, shifted by 3 units and one radian from the one
        // before. At 0.05 radians a point, a full wave takes about 126 points, so 500 points make
        // roughly four waves.
        for (int i = 0; i < kPoints; ++i)
            points.emplace_back(s * 3.0 + i * 0.7, 40 * std::sin(i * 0.05 + s));
        auto stroke = std::make_unique<VyAnnotBezier>(points[0].GetX(), points[0].GetY());
        stroke->SetPoints(points);
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

void DrawKeptCurves(benchmark::State& state)
{
    // Built before the timed loop, so the cost of making the strokes stays out of the measurement.
    const auto strokes = MakeStrokes();
    VyDrawContext context(std::make_unique<SilentBackEnd>());
    for (auto _ : state) {
        for (const auto& stroke : strokes)
            stroke->Draw(context);
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
}

// The baseline: a move by nothing derives the control points and the box again.
void DeriveBeforeEveryDraw(benchmark::State& state)
{
    const auto strokes = MakeStrokes();
    VyDrawContext context(std::make_unique<SilentBackEnd>());
    for (auto _ : state) {
        for (const auto& stroke : strokes) {
            // The offset is zero, so the strokes stay in place however many iterations run, and
            // both benchmarks draw the same geometry. The const vector fixes only the pointers, so
            // the strokes can still be changed.
            stroke->MoveBy(0, 0);
            stroke->Draw(context);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
}

BENCHMARK(DrawKeptCurves)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeriveBeforeEveryDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
