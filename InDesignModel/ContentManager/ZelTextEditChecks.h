#pragma once
// The questions the text-edit hooks ask about a story before they touch its tags.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

class IVyKelDataTagTextAttr;

namespace hs {
class ITextModel;
}

/** The document of the story's database (its root); null without a database. */
hs::UIDRef GetStoryDocument(const hs::ITextModel* model);
/** The document of the story is read-only. */
bool IsStoryReadOnly(const hs::ITextModel* model);
/** The session's model utilities say a merge is running. */
bool IsSessionMerging();
/** The session's tag utilities count the story's document as a document of the system. */
bool IsStoryManaged(hs::ITextModel* model);
/** The host copies objects into the story's database on its own behalf. */
bool HasHostHold(const hs::ITextModel* model);
/** Edited tagged text is written back into the content (the login data's setting). */
bool IsXmlUpdateEnabled();
/** A system document's story of an editorial item, and the user holds privilege 1121 for the
    document's configuration unit and scope: the user may not change its text. */
bool IsEditingRefused(hs::ITextModel* model);

/** The tag of the tagged run holding the index, with a reference for the caller; null when the
    index holds no tagged run. */
IVyKelDataTagTextAttr* QueryRunTag(hs::ITextModel* model, hs::int32 index);
