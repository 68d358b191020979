/*
 * Sets up command 267 with eleven slots and turns id vectors into the text its slots carry.
 */
#include "soap/Commands/SCExecuteQuery.h"

#include <fmt/xchar.h>

namespace {

/// The item kind of pages, which slot 4 names whenever page ids are sent.
constexpr int kPageKind = 5;

} // namespace

SCExecuteQuery::SCExecuteQuery(vys__CRequest* request) : SoapCommand(267, request, 11) {}

void SCExecuteQuery::SetSelectedItems(const std::vector<int>& itemIds, int firstItemKind)
{
  if (itemIds.empty())
    return;
  SetStringParam(3, FormatIdList(itemIds));
  SetIntParam(4, firstItemKind);
}

void SCExecuteQuery::SetPageIds(const std::vector<int>& pageIds)
{
  if (pageIds.empty())
    return;
  SetStringParam(5, FormatIdList(pageIds));
  // Slot 4 is shared with SetSelectedItems, so call this one last when both are used.
  SetIntParam(4, kPageKind);
}

std::wstring SCExecuteQuery::FormatIdList(const std::vector<int>& ids)
{
  std::wstring text;
  for (const int id : ids) {
    if (!text.empty())
      text += L',';
    text += fmt::format(L"{:d}", id);
  }
  // Ids 7 and 9 give "(7,9)", while 7 alone gives "7".
  return ids.size() >= 2 ? L"(" + text + L")" : text;
}
