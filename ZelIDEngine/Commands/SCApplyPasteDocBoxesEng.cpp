#include "ZelIDEngine/Commands/SCApplyPasteDocBoxesEng.h"

#include <vector>

#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "ZelIDEngine/detail/EngineReply.h"
#include "common/VyLogger.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDeleteObjects.h"

SCApplyPasteDocBoxesEng::SCApplyPasteDocBoxesEng(vys__CRequest* request)
  : SCApplyPasteDocBoxes(request), SoapCommandEng(static_cast<SCApplyPasteDocBoxes&>(*this)) {}

void SCApplyPasteDocBoxesEng::Execute()
{
  const int sourceId = GetIntParam0();
  fetch2_.AddDocumentId(sourceId);
  fetch2_.GetDocuments(false, false, false, false);
  std::vector<KelPage> sourcePages;
  const KelDocument source = KelDocument::FindOpenDocument(sourceId, kPageDocumentType);
  if (source.IsValid())
    source.GetPages(sourcePages);

  if (static_cast<int>(sourcePages.size()) != GetParamCount3() || GetParamCount2() <= 0)
    engine_detail::ThrowPageCommandError("Invalid data");

  for (int i = 0; i < GetParamCount2(); ++i)
    fetch1_.AddPageId(GetListIntParam2(i));
  fetch1_.GetDocuments(true, true, true, true);
  // The target documents are checked out to this command: a failed paste or check-in gives them
  // back here, in both modes (interactive mode's tidy-up keeps fetched documents), and its own
  // error is thrown on. The EIs the server registered for the pasted boxes go again: the document
  // they were made for never got them; but a check-in whose answer was lost may have been stored
  // with them, and then they stay.
  std::vector<std::int32_t> registered;
  try {
    KelDocument target = KelDocument::FindOpenDocument(GetIntParam1(), kPageDocumentType);
    if (target.IsValid())
      target.PasteBoxes(sourcePages, GetListIntParam2(0), &registered);
    fetch1_.PutAllDocuments();
  } catch (...) {
    if (!fetch1_.PutOutcomeUnknown())
      UnregisterPastedBoxes(registered);
    GiveBackFetchedDocuments();
    throw;
  }
  fetch2_.CloseDocument(sourceId, true);
}

void SCApplyPasteDocBoxesEng::UnregisterPastedBoxes(const std::vector<std::int32_t>& eiIds) noexcept
{
  if (eiIds.empty())
    return;
  try {
    SCDeleteObjects remove;
    remove.SetIntParam0(kSObjectTypeEditorialItem);
    for (const std::int32_t id : eiIds)
      remove.AddIntParam1(id);
    remove.SetBoolParam2(true);
    ZelServerCall call;
    if (!call.Execute(remove, nullptr, false))
      VyLogger::GetInstance().Log(VyLogLevel::kError,
                                  "the registration of the pasted boxes could not be undone: the server refused it");
  } catch (...) {
    engine_detail::LogCurrentException("undo of the pasted boxes' registration");
  }
}
