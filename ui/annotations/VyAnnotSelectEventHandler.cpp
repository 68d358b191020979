// The annotation select tool's keys.

#include "host/documents/IDocumentList.h"
#include "host/framework/CEventHandler.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/session/IVyAnnotDoc.h"

namespace
{

// Walks from the session through the application and its document list to the front document. A
// missing session or document list gives an empty pointer, so the caller tests the result before
// using it.
hs::InterfacePtr<IVyAnnotDoc> FrontAnnotations()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return hs::InterfacePtr<IVyAnnotDoc>();
    const hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
    const hs::InterfacePtr<hs::IDocumentList> documents(application, hs::IDocumentList::kDefaultIID);
    if (!documents)
        return hs::InterfacePtr<IVyAnnotDoc>();
    return hs::InterfacePtr<IVyAnnotDoc>(documents->GetFrontDocRef(), IVyAnnotDoc::kDefaultIID);
}

/** Backspace deletes the front document's selected shapes when the user may change them all, and
    is consumed either way; every other key is the host's. */
class VyAnnotSelectEventHandler final : public hs::CEventHandler
{
public:
    explicit VyAnnotSelectEventHandler(hs::IPMUnknown* boss) : CEventHandler(boss) {}

    // Keys other than Backspace get the base class's answer.
    hs::bool16 KeyDown(const hs::KeyEvent& event) override
    {
        return AnnotGuarded("annotation key", hs::kFalse, [this, &event] {
            if (event.key != hs::kBackspaceKey)
                return CEventHandler::KeyDown(event);
            // The selection is looked up afresh on each key press, in whatever document is in
            // front at that moment. CanModifySelected is asked first, so DeleteSelected runs only
            // after a yes.
            if (const hs::InterfacePtr<IVyAnnotDoc> annotations = FrontAnnotations())
                if (annotations->CanModifySelected())
                    annotations->DeleteSelected();
            // Also returned when there is no front document with annotations, so Backspace never
            // goes on to the base class.
            return hs::kTrue;
        });
    }
};

} // namespace

HS_REGISTER_IMPLEMENTATION(VyAnnotSelectEventHandler, kVyAnnotSelectEventHandlerImpl);
