#pragma once
// One row of the content view's tree: an element of the shown content.

#include <juce_gui_basics/juce_gui_basics.h>

#include <xercesc/util/XercesDefs.hpp>

#include <string>

class ContentView;

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    Shows one element (not owned: the content owns its document) with its summary. Child rows are
    made when the row is first opened, one per child element that gets a row; the row shows an open
    button when there is such a child. The tree owns the rows; the view deletes them before it
    releases the content. Message thread only.
*/
class ZelXMLTreeViewItem : public juce::TreeViewItem
{
public:
    ZelXMLTreeViewItem(XERCES_CPP_NAMESPACE::DOMElement* node, ContentView* view);
    ~ZelXMLTreeViewItem() override;

    XERCES_CPP_NAMESPACE::DOMElement* GetNode() const;
    ContentView* GetContentView() const;
    const std::wstring& GetSummary() const;

    /** The summary is not empty; with recursive, also when an existing row below has one (rows not
        made yet are not looked at). */
    bool HasContent(bool recursive) const;
    /** Recomputes the summary and repaints. */
    void UpdateSummary();
    void SetAttribute(const std::wstring& name, const std::wstring& value);
    /** Makes one row per child element that gets a row, in document order (done on first opening). */
    void MakeChildRows();
    /** The existing child row of the element, or null. */
    ZelXMLTreeViewItem* FindChildRow(const XERCES_CPP_NAMESPACE::DOMElement* element) const;
    /** This row is the other row or lies below it. */
    bool IsBelowOrSame(const ZelXMLTreeViewItem& other) const;

    bool mightContainSubItems() override;
    void itemOpennessChanged(bool isNowOpen) override;
    int getItemHeight() const override;
    bool canBeSelected() const override;
    /** Selected: colour 12 (60 % without the tree's focus); others 13 (odd rows) and 14 (even);
        "<" + translated name + "> " at x 4 in colour 7, the summary 4 px after it. */
    void paintItem(juce::Graphics& g, int width, int height) override;
    /** A selected row shows its properties in the view; a deselected one empties them. */
    void itemSelectionChanged(bool isNowSelected) override;

private:
    XERCES_CPP_NAMESPACE::DOMElement* node_;
    ContentView* view_;
    std::wstring summary_;

    JUCE_DECLARE_NON_COPYABLE(ZelXMLTreeViewItem)
};
