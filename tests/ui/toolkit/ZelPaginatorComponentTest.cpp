// The paginator with the login data's page size scripted: enabled buttons, the indicator, the
// arithmetic of each button, listeners, the layout, and a page size of 0.

#include "ui/toolkit/ZelPaginatorComponent.h"

#include "FakeLoginData.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Reads the indicator inside the callback, so that a test can tell whether the listener is told
// before or after the text changes.
class PaginatorRecordingListener final : public ZelPaginatorListener
{
public:
    explicit PaginatorRecordingListener(const juce::Label& indicator) : indicator_(indicator) {}
    void PageChanged(int firstIndex) override
    {
        pages.push_back(firstIndex);
        textsSeen.push_back(indicator_.getText().toStdString());
    }
    std::vector<int> pages;
    // The indicator's text while the listener runs.
    std::vector<std::string> textsSeen;

private:
    const juce::Label& indicator_;
};

class Paginator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake goes in before Attach and the paginator is made last, as it reads the page size
        // through the login data; TearDown goes the other way round.
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        login_->SetQueryPageSize(10);
        ZelLoginData::GetInstance().Attach();
        paginator_ = std::make_unique<ZelPaginatorComponent>();
    }

    void TearDown() override
    {
        paginator_.reset();
        ZelLoginData::GetInstance().Detach();
    }

    // Finds a button by its text, since its component name is empty. A text that fits no button
    // throws, so the failure names it.
    ZelButtonIcon& Button(const char* text) const
    {
        for (auto* child : paginator_->getChildren())
            if (auto* button = dynamic_cast<ZelButtonIcon*>(child); button && button->getButtonText() == text)
                return *button;
        throw std::runtime_error(std::string("no button ") + text);
    }

    juce::Label& Indicator() const
    {
        for (auto* child : paginator_->getChildren())
            if (child->getName() == "lbPageIndicator")
                return dynamic_cast<juce::Label&>(*child);
        throw std::runtime_error("no indicator");
    }

    std::string Text() const { return Indicator().getText().toStdString(); }
    // first, previous, next, last
    std::string Enabled() const
    {
        std::string states;
        for (const char* name : {"FirstPage", "PreviousPage", "NextPage", "LastPage"})
            states += Button(name).isEnabled() ? '1' : '0';
        return states;
    }
    // Calls the click handler directly, so even a disabled button gets through and the limits in
    // the arithmetic are tested too.
    void Click(const char* name) { paginator_->buttonClicked(&Button(name)); }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    std::unique_ptr<ZelPaginatorComponent> paginator_;
};

