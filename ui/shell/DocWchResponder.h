#pragma once
// The responder that keeps the system's bookkeeping in step with what the host does to documents.

#include "host/framework/CResponder.h"

#include <string>

namespace hs {
class UIDRef;
}

/**
    Registered under 0x186203 for the signals DocWchServiceProvider lists. About to open: the model
    plug-in's documents stand aside (placing image). Opened: the flag again off; unless the open is
    silent, a file that an earlier write to another file named loses the system's data, a system
    document that is still one is saved again into the login's local repository (scheduled; not a
    read-only copy, not a version being opened to be stripped, never over another open document),
    the local users stored in it join the known ones, and graphic frames are relinked from the
    configured folder. About to be
    written: the local users go into it. About to be written to another file: also the target's
    file URL is remembered, apart for documents whose transient value 13 is set. Written to another
    file: both remembered files forgotten. About to close: the annotation panel's selection is
    emptied. Every branch that works on a document skips a null document; nothing is reported
    and nothing leaves the callback. Host main thread only; the remembered files are process-wide.
*/
class DocWchResponder final : public hs::CResponder
{
public:
    explicit DocWchResponder(hs::IPMUnknown* boss);

    void Respond(hs::ISignalMgr* signalMgr) override;

    /** Relinks each graphic frame of the document (groups and inline frames included) to the file
        of the same name in the folder; failures of single frames are not reported. */
    static void ReimportImages(const hs::UIDRef& document, const std::wstring& folder);
};
