/*
 * Turns an error code into its key through the running string tables; with none running, the
 * answer is an empty string.
 */
#include "host/framework/CErrorStringService.h"

#include "host/plugins/StringTables.h"

namespace hs {

PMString CErrorStringService::GetErrorString(ErrorCode code) {
  StringTables* strings = StringTables::Running();
  auto key = strings ? strings->FindErrorKey(module_, code) : std::nullopt;
  return key ? PMString(std::string_view(*key)) : PMString();
}

}  // namespace hs
