// The scrolling view of the preview pane.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdlib>

#include "common/VyTranslations.h"
#include "session/ZelClientConfig.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/preview/VyPDFPreviewWorker.h"
#include "ui/toolkit/preview/VyPictureLoad.h"

namespace {

// The error_code overload reports a bad or unreachable path as false instead of throwing. A folder
// gives false as well, since only a regular file counts.
bool IsExistingFile(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

// Pages whose pictures the view keeps at most (the nearest to the one drawn last).
constexpr std::size_t kKeptPages = 6;
// A page that cannot be drawn, in any colour scheme.
const juce::Colour kPlaceholderPage(0xFFE4E4E4);
const juce::Colour kPlaceholderIcon(0xFF9A9A9A);

} // namespace

ZelImagePreviewComponent::ImageComponent::ImageComponent()
{
    // The thickness is read once here, and every layout in resized uses this stored value.
    scrollBarThickness_ = getLookAndFeel().getDefaultScrollbarWidth();
    for (juce::ScrollBar* bar : {&horizontalBar_, &verticalBar_}) {
        bar->setSingleStepSize(8.0);
        bar->addListener(this);
        addAndMakeVisible(bar);
    }
}

// The picture load and the worker hold callbacks that capture this. The page maps those callbacks
// write to are declared after them and would be destroyed first, so both are reset here while all
// the members still exist.
ZelImagePreviewComponent::ImageComponent::~ImageComponent()
{
    pictureLoad_.reset();
    worker_.reset();
    horizontalBar_.removeListener(this);
    verticalBar_.removeListener(this);
}

// Creates the worker on first use, so a view that shows only pictures never has one. The time and
// memory bounds are read from the configuration at that moment and stay with the worker, which
// Clear closes but does not destroy.
VyPDFPreviewWorker& ZelImagePreviewComponent::ImageComponent::Worker()
{
    if (!worker_) {
        const ZelClientConfig& config = ZelClientConfig::GetInstance();
        worker_ = std::make_unique<VyPDFPreviewWorker>(
            std::chrono::seconds(config.GetPreviewSeconds()), static_cast<std::size_t>(config.GetPreviewMemoryBytes()),
            [this](const std::vector<juce::Point<double>>& sizes, const std::string& error) {
                // An empty error text means the PDF opened; any other text counts as a failure.
                PdfOpened(sizes, !error.empty());
            },
            [this](int page, double zoom, const juce::Image& picture) { PageDrawn(page, zoom, picture); });
    }
    return *worker_;
}

bool ZelImagePreviewComponent::ImageComponent::LoadPdf(const std::wstring& path, bool deleteOnClose,
                                                       const PageList* pages)
{
    // Clearing comes before the file check, so a missing file leaves an empty view and not the
    // former document.
    Clear();
    // Clear leaves pages_ alone, so a null list keeps the layout of the load before. The list has
    // to be in place before PdfOpened runs, which lays the spreads out from it.
    if (pages != nullptr)
        pages_ = *pages;
    if (!IsExistingFile(path))
        return false;
    Worker().Open(path, deleteOnClose);
    pdfOpening_ = true;
    return true;
}

void ZelImagePreviewComponent::ImageComponent::PdfOpened(const std::vector<juce::Point<double>>& sizes, bool failed)
{
    pdfOpening_ = false;
    failed_ = failed;
    pageSizes_ = sizes;
    // The content size depends on how the pages fall into rows and columns, so they are placed
    // first and measured afterwards. It is stored before resized, which derives the scroll ranges
    // from it, and before onContentChanged, whose handler may ask for the size.
    const juce::Point<int> content =
        ComputeContentSize(PlacePages(static_cast<int>(pageSizes_.size()), pages_), pageSizes_);
    pdfContentWidth_ = content.x;
    pdfContentHeight_ = content.y;
    resized();
    repaint();
    if (onContentChanged)
        onContentChanged();
}

void ZelImagePreviewComponent::ImageComponent::PageDrawn(int page, double zoom, const juce::Image& picture)
{
    // Only the answer for the zoom last asked for settles the request. If page 3 was asked at 2.0
    // and a picture drawn at 1.0 arrives late, the request stays open and paint does not ask
    // twice.
    if (askedPages_.contains(page) && askedPages_[page] == zoom)
        askedPages_.erase(page);
    // An invalid picture is stored as a failure and not dropped; otherwise paint would find no
    // entry and ask for the same page again on each repaint.
    drawnPages_[page] = DrawnPage{zoom, picture, !picture.isValid()};
    // Beyond the pages painted last, a few are kept: those farthest from this one go first.
    while (drawnPages_.size() > kKeptPages) {
        // Picks the page to give up. With pages 1 to 7 held, 4 and 5 painted last and 4 just
        // drawn, pages 1 and 7 are both 3 away; the strict comparison keeps the first one found,
        // so page 1 goes.
        auto farthest = drawnPages_.end();
        for (auto kept = drawnPages_.begin(); kept != drawnPages_.end(); ++kept)
            if (!paintedPages_.contains(kept->first) &&
                (farthest == drawnPages_.end() || std::abs(kept->first - page) > std::abs(farthest->first - page)))
                farthest = kept;
        // All the held pages were painted last, so none may go. The map then stays above the
        // limit, and leaving the loop avoids erasing the end iterator.
        if (farthest == drawnPages_.end())
            break;
        drawnPages_.erase(farthest);
    }
    repaint();
}

bool ZelImagePreviewComponent::ImageComponent::LoadPicture(const std::wstring& path)
{
    Clear();
    if (!IsExistingFile(path))
        return false;
    // The result arrives later through this callback, which does for a picture what PdfOpened does
    // for a PDF. The load object stays after it has finished, so IsLoading asks it whether it is
    // still pending.
    pictureLoad_ = std::make_unique<VyPictureLoad>(path, 0, [this](const juce::Image& picture) {
        picture_ = picture;
        failed_ = !picture.isValid();
        resized();
        repaint();
        if (onContentChanged)
            onContentChanged();
    });
    return true;
}

// Returns the view to its empty state but keeps the zoom, the scroll offsets and the page list,
// which a following load goes on using. The worker is kept for the next PDF.
void ZelImagePreviewComponent::ImageComponent::Clear()
{
    picture_ = juce::Image();
    pictureLoad_.reset();
    if (worker_)
        worker_->Close();
    pdfOpening_ = false;
    failed_ = false;
    pageSizes_.clear();
    drawnPages_.clear();
    askedPages_.clear();
    paintedPages_.clear();
    pdfContentWidth_ = 0;
    pdfContentHeight_ = 0;
    repaint();
}

bool ZelImagePreviewComponent::ImageComponent::IsLoading() const
{
    return pdfOpening_ || (pictureLoad_ != nullptr && pictureLoad_->IsPending());
}

bool ZelImagePreviewComponent::ImageComponent::IsDrawingPages() const
{
    return !askedPages_.empty();
}

bool ZelImagePreviewComponent::ImageComponent::ShowsPagePlaceholder(int page) const
{
    const auto drawn = drawnPages_.find(page);
    return drawn != drawnPages_.end() && drawn->second.failed && drawn->second.zoom == zoom_;
}

// Pages are not asked for here: the repaint finds that their stored zoom differs and asks for the
// visible ones. Clearing askedPages_ goes together with ForgetDraws, as a page still marked as
// asked would not be requested at the new zoom.
void ZelImagePreviewComponent::ImageComponent::SetZoom(float zoom)
{
    if (zoom != zoom_) {
        // The pages drawn at the old zoom show, scaled, until they are drawn again.
        askedPages_.clear();
        if (worker_)
            worker_->ForgetDraws();
    }
    zoom_ = zoom;
    resized();
    repaint();
}

juce::Point<int> ZelImagePreviewComponent::ImageComponent::GetContentSize() const
{
    // The 80 is a margin of 40 on each side, which paint scales with the zoom. A 600 x 400 picture
    // gives 680 x 480.
    if (picture_.isValid())
        return {picture_.getWidth() + 80, picture_.getHeight() + 80};
    return {pdfContentWidth_, pdfContentHeight_};
}

bool ZelImagePreviewComponent::ImageComponent::IsShowingSomething() const
{
    return picture_.isValid() || !pageSizes_.empty();
}

void ZelImagePreviewComponent::ImageComponent::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isAltDown()) {
        panning_ = true;
        // The bar positions at the press are the base of the whole drag. Each drag event is
        // measured from them, so rounding errors do not add up.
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
    // Subtracting makes the content follow the mouse: starting at 100, a drag of 30 to the right
    // gives 70. The bar keeps the value within its limits, and its notification brings the new
    // offset to scrollBarMoved.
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
    // Both bars get the event because each reads only the wheel delta of its own direction. A
    // hidden bar has nothing to scroll and is passed over.
    for (juce::ScrollBar* bar : {&horizontalBar_, &verticalBar_})
        if (bar->isVisible())
            bar->mouseWheelMove(event.getEventRelativeTo(bar), wheel);
}

