#include "ZelIDEngine/Commands/SCPlaceEisEng.h"

#include <vector>

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "host/objects/InterfacePtr.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SDAdjustEi.h"

SCPlaceEisEng::SCPlaceEisEng(vys__CRequest* request)
  : SCPlaceEis(request), SoapCommandEng(static_cast<SCPlaceEis&>(*this)) {}

void SCPlaceEisEng::Execute()
{
  // Each row by position: 0 the EI whose content is given, 1 the EI placed in a page document,
  // 2 the value handed to the update.
  struct Placement
  {
    int sourceEiId = 0;
    int placedEiId = 0;
    int value = 0;
  };
  std::vector<Placement> placements;
  for (int i = 0; i < GetAdjustEiCount(); ++i) {
    SDAdjustEi row(static_cast<vys__array*>(nullptr));
    if (!GetAdjustEi(i, row))
      continue;
    placements.push_back({row.GetEiId(), row.GetDocumentId(), row.GetDocumentType()});
    fetch1_.AddEiId(row.GetDocumentId());
  }
  fetch1_.GetDocuments(false, true, false, true);

  // The fetched documents are checked out to this command: a failed update gives them back here,
  // in both modes (interactive mode's tidy-up keeps fetched documents), and its own error is thrown on.
  try {
    const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
    if (!manager)
      engine_detail::ThrowPageCommandError("Content manager not available");
    for (const Placement& placement : placements) {
      const KelDocument document = KelDocument::FindOpenDocumentWithEi(placement.placedEiId, kPageDocumentType);
      if (!document.IsValid())
        continue;
      manager->UpdateEis(document.GetDocumentId(), placement.sourceEiId, placement.value, placement.placedEiId);
    }
  } catch (...) {
    GiveBackFetchedDocuments();
    throw;
  }
  fetch1_.PutAllDocuments();
}
