#include "ui/panels/ZelXMLTreeViewItem.h"

#include "common/VyXMLChConv.h"
#include "ui/panels/ContentViewRows.h"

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
    const VyXMLChConv xmlName(name);
    const VyXMLChConv xmlValue(value);
    node_->setAttribute(xmlName.GetXMLCh(), xmlValue.GetXMLCh());
}

bool ZelXMLTreeViewItem::mightContainSubItems()
{
    return node_ != nullptr && HasContentRowChildren(*node_);
}

void ZelXMLTreeViewItem::itemOpennessChanged(bool isNowOpen)
{
    if (!isNowOpen || node_ == nullptr || getNumSubItems() > 0)
        return;
    for (DOMElement* child = node_->getFirstElementChild(); child != nullptr; child = child->getNextElementSibling())
    {
        if (IsContentRowElement(*child))
            addSubItem(new ZelXMLTreeViewItem(child, view_));
    }
}

int ZelXMLTreeViewItem::getItemHeight() const
{
    return 20;
}

bool ZelXMLTreeViewItem::canBeSelected() const
{
    return true;
}