TEST_F(Paginator, EmptyResultDisablesEverything)
{
    // SetTotal has not been called, so the total is 0 and so is the page number.
    EXPECT_EQ(Text(), "0/0");
    EXPECT_EQ(Enabled(), "0000");
    Click("NextPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 0);
    Click("LastPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 0);
}

TEST_F(Paginator, PagesThroughTwentyFiveRows)
{
    PaginatorRecordingListener listener(Indicator());
    // Neither adding the listener twice nor adding null may change the calls: pages below holds
    // one entry for each click.
    paginator_->AddListener(&listener);
    paginator_->AddListener(&listener);
    paginator_->AddListener(nullptr);
    // With 10 rows a page, 25 rows start pages at 0, 10 and 20, the last with 5 rows.
    paginator_->SetTotal(25);
    EXPECT_EQ(Text(), "1/3");
    EXPECT_EQ(Enabled(), "0011");

    Click("NextPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 10);
    EXPECT_EQ(Text(), "2/3");
    Click("NextPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 20);
    EXPECT_EQ(Text(), "3/3");
    EXPECT_EQ(Enabled(), "1100");
    // Already on the last page: the index stays at 20, yet the listener is told again, hence 20
    // twice in a row in pages.
    Click("NextPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 20);
    Click("FirstPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 0);
    Click("LastPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 20);
    Click("PreviousPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 10);

    // Each listener once per click, told before the indicator changes.
    EXPECT_EQ(listener.pages, (std::vector<int>{10, 20, 20, 0, 20, 10}));
    // Each text is the one from before the click: going to 10 still sees 1/3, going on to 20 sees
    // 2/3.
    EXPECT_EQ(listener.textsSeen, (std::vector<std::string>{"1/3", "2/3", "3/3", "3/3", "1/3", "3/3"}));
}

TEST_F(Paginator, TwentyRowsEndOnTheSecondPage)
{
    // An exact multiple: the last page starts at 10, as a start at 20 would be an empty third
    // page.
    paginator_->SetTotal(20);
    Click("LastPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 10);
    EXPECT_EQ(Text(), "2/2");
    EXPECT_EQ(Enabled(), "1100");
}

TEST_F(Paginator, PreviousNeverGoesBelowZeroAndOddIndexesShowTheirPage)
{
    paginator_->SetTotal(40);
    // 5 - 10 is -5 and is held at 0. The index of 15 below is not moved to a page start: 15 / 10
    // is 1, so page 2 shows.
    paginator_->SetFirstIndex(5);
    Click("PreviousPage");
    EXPECT_EQ(paginator_->GetFirstIndex(), 0);
    paginator_->SetFirstIndex(15);
    EXPECT_EQ(Text(), "2/4");
    EXPECT_EQ(Enabled(), "1111");
}

TEST_F(Paginator, PageSizeIsReadAfreshAndZeroMovesNothing)
{
    PaginatorRecordingListener listener(Indicator());
    paginator_->AddListener(&listener);
    paginator_->SetTotal(40);
    // The new size shows once the indicator is updated: 40 rows in pages of 20 make 2 pages.
    login_->SetQueryPageSize(20);
    paginator_->UpdateIndicator();
    EXPECT_EQ(Text(), "1/2");

    // Without a page size the buttons follow the first index and the total, but a click has no
    // page to move by (the last page's start would divide by it): nothing moves, nobody is told.
    login_->SetQueryPageSize(0);
    // 20 lies between 0 and the total of 40, so both directions are enabled; at 0 the first two
    // buttons go off, at 40 the last two.
    paginator_->SetFirstIndex(20);
    EXPECT_EQ(Text(), "") << "no pages to count: no bare separator";
    EXPECT_EQ(Enabled(), "1111");
    paginator_->SetFirstIndex(0);
    EXPECT_EQ(Enabled(), "0011");
    paginator_->SetFirstIndex(40);
    EXPECT_EQ(Enabled(), "1100");
    paginator_->SetFirstIndex(20);
    for (const char* name : {"FirstPage", "PreviousPage", "NextPage", "LastPage"})
        Click(name);
    EXPECT_EQ(paginator_->GetFirstIndex(), 20);
    EXPECT_TRUE(listener.pages.empty());
}

TEST_F(Paginator, ChildrenAndLayout)
{
    paginator_->setSize(300, 20);
    // Margins of 10, buttons of 16 and gaps of 2: 10 + 16 + 2 = 28 from the left, 300 - 10 - 16 =
    // 274 and 274 - 18 = 256 from the right. The indicator fills the space from 46 to 254, hence
    // its width of 208.
    EXPECT_EQ(Button("FirstPage").getBounds(), juce::Rectangle<int>(10, 2, 16, 16));
    EXPECT_EQ(Button("PreviousPage").getBounds(), juce::Rectangle<int>(28, 2, 16, 16));
    EXPECT_EQ(Button("NextPage").getBounds(), juce::Rectangle<int>(256, 2, 16, 16));
    EXPECT_EQ(Button("LastPage").getBounds(), juce::Rectangle<int>(274, 2, 16, 16));
    EXPECT_EQ(Indicator().getBounds(), juce::Rectangle<int>(46, 2, 208, 16));
    EXPECT_EQ(Button("NextPage").GetIconShape().isEmpty(), false);
    EXPECT_EQ(Button("NextPage").getName(), "");
    EXPECT_EQ(Indicator().getJustificationType(), juce::Justification(36));
    EXPECT_FALSE(Indicator().isEditableOnSingleClick());
    EXPECT_FALSE(Indicator().isEditableOnDoubleClick());
    EXPECT_FLOAT_EQ(Indicator().getFont().getHeight(), 12.0f);
    // JUCE puts later children in front, so the indicator lies above the buttons.
    EXPECT_EQ(paginator_->getChildren().getLast(), &Indicator());
    for (auto* child : paginator_->getChildren())
        EXPECT_TRUE(child->isVisible());
}

} // namespace
