/*
 * Turns a set of item ids into one undo request and, once the server has accepted it, drops the
 * local copy. Ejecutar looks up the open document first, since the marks it sends are read from
 * there. ReleaseAndClose works on that same document_ and runs only after a successful call, so a
 * refusal changes nothing locally.
 */
#include "ui/shell/orders/KelODeshacerRetirarPagina.h"

#include <fmt/xchar.h>
#include <string>

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyFileUtils.h"
#include "commonZi/Annotations/AnnotSideFilePath.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCUndoCheckOut.h"

namespace {

constexpr int kNoEiError = 38;

} // namespace

KelODeshacerRetirarPagina::KelODeshacerRetirarPagina(bool notifyOnDone)
    : KelOrden(kDeshacerRetirarPagina, notifyOnDone)
{
}

KelODeshacerRetirarPagina::~KelODeshacerRetirarPagina() = default;

void KelODeshacerRetirarPagina::Ejecutar()
{
  SCUndoCheckOut undo;
  undo.SetIntParam3(1);
  undo.SetIntParam6(ZelLoginData::GetInstance().GetClientType());

  // The set is ordered, so the first element is the smallest id: 31 and 12 look for 12.
  const int firstEi = eiIds_.empty() ? 0 : *eiIds_.begin();
  document_ = eiIds_.empty() ? KelDocument() : KelDocument::FindOpenDocumentWithEi(firstEi, documentType_);
  if (!document_.IsValid()) {
    SetError(kNoEiError, fmt::format(L"Id EI: {:d}", firstEi));
    return;
  }

  // The request has one value for each mark: the largest EI id's marks are the ones sent.
  for (int eiId : eiIds_) {
    undo.AddIntParam0(eiId);
    bool content = false;
    bool layout = false;
    document_.IsEiContentCheckedOut(eiId, content);
    document_.IsEiLayoutCheckedOut(eiId, layout);
    undo.SetBoolParam4(content);
    undo.SetBoolParam5(layout);
  }

  ZelServerCall call;
  if (!call.Execute(undo, nullptr, true)) {
    SetServerError(undo, true);
    return;
  }
  ReleaseAndClose();
}

// The cache release needs the document's id and the side file its path, so both come before the
// close.
void KelODeshacerRetirarPagina::ReleaseAndClose()
{
  if (const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
      contents) {
    contents->ReleaseDocument(document_.GetDocumentId());
    contents->SaveContext();
  }
  std::wstring path;
  if (document_.GetFilePath(path) && !path.empty())
    DeleteFileIfExists(AnnotSideFilePath(path));
  document_.CloseRemovingFolder();
}
