#pragma once
// A layout manager that places its items in a row or a column.

#include "ui/toolkit/ZelLayoutManager.h"

/**
    Places the shown items one after the other along its main axis (the width of a row, the height
    of a column). Items of proportion 0 keep their minimum along the axis; the others share what is
    left in the ratio of their proportions, the last one taking what the rounding left. Across the
    axis an item keeps its minimum, unless Expand or KeepAspectRatio stretch it to the box, and is
    aligned by AlignRight / CentreHorizontally in a column, AlignBottom / CentreVertically in a row
    (Centre counting as both centre flags). Hidden items take no part and are not moved. Not copyable.
*/
class ZelBoxLayoutManager : public ZelLayoutManager
{
public:
    enum Orientation
    {
        Horizontal = 4,
        Vertical = 8
    };

    explicit ZelBoxLayoutManager(int orientation);
    ~ZelBoxLayoutManager() override;

    void RecalcSizes() override;
    Size CalcMin() override;

    int GetOrientation() const { return orientation_; }

private:
    const int orientation_;
    int totalProportion_ = 0;
    int minWidth_ = 0;
    int minHeight_ = 0;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
};
