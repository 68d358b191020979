#include "ZelIDEngine/Commands/SCPlaceEisEng.h"

SCPlaceEisEng::SCPlaceEisEng(vys__CRequest* request)
  : SCPlaceEis(request), SoapCommandEng(static_cast<SCPlaceEis&>(*this)) {}

void SCPlaceEisEng::Execute()
{
  ThrowNotAvailable("SCPlaceEisEng");
}
