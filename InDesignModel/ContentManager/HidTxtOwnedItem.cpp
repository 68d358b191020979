/*
 * Makes the two objects asked for when a hidden text is deleted or recorded: the delete command
 * and the memento. Each is built from this object's own UIDRef, so neither depends on state kept
 * here. Both calls run inside GuardEntryPoint with null as the fallback result.
 */
#include "InDesignModel/ContentManager/HidTxtOwnedItem.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/ContentManager/HidTxtMemento.h"
#include "InDesignModel/ContentManager/HidTxtModelDeleteCmd.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HidTxtOwnedItem, kHidTxtOwnedItemImpl);

hs::ICommand* HidTxtOwnedItem::CreateDeleteCommand()
{
    return GuardEntryPoint<hs::ICommand*>("hidden text CreateDeleteCommand", nullptr,
                                          [&] { return HidTxtModelDeleteCmd::CreateFor(GetUIDRef()); });
}

hs::ITextModelMemento* HidTxtOwnedItem::CreateMemento()
{
    return GuardEntryPoint<hs::ITextModelMemento*>("hidden text CreateMemento", nullptr, [&]() -> hs::ITextModelMemento* {
        hs::InterfacePtr<hs::ITextModelMemento> memento(
            hs::CreateObject2<hs::ITextModelMemento>(kHidTxtMementoBoss, hs::IID_ITEXTMODELMEMENTO));
        if (!memento)
            return nullptr;
        // The cast holds only while kHidTxtMementoBoss is registered with HidTxtMemento's
        // implementation for this interface.
        static_cast<HidTxtMemento*>(memento.get())->SetOwnedItemRef(GetUIDRef());
        // forget hands the reference to the caller instead of releasing it here.
        return memento.forget();
    });
}
