#pragma once
// The dialog that chooses which placed images of a document are refreshed from the asset store.

#include "ui/toolkit/VyJuceDialogComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

/**
    445 x 160, without the base's standard buttons: the group "Resources to update" with the radio
    toggles "All document items" (resources 2, on at first), "Selected items" (1) and "Selection in
    links panel" (3); the group "Image type" with "All types" (image type 2, on at first) and "EPS
    images" (1); "Ok" ends the run with 1, "Cancel" with 0. Clicking a toggle sets its choice; the
    caller reads the choices after the run. Texts translated. Message thread only; not copyable.
*/
class ZelDAMUpdateDlg final : public VyJuceDialogComponent
{
public:
    static constexpr int kWidth = 445;
    static constexpr int kHeight = 160;

    ZelDAMUpdateDlg();
    ~ZelDAMUpdateDlg() override;

    ZelDAMUpdateDlg(const ZelDAMUpdateDlg&) = delete;
    ZelDAMUpdateDlg& operator=(const ZelDAMUpdateDlg&) = delete;

    /** 1 selected items, 2 all document items, 3 selection in the links panel. */
    std::int32_t GetResources() const { return resources_; }
    /** 1 EPS images only, 2 all types. */
    std::int32_t GetImageType() const { return imageType_; }

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::array<juce::Button*, 7> Buttons();

    std::int32_t resources_ = 2;
    std::int32_t imageType_ = 2;
    juce::GroupComponent resourcesGroup_;
    juce::ToggleButton allItemsToggle_;
    juce::ToggleButton selectedItemsToggle_;
    juce::ToggleButton linksPanelToggle_;
    juce::GroupComponent imageTypeGroup_;
    juce::ToggleButton allTypesToggle_;
    juce::ToggleButton epsImagesToggle_;
    juce::TextButton cancelButton_;
    juce::TextButton okButton_;
};
