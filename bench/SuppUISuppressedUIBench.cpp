// The suppressed-UI answer for an action outside the plug-in's tables and for a Lacks(54) action on
// an editable system document, against an empty function called the same way.

#include <benchmark/benchmark.h>

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/ZelPrivileges.h"
#include "testing/model/FakeVyTransDocData.h"
#include "ui/shell/SuppUISuppressedUI.h"

namespace {

// Holds no privilege.
class SuppUIBenchPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit SuppUIBenchPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32, hs::int32, hs::int32) const override { return false; }
};

// Kept out of line so that the baseline pays for a real call; inlined, the constant result would
// leave almost nothing to time. Passing the argument to DoNotOptimize makes the compiler produce
// it although the result does not depend on it.
__attribute__((noinline)) hs::bool16 EmptyCheck(hs::ActionID action)
{
    benchmark::DoNotOptimize(action);
    return hs::kFalse;
}

// A session whose front document is an editable system document with a CE id and a scope id.
struct SuppUIBenchSession
{
    SuppUIBenchSession()
    {
        InstallWorkspaceFake<FakeModelUtils>();
        InstallWorkspaceFake<SuppUIBenchPrivileges>();
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
        // Held by pointer because a plain member would be constructed before this body runs, and
        // so before the fakes above are installed.
        builder = std::make_unique<hs::DocBuilder>();
        KelDocument document(builder->GetDocument());
        document.SetDocumentId(5);
        document.SetDocType(1);
        const hs::InterfacePtr<IVyTransDocData> transient(builder->GetDocument(), IVyTransDocData::kDefaultIID);
        // The cast is unchecked: it relies on the add-in installed above for this interface
        // creating a FakeVyTransDocData.
        auto* ids = static_cast<FakeVyTransDocData*>(transient.get());
        ids->getCeIdAnswer = 3;
        ids->getPrivilegeScopeIdAnswer = 4;
        hs::SetFrontDocument(builder->GetDocument());
    }
    ~SuppUIBenchSession()
    {
        // The document goes first, while the host still exists, and the privileges are detached
        // after it; the host member is destroyed only once this body has ended.
        builder.reset();
        ZelPrivileges::GetInstance().Detach();
    }

    // Declared before the builder, so it is constructed first and destroyed last.
    hs::TestHost host;
    std::unique_ptr<hs::DocBuilder> builder;
};

void BM_CheckActionOutsideTheTables(benchmark::State& state)
{
    // Built anew on each call of the benchmark function, but outside the loop, so the setup is not
    // timed.
    SuppUIBenchSession session;
    SuppUISuppressedUI ui(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.CheckAction(hs::ActionID(0x12345)));
}
BENCHMARK(BM_CheckActionOutsideTheTables);

void BM_CheckActionLacks54OnAnEditableDocument(benchmark::State& state)
{
    SuppUIBenchSession session;
    SuppUISuppressedUI ui(nullptr);
    // Checks once, untimed, that this document gives the suppressed answer. After SkipWithError
    // the loop below runs no iterations, so no return is needed.
    if (!ui.CheckAction(hs::ActionID(0x10C)))
        state.SkipWithError("the fixture's document does not suppress 0x10C");
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.CheckAction(hs::ActionID(0x10C)));
}
BENCHMARK(BM_CheckActionLacks54OnAnEditableDocument);

// Needs no session, since EmptyCheck reads only its argument; what the other two take beyond this
// time is the work inside CheckAction.
void BM_EmptyFunction(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EmptyCheck(hs::ActionID(0x10C)));
}
BENCHMARK(BM_EmptyFunction);

} // namespace

BENCHMARK_MAIN();
