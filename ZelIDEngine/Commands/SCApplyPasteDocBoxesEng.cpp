#include "ZelIDEngine/Commands/SCApplyPasteDocBoxesEng.h"

SCApplyPasteDocBoxesEng::SCApplyPasteDocBoxesEng(vys__CRequest* request)
  : SCApplyPasteDocBoxes(request), SoapCommandEng(static_cast<SCApplyPasteDocBoxes&>(*this)) {}

void SCApplyPasteDocBoxesEng::Execute()
{
  ThrowNotAvailable("SCApplyPasteDocBoxesEng");
}
