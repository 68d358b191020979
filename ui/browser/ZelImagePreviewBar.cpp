// The zoom button bar of the preview pane.

#include "common/VyTranslations.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/toolkit/ZelLookAndFeel.h"

ZelImagePreviewComponent::PreviewBar::PreviewBar()
{
    // Name, label, listener and visibility are set in one loop over this table. A further button
    // needs a row here and also its place in the destructor, resized and buttonClicked.
    const struct
    {
        juce::TextButton* button;
        const char* name;
        const wchar_t* text;
    } buttons[] = {
        {&zoomIn_, "btZoomIn", L"Zoom In"},
        {&zoomOut_, "btZoomOut", L"Zoom Out"},
        {&zoomFit_, "btZoomFit", L"Fit Size"},
        {&sized_, "btSized", L"1:1"},
    };
    for (const auto& entry : buttons) {
        entry.button->setName(entry.name);
        entry.button->setButtonText(juce::String(Translate(entry.text).c_str()));
        entry.button->addListener(this);
        addAndMakeVisible(entry.button);
    }
}

ZelImagePreviewComponent::PreviewBar::~PreviewBar()
{
    for (juce::TextButton* button : {&zoomIn_, &zoomOut_, &zoomFit_, &sized_})
        button->removeListener(this);
}

// Leaves a button enabled only while its action can have an effect. "1:1" stays enabled at zoom
// 1.0 in fit mode, since pressing it still leaves that mode.
void ZelImagePreviewComponent::PreviewBar::UpdateButtons(float zoom, bool fitMode)
{
    zoomIn_.setEnabled(zoom < 5.0f);
    sized_.setEnabled(zoom != 1.0f || fitMode);
    zoomOut_.setEnabled(zoom > 0.1f);
    zoomFit_.setEnabled(!fitMode);
}

void ZelImagePreviewComponent::PreviewBar::paint(juce::Graphics& g)
{
    g.fillAll(findColour(ZelLookAndFeel::WidgetBackgroundColourId));
}

void ZelImagePreviewComponent::PreviewBar::resized()
{
    // The pane's bar position decides between a row and a column of buttons. With another parent,
    // or none, the bar lays itself out as at position 2.
    const auto* pane = dynamic_cast<const ZelImagePreviewComponent*>(getParentComponent());
    const int position = pane != nullptr ? pane->GetBarPosition() : 2;
    juce::TextButton* const order[] = {&zoomIn_, &sized_, &zoomFit_, &zoomOut_};
    if (position == 2 || position == 4) {
        // Four buttons 60 wide, 80 apart, take 3 * 80 + 60 = 300. In a bar 500 wide they start at
        // x = 100, 180, 260 and 340.
        const int x0 = (getWidth() - 300) / 2;
        const int y = (getHeight() - 20) / 2;
        for (int i = 0; i < 4; ++i)
            order[i]->setBounds(x0 + 80 * i, y, 60, 20);
    } else if (position == 1 || position == 3) {
        // The column is 3 * 40 + 20 = 140 high. In a bar 300 high the buttons start at y = 80,
        // 120, 160 and 200.
        const int x = (getWidth() - 60) / 2;
        const int y0 = (getHeight() - 140) / 2;
        for (int i = 0; i < 4; ++i)
            order[i]->setBounds(x, y0 + 40 * i, 60, 20);
    }
}

void ZelImagePreviewComponent::PreviewBar::buttonClicked(juce::Button* button)
{
    auto* pane = findParentComponentOfClass<ZelImagePreviewComponent>();
    if (pane == nullptr)
        return;
    if (button == &zoomIn_)
        pane->Zoom(0.1f);
    else if (button == &zoomOut_)
        pane->Zoom(-0.1f);
    else if (button == &zoomFit_)
        pane->ZoomToFit();
    else if (button == &sized_)
        pane->ZoomToOriginal();
}
