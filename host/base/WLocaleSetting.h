#pragma once
// The host's user-interface locale.

#include "host/base/HostTypes.h"

namespace hs {

// A locale as the host names it; only the language ID is used.
class PMLocaleId {
public:
  explicit PMLocaleId(int32 language) : language_(language) {}
  int32 GetLanguage() const { return language_; }

private:
  int32 language_;
};

class WLocaleSetting {
public:
  // The locale of the host's user interface (HostSettings::languageId).
  static PMLocaleId GetLocale();
};

}  // namespace hs
