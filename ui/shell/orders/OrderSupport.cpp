/*
 * Looks up a translated message and puts a value where its "{}" stands.
 */
#include "ui/shell/orders/OrderSupport.h"

#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"

std::wstring TranslateWith(const wchar_t* messageId, const std::wstring& value)
{
  std::wstring text = Translate(messageId);
  ReplaceAll(text, L"{}", value);
  return text;
}
