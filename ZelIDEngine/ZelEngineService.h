#pragma once
// The engine service that serves one connection: the generated skeleton bound to the engine's handler.

#include "soapZelIDEngineService.h"

/**
    A ZelIDEngineService on a copy of another SOAP context (the accepted socket of the listener, or
    the client engine's kept connection) whose EngineExecCommand is ZelEngineCommandHandler's; its
    own copies are of the same kind, so every serving copy dispatches to the engine. Every other
    operation gets the runtime's no-method fault. The copy never holds the listening socket. Not
    copyable.
*/
class ZelEngineService : public ZelIDEngineService
{
public:
    explicit ZelEngineService(const struct soap& context);

    ZelEngineService(const ZelEngineService&) = delete;
    ZelEngineService& operator=(const ZelEngineService&) = delete;

    ZelIDEngineService* copy() override;
    int EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result) override;
};
