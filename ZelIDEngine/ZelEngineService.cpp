#include "ZelIDEngine/ZelEngineService.h"

#include "ZelIDEngine/ZelEngineCommandHandler.h"

ZelEngineService::ZelEngineService(const struct soap& context) : ZelIDEngineService(context)
{
    // A serving copy owns its connection only: the listening socket stays with its owner.
    master = SOAP_INVALID_SOCKET;
}

ZelIDEngineService* ZelEngineService::copy() { return new ZelEngineService(static_cast<const struct soap&>(*this)); }

int ZelEngineService::EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result)
{
    return ZelEngineCommandHandler::EngineExecCommand(*this, command, result.data);
}
