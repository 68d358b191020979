#pragma once
// The one upward seam of the orders, the idle task and start-up: calls into the subsystems above.

#include "ui/shell/orders/OrderHook.h"

/**
    Each hook stands for one operation of a subsystem above the shell's orders. Subsystems register
    their callback when the UI plug-in loads and unregister it when it unloads (main thread only);
    calling a hook runs its callbacks in registration order, and does nothing when none is
    registered.
*/
struct OrderHooks
{
  /// Idle pass: follow the host's interface brightness.
  static OrderHook<> UpdateColourSchemeFromHost;
  /// Idle pass: the tag task manager's pending tasks.
  static OrderHook<> RunTagTasks;
  /// Start-up and the kill-user message: stop (true) or allow saving panel layouts on the server.
  static OrderHook<bool> SetDisplayStatusDisabled;
  /// Start-up and shut-down of the math manager.
  static OrderHook<> StartMathManager;
  static OrderHook<> StopMathManager;
  /// Shut-down: stop the thumbnail download.
  static OrderHook<> StopThumbnailDownload;
  /// Start-up: load the schema translation catalogue.
  static OrderHook<> LoadSchemaTranslations;
  /// Start-up: check the auto-load and open read-only libraries out again.
  static OrderHook<> SyncLibraries;
  /// The check-out order: refresh the content palette when it is open.
  static OrderHook<> RefreshIfOpen;
  /// The import and check-out orders: run the content palette's content query again.
  static OrderHook<> RerunQuery;
  /// Run the content palette's content query again and select the EI of the id.
  static OrderHook<int> ShowEi;
  /// The content palette's refresh: the selection observer's handling of the active selection.
  static OrderHook<> PublishActiveSelection;
};
