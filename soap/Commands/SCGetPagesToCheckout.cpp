/*
 * Sets up command 133, whose single slot gathers the selected items, and refuses to add an item
 * when that slot's list cannot be had.
 */
#include "soap/Commands/SCGetPagesToCheckout.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "soapH.h"

namespace {

constexpr const char* kNoParameterList = "ZelDev: Response data is null.";

} // namespace

SCGetPagesToCheckout::SCGetPagesToCheckout(vys__CRequest* request) : SoapCommand(133, request, 1) {}

void SCGetPagesToCheckout::AddObject(SDObject& object)
{
  vys__array* params = GetParams();
  // The first call creates the list in slot 0; later calls find it again and append to it.
  vys__array* list = params != nullptr ? params->GetOrCreateArray(0) : nullptr;
  if (list == nullptr)
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, std::string(kNoParameterList)));
  AddRecordParam(0, object);
}
