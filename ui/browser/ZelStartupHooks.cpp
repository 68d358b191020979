#include "ui/browser/ZelStartupHooks.h"

#include "ui/browser/ZelLibraryOperations.h"
#include "ui/browser/ZelSchemaTranslations.h"
#include "ui/shell/orders/OrderHooks.h"

namespace
{
// The registration numbers; 0 while not registered.
int gTranslationsHook = 0;
int gLibrariesHook = 0;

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
}

void UnregisterStartupHooks()
{
    OrderHooks::LoadSchemaTranslations.Unregister(gTranslationsHook);
    OrderHooks::SyncLibraries.Unregister(gLibrariesHook);
    gTranslationsHook = 0;
    gLibrariesHook = 0;
}
