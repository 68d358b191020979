// The session interface of the host's session boss.

#include "host/base/UIDRef.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IActiveContext.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/session/SessionObjects.h"

namespace hs {

namespace {

// Hands out the session's main objects, which SessionObjects holds for the running host. The Query
// methods return a reference the caller must release; GetActiveContext does not. Unlike the free
// functions of the session, these methods need a running host, as Running() is used without a null
// test.
class SessionImpl final : public CPMUnknown<ISession> {
public:
  explicit SessionImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  IApplication* QueryApplication() const override {
    IPMUnknown* application = SessionObjects::Running()->GetApplicationBoss();
    return application ? static_cast<IApplication*>(application->QueryInterface(IID_IAPPLICATION)) : nullptr;
  }

  IPMUnknown* QueryWorkspace() const override {
    UIDRef workspace = SessionObjects::Running()->GetWorkspaceRef();
    // A closed session has an invalid workspace reference, which is answered with null before
    // anything is instantiated.
    return workspace.IsNull() ? nullptr : InstantiateInterface(workspace, IID_IBOSS);
  }

  IPMUnknown* QueryCommandProcessor() const override {
    IPMUnknown* processor = SessionObjects::Running()->GetCommandProcessorBoss();
    return processor ? processor->QueryInterface(IID_IBOSS) : nullptr;
  }

  IActiveContext* GetActiveContext() const override {
    IPMUnknown* context = QueryInterface(IID_IACTIVECONTEXT);
    if (!context) return nullptr;
    // Gives back the reference QueryInterface added, so callers must not release the result or
    // keep it beyond the session boss.
    context->Release();  // lives with the session boss
    return static_cast<IActiveContext*>(context);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SessionImpl, kSessionImpl);

}  // namespace hs
