#pragma once
// Command 140: downloads document-styles documents read-only.

#include "soap/Commands/SDDocStyle.h"
#include "soap/Commands/SoapCommand.h"

/**
    Downloads the styles document of a page document (a list with its id in slot 0) read-only.
    Answer: data slot 0, a list of SDDocStyle rows whose field 2 names the downloaded file.
*/
class SCDownloadDocStyles : public SoapCommand
{
 public:
  explicit SCDownloadDocStyles(vys__CRequest* request = nullptr);

  void AddIntParam0(int documentId) { AddIntParam(0, documentId); }
  bool GetDocStyle(int index, SDDocStyle& record) const { return GetResultRow(0, index, record); }
};
