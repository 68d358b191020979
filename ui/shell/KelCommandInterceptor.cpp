/*
 * Gives the host a fixed answer at every point where it offers a command, an undo or redo, or a
 * sequence for interception. The arguments are left unnamed and are not read, so a null command or
 * database changes nothing here. The methods are independent of each other: no call prepares
 * another, and their order does not matter.
 */
#include "ui/shell/KelCommandInterceptor.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/shell/ZelPluginIDs.h"

KelCommandInterceptor::KelCommandInterceptor(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

KelCommandInterceptor::~KelCommandInterceptor() = default;

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptProcessCommand(hs::ICommand*)
{
    return kNotIntercepted;
}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptScheduleCommand(hs::ICommand*)
{
    return kNotIntercepted;
}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptExecuteDynamic(hs::ICommand*)
{
    return kNotIntercepted;
}

// The notifications return nothing, so a command cannot be held back from here; that is decided by
// the intercept methods' results.
void KelCommandInterceptor::CommandProcessed(hs::ICommand*) {}

void KelCommandInterceptor::CommandScheduled(hs::ICommand*) {}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptExecuteImmediate(hs::ICommand*)
{
    return kNotIntercepted;
}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptUndo(hs::IDataBase*)
{
    return kNotIntercepted;
}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptRedo(hs::IDataBase*)
{
    return kNotIntercepted;
}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptBeginSequence()
{
    return kNotIntercepted;
}

hs::ICommandInterceptor::InterceptResult KelCommandInterceptor::InterceptEndSequence()
{
    return kNotIntercepted;
}

HS_REGISTER_IMPLEMENTATION(KelCommandInterceptor, kKelCommandInterceptorImpl);
