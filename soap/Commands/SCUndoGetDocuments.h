#pragma once
// Command 253: undoes the fetch of a document's editorial items.

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the int list of the document's editorial-item ids; 1 true when any of them has its
    content checked out; 2 true when any has its layout checked out; 3 the client type; 4 an int
    list of forwarded ids. No answer data is read.
*/
class SCUndoGetDocuments : public SoapCommand
{
 public:
  explicit SCUndoGetDocuments(vys__CRequest* request = nullptr);

  void AddIntParam0(int eiId) { AddIntParam(0, eiId); }
  void SetBoolParam1(bool contentCheckedOut) { SetBoolParam(1, contentCheckedOut); }
  void SetBoolParam2(bool layoutCheckedOut) { SetBoolParam(2, layoutCheckedOut); }
  void SetIntParam3(int clientType) { SetIntParam(3, clientType); }
  void AddIntParam4(int forwardedId) { AddIntParam(4, forwardedId); }
};
