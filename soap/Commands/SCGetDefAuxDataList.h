#pragma once
// Command 155: lists the values of one auxiliary-data list.

#include "soap/Commands/SDDefAuxDataList.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the values of one auxiliary-data list (its id in slot 0). Answer: data slot 0, a list of
    SDDefAuxDataList rows.
*/
class SCGetDefAuxDataList : public SoapCommand
{
 public:
  explicit SCGetDefAuxDataList(vys__CRequest* request = nullptr);

  void SetIntParam0(int listId) { SetIntParam(0, listId); }
  bool GetDefAuxDataList(int index, SDDefAuxDataList& record) const
  {
    return GetResultRow(0, index, record);
  }
};
