/*
 * Answers yes or no questions about a story before its text or tags are changed, from the database
 * root, the session's utilities, the login data and the user's privileges. GetStoryDocument is the
 * shared first step: IsStoryReadOnly and IsEditingRefused build their document from its result and
 * answer false when it is null. The questions that go through session or host utilities answer
 * false when the utility cannot be had.
 */
#include "InDesignModel/ContentManager/ZelTextEditChecks.h"

#include "InDesignModel/ContentManager/CVyKelTextPreProcess.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/text/ITextModel.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"

namespace {

// Holders of this privilege may not change the text of an editorial item in a system document.
constexpr int kEditEiTextRefusedPrivilege = 1121;

} // namespace

hs::UIDRef GetStoryDocument(const hs::ITextModel* model)
{
    hs::IDataBase* db = model != nullptr ? hs::GetDataBase(model) : nullptr;
    if (db == nullptr)
        return {};
    return hs::UIDRef(db, db->GetRootUID());
}

bool IsStoryReadOnly(const hs::ITextModel* model)
{
    const hs::UIDRef document = GetStoryDocument(model);
    // The UID test comes first, so a KelDocument is built only from a real root.
    return document.GetUID() != hs::kInvalidUID && KelDocument(document).IsReadOnly();
}

bool IsSessionMerging()
{
    const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
    return utils && utils->IsMerging();
}

bool IsStoryManaged(hs::ITextModel* model)
{
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    return tagUtils && tagUtils->IsManagedDocument(model);
}

bool HasHostHold(const hs::ITextModel* model)
{
    const hs::InterfacePtr<hs::IHostCopyUtils> copier(hs::UtilsBoss::QueryUtils<hs::IHostCopyUtils>());
    return copier && copier->IsHostHold(hs::GetDataBase(model));
}

bool IsXmlUpdateEnabled()
{
    return ZelLoginData::GetInstance().IsXmlUpdateEnabled();
}

// The tests narrow step by step, and the privilege is looked up only at the end: a document id of
// 0 or a story whose EI id is 0 leaves editing allowed, whatever privileges the user holds.
bool IsEditingRefused(hs::ITextModel* model)
{
    const hs::UIDRef documentRef = GetStoryDocument(model);
    if (documentRef.GetUID() == hs::kInvalidUID)
        return false;
    const KelDocument document(documentRef);
    if (document.GetDocumentId() == 0)
        return false;
    if (CVyKelTextPreProcess::GetStoryEiId(hs::GetUIDRef(model)) == 0)
        return false;
    return ZelPrivileges::GetInstance().HasPrivilege(kEditEiTextRefusedPrivilege, document.GetCeId(),
                                                     document.GetPrivilegeScopeId());
}

IVyKelDataTagTextAttr* QueryRunTag(hs::ITextModel* model, hs::int32 index)
{
    // Covers one character, so index 7 searches 7 to 8; forget hands the reference to the caller.
    CVyKelTagIterator runs(hs::TextRange(hs::GetUIDRef(model), index, index + 1));
    return runs.Next() ? runs.GetTag().forget() : nullptr;
}
