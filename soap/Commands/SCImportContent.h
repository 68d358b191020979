#pragma once
// Command 258: uploads the content XML of an object.

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 a bool (false), slot 1 the content's id, slot 2 its type, slot 3 the content XML as
    bytes. No answer data is read.
*/
class SCImportContent : public SoapCommand
{
 public:
  explicit SCImportContent(vys__CRequest* request = nullptr);

  void SetBoolParam0(bool value) { SetBoolParam(0, value); }
  void SetIntParam1(int contentId) { SetIntParam(1, contentId); }
  void SetIntParam2(int contentType) { SetIntParam(2, contentType); }
  /// Copies the bytes.
  void SetContent(const unsigned char* xml, int length) { SetBase64Param(3, xml, length); }
};
