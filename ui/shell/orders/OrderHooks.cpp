/*
 * Defines the shared hook objects; each starts with no callbacks, so an operation does nothing
 * until the subsystem that carries it out has registered.
 */
#include "ui/shell/orders/OrderHooks.h"

OrderHook<> OrderHooks::UpdateColourSchemeFromHost;
OrderHook<> OrderHooks::RunTagTasks;
OrderHook<bool> OrderHooks::SetDisplayStatusDisabled;
OrderHook<> OrderHooks::StartMathManager;
OrderHook<> OrderHooks::StopMathManager;
OrderHook<> OrderHooks::StopThumbnailDownload;
OrderHook<> OrderHooks::LoadSchemaTranslations;
OrderHook<> OrderHooks::SyncLibraries;
OrderHook<> OrderHooks::RefreshIfOpen;
OrderHook<> OrderHooks::RerunQuery;
OrderHook<int> OrderHooks::ShowEi;
OrderHook<> OrderHooks::PublishActiveSelection;
