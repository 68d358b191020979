#pragma once
// One page stage of a configuration unit.

#include "session/ZelIdNameData.h"

/**
    A page stage of a configuration unit: id, name, colour and order. The colour is 0xRRGGBB (red
    in bits 16-23, green 8-15, blue 0-7); the order ranks the stages of the unit's workflow.
*/
class ZelPageStageData : public ZelIdNameData
{
public:
    ZelPageStageData() = default;
    ZelPageStageData(int id, std::wstring name, int colour, int order)
        : ZelIdNameData(id, std::move(name)), colour_(colour), order_(order)
    {}

    int GetColour() const { return colour_; }
    int GetOrder() const { return order_; }

private:
    int colour_ = 0;
    int order_ = 0;
};

/// Sort predicate over page stages: true when the first stage's order is lower than the second's.
inline bool PageStageOrderLess(const ZelPageStageData& first, const ZelPageStageData& second)
{
    return first.GetOrder() < second.GetOrder();
}
