// The annotation select tool.

#include "host/documents/IDocumentList.h"
#include "host/events/IEventDispatcher.h"
#include "host/events/IEventHandler.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "ui/annotations/AnnotTool.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/session/IVyAnnotDoc.h"

namespace
{

/** While selected, its key handler (on its own boss) is in the application's event dispatcher;
    deselecting it deselects every open document's shapes and empties the annotation panel. */
class AnnotSelectTool final : public AnnotTool
{
public:
    explicit AnnotSelectTool(hs::IPMUnknown* boss)
        : AnnotTool(boss, kSelectionToolType, kAnnotSelectToolStringKey, kAnnotSelectToolWidget)
    {
    }

    void Select() override
    {
        AnnotGuardedCall("annotation select tool selection", [this] {
            // The flag keeps a repeated selection without a deselection in between from adding the
            // handler twice. If the dispatcher or the handler can't be had, it stays false and the
            // next selection tries again.
            if (!handlerAdded_)
                if (const hs::InterfacePtr<hs::IEventDispatcher> dispatcher = Dispatcher())
                    if (const hs::InterfacePtr<hs::IEventHandler> handler(this, IID_IVYANNOTSELECTEVENTHANDLER); handler)
                    {
                        dispatcher->AddEventHandler(handler);
                        handlerAdded_ = true;
                    }
        });
        // Stands outside the guarded block, so the base selection still runs when adding the
        // handler threw, since the guard logs the exception and swallows it.
        AnnotTool::Select();
    }

    void Deselect() override
    {
        // One guard spans all the steps, so an exception in one of them skips those after it.
        AnnotGuardedCall("annotation select tool deselection", [this] {
            CTool::Deselect();
            if (handlerAdded_)
            {
                handlerAdded_ = false;
                const hs::InterfacePtr<hs::IEventDispatcher> dispatcher = Dispatcher();
                const hs::InterfacePtr<hs::IEventHandler> handler(this, IID_IVYANNOTSELECTEVENTHANDLER);
                // The handler is looked up afresh on this boss rather than kept as a member, so
                // nothing is held between selection and deselection but the flag.
                if (dispatcher && handler)
                    dispatcher->RemoveEventHandler(handler);
            }
            DeselectEveryDocument();
            // The panel is cleared only if there is a current one; an empty list tells it that no
            // shape is selected.
            if (ZelAnnotPanel* panel = ZelAnnotPanel::GetCurrent())
                panel->SetShapes({}, false);
        });
    }

private:
    // Answers an empty pointer without a session, so callers must test the result before using it.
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
        // A document that doesn't offer the annotation interface is passed over and the loop goes
        // on with the next.
        for (hs::int32 index = 0; index < documents->GetDocCount(); ++index)
            if (const hs::InterfacePtr<IVyAnnotDoc> annotations(documents->GetNthDocRef(index), IVyAnnotDoc::kDefaultIID);
                annotations)
                annotations->DeselectAll();
    }

    // True from a successful AddEventHandler until the next deselection.
    bool handlerAdded_ = false;
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSelectTool, kAnnotSelectToolImpl);