void ZelImagePreviewComponent::ImageComponent::paint(juce::Graphics& g)
{
    const juce::Colour outline = findColour(juce::ListBox::outlineColourId);
    if (picture_.isValid()) {
        // The margin is cut to whole pixels, for example 40.4 to 40 at zoom 1.01. The picture and
        // its outline use the same value so that they stay aligned.
        const float m = static_cast<float>(static_cast<int>(zoom_ * 40.0f));
        g.setOpacity(1.0f);
        // Scaling comes first, so the margin and the scroll offsets count in screen pixels and are
        // not scaled again.
        g.drawImageTransformed(picture_, juce::AffineTransform::scale(zoom_).translated(
                                             m - static_cast<float>(horizontalOffset_),
                                             m - static_cast<float>(verticalOffset_)));
        g.setColour(outline);
        g.drawRect(juce::Rectangle<float>(m - static_cast<float>(horizontalOffset_), m - static_cast<float>(verticalOffset_),
                                          picture_.getWidth() * zoom_, picture_.getHeight() * zoom_),
                   1.0f);
        return;
    }
    const int count = GetPageCount();
    if (count > 0) {
        const std::vector<PagePlace> places = PlacePages(count, pages_);
        const double m = zoom_ * 40.0;
        const int gap = static_cast<int>(zoom_ * 40.0f);
        const juce::Rectangle<int> clip = g.getClipBounds();
        // The set is rebuilt from the pages that touch the clip area; PageDrawn reads it to decide
        // which pictures must stay.
        paintedPages_.clear();
        for (int n = 1; n <= count; ++n) {
            const double w = pageSizes_[static_cast<std::size_t>(n - 1)].x * zoom_;
            const double h = pageSizes_[static_cast<std::size_t>(n - 1)].y * zoom_;
            const PagePlace& place = places[static_cast<std::size_t>(n - 1)];
            // Columns touch each other, while rows are a gap apart. At zoom 0.5 an unscrolled 600
            // x 800 page in row 1, column 1 measures 300 x 400 and stands at x = 300 + 20 and y =
            // 400 + 20 + 20, so at 320, 440.
            const juce::Rectangle<int> page(static_cast<int>(place.column * w + m - horizontalOffset_),
                                            static_cast<int>(place.row * h + m + place.row * gap - verticalOffset_),
                                            static_cast<int>(w), static_cast<int>(h));
            // Only pages in the clip area are drawn and requested, so a long document costs no
            // more than what is looked at.
            if (page.intersects(clip)) {
                paintedPages_.insert(n);
                const auto drawn = drawnPages_.find(n);
                // A failure at this zoom is current too and is not retried. A picture from another
                // zoom is shown stretched until the new one comes, whereas a failure from another
                // zoom shows white and is asked for again.
                const bool current = drawn != drawnPages_.end() && drawn->second.zoom == zoom_;
                if (drawn != drawnPages_.end() && drawn->second.picture.isValid()) {
                    const juce::Graphics::ScopedSaveState saved(g);
                    g.setOpacity(1.0f);
                    g.drawImage(drawn->second.picture, page.toFloat());
                } else if (current && drawn->second.failed) {
                    // A page that cannot be drawn: grey, with the no-picture icon.
                    g.setColour(kPlaceholderPage);
                    g.fillRect(page);
                    PaintPlaceholder(g, page.toFloat(), kPlaceholderIcon);
                } else {
                    g.setColour(juce::Colours::white);
                    g.fillRect(page);
                }
                // Paint runs on each scroll step, so the page is marked as asked before the
                // request goes out. The float zoom converts to double exactly, which lets the
                // later equality tests hold.
                if (!current && !askedPages_.contains(n) && worker_) {
                    askedPages_[n] = zoom_;
                    worker_->Draw(n, zoom_);
                }
            }
            g.setColour(outline);
            g.drawRect(page, 1);
        }
        return;
    }
    if (failed_) {
        PaintPlaceholder(g, getLocalBounds().toFloat(), findColour(ZelLookAndFeel::DefaultTextColourId));
        return;
    }
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    g.drawText(juce::String(Translate(L"Nothing to preview.").c_str()), getLocalBounds(),
               juce::Justification::centred, false);
}

