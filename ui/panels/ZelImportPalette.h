#pragma once
// The import palette: the panel that holds the import component.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "host/base/UIDRef.h"
#include "ui/panels/ZelImportComponent.h"
#include "ui/toolkit/JuceIDPanel.h"
#include "ui/toolkit/VyPostInit.h"

/**
    Holds a ZelImportComponent over its whole area. Only one palette lives at a time; the static
    operations reach it and do nothing without it. The CE id last handed to a palette is kept for
    the process (0 at first), so that the selection observer asks for a change of CE only when it
    differs. Starts disabled; post-initialisation enables it outside local mode. Message thread
    only; not copyable.
*/
class ZelImportPalette : public JuceIDPanel, public VyPostInit
{
public:
    ZelImportPalette();
    ~ZelImportPalette() override;

    /** The CE id last handed to a palette. */
    static int GetLastCeId();
    /** With a palette: shows the CE's virtual paths and keeps the id as the last one. Without one
        nothing happens, and the last id stays. */
    static void SetCeId(int ceId);
    /** With a palette: shows the document's selection (ZelImportComponent::SetDocument). */
    static void SetDocument(const hs::UIDRef& document);

    ZelImportComponent& GetComponent() { return *component_; }

    void resized() override;

    // VyPostInit
    void PostInit() override;

private:
    std::unique_ptr<ZelImportComponent> component_;

    JUCE_DECLARE_NON_COPYABLE(ZelImportPalette)
};
