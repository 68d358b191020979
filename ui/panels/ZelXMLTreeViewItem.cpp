/*
 * Ties a tree row to a DOM element: the summary is computed once and cached for painting, child
 * rows come from the element's children on opening, and selection changes go to the content view.
 * Editing takes two steps: SetAttribute writes to the DOM alone, and UpdateSummary must follow for
 * the row to show the change. A row without an element stays empty and makes no children.
 */
#include "ui/panels/ZelXMLTreeViewItem.h"

#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ContentViewRows.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/VyListRowBackground.h"

#include <xercesc/dom/DOMElement.hpp>

using XERCES_CPP_NAMESPACE::DOMElement;

ZelXMLTreeViewItem::ZelXMLTreeViewItem(DOMElement* node, ContentView* view) : node_(node), view_(view)
{
    if (node_ != nullptr)
        summary_ = ContentRowSummary(*node_);
}

ZelXMLTreeViewItem::~ZelXMLTreeViewItem() = default;

DOMElement* ZelXMLTreeViewItem::GetNode() const
{
    return node_;
}

ContentView* ZelXMLTreeViewItem::GetContentView() const
{
    return view_;
}

const std::wstring& ZelXMLTreeViewItem::GetSummary() const
{
    return summary_;
}

bool ZelXMLTreeViewItem::HasContent(bool recursive) const
{
    if (!summary_.empty())
        return true;
    if (!recursive)
        return false;
    for (int i = 0; i < getNumSubItems(); ++i)
    {
        const auto* row = dynamic_cast<const ZelXMLTreeViewItem*>(getSubItem(i));
        // A sub-item of another class is skipped together with everything below it.
        if (row != nullptr && row->HasContent(true))
            return true;
    }
    return false;
}

void ZelXMLTreeViewItem::UpdateSummary()
{
    summary_ = node_ != nullptr ? ContentRowSummary(*node_) : std::wstring();
    repaintItem();
}

void ZelXMLTreeViewItem::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    if (node_ == nullptr)
        return;
    // The converters are named locals so that they outlive the setAttribute call, which reads
    // their buffers.
    const VyXMLChConv xmlName(name);
    const VyXMLChConv xmlValue(value);
    node_->setAttribute(xmlName.GetXMLCh(), xmlValue.GetXMLCh());
}

bool ZelXMLTreeViewItem::mightContainSubItems()
{
    // Asks the DOM, not the sub-items: before the first opening there are no child rows to count.
    return node_ != nullptr && HasContentRowChildren(*node_);
}

void ZelXMLTreeViewItem::MakeChildRows()
{
    if (node_ == nullptr)
        return;
    // Rows are appended without a look at existing ones, so a second call would double them;
    // itemOpennessChanged calls this only while there are none. addSubItem hands each new row to
    // its parent.
    for (DOMElement* child = node_->getFirstElementChild(); child != nullptr; child = child->getNextElementSibling())
    {
        if (IsContentRowElement(*child))
            addSubItem(new ZelXMLTreeViewItem(child, view_));
    }
}

ZelXMLTreeViewItem* ZelXMLTreeViewItem::FindChildRow(const DOMElement* element) const
{
    for (int i = 0; i < getNumSubItems(); ++i)
    {
        auto* row = dynamic_cast<ZelXMLTreeViewItem*>(getSubItem(i));
        // Compares by identity, so an equal element elsewhere does not match, and an element whose
        // row is not made yet gives null.
        if (row != nullptr && row->GetNode() == element)
            return row;
    }
    return nullptr;
}

bool ZelXMLTreeViewItem::IsBelowOrSame(const ZelXMLTreeViewItem& other) const
{
    for (const juce::TreeViewItem* row = this; row != nullptr; row = row->getParentItem())
    {
        if (row == &other)
            return true;
    }
    return false;
}

void ZelXMLTreeViewItem::itemOpennessChanged(bool isNowOpen)
{
    if (isNowOpen && getNumSubItems() == 0)
        MakeChildRows();
}

int ZelXMLTreeViewItem::getItemHeight() const
{
    return 20;
}

bool ZelXMLTreeViewItem::canBeSelected() const
{
    return true;
}

void ZelXMLTreeViewItem::paintItem(juce::Graphics& g, int width, int height)
{
    juce::TreeView* tree = getOwnerView();
    const bool selected = isSelected();
    // A row that is not in a tree has no theme colours to ask for and falls back to black on
    // white.
    if (tree != nullptr)
        PaintRowBackground(g, tree, getRowNumberInTree(), width, height, selected, true);
    else
        g.fillAll(juce::Colours::white);
    if (node_ == nullptr)
        return;
    g.setColour(tree != nullptr ? tree->findColour(ZelLookAndFeel::DefaultTextColourId) : juce::Colours::black);
    // The font follows the row height: 20 pixels give a 14 pixel font.
    const juce::Font font(static_cast<float>(height) * 0.7f);
    g.setFont(font);
    const std::wstring name = VyXMLChConv(node_->getTagName()).GetWideText();
    const juce::String text = juce::String((L"<" + TranslateInDomain("xsd", L"element", name.c_str()) + L"> ").c_str());
    constexpr int textX = 4;
    g.drawText(text, textX, 0, std::max(0, width - textX), height, juce::Justification::centredLeft, true);
    // A label 60 wide puts the summary at 4 + 60 + 4 = 68, which leaves it 132 in a row of 200.
    // The test below drops a summary that would start at or past the right edge, so its width
    // stays positive.
    const int summaryX = textX + font.getStringWidth(text) + 4;
    if (!summary_.empty() && summaryX < width)
        g.drawText(juce::String(summary_.c_str()), summaryX, 0, width - summaryX, height,
                   juce::Justification::centredLeft, true);
}

void ZelXMLTreeViewItem::itemSelectionChanged(bool isNowSelected)
{
    if (view_ != nullptr)
        view_->ShowNodeProperties(isNowSelected ? this : nullptr);
}
