// The plug-in's command interceptor: installed through the resources' interceptor service, it lets
// every command pass as if it were not there.

#include "host/CommandTestPlugIn.h"
#include "host/base/HostConstants.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandInterceptor.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/data/IIntData.h"
#include "host/database/DataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/services/ServiceRegistry.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A host with the command test plug-in's classes and, when asked, the plug-in's interceptor rows.
class CommandScenario
{
public:
    // The member is the scenario's own object, so the rows appended below change only this
    // scenario and not what cmdtest::Resources() gives the next one.
    explicit CommandScenario(bool withInterceptor) : resources_(cmdtest::Resources())
    {
        if (withInterceptor) {
            const hs::PlugInResources& zel = ZelPluginResources();
            resources_.bosses.insert(resources_.bosses.end(), zel.bosses.begin(), zel.bosses.end());
            resources_.serviceProviders.insert(resources_.serviceProviders.end(), zel.serviceProviders.begin(),
                                               zel.serviceProviders.end());
        }
        // The rows have to be in place before this call, because plugin_ only points at resources_
        // and the host gets its classes through it.
        EXPECT_TRUE(host_.LoadPlugIn(&plugin_));
        doc_ = std::make_unique<hs::DataBase>(hs::IDataBase::Kind::kDocument);
        doc_->CreateRoot(cmdtest::kDocClass);
    }
    // The document goes before the host it was made under. Reverse member order would give the
    // same result; the explicit reset keeps it true if the members are ever reordered.
    ~CommandScenario() { doc_.reset(); }

    hs::ErrorCode Set(hs::int32 value)
    {
        hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(cmdtest::kSetCounterCmd));
        command->SetItemList(hs::UIDList(hs::UIDRef(doc_.get(), doc_->GetRootUID())));
        hs::InterfacePtr<hs::IIntData>(command, hs::IID_IINTDATA)->Set(value);
        return hs::CmdUtils::ProcessCommand(command);
    }

    // Processes a few commands (one failing, one nested) and gives the host's command journal.
    std::vector<std::string> Run()
    {
        EXPECT_EQ(Set(3), hs::kSuccess);
        // The failing command leaves its error pending, so the global code is put back to success
        // before the nested command runs.
        EXPECT_NE(Set(-1), hs::kSuccess);
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
        hs::InterfacePtr<hs::ICommand> outer(hs::CmdUtils::CreateCommand(cmdtest::kOuterCmd));
        outer->SetItemList(hs::UIDList(hs::UIDRef(doc_.get(), doc_->GetRootUID())));
        hs::CmdUtils::ProcessCommand(outer);
        return host_.GetJournal().Texts("command");
    }

    hs::TestHost& Host() { return host_; }

private:
    // Declaration order matters here: plugin_ takes the address of resources_, so the resources
    // must be built before it and destroyed after it.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
    hs::TestHost host_;
    std::unique_ptr<hs::DataBase> doc_;
};

TEST(KelCommandInterceptorTest, CommandsRunAsWithoutItAndEveryInterceptionAnswersZero)
{
    std::vector<std::string> without;
    {
        // The inner block ends the first host before the second is built, so the two runs never
        // overlap.
        CommandScenario scenario(false);
        without = scenario.Run();
    }
    // Guards the comparison below: two empty or very short journals would be equal without proving
    // anything.
    ASSERT_GE(without.size(), 6u) << "three commands, one nested, one failing";
    CommandScenario scenario(true);
    // Without this check the test could pass because the interceptor was never installed, as the
    // journals would then match as well.
    const std::vector<hs::IPMUnknown*> providers =
        scenario.Host()->GetServices().FindProviders(hs::kCommandInterceptorService);
    ASSERT_EQ(providers.size(), 1u) << "installed through the interceptor service";
    EXPECT_EQ(scenario.Run(), without);

    hs::InterfacePtr<hs::ICommandInterceptor> interceptor(providers[0], hs::IID_ICOMMANDINTERCEPTOR);
    ASSERT_TRUE(interceptor);
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(cmdtest::kSetCounterCmd));
    using Result = hs::ICommandInterceptor::InterceptResult;
    // The hooks are called directly, outside any command processing. Undo and redo get null, so
    // the interceptor must answer without touching its argument.
    const Result answers[] = {
        interceptor->InterceptProcessCommand(command.get()),   interceptor->InterceptScheduleCommand(command.get()),
        interceptor->InterceptExecuteDynamic(command.get()),   interceptor->InterceptExecuteImmediate(command.get()),
        interceptor->InterceptUndo(nullptr),                   interceptor->InterceptRedo(nullptr),
        interceptor->InterceptBeginSequence(),                 interceptor->InterceptEndSequence(),
    };
    for (Result answer : answers)
        EXPECT_EQ(answer, hs::ICommandInterceptor::kNotIntercepted);
    // These two notifications are checked for no result; they only have to return normally for a
    // command that was never processed.
    interceptor->CommandProcessed(command.get());
    interceptor->CommandScheduled(command.get());
}

} // namespace
