#pragma once
// Command 302: lists the dummy layouts.

#include "soap/Commands/SDDummyLayout.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the dummy layouts. Answer: one SDDummyLayout row per entry in the response data itself
    (count GetFlatCount).
*/
class SCGetDummyLayout : public SoapCommand
{
 public:
  explicit SCGetDummyLayout(vys__CRequest* request = nullptr);

  bool GetDummyLayout(int index, SDDummyLayout& record) const { return GetFlatRow(index, record); }
};
