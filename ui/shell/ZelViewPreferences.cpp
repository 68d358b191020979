/*
 * Finds the view preferences by going from the current session to its workspace, and from there to
 * the preferences interface.
 */
#include "ui/shell/ZelViewPreferences.h"

#include "host/session/ISession.h"

hs::InterfacePtr<IVyKelPreferences> QueryViewPreferences()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IVyKelPreferences>(workspace.get(), IVyKelPreferences::kDefaultIID);
}
