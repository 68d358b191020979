#pragma once
// Command 174: lists the auxiliary-data definitions of documents.

#include "soap/Commands/SoapCommand.h"

/**
    Lists the auxiliary-data definitions of documents. Answer: data slot 0, a list of SDDefAuxData
    rows (GetDefAuxData).
*/
class SCGetDefAuxDataDocuments : public SoapCommand
{
 public:
  explicit SCGetDefAuxDataDocuments(vys__CRequest* request = nullptr);
};
