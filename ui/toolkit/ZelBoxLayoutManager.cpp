/*
 * Lays items out in two steps that share state. CalcMin measures the shown items and leaves the
 * sum of proportions and the fixed lengths in members; RecalcSizes then divides the box's actual
 * size by them. CalcMin must therefore run again after items, proportions or visibility change,
 * before the next RecalcSizes.
 */
#include "ui/toolkit/ZelBoxLayoutManager.h"

#include <algorithm>

ZelBoxLayoutManager::ZelBoxLayoutManager(int orientation) : orientation_(orientation) {}

ZelBoxLayoutManager::~ZelBoxLayoutManager() = default;

ZelLayoutManager::Size ZelBoxLayoutManager::CalcMin()
{
    // An empty box leaves the old totals standing; RecalcSizes stops at the same test and does not
    // read them.
    if (items_.isEmpty())
        return {};
    const bool row = orientation_ == Horizontal;
    totalProportion_ = 0;
    minWidth_ = minHeight_ = fixedWidth_ = fixedHeight_ = 0;

    for (auto* item : items_)
        if (item->IsShown())
        {
            item->CalcMin();
            totalProportion_ += item->GetProportion();
        }

    // The smallest shared length that gives each proportional item its minimum, rounded up. With
    // minimum 50 at proportion 1 and 60 at proportion 2, the candidates are 150 and 90, so 150 is
    // taken and the items get 50 and 100.
    int stretchUnit = 0;
    for (auto* item : items_)
    {
        const int proportion = item->GetProportion();
        if (!item->IsShown() || proportion <= 0)
            continue;
        const Size minimum = item->GetMinSizeWithBorder();
        const int along = row ? minimum.width : minimum.height;
        stretchUnit = std::max(stretchUnit, (along * totalProportion_ + proportion - 1) / proportion);
    }

    for (auto* item : items_)
    {
        if (!item->IsShown())
            continue;
        Size size = item->GetMinSizeWithBorder();
        const int proportion = item->GetProportion();
        // A reference into size, so the share written below also enters the sums.
        int& along = row ? size.width : size.height;
        if (proportion > 0)
            along = stretchUnit * proportion / totalProportion_;
        else
            (row ? fixedWidth_ : fixedHeight_) += along;
        if (row)
        {
            minWidth_ += size.width;
            minHeight_ = std::max(minHeight_, size.height);
        }
        else
        {
            minHeight_ += size.height;
            minWidth_ = std::max(minWidth_, size.width);
        }
    }
    return {minWidth_, minHeight_};
}

void ZelBoxLayoutManager::RecalcSizes()
{
    if (items_.isEmpty())
        return;
    const bool row = orientation_ == Horizontal;
    int delta = 0;
    if (totalProportion_ != 0)
        delta = row ? size_.width - fixedWidth_ : size_.height - fixedHeight_;
    int remaining = totalProportion_;
    juce::Point<int> pen = position_;

    for (auto* item : items_)
    {
        if (!item->IsShown())
            continue;
        const Size minimum = item->GetMinSizeWithBorder();
        const int flags = item->GetFlags();
        const int proportion = item->GetProportion();
        int along = row ? minimum.width : minimum.height;
        if (proportion > 0)
        {
            // Dividing by what remains, not by the total, hands the rounding on. For 200 pixels
            // and proportions 1 and 2, the first gets 200 * 1 / 3 = 66 and the second 134 * 2 / 2
            // = 134.
            along = delta * proportion / remaining;
            delta -= along;
            remaining -= proportion;
        }
        juce::Point<int> child = pen;
        if (row)
        {
            int height = minimum.height;
            // The first matching flag wins: stretching goes before the bottom edge, and that
            // before centring.
            if ((flags & (Expand | KeepAspectRatio)) != 0)
                height = size_.height;
            else if ((flags & AlignBottom) != 0)
                child.y = pen.y + size_.height - minimum.height;
            else if ((flags & (CentreVertically | Centre)) != 0)
                child.y = pen.y + (size_.height - minimum.height) / 2;
            item->SetDimension(child.x, child.y, along, height);
            pen.x += along;
        }
        else
        {
            int width = minimum.width;
            if ((flags & (Expand | KeepAspectRatio)) != 0)
                width = size_.width;
            else if ((flags & AlignRight) != 0)
                child.x = pen.x + size_.width - minimum.width;
            else if ((flags & (CentreHorizontally | Centre)) != 0)
                child.x = pen.x + (size_.width - minimum.width) / 2;
            item->SetDimension(child.x, child.y, width, along);
            pen.y += along;
        }
    }
}
