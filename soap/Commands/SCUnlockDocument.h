#pragma once
// Command 74: releases the lock that page synchronisation took.

#include "soap/Commands/SoapCommand.h"

/**
    Releases the lock that page synchronisation took on a document (a list with the document id in
    slot 0). Slots 1 to 4 are never set; no data is read.
*/
class SCUnlockDocument : public SoapCommand
{
 public:
  explicit SCUnlockDocument(vys__CRequest* request = nullptr);

  void AddIntParam0(int documentId) { AddIntParam(0, documentId); }
};
