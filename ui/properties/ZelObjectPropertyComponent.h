#pragma once
// The body of the object property palette: kind combo, "Filter" / "Properties" / "Preview" tabs and
// the list of the items found.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/list/VyItemsListListener.h"
#include "ui/properties/ZelObjectFilterComponent.h"
#include "ui/properties/ZelPropertyItemPanel.h"
#include "ui/properties/ZelTabbedComponent.h"

class VyItemsList;
class ZelCurrentSelection;
class ZelImagePreviewComponent;
class ZelObjectProperty;

/** The privilege that offers documents and libraries in the object property palette. */
inline constexpr int kObjectPropertiesPrivilege = 1087;

/**
    A kind selector ("Object:" and a combo of the offered kinds) over three tabs, the saved-filter
    component, the item panel and the item preview, and below a draggable divider the list of the
    items the filter found. Choosing a kind switches the list, the filter fields and the listeners
    (the palette's import button); selecting items shows their properties, and their preview while
    the "Preview" tab is current. After a commit in the item panel the list is refreshed and the
    next switch to "Filter" applies the filter again and selects the same item again.

    Documents and libraries are offered only with a server session and privilege 1087. The layout
    and the chosen kind are kept as the user's status under "OBJECTPROPERTYCOMP" once status
    handling is switched on. Main thread only; not copyable.
*/
class ZelObjectPropertyComponent : public juce::Component,
                                   public juce::ComboBox::Listener,
                                   public VyItemsListListener,
                                   public ZelObjectFilterComponent::Listener,
                                   public ZelPropertyItemPanel::Listener,
                                   public ZelTabbedComponent::Listener,
                                   public ZelComponentStatus
{
public:
    /** Told when the chosen kind changes. */
    class ObjectPropertyListener
    {
    public:
        virtual ~ObjectPropertyListener() = default;
        /** The sheet of the new kind; null for a kind without one. */
        virtual void ObjectTypeChanged(ZelObjectProperty* sheet) = 0;
    };

    // The tabs, in order.
    static constexpr int kFilterTab = 0;
    static constexpr int kPropertiesTab = 1;
    static constexpr int kPreviewTab = 2;

    /** The selection receiver goes to the item list (not owned, may be null). */
    explicit ZelObjectPropertyComponent(ZelCurrentSelection* selection);
    ~ZelObjectPropertyComponent() override;

    /** Added once (not owned); told at once about the kind already chosen, if any. */
    void AddObjectPropertyListener(ObjectPropertyListener* listener);
    void RemoveObjectPropertyListener(ObjectPropertyListener* listener);
    /** The item list's kind. */
    void SetItemKind(int kind);
    /** Hands the flag to the list, the filter and the preview; on, loads the status. */
    void SetStatusActive(bool active);

    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;

    juce::Label& GetKindLabel() { return *kindLabel_; }
    juce::ComboBox& GetKindCombo() { return *kindCombo_; }
    ZelTabbedComponent& GetTabs() { return *tabs_; }
    ZelObjectFilterComponent& GetFilter() { return *filter_; }
    ZelPropertyItemPanel& GetItemPanel() { return *itemPanel_; }
    ZelImagePreviewComponent& GetPreview() { return *preview_; }
    VyItemsList& GetItemsList() { return *itemsList_; }
    juce::StretchableLayoutResizerBar& GetDivider() { return *divider_; }
    /** The divider's position (layout item 1). */
    int GetDividerPosition() const;
    bool IsFilterStale() const { return filterStale_; }

    void comboBoxChanged(juce::ComboBox* combo) override;
    void SelectionChanged(ZelItem* item) override;
    void FilterApplied(ZelObjectProperty* sheet) override;
    void ItemPropertiesCommitted() override;
    void TabChanged(int newTabIndex) override;
    void resized() override;

private:
    /** The sheet of the combo's chosen kind; null when none is chosen. */
    ZelObjectProperty* ChosenSheet() const;
    /** Applies the filter again and selects the item of the remembered id again. */
    void ReapplyFilter();

    std::vector<ObjectPropertyListener*> listeners_;
    juce::StretchableLayoutManager layout_;
    std::unique_ptr<juce::StretchableLayoutResizerBar> divider_;
    bool filterStale_ = false;
    std::unique_ptr<juce::Label> kindLabel_;
    std::unique_ptr<juce::ComboBox> kindCombo_;
    std::unique_ptr<ZelTabbedComponent> tabs_;
    // Declared before the filter, which searches into it, so that it outlives the filter.
    std::unique_ptr<VyItemsList> itemsList_;
    std::unique_ptr<ZelObjectFilterComponent> filter_;
    std::unique_ptr<ZelPropertyItemPanel> itemPanel_;
    std::unique_ptr<ZelImagePreviewComponent> preview_;
    bool statusActive_ = false;

    JUCE_DECLARE_NON_COPYABLE(ZelObjectPropertyComponent)
};
