#pragma once
// The plug-in's command interceptor: lets every command pass.

#include "host/commands/ICommandInterceptor.h"
#include "host/framework/CPMUnknown.h"

/**
    Registered under 0x18620D and installed by the host through the command-interceptor service of
    the plug-in's resources. Every interception answers kNotIntercepted and the notifications do
    nothing: the host processes each command exactly as without it. Holds no state; host main thread.
*/
class KelCommandInterceptor final : public hs::CPMUnknown<hs::ICommandInterceptor>
{
public:
    explicit KelCommandInterceptor(hs::IPMUnknown* boss);
    ~KelCommandInterceptor() override;

    InterceptResult InterceptProcessCommand(hs::ICommand* command) override;
    InterceptResult InterceptScheduleCommand(hs::ICommand* command) override;
    InterceptResult InterceptExecuteDynamic(hs::ICommand* command) override;
    void CommandProcessed(hs::ICommand* command) override;
    void CommandScheduled(hs::ICommand* command) override;
    InterceptResult InterceptExecuteImmediate(hs::ICommand* command) override;
    InterceptResult InterceptUndo(hs::IDataBase* database) override;
    InterceptResult InterceptRedo(hs::IDataBase* database) override;
    InterceptResult InterceptBeginSequence() override;
    InterceptResult InterceptEndSequence() override;
};
