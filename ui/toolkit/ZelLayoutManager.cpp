/*
 * Works out minimum sizes for a tree of components and nested managers, then places them.
 * SetDimension on the top manager stores the area and calls the derived class's CalcMin and
 * RecalcSizes. An item's CalcMin asks its component or nested manager for a size; its SetDimension
 * sets the component's bounds or starts the same steps in the nested manager. Coordinates pass
 * down unchanged, so a nested manager works in the same coordinate space as the top one.
 */
#include "ui/toolkit/ZelLayoutManager.h"

#include "ui/toolkit/VyFonts.h"

#include <algorithm>

namespace
{

// Width and height of the text laid out left-aligned on lines of at most 100000 pixels: the
// smallest integer rectangle around the glyphs.
ZelLayoutManager::Size JustifiedTextSize(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, text, 0.0f, 0.0f, 100000.0f, juce::Justification::left);
    // The range 0, -1 takes in all glyphs, and true makes white space count as well.
    const auto box = glyphs.getBoundingBox(0, -1, true).getSmallestIntegerContainer();
    return {box.getWidth(), box.getHeight()};
}

ZelLayoutManager::Size LabelBestSize(juce::Label& label)
{
    const auto text = JustifiedTextSize(label.getLookAndFeel().getLabelFont(label), label.getText(false));
    const auto border = label.getBorderSize();
    ZelLayoutManager::Size size{border.getLeft() + text.width + border.getRight(),
                                border.getTop() + text.height + border.getBottom()};
    // No text and no border give 0 x 0. With a border of 5 left and right and 1 above and below,
    // an empty text gives 10 x 2, which the next test turns into 10 x 13.
    if (size.width == 0 && size.height == 0)
        return {16, 16};
    if (size.height < 10)
        size.height = 13;
    return size;
}

ZelLayoutManager::Size ComboBoxBestSize(juce::ComboBox& box)
{
    const int items = box.getNumItems();
    // Without items the result is 100 + 52 = 152 wide; with items it is at least 20 + 52 = 72.
    int widest = items == 0 ? 100 : 20;
    const juce::Font font = box.getLookAndFeel().getComboBoxFont(box);
    for (int i = 0; i < items; ++i)
        widest = std::max(widest, TextWidth(font, box.getItemText(i)));
    return {widest + 52, 26};
}

} // namespace

// ---------------------------------------------------------------------------------------------

ZelLayoutManager::ComponentLayout::ComponentLayout(juce::Component* component)
    : component_(component), minSize_(GetSize())
{
    // minSize_ was just set from the current size, so the two differ only where GetMinSize fills
    // in a zero. A component at 0 x 0 takes the size from CalcBestSize, while one at 120 x 0 stays
    // as it is, because GetBestSize then starts from the current size.
    const Size minimum = GetMinSize();
    if (!(minimum == GetSize()))
        component_->setSize(minimum.width, minimum.height);
}

ZelLayoutManager::ComponentLayout::~ComponentLayout() = default;

void ZelLayoutManager::ComponentLayout::SetMinSize(int width, int height)
{
    minSize_ = {width, height};
}

ZelLayoutManager::Size ZelLayoutManager::ComponentLayout::GetSize() const
{
    return {component_->getWidth(), component_->getHeight()};
}

ZelLayoutManager::Size ZelLayoutManager::ComponentLayout::GetMinSize() const
{
    if (minSize_.width != 0 && minSize_.height > 0)
        return minSize_;
    // A minimum stored as 0 x 0 follows the component: once it has been placed at 300 x 24, its
    // next minimum is 300 x 24.
    Size minimum = minSize_;
    const Size best = GetBestSize();
    if (minimum.width == 0)
        minimum.width = best.width;
    if (minimum.height == 0)
        minimum.height = best.height;
    return minimum;
}

ZelLayoutManager::Size ZelLayoutManager::ComponentLayout::GetBestSize() const
{
    Size best = GetSize();
    if (best.width == 0 && best.height == 0)
        best = CalcBestSize();
    return {std::max(best.width, minSize_.width), std::max(best.height, minSize_.height)};
}

ZelLayoutManager::Size ZelLayoutManager::ComponentLayout::CalcBestSize() const
{
    if (auto* label = dynamic_cast<juce::Label*>(component_))
        return LabelBestSize(*label);
    if (auto* box = dynamic_cast<juce::ComboBox*>(component_))
        return ComboBoxBestSize(*box);
    if (auto* button = dynamic_cast<juce::TextButton*>(component_))
        return {button->getLookAndFeel().getTextButtonWidthToFitText(*button, 24), 24};
    if (auto* toggle = dynamic_cast<juce::ToggleButton*>(component_))
    {
        // The look and feel fits the width by resizing the button itself and takes its measures
        // from the height, so the height must not be 0. Measuring therefore changes the toggle
        // button, although the method is const.
        if (toggle->getHeight() == 0)
            toggle->setSize(toggle->getWidth(), 24);
        toggle->getLookAndFeel().changeToggleButtonWidthToFitText(*toggle);
        return {toggle->getWidth(), 24};
    }
    if (auto* editor = dynamic_cast<juce::TextEditor*>(component_))
        return {editor->isMultiLine() ? 500 : 100, 24};
    return {100, 24};
}

