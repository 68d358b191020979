#pragma once
// The item library's start-up operations, hooked into the shell's start-up.

/**
    Register connects the schema-translation load and the library synchronisation of start-up to
    their OrderHooks (the synchronisation checks out, read-only and replacing the open copies,
    without reporting, the auto-load libraries and every library open read-only), and the switch of
    the panel layouts kept as server preferences to ZelDisplayStatusManager::SetDisabled; Unregister
    disconnects them. The UI plug-in calls them at load and unload, on the main thread. A second
    Register without Unregister between them does nothing.
*/
void RegisterStartupHooks();
void UnregisterStartupHooks();
