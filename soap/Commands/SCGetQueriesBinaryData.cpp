/*
 * Sets up command 82 and reads its answer, which has no row objects, by computing item positions
 * from the pair index.
 */
#include "soap/Commands/SCGetQueriesBinaryData.h"

#include "soap/Commands/detail/FlatItems.h"
#include "soapH.h"

SCGetQueriesBinaryData::SCGetQueriesBinaryData(vys__CRequest* request)
  : SoapCommand(82, request, 0)
{
}

void SCGetQueriesBinaryData::GetQuery(int index, int& id, std::wstring& name) const
{
  const vys__array* data = GetData();
  if (data == nullptr)
    return;
  // Two items make a pair, so index 3 reads the id from item 6 and the name from item 7.
  id = data->GetInt(command_detail::FlatItemIndex(index, 2, 0));
  name = data->GetString(command_detail::FlatItemIndex(index, 2, 1));
}
