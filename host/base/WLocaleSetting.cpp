#include "host/base/WLocaleSetting.h"

#include "host/runtime/Host.h"
#include "host/base/HostSettings.h"

namespace hs {

PMLocaleId WLocaleSetting::GetLocale() {
  Host* host = Host::Get();
  return PMLocaleId(host ? host->GetSettings().languageId : 1);
}

}  // namespace hs
