/*
 * Keeps a first row index and a row total, and turns clicks on four icon buttons into a new index.
 * MakePageButton registers the paginator as each button's listener, so clicks arrive in
 * buttonClicked. That moves the index, tells the listeners and refreshes the indicator; the
 * setters only store and refresh. The page size is not kept here but read from ZelLoginData when
 * needed, so it can differ between two calls.
 */
#include "ui/toolkit/ZelPaginatorComponent.h"

#include "session/ZelLoginData.h"
#include "ui/toolkit/VyFonts.h"
#include "ui/toolkit/ZelButtonIcon.h"

namespace
{

// An enabled icon button with an empty name and the text, listened to by the paginator.
std::unique_ptr<ZelButtonIcon> MakePageButton(int icon, const char* text, ZelPaginatorComponent& paginator)
{
    auto button = std::make_unique<ZelButtonIcon>(icon, juce::String());
    button->setButtonText(text);
    button->addListener(&paginator);
    button->setEnabled(true);
    paginator.addAndMakeVisible(*button);
    return button;
}

// The first index of the last page.
int LastPageStart(int total, int pageSize)
{
    // The page size must not be 0. 45 rows at 20 a page give 45 - 4 - 1 = 40, and 40 rows give 40
    // - 19 - 1 = 20, not an empty page at 40.
    return total - (total - 1) % pageSize - 1;
}

} // namespace

ZelPaginatorComponent::ZelPaginatorComponent()
    : nextButton_(MakePageButton(7, "NextPage", *this)),
      previousButton_(MakePageButton(9, "PreviousPage", *this)),
      firstButton_(MakePageButton(10, "FirstPage", *this)),
      lastButton_(MakePageButton(8, "LastPage", *this)),
      pageIndicator_(std::make_unique<juce::Label>("lbPageIndicator", ""))
{
    pageIndicator_->setFont(PlainFont(12.0f));
    pageIndicator_->setJustificationType(juce::Justification::centred);
    pageIndicator_->setEditable(false, false);
    addAndMakeVisible(*pageIndicator_);
    UpdateIndicator();
}

// Defined here because the unique_ptr members need the complete ZelButtonIcon, which the header
// only declares.
ZelPaginatorComponent::~ZelPaginatorComponent() = default;

void ZelPaginatorComponent::SetFirstIndex(int firstIndex)
{
    firstIndex_ = firstIndex;
    UpdateIndicator();
}

void ZelPaginatorComponent::SetTotal(int total)
{
    total_ = total;
    UpdateIndicator();
}

void ZelPaginatorComponent::AddListener(ZelPaginatorListener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void ZelPaginatorComponent::UpdateIndicator()
{
    const int pageSize = ZelLoginData::GetInstance().GetQueryPageSize();
    const bool paging = pageSize > 0;
    // Without a page size the buttons still follow the first index and the total.
    const int step = std::max(pageSize, 0);
    firstButton_->setEnabled(firstIndex_ > 0);
    previousButton_->setEnabled(firstIndex_ > 0);
    nextButton_->setEnabled(firstIndex_ + step < total_);
    lastButton_->setEnabled(firstIndex_ + step < total_);
    if (!paging)
    {
        // No pages to count: nothing, rather than a separator between two missing numbers.
        pageIndicator_->setText({}, juce::dontSendNotification);
        return;
    }
    // Index 40 of 45 rows at 20 a page reads 3/3: 40 / 20 + 1, and 64 / 20 rounded down. An empty
    // list reads 0/0.
    const int current = firstIndex_ / pageSize + (total_ != 0 ? 1 : 0);
    const int pages = (total_ + pageSize - 1) / pageSize;
    pageIndicator_->setText(juce::String(current) + "/" + juce::String(pages), juce::dontSendNotification);
}

void ZelPaginatorComponent::resized()
{
    const int width = getWidth();
    const int height = getHeight() - 4;
    firstButton_->setBounds(10, 2, 16, height);
    previousButton_->setBounds(28, 2, 16, height);
    nextButton_->setBounds(width - 44, 2, 16, height);
    lastButton_->setBounds(width - 26, 2, 16, height);
    // 46 pixels stay free on each side: a margin of 10, two 16-pixel buttons and two gaps of 2.
    pageIndicator_->setBounds(46, 2, width - 92, height);
}

void ZelPaginatorComponent::buttonClicked(juce::Button* button)
{
    const int pageSize = ZelLoginData::GetInstance().GetQueryPageSize();
    if (pageSize <= 0)
        return;
    if (button == nextButton_.get())
    {
        // From 40 of 45 rows at 20 a page this gives 60, past the end, so the index goes back to
        // 40.
        firstIndex_ += pageSize;
        if (firstIndex_ >= total_)
            firstIndex_ = LastPageStart(total_, pageSize);
    }
    else if (button == previousButton_.get())
    {
        firstIndex_ = std::max(firstIndex_ - pageSize, 0);
    }
    else if (button == firstButton_.get())
    {
        firstIndex_ = 0;
    }
    else if (button == lastButton_.get())
    {
        firstIndex_ = LastPageStart(total_, pageSize);
    }
    // Copied so that every listener gets the same index, even if one of them calls SetFirstIndex
    // meanwhile.
    const int firstIndex = firstIndex_;
    listeners_.call([firstIndex](ZelPaginatorListener& listener) { listener.PageChanged(firstIndex); });
    UpdateIndicator();
}
