#pragma once
// The local listener's close-session request.

/**
    Answers mkel:ClientCloseSession with a close-session order (`KelOClientCloseSession`) through the
    order request handler; the answer has no elements of its own and never an m-Error from the
    order. Start-up registers it with the other order handlers, before the listener starts.
*/
class KelClientCloseSessionHandler
{
public:
    static void Register();
    static void Unregister();
};
