#pragma once
// The local listener's request handlers of the UI plug-in, registered together.

/// Registers the handler of every request kind the plug-in carries out (the readiness request and
/// each order kind) but close-session, whose order runs the client operations above the orders and
/// is registered by start-up beside these (`KelClientCloseSessionHandler`); start-up calls it before
/// the listener starts.
void RegisterOrderHandlers();
/// Removes them again; shut-down calls it after the listener stopped.
void UnregisterOrderHandlers();
