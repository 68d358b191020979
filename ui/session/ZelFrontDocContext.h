#pragma once
// The server ids of the document in front, as the selection observer last saw them.

/**
    Process-wide holder of the front document's id and its publication-instance id, both 0 until
    set. The selection observer writes them when the front document changes (Clear when no document
    is in front); the item browser's queries read them. Main thread only; no lock.
*/
class ZelFrontDocContext
{
public:
    static int GetDocumentId();
    static int GetPublicationInstanceId();
    static void Set(int documentId, int publicationInstanceId);
    /** Both ids back to 0. */
    static void Clear();
};
