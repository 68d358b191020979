#include "ZelIDEngine/ZelEngineService.h"

#include "ZelIDEngine/ZelEngineCommandHandler.h"

ZelEngineService::ZelEngineService(const struct soap& context) : ZelIDEngineService(context) {}

ZelIDEngineService* ZelEngineService::copy() { return new ZelEngineService(static_cast<const struct soap&>(*this)); }

int ZelEngineService::EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result)
{
    return ZelEngineCommandHandler::EngineExecCommand(*this, command, result.data);
}