void ZelLayoutManager::ComponentLayout::SetBounds(int x, int y, int width, int height)
{
    component_->setBounds(x, y, width, height);
    // A slider of 120 x 24 gets a text box of 120 - 2 * 24 = 72 by 24. The second argument means
    // read-only, hence the negation that keeps the present editability.
    auto* slider = dynamic_cast<juce::Slider*>(component_);
    if (slider != nullptr && slider->getSliderStyle() == juce::Slider::IncDecButtons)
        slider->setTextBoxStyle(slider->getTextBoxPosition(), !slider->isTextBoxEditable(), width - 2 * height, height);
}

// ---------------------------------------------------------------------------------------------

ZelLayoutManager::ItemLayout::ItemLayout(ZelLayoutManager* manager, int proportion, int flags, int border)
    : flags_(flags), proportion_(proportion), border_(border)
{
    SetLayoutManager(manager);
}

ZelLayoutManager::ItemLayout::ItemLayout(juce::Component* component, int proportion, int flags, int border)
    : flags_(flags), proportion_(proportion), border_(border)
{
    // flags_ must be set by now, as SetComponent tests it for FixedMinimumSize.
    SetComponent(component);
}

ZelLayoutManager::ItemLayout::~ItemLayout()
{
    Reset();
}

void ZelLayoutManager::ItemLayout::Reset()
{
    // At most one of the two pointers is set, and deleting null does nothing. The flags,
    // proportion, border and last minimum stay.
    delete manager_;
    manager_ = nullptr;
    delete componentLayout_;
    componentLayout_ = nullptr;
    kind_ = None;
}

void ZelLayoutManager::ItemLayout::SetLayoutManager(ZelLayoutManager* manager)
{
    Reset();
    kind_ = ManagerItem;
    manager_ = manager;
}

void ZelLayoutManager::ItemLayout::SetComponent(juce::Component* component)
{
    Reset();
    kind_ = ComponentItem;
    componentLayout_ = new ComponentLayout(component);
    // Creating the component layout may have resized the component, so its size is read only now.
    // FixedMinimumSize pins this size as the minimum for later CalcMin calls.
    minSize_ = componentLayout_->GetSize();
    if ((flags_ & FixedMinimumSize) != 0)
        componentLayout_->SetMinSize(minSize_.width, minSize_.height);
    // A starting size of 100 x 24 gives about 4.17. The fallback of 1 avoids a division by zero
    // here and a ratio of 0 in SetDimension.
    aspectRatio_ = minSize_.width != 0 && minSize_.height != 0
                       ? static_cast<float>(minSize_.width) / static_cast<float>(minSize_.height)
                       : 1.0f;
}

bool ZelLayoutManager::ItemLayout::IsShown() const
{
    if (kind_ == ComponentItem)
        return componentLayout_->GetComponent()->isVisible();
    if (kind_ == ManagerItem)
        return manager_->IsShown();
    return false;
}

void ZelLayoutManager::ItemLayout::Show(bool show)
{
    if (kind_ == ComponentItem)
        componentLayout_->GetComponent()->setVisible(show);
    else if (kind_ == ManagerItem)
        manager_->Show(show);
}

ZelLayoutManager::Size ZelLayoutManager::ItemLayout::GetMinSizeWithBorder() const
{
    Size size = minSize_;
    // A zero dimension stays zero, so an empty item claims no room for its border. With AllBorders
    // and a border of 5, 100 x 24 becomes 110 x 34, but 0 x 24 becomes 0 x 34.
    if (size.width != 0)
        size.width += ((flags_ & BorderLeft) != 0 ? border_ : 0) + ((flags_ & BorderRight) != 0 ? border_ : 0);
    if (size.height != 0)
        size.height += ((flags_ & BorderTop) != 0 ? border_ : 0) + ((flags_ & BorderBottom) != 0 ? border_ : 0);
    return size;
}

ZelLayoutManager::Size ZelLayoutManager::ItemLayout::GetSize() const
{
    Size size;
    if (kind_ == ComponentItem)
        size = componentLayout_->GetSize();
    else if (kind_ == ManagerItem)
        size = manager_->GetSize();
    size.width += ((flags_ & BorderLeft) != 0 ? border_ : 0) + ((flags_ & BorderRight) != 0 ? border_ : 0);
    size.height += ((flags_ & BorderTop) != 0 ? border_ : 0) + ((flags_ & BorderBottom) != 0 ? border_ : 0);
    return size;
}

