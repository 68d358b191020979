#pragma once
// The object property palette: the object property component and the import button below it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ui/properties/ZelObjectPropertyComponent.h"
#include "ui/toolkit/JuceIDPanel.h"
#include "ui/toolkit/VyPostInit.h"

class ZelObjectProperty;
class ZelObjectPropertyView;

/**
    Holds the object property component and an import button that runs the chosen kind's import.
    Its content is built once the plug-in's services have started (at once when they already have);
    until then it is an empty, disabled panel. With a server session and privilege 1087 it is
    enabled and the component keeps its status; otherwise it stays disabled. The button follows the
    kind chosen in the component: "Import " and the kind's title, enabled when the kind's sheet
    allows import. Message thread only; not copyable.
*/
class ZelObjectPropertyPalette : public JuceIDPanel,
                                 public juce::Button::Listener,
                                 public ZelObjectPropertyComponent::ObjectPropertyListener,
                                 public VyPostInit
{
public:
    /** The view is the host's (not owned, may be null). */
    explicit ZelObjectPropertyPalette(ZelObjectPropertyView* view);
    ~ZelObjectPropertyPalette() override;

    /** Builds the button and the component. */
    void PostInit() override;

    /** Null until the content is built. */
    ZelObjectPropertyComponent* GetComponent() const { return component_.get(); }
    juce::TextButton* GetImportButton() const { return importButton_.get(); }
    ZelObjectProperty* GetSheet() const { return sheet_; }

    void buttonClicked(juce::Button* button) override;
    void ObjectTypeChanged(ZelObjectProperty* sheet) override;
    void resized() override;

private:
    ZelObjectPropertyView* view_;
    std::unique_ptr<ZelObjectPropertyComponent> component_;
    std::unique_ptr<juce::TextButton> importButton_;
    ZelObjectProperty* sheet_ = nullptr;

    JUCE_DECLARE_NON_COPYABLE(ZelObjectPropertyPalette)
};
