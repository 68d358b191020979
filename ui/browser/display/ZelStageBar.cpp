/*
 * Turns page counts per stage into a percentage and a strip of coloured segments. FromCEManager
 * packs one unit's stage lookups into callbacks, and Paint calls them while it sums and draws, so
 * Paint never touches the manager itself.
 */
#include "ui/browser/display/ZelStageBar.h"

#include "session/ZelCEManager.h"

ZelStageBar::Stages ZelStageBar::FromCEManager(int ceId)
{
    Stages stages;
    stages.finalStage = ZelCEManager::GetInstance().GetFinalPageStage(ceId);
    // Captures the id by value and asks the manager on each call, so the callbacks outlive this
    // function.
    stages.clamp = [ceId](int stageId) { return ZelCEManager::GetInstance().ClampPageStage(ceId, stageId); };
    stages.colour = [ceId](int stageId) {
        const auto rgb = static_cast<juce::uint32>(ZelCEManager::GetInstance().GetPageStageColour(ceId, stageId));
        // Drops the top byte and sets full alpha: 0x00336699 becomes 0xff336699.
        return juce::Colour(0xff000000u | (rgb & 0x00ffffffu));
    };
    return stages;
}

void ZelStageBar::Paint(juce::Graphics& g, juce::Rectangle<int> box,
                        const std::vector<ZelItem::PageStageInfo>& entries, const Stages& stages)
{
    double total = 0.0;
    double done = 0.0;
    std::vector<const ZelItem::PageStageInfo*> segments;
    for (const ZelItem::PageStageInfo& entry : entries)
    {
        total += entry.pageCount;
        if (stages.clamp(entry.stageId) == stages.finalStage)
            done += entry.pageCount;
        else
            segments.push_back(&entry);
    }
    // No pages at all: the percentage would be 0/0.
    if (total <= 0.0 || (segments.empty() && done <= 0.0))
        return;

    // The cast truncates: 199 of 200 pages gives 99 and stays red.
    const int percent = static_cast<int>(done * 100.0 / total);
    g.setColour(percent < 100 ? juce::Colours::red : juce::Colours::green);
    g.setFont(juce::Font(15.0f));
    g.drawText(juce::String(percent) + "%", box.getX(), box.getY(), 40, box.getHeight(),
               juce::Justification::centredRight, false);

    const int barWidth = box.getWidth() - 44;
    if (barWidth <= 0)
        return;
    float left = static_cast<float>(box.getX() + 44);
    const auto fill = [&](double count, juce::Colour colour) {
        // With W = 200 and T = 50, a count of 10 is 40 wide; unrounded widths keep neighbouring
        // segments touching.
        const auto width = static_cast<float>(count * barWidth / total);
        g.setColour(colour);
        g.fillRect(left, static_cast<float>(box.getY()), width, static_cast<float>(box.getHeight()));
        left += width;
    };
    for (const ZelItem::PageStageInfo* entry : segments)
        fill(entry->pageCount, stages.colour(entry->stageId));
    if (done > 0.0)
        fill(done, stages.colour(stages.finalStage));
}
