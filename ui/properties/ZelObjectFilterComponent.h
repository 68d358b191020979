#pragma once
// The filter half of the object property palette: filter-mode editors, the search and the saved
// filters of the user per item kind.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/browser/ZelComponentStatus.h"

class SDFilter;
class VyItemsList;
class ZelObjectProperty;
class ZelPropertyComponent;
class ZelPropertyPanel;

/**
    Shows one filter-mode editor per filter field of the current sheet, runs the sheet's search with
    the editors' conditions into the item list and keeps named filters on the server: "G" saves the
    current values under a name, choosing one in the combo puts its values into the editors and runs
    it, "D" deletes the chosen one. Without a current named filter the values are saved as the
    sheet's hidden filter when the status is saved, and come back as the default filter.

    The item list and the owner are not owned. Main thread only; the filter commands are sent
    synchronously and never report failures.
*/
class ZelObjectFilterComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::ComboBox::Listener,
                                 public ZelComponentStatus
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After every apply, with the sheet that was searched. */
        virtual void FilterApplied(ZelObjectProperty* sheet) = 0;
    };

    /** The client copy of the saved filters of one kind, ascending by id. */
    class FilterManager
    {
    public:
        /** One saved filter. */
        class FilterData
        {
        public:
            /** One line of a saved filter. */
            class DefFilterData
            {
            public:
                virtual ~DefFilterData() = default;
                std::int32_t lineId = 0;
                std::string key;
                std::wstring value;
                std::wstring secondValue;
                std::int32_t operatorCode = 0;
            };

            virtual ~FilterData() = default;
            std::vector<DefFilterData> lines;
            bool isDefault = false;
            bool hidden = false;
            std::int32_t id = 0;
            std::wstring name;
        };

        virtual ~FilterManager() = default;

        /** Reads the row; an entry with the same id is replaced. */
        void AddFilter(const SDFilter& row);
        /** Puts the filter's values into the editors: per editor the first line with its key, or
            "Unused" and empty values; an id not held changes nothing. */
        void ApplyToEditors(std::int32_t id, const std::vector<ZelPropertyComponent*>& editors) const;
        /** Clears the combo (no notification) and lists the filters that are not hidden. */
        void FillCombo(juce::ComboBox& combo) const;
        /** Sends the editors' lines as one filter; the id of the last returned row, 0 when none. */
        std::int32_t Save(bool hidden, const std::wstring& name, int userId, int kind,
                          const std::vector<ZelPropertyComponent*>& editors);

        const std::map<std::int32_t, FilterData>& GetFilters() const { return filters_; }
        std::map<std::int32_t, FilterData>& GetFilters() { return filters_; }

    private:
        std::map<std::int32_t, FilterData> filters_;
    };

    explicit ZelObjectFilterComponent(VyItemsList* itemsList);
    ~ZelObjectFilterComponent() override;

    /** Switches to the sheet (or none): saves and loads the status around the switch. */
    void SetObjectProperty(ZelObjectProperty* sheet);
    /** The component whose ID heads the status key (not owned). */
    void SetOwner(juce::Component* owner) { owner_ = owner; }
    /** On: registers with the status manager and loads the status; off: unregisters. */
    void SetStatusEnabled(bool enabled);

    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    /** Builds the conditions and searches; requires a sheet. */
    void ApplyFilter();
    bool HasConditions() const { return hasConditions_; }
    ZelPropertyPanel& GetFilterPanel() { return *filterPanel_; }

    std::wstring GetStatusKey() const override;
    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;

    const std::vector<ZelPropertyComponent*>& GetEditors() const { return editors_; }
    FilterManager& GetFilterManager() { return *filterManager_; }
    juce::ComboBox& GetFilterCombo() { return *filterCombo_; }
    juce::TextButton& GetApplyButton() { return *applyButton_; }
    juce::TextButton& GetSaveButton() { return *saveButton_; }
    juce::TextButton& GetDeleteButton() { return *deleteButton_; }
    std::int32_t GetCurrentFilterId() const { return currentFilterId_; }
    std::int32_t GetDefaultFilterId() const { return defaultFilterId_; }

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* combo) override;
    void resized() override;

private:
    void BuildEditors();
    void LoadFilters();
    void SaveFilter(bool hidden);
    void DeleteFilter();
    void UpdateComponentId();

    juce::ListenerList<Listener> listeners_;
    ZelObjectProperty* sheet_ = nullptr;
    VyItemsList* itemsList_;
    std::vector<ZelPropertyComponent*> editors_;
    std::unique_ptr<FilterManager> filterManager_;
    bool hasConditions_ = false;
    std::unique_ptr<ZelPropertyPanel> filterPanel_;
    std::unique_ptr<juce::TextButton> applyButton_;
    std::unique_ptr<juce::TextButton> saveButton_;
    std::unique_ptr<juce::TextButton> deleteButton_;
    std::unique_ptr<juce::ComboBox> filterCombo_;
    bool statusEnabled_ = false;
    std::int32_t currentFilterId_ = 0;
    std::int32_t defaultFilterId_ = 0;
    juce::Component* owner_ = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ZelObjectFilterComponent)
};
