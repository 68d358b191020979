/*
 * Gives the rest of the program static access to the live palette through one global pointer,
 * which the constructor sets and the destructor clears. Calls are passed on to the component,
 * which does the actual work.
 */
#include "ui/panels/ZelImportPalette.h"

#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyPostInitManager.h"

namespace
{

ZelImportPalette* gImportPalette = nullptr;
int gImportPaletteLastCeId = 0;

} // namespace

ZelImportPalette::ZelImportPalette() : component_(std::make_unique<ZelImportComponent>())
{
    setOpaque(true);
    setEnabled(false);
    gImportPalette = this;
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    addAndMakeVisible(*component_);
    // When the manager does not take the registration, PostInit runs here, so the palette still
    // gets its chance to be enabled.
    if (!VyPostInitManager::GetInstance().Register(this))
        PostInit();
}

ZelImportPalette::~ZelImportPalette()
{
    VyPostInitManager::GetInstance().Unregister(this);
    // The pointer is cleared only if it still names this palette; a palette created later keeps
    // its place.
    if (gImportPalette == this)
        gImportPalette = nullptr;
    component_.reset();
}

int ZelImportPalette::GetLastCeId()
{
    return gImportPaletteLastCeId;
}

void ZelImportPalette::SetCeId(int ceId)
{
    if (gImportPalette == nullptr)
        return;
    gImportPalette->component_->SetCeId(ceId);
    gImportPaletteLastCeId = ceId;
}

void ZelImportPalette::SetDocument(const hs::UIDRef& document)
{
    if (gImportPalette != nullptr)
        gImportPalette->component_->SetDocument(document);
}

void ZelImportPalette::PostInit()
{
    if (!VyLocalLoginUtils::GetInstance().IsLocalMode())
        setEnabled(true);
}

void ZelImportPalette::resized()
{
    component_->setBounds(getLocalBounds());
}
