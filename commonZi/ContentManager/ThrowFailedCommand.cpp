/*
 * The error code alone decides which text the exception carries; both branches end in a throw, so
 * control does not return to the caller.
 */
#include "commonZi/ContentManager/ThrowFailedCommand.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "soap/Commands/SoapCommand.h"

void ThrowFailedCommand(const SoapCommand& command, const VySourceLocation& site)
{
    const int code = command.GetErrorCode();
    if (code == 0)
        ThrowSoapException(VySoapException(ERR_ENGINE, command.GetCallFailure()), site);
    ThrowSoapException(VySoapException(code, command.GetErrorText()), site);
}
