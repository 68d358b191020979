#include "host/framework/CErrorStringService.h"

#include "host/runtime/Host.h"
#include "host/plugins/StringTables.h"

namespace hs {

PMString CErrorStringService::GetErrorString(ErrorCode code) {
  Host* host = Host::Get();
  auto key = host ? host->GetStrings().FindErrorKey(module_, code) : std::nullopt;
  return key ? PMString(std::string_view(*key)) : PMString();
}

}  // namespace hs
