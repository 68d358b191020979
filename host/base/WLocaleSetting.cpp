/*
 * Answers with the running host's language ID, or 1 without a host.
 */
#include "host/base/WLocaleSetting.h"

#include "host/base/HostSettings.h"

namespace hs {

PMLocaleId WLocaleSetting::GetLocale() {
  HostSettings* settings = HostSettings::Running();
  return PMLocaleId(settings ? settings->languageId : 1);
}

}  // namespace hs
