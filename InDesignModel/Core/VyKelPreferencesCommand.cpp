/*
 * Copies the preferences carried by a command into the session's preferences, then tells observers
 * of the front document. The change ID and name key given to the constructor set what is broadcast
 * and how the command is named.
 */
#include "InDesignModel/Core/VyKelPreferencesCommand.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/IDocument.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"

VyKelPreferencesCommand::VyKelPreferencesCommand(hs::IPMUnknown* boss, hs::ClassID change, const char* nameKey)
    : Command(boss), change_(change), nameKey_(nameKey)
{
    // The data changed belongs to the session, so the target is its workspace and not a document.
    SetTarget(kSessionWorkspaceTarget);
}

void VyKelPreferencesCommand::Do()
{
    const bool done = GuardEntryPoint("preference command", [&] {
        const hs::InterfacePtr<IVyKelPreferences> data(this, IVyKelPreferences::kDefaultIID);
        const hs::InterfacePtr<IVyKelPreferences> session(
            static_cast<IVyKelPreferences*>(hs::QuerySessionPreferences(IVyKelPreferences::kDefaultIID)));
        if (data && session)
            Copy(*data, *session);
    });
    // The global error code is how the host learns of the failure. A missing interface on either
    // side just skips the copy and is not reported as one.
    if (!done)
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
}

void VyKelPreferencesCommand::DoNotify()
{
    GuardEntryPoint("preference command notify", [&] {
        hs::ISession* session = hs::GetExecutionContextSession();
        hs::IActiveContext* context = session ? session->GetActiveContext() : nullptr;
        hs::IPMUnknown* front = context ? context->GetContextDocument() : nullptr;
        const hs::InterfacePtr<hs::IDocument> document(front, hs::IDocument::kDefaultIID);
        // A missing session, context or front document ends here: the preferences are already
        // copied, but nobody is told.
        if (!document)
            return;
        const hs::InterfacePtr<hs::ISubject> subject(document->GetDocWorkSpace(), hs::ISubject::kDefaultIID);
        if (subject)
            subject->ModelChange(change_, kPreferencesProtocol, this);
    });
}

hs::PMString* VyKelPreferencesCommand::CreateName()
{
    return GuardEntryPoint<hs::PMString*>("preference command name", nullptr,
                                          [&] { return new hs::PMString(nameKey_); });
}
