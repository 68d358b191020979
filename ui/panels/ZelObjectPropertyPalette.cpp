/*
 * Builds the palette's content late, in PostInit, and keeps the import button in step with the
 * kind chosen in the component. The component reports a new sheet to ObjectTypeChanged, which
 * stores it, and a click on the button then runs that sheet's import.
 */
#include "ui/panels/ZelObjectPropertyPalette.h"

#include "common/VyTranslations.h"
#include "session/ZelPrivileges.h"
#include "ui/properties/sheets/ZelObjectProperty.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyPostInitManager.h"

ZelObjectPropertyPalette::ZelObjectPropertyPalette(ZelObjectPropertyView* view) : view_(view)
{
    setOpaque(true);
    setEnabled(false);
    setComponentID("SelectorPalette");
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    // A refused registration means no later call will come, so the content is built here.
    if (!VyPostInitManager::GetInstance().Register(this))
        PostInit();
}

ZelObjectPropertyPalette::~ZelObjectPropertyPalette()
{
    // Unregistered first, so the manager keeps no pointer to a destroyed palette. The component is
    // null when PostInit never ran.
    VyPostInitManager::GetInstance().Unregister(this);
    if (component_ != nullptr)
        component_->RemoveObjectPropertyListener(this);
}

void ZelObjectPropertyPalette::PostInit()
{
    if (component_ != nullptr)
        return;
    importButton_ = std::make_unique<juce::TextButton>(juce::String(Translate(L"Import").c_str()));
    importButton_->addListener(this);
    addAndMakeVisible(*importButton_);

    component_ = std::make_unique<ZelObjectPropertyComponent>(nullptr);
    addAndMakeVisible(*component_);
    component_->AddObjectPropertyListener(this);

    if (!VyLocalLoginUtils::GetInstance().IsLocalMode() &&
        ZelPrivileges::GetInstance().HasPrivilege(kObjectPropertiesPrivilege, 0, 0)) {
        component_->SetStatusActive(true);
        setEnabled(true);
    }
    // Sizes set before this point were ignored by resized for lack of content, so the layout is
    // made up for here.
    resized();
}

void ZelObjectPropertyPalette::buttonClicked(juce::Button* button)
{
    if (button == importButton_.get() && sheet_ != nullptr)
        sheet_->Import();
}

void ZelObjectPropertyPalette::ObjectTypeChanged(ZelObjectProperty* sheet)
{
    sheet_ = sheet;
    // Without a sheet the button keeps its last text and state, but buttonClicked then does
    // nothing.
    if (sheet_ == nullptr)
        return;
    importButton_->setButtonText(juce::String((Translate(L"Import ") + sheet_->GetTitle()).c_str()));
    importButton_->setEnabled(sheet_->CanImport());
    component_->SetItemKind(sheet_->GetKind());
}

void ZelObjectPropertyPalette::resized()
{
    if (component_ == nullptr)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // At a height of 432 the component takes 400 and the button runs from 404 to 428.
    component_->setBounds(0, 0, width, height - 32);
    importButton_->setBounds(8, height - 28, 120, 24);
}
