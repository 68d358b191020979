/*
 * Answers questions about a document by looking up its database in the running DocumentManager,
 * whose record of the open document holds the read-only and converted flags; the modified state is
 * read from the database itself, and just the workspace UID is kept and streamed here.
 */
#include "host/documents/DocumentImpl.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

// Null when no manager runs or the database is not listed, as while a document is still being
// built; the flag getters then answer kFalse and the setters do nothing.
DocumentManager::OpenDocument* OpenDocumentOf(IDataBase* db) {
  DocumentManager* documents = DocumentManager::Running();
  return documents ? documents->Find(db) : nullptr;
}

}  // namespace

PMString DocumentImpl::GetName() const { return DocumentManager::Running()->GetName(GetDataBase()); }

bool16 DocumentImpl::IsReadOnly() const {
  const auto* document = OpenDocumentOf(GetDataBase());
  return document && document->readOnly ? kTrue : kFalse;
}

void DocumentImpl::SetReadOnly(bool16 readOnly) {
  if (auto* document = OpenDocumentOf(GetDataBase())) document->readOnly = readOnly != kFalse;
}

bool16 DocumentImpl::IsConverted() const {
  const auto* document = OpenDocumentOf(GetDataBase());
  return document && document->converted ? kTrue : kFalse;
}

void DocumentImpl::SetConverted(bool16 converted) {
  if (auto* document = OpenDocumentOf(GetDataBase())) document->converted = converted != kFalse;
}

bool16 DocumentImpl::IsModified() const {
  IDataBase* db = GetDataBase();
  return db ? db->IsModified() : kFalse;
}

void DocumentImpl::SetWorkspace(UID workspace) {
  PreDirty();
  workspace_ = workspace;
}

void DocumentImpl::ReadWrite(IPMStream* stream, ImplementationID) { stream->XferUInt32(workspace_); }

HS_REGISTER_PERSISTENT_IMPLEMENTATION(DocumentImpl, kDocumentImpl);

}  // namespace hs
