#pragma once
// The front document's place in the system, as the selection observer last saw it.

/**
    Process-wide holder of the front document's id and its publication-instance id, and of the
    selection state's two flags (the front document is a system document that is not read-only; a
    selected frame belongs to an EI that is not layout-checked out into it), all 0 until set. The
    selection observer writes them on each selection change (Clear when no document is in front);
    the item browser's queries read the ids, the suppressed user interface the flags. Main thread
    only; no lock.
*/
class ZelFrontDocContext
{
public:
    static int GetDocumentId();
    static int GetPublicationInstanceId();
    static void Set(int documentId, int publicationInstanceId);
    static bool IsEditableSystemDocument();
    static void SetEditableSystemDocument(bool editable);
    static bool AreFramesNotCheckedOut();
    static void SetFramesNotCheckedOut(bool notCheckedOut);
    /** Both ids back to 0 and both flags off. */
    static void Clear();
};
