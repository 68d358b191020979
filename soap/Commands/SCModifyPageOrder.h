#pragma once
// Command 207: moves pages to another place in their order.

#include "soap/Commands/SoapCommand.h"

/**
    Moves pages to another place in their order: slot 2 the pages moved, slots 0 and 1 the pages
    before and after the drop position when there are such pages.
*/
class SCModifyPageOrder : public SoapCommand
{
 public:
  explicit SCModifyPageOrder(vys__CRequest* request = nullptr);

  void SetIntParam0(int pageBeforeId) { SetIntParam(0, pageBeforeId); }
  void SetIntParam1(int pageAfterId) { SetIntParam(1, pageAfterId); }
  void AddIntParam2(int pageId) { AddIntParam(2, pageId); }
};
