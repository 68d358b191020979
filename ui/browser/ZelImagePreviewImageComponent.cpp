// The scrolling view of the preview pane.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/VyTranslations.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace {

bool IsExistingFile(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

} // namespace

ZelImagePreviewComponent::ImageComponent::ImageComponent()
{
    scrollBarThickness_ = getLookAndFeel().getDefaultScrollbarWidth();
    for (juce::ScrollBar* bar : {&horizontalBar_, &verticalBar_}) {
        bar->setSingleStepSize(8.0);
        bar->addListener(this);
        addAndMakeVisible(bar);
    }
}

ZelImagePreviewComponent::ImageComponent::~ImageComponent()
{
    horizontalBar_.removeListener(this);
    verticalBar_.removeListener(this);
}

bool ZelImagePreviewComponent::ImageComponent::LoadPdf(const std::wstring& path, bool deleteOnClose,
                                                       const PageList* pages)
{
    picture_ = juce::Image();
    if (pages != nullptr)
        pages_ = *pages;
    if (!IsExistingFile(path))
        return false;
    const std::filesystem::path file(path);
    engine_.SetFolder(file.parent_path().wstring());
    engine_.Open(file.filename().wstring(), deleteOnClose);

    const int count = engine_.GetPageCount();
    std::vector<juce::Point<double>> sizes;
    for (int n = 1; n <= count; ++n) {
        double w = 0.0;
        double h = 0.0;
        engine_.GetPageSize(n, w, h);
        sizes.emplace_back(w, h);
    }
    const juce::Point<int> content = ComputeContentSize(PlacePages(count, pages_), sizes);
    pdfContentWidth_ = content.x;
    pdfContentHeight_ = content.y;
    engine_.SetZoom(zoom_, zoom_);
    resized();
    repaint();
    return true;
}

bool ZelImagePreviewComponent::ImageComponent::LoadPicture(const std::wstring& path)
{
    pdfContentWidth_ = 0;
    engine_.Close();
    picture_ = juce::Image();
    if (IsExistingFile(path))
        picture_ = juce::ImageFileFormat::loadFrom(juce::File(juce::String(path.c_str())));
    if (!picture_.isValid())
        return false;
    resized();
    repaint();
    return true;
}

void ZelImagePreviewComponent::ImageComponent::Clear()
{
    picture_ = juce::Image();
    pdfContentWidth_ = 0;
    engine_.Close();
    repaint();
}

void ZelImagePreviewComponent::ImageComponent::SetZoom(float zoom)
{
    zoom_ = zoom;
    engine_.SetZoom(zoom, zoom);
    resized();
    repaint();
}

juce::Point<int> ZelImagePreviewComponent::ImageComponent::GetContentSize() const
{
    if (picture_.isValid())
        return {picture_.getWidth() + 80, picture_.getHeight() + 80};
    return {pdfContentWidth_, pdfContentHeight_};
}

bool ZelImagePreviewComponent::ImageComponent::IsShowingSomething() const
{
    return picture_.isValid() || engine_.GetPageCount() > 0;
}

void ZelImagePreviewComponent::ImageComponent::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isAltDown()) {
        panning_ = true;
        panStartX_ = static_cast<int>(horizontalBar_.getCurrentRangeStart());
        panStartY_ = static_cast<int>(verticalBar_.getCurrentRangeStart());
    }
    if (event.mods.isRightButtonDown())
        if (auto* pane = findParentComponentOfClass<ZelImagePreviewComponent>())
            pane->ShowPopupMenu();
}

void ZelImagePreviewComponent::ImageComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (!panning_)
        return;
    const juce::Point<int> offset = event.getOffsetFromDragStart();
    horizontalBar_.setCurrentRangeStart(panStartX_ - offset.x, juce::sendNotificationAsync);
    verticalBar_.setCurrentRangeStart(panStartY_ - offset.y, juce::sendNotificationAsync);
}

void ZelImagePreviewComponent::ImageComponent::mouseUp(const juce::MouseEvent&)
{
    panning_ = false;
}

