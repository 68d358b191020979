/*
 * Sets up command 19 with one parameter slot and unpacks its answer, where four consecutive items
 * make up one field.
 */
#include "soap/Commands/SCGetDefAuxDataInstPub.h"

#include "soap/Commands/detail/FlatItems.h"
#include "soapH.h"

SCGetDefAuxDataInstPub::SCGetDefAuxDataInstPub(vys__CRequest* request)
  : SoapCommand(19, request, 1)
{
}

void SCGetDefAuxDataInstPub::GetField(int index, int& id, int& type, std::wstring& name,
                                      int& listId) const
{
  // Without an answer the outputs keep their old values, so callers should initialise them first.
  const vys__array* data = GetData();
  if (data == nullptr)
    return;
  // Group 2, for example, spans items 8 to 11: id, type, name, list id.
  id = data->GetInt(command_detail::FlatItemIndex(index, 4, 0));
  type = data->GetInt(command_detail::FlatItemIndex(index, 4, 1));
  name = data->GetString(command_detail::FlatItemIndex(index, 4, 2));
  listId = data->GetInt(command_detail::FlatItemIndex(index, 4, 3));
}