void ZelImagePreviewComponent::ImageComponent::PaintPlaceholder(juce::Graphics& g, juce::Rectangle<float> area,
                                                                 juce::Colour colour) const
{
    // The border is 10, or a quarter of the side when that is less: an area 100 wide leaves 80,
    // one 24 wide leaves 12. Tiny pages thus keep some room for the icon.
    const juce::Rectangle<float> inner = area.reduced(std::min(10.0f, area.getWidth() / 4), std::min(10.0f, area.getHeight() / 4));
    if (inner.isEmpty())
        return;
    const juce::Path& icon = JuceIcons::GetInstance().GetImageIcon();
    g.setColour(colour);
    g.fillPath(icon, icon.getTransformToScaleToFit(inner, true));
}

void ZelImagePreviewComponent::ImageComponent::resized()
{
    const juce::Point<int> content = GetContentSize();
    const int scaledWidth = static_cast<int>(content.x * zoom_);
    const int scaledHeight = static_cast<int>(content.y * zoom_);
    const int t = scrollBarThickness_;
    // Each bar stops one thickness short, leaving the corner where they would overlap free.
    horizontalBar_.setBounds(0, getHeight() - t, getWidth() - t, t);
    verticalBar_.setBounds(getWidth() - t, 0, t, getHeight() - t);
    if (scaledWidth != 0 && scaledHeight != 0) {
        // The limits must be set before the range, because the bar confines its range to the
        // limits it has at that moment.
        horizontalBar_.setRangeLimits(0.0, scaledWidth, juce::dontSendNotification);
        horizontalBar_.setCurrentRange(horizontalOffset_, getWidth(), juce::sendNotificationAsync);
        // The offset is corrected at once, as the bar's own notification comes later and a paint
        // may run before it. With a scaled width of 1000, a view of 400 and an offset of 700, it
        // becomes 600; content narrower than the view gives 0.
        if (getWidth() + horizontalOffset_ > scaledWidth)
            horizontalOffset_ = std::max(0.0, static_cast<double>(scaledWidth - getWidth()));
        verticalBar_.setRangeLimits(0.0, scaledHeight, juce::dontSendNotification);
        verticalBar_.setCurrentRange(verticalOffset_, getHeight(), juce::sendNotificationAsync);
        if (getHeight() + verticalOffset_ > scaledHeight)
            verticalOffset_ = std::max(0.0, static_cast<double>(scaledHeight - getHeight()));
    } else {
        // With no content the bars are emptied silently, so scrollBarMoved is not called and the
        // offsets keep their values until content returns and they are corrected above.
        for (juce::ScrollBar* bar : {&horizontalBar_, &verticalBar_}) {
            bar->setRangeLimits(0.0, 0.0, juce::dontSendNotification);
            bar->setCurrentRange(0.0, 0.0, juce::dontSendNotification);
        }
    }
}

// Panning, the wheel and dragging a bar all end here. Paint reads the offsets and not the bars, so
// they must be copied before the repaint.
void ZelImagePreviewComponent::ImageComponent::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart)
{
    if (bar == &horizontalBar_)
        horizontalOffset_ = newRangeStart;
    else
        verticalOffset_ = newRangeStart;
    repaint();
}
