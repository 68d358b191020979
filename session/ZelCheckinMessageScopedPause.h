#pragma once
// A scope guard that holds back the server's check-in notifications.

/**
    While a guard lives, the model plug-in hands out no check-in notification (they keep queueing
    there), so that no newer document version is merged in the middle of an operation.

    Guards nest: a process-wide count of live guards pauses delivery when the first one is created
    and resumes it when the last one ends, so an inner guard never resumes delivery inside an outer
    one. Without the model plug-in's check-in interface a guard calls nothing, and the count still
    balances. Main thread only. Not copyable.
*/
class ZelCheckinMessageScopedPause
{
public:
    ZelCheckinMessageScopedPause();
    ~ZelCheckinMessageScopedPause();

    ZelCheckinMessageScopedPause(const ZelCheckinMessageScopedPause&) = delete;
    ZelCheckinMessageScopedPause& operator=(const ZelCheckinMessageScopedPause&) = delete;
};
