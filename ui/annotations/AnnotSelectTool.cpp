// The annotation select tool.

#include "host/events/IEventDispatcher.h"
#include "host/events/IEventHandler.h"
#include "host/framework/CTool.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/documents/IDocumentList.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/session/IVyAnnotDoc.h"
#include "ui/session/VyLocalLoginUtils.h"

namespace
{

/** While selected, its key handler (on its own boss) is in the application's event dispatcher;
    deselecting it deselects every open document's shapes and empties the annotation panel. */
class AnnotSelectTool final : public hs::CTool
{
public:
    explicit AnnotSelectTool(hs::IPMUnknown* boss) : CTool(boss, kSelectionToolType) {}

    void Init() override
    {
        AnnotGuardedCall("annotation select tool set-up", [this] {
            SetName(hs::PMString(kAnnotSelectToolStringKey));
            InitWidget(kAnnotSelectToolWidget);
        });
    }
    hs::uint32 GetToolCode() const override { return kAnnotToolCode; }

    void Select() override
    {
        AnnotGuardedCall("annotation select tool selection", [this] {
            CTool::Select();
            if (!handlerAdded_)
                if (const hs::InterfacePtr<hs::IEventDispatcher> dispatcher = Dispatcher())
                    if (const hs::InterfacePtr<hs::IEventHandler> handler(this, IID_IVYANNOTSELECTEVENTHANDLER); handler)
                    {
                        dispatcher->AddEventHandler(handler);
                        handlerAdded_ = true;
                    }
            VyLocalLoginUtils::GetInstance().RequestLogin();
        });
    }

    void Deselect() override
    {
        AnnotGuardedCall("annotation select tool deselection", [this] {
            CTool::Deselect();
            if (handlerAdded_)
            {
                handlerAdded_ = false;
                const hs::InterfacePtr<hs::IEventDispatcher> dispatcher = Dispatcher();
                const hs::InterfacePtr<hs::IEventHandler> handler(this, IID_IVYANNOTSELECTEVENTHANDLER);
                if (dispatcher && handler)
                    dispatcher->RemoveEventHandler(handler);
            }
            DeselectEveryDocument();
            if (ZelAnnotPanel* panel = ZelAnnotPanel::GetCurrent())
                panel->SetShapes({}, false);
        });
    }

private:
    static hs::InterfacePtr<hs::IEventDispatcher> Dispatcher()
    {
        hs::ISession* session = hs::GetExecutionContextSession();
        if (session == nullptr)
            return hs::InterfacePtr<hs::IEventDispatcher>();
        const hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
        return hs::InterfacePtr<hs::IEventDispatcher>(application, hs::IEventDispatcher::kDefaultIID);
    }

    static void DeselectEveryDocument()
    {
        hs::ISession* session = hs::GetExecutionContextSession();
        if (session == nullptr)
            return;
        const hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
        const hs::InterfacePtr<hs::IDocumentList> documents(application, hs::IDocumentList::kDefaultIID);
        if (!documents)
            return;
        for (hs::int32 index = 0; index < documents->GetDocCount(); ++index)
            if (const hs::InterfacePtr<IVyAnnotDoc> annotations(documents->GetNthDocRef(index), IVyAnnotDoc::kDefaultIID);
                annotations)
                annotations->DeselectAll();
    }

    bool handlerAdded_ = false;
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSelectTool, kAnnotSelectToolImpl);
