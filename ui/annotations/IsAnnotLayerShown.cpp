/*
 * Finds the session workspace afresh on each call and reads the flag from its preferences; nothing
 * is cached here, so a changed preference counts from the next call.
 */
#include "ui/annotations/IsAnnotLayerShown.h"

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

bool IsAnnotLayerShown()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return false;
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    const hs::InterfacePtr<IVyKelPreferences> preferences(workspace.get(), IVyKelPreferences::kDefaultIID);
    return preferences && preferences->GetShowAnnotLayer();
}
