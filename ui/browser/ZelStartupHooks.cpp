#include "ui/browser/ZelStartupHooks.h"

#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelLibraryOperations.h"
#include "ui/browser/ZelSchemaTranslations.h"
#include "ui/shell/orders/OrderHooks.h"

namespace
{
// The registration numbers; 0 while not registered.
int gTranslationsHook = 0;
int gLibrariesHook = 0;
int gDisplayStatusHook = 0;

void SyncLibraries()
{
    std::set<int32_t> ids;
    GetAutoloadLibraryIds(ids);
    GetOpenLibraryIds(ids);
    CheckoutLibraries(ids, true, true, false);
}
} // namespace

void RegisterStartupHooks()
{
    if (gTranslationsHook != 0)
        return;
    gTranslationsHook = OrderHooks::LoadSchemaTranslations.Register([] { LoadSchemaTranslations(); });
    gLibrariesHook = OrderHooks::SyncLibraries.Register([] { SyncLibraries(); });
    // Without a server session (and after the kill-user message) panel layouts are neither fetched
    // from nor stored on the server: every attempt would end in a connection error.
    gDisplayStatusHook = OrderHooks::SetDisplayStatusDisabled.Register(
        [](bool disabled) { ZelDisplayStatusManager::GetInstance().SetDisabled(disabled ? 1 : 0); });
}

void UnregisterStartupHooks()
{
    OrderHooks::LoadSchemaTranslations.Unregister(gTranslationsHook);
    OrderHooks::SyncLibraries.Unregister(gLibrariesHook);
    OrderHooks::SetDisplayStatusDisabled.Unregister(gDisplayStatusHook);
    gTranslationsHook = 0;
    gLibrariesHook = 0;
    gDisplayStatusHook = 0;
}