void ZelImagePreviewComponent::ImageComponent::mouseWheelMove(const juce::MouseEvent& event,
                                                              const juce::MouseWheelDetails& wheel)
{
    for (juce::ScrollBar* bar : {&horizontalBar_, &verticalBar_})
        if (bar->isVisible())
            bar->mouseWheelMove(event.getEventRelativeTo(bar), wheel);
}

void ZelImagePreviewComponent::ImageComponent::paint(juce::Graphics& g)
{
    const juce::Colour outline = findColour(juce::ListBox::outlineColourId);
    if (picture_.isValid()) {
        const float m = static_cast<float>(static_cast<int>(zoom_ * 40.0f));
        g.setOpacity(1.0f);
        g.drawImageTransformed(picture_, juce::AffineTransform::scale(zoom_).translated(
                                             m - static_cast<float>(horizontalOffset_),
                                             m - static_cast<float>(verticalOffset_)));
        g.setColour(outline);
        g.drawRect(juce::Rectangle<float>(m - static_cast<float>(horizontalOffset_), m - static_cast<float>(verticalOffset_),
                                          picture_.getWidth() * zoom_, picture_.getHeight() * zoom_),
                   1.0f);
        return;
    }
    const int count = engine_.GetPageCount();
    if (count > 0) {
        const std::vector<PagePlace> places = PlacePages(count, pages_);
        const double m = zoom_ * 40.0;
        const int gap = static_cast<int>(zoom_ * 40.0f);
        const juce::Rectangle<int> clip = g.getClipBounds();
        for (int n = 1; n <= count; ++n) {
            double w = 0.0;
            double h = 0.0;
            engine_.GetScaledPageSize(n, w, h);
            const PagePlace& place = places[static_cast<std::size_t>(n - 1)];
            const juce::Rectangle<int> page(static_cast<int>(place.column * w + m - horizontalOffset_),
                                            static_cast<int>(place.row * h + m + place.row * gap - verticalOffset_),
                                            static_cast<int>(w), static_cast<int>(h));
            if (page.intersects(clip))
                engine_.Render(g, page.getX(), page.getY(), page.getIntersection(clip), n);
            g.setColour(outline);
            g.drawRect(page, 1);
        }
        return;
    }
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    g.drawText(juce::String(Translate(L"Nothing to preview.").c_str()), getLocalBounds(),
               juce::Justification::centred, false);
}

void ZelImagePreviewComponent::ImageComponent::resized()
{
    const juce::Point<int> content = GetContentSize();
    const int scaledWidth = static_cast<int>(content.x * zoom_);
    const int scaledHeight = static_cast<int>(content.y * zoom_);
    const int t = scrollBarThickness_;
    horizontalBar_.setBounds(0, getHeight() - t, getWidth() - t, t);
    verticalBar_.setBounds(getWidth() - t, 0, t, getHeight() - t);
    if (scaledWidth != 0 && scaledHeight != 0) {
        horizontalBar_.setRangeLimits(0.0, scaledWidth, juce::dontSendNotification);
        horizontalBar_.setCurrentRange(horizontalOffset_, getWidth(), juce::sendNotificationAsync);
        if (getWidth() + horizontalOffset_ > scaledWidth)
            horizontalOffset_ = std::max(0.0, static_cast<double>(scaledWidth - getWidth()));
        verticalBar_.setRangeLimits(0.0, scaledHeight, juce::dontSendNotification);
        verticalBar_.setCurrentRange(verticalOffset_, getHeight(), juce::sendNotificationAsync);
        if (getHeight() + verticalOffset_ > scaledHeight)
            verticalOffset_ = std::max(0.0, static_cast<double>(scaledHeight - getHeight()));
    } else {
        for (juce::ScrollBar* bar : {&horizontalBar_, &verticalBar_}) {
            bar->setRangeLimits(0.0, 0.0, juce::dontSendNotification);
            bar->setCurrentRange(0.0, 0.0, juce::dontSendNotification);
        }
    }
}

void ZelImagePreviewComponent::ImageComponent::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart)
{
    if (bar == &horizontalBar_)
        horizontalOffset_ = newRangeStart;
    else
        verticalOffset_ = newRangeStart;
    repaint();
}
