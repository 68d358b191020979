/*
 * Builds the merge error text from the document id and the merge's own cause, leaving out the
 * colon when that cause is empty.
 */
#include "ZelIDEngine/Commands/detail/MergeFailure.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "commonZi/ZelMergeDoc.h"

namespace engine_detail {

std::wstring MergeFailureText(int documentId, const ZelMergeDoc& merge)
{
  std::wstring text = fmt::format(L"Error merging document Id: {:d}", documentId);
  if (!merge.GetFailure().empty())
    text += L": " + merge.GetFailure();
  return text;
}

} // namespace engine_detail