ZelLayoutManager::Size ZelLayoutManager::ItemLayout::CalcMin()
{
    if (kind_ == ComponentItem)
    {
        minSize_ = componentLayout_->GetMinSize();
    }
    else if (kind_ == ManagerItem)
    {
        minSize_ = manager_->CalcMin();
        // A ratio of 0 means not yet taken; the first minimum fixes it and later ones leave it
        // alone.
        if ((flags_ & KeepAspectRatio) != 0 && aspectRatio_ == 0.0f)
            aspectRatio_ = minSize_.width != 0 && minSize_.height != 0
                               ? static_cast<float>(minSize_.width) / static_cast<float>(minSize_.height)
                               : 1.0f;
    }
    return GetMinSizeWithBorder();
}

void ZelLayoutManager::ItemLayout::SetDimension(int x, int y, int width, int height)
{
    // The ratio applies to the rectangle including its borders. At ratio 2, 300 x 100 shrinks to
    // 200 x 100 and moves right by 50 when centred or 100 when aligned right; 100 x 100 shrinks to
    // 100 x 50 and moves down by 25 or 50. Centring wins when both flags are set.
    if ((flags_ & KeepAspectRatio) != 0)
    {
        const int ratioWidth = static_cast<int>(static_cast<float>(height) * aspectRatio_);
        if (ratioWidth > width)
        {
            const int ratioHeight = static_cast<int>(static_cast<float>(width) / aspectRatio_);
            if ((flags_ & CentreVertically) != 0)
                y += (height - ratioHeight) / 2;
            else if ((flags_ & AlignBottom) != 0)
                y += height - ratioHeight;
            height = ratioHeight;
        }
        else if (ratioWidth < width)
        {
            if ((flags_ & CentreHorizontally) != 0)
                x += (width - ratioWidth) / 2;
            else if ((flags_ & AlignRight) != 0)
                x += width - ratioWidth;
            width = ratioWidth;
        }
    }
    position_ = {x, y};
    if ((flags_ & BorderLeft) != 0)
    {
        x += border_;
        width -= border_;
    }
    if ((flags_ & BorderRight) != 0)
        width -= border_;
    if ((flags_ & BorderTop) != 0)
    {
        y += border_;
        height -= border_;
    }
    if ((flags_ & BorderBottom) != 0)
        height -= border_;
    // Borders can exceed the space: a width of 8 less two borders of 5 is -2 and becomes 0.
    placed_ = {x, y, std::max(width, 0), std::max(height, 0)};
    if (kind_ == ComponentItem)
        componentLayout_->SetBounds(placed_.getX(), placed_.getY(), placed_.getWidth(), placed_.getHeight());
    else if (kind_ == ManagerItem)
        manager_->SetDimension(placed_.getX(), placed_.getY(), placed_.getWidth(), placed_.getHeight());
}

// ---------------------------------------------------------------------------------------------

ZelLayoutManager::ZelLayoutManager() = default;

ZelLayoutManager::~ZelLayoutManager()
{
    for (int i = items_.size(); --i >= 0;)
        delete items_[i];
    items_.clear();
}

ZelLayoutManager* ZelLayoutManager::Insert(int index, ItemLayout* item)
{
    // An index equal to the count also appends, which is what Append relies on.
    if (index >= 0 && index < items_.size())
        items_.insert(index, item);
    else
        items_.add(item);
    return item->GetKind() == ItemLayout::ManagerItem ? item->GetLayoutManager() : this;
}

void ZelLayoutManager::Show(bool show)
{
    for (auto* item : items_)
        item->Show(show);
}

bool ZelLayoutManager::IsShown() const
{
    // A manager without items counts as hidden.
    return std::any_of(items_.begin(), items_.end(), [](const ItemLayout* item) { return item->IsShown(); });
}

ZelLayoutManager* ZelLayoutManager::Add(ZelLayoutManager* manager, int proportion, int flags, int border)
{
    return Append(new ItemLayout(manager, proportion, flags, border));
}

ZelLayoutManager* ZelLayoutManager::Add(juce::Component* component, int proportion, int flags, int border)
{
    // A component still at 0 x 0 is sized during this call, so its text or list entries need to be
    // set before it is added.
    return Append(new ItemLayout(component, proportion, flags, border));
}

ZelLayoutManager* ZelLayoutManager::Append(ItemLayout* item)
{
    return Insert(items_.size(), item);
}

void ZelLayoutManager::SetDimension(int x, int y, int width, int height)
{
    position_ = {x, y};
    size_ = {width, height};
    // The returned size is dropped; the call comes first so that the minimums are current when the
    // items are placed.
    CalcMin();
    RecalcSizes();
}
