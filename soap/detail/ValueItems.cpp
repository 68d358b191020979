/*
 * Turns numbers and flags into wide text through one stream template, independent of the global
 * locale.
 */
#include "soap/detail/ValueItems.h"

#include <ios>
#include <locale>
#include <sstream>

namespace protocol_detail {
namespace {

template <class V>
std::wstring FormatInClassicLocale(V value)
{
  std::wostringstream out;
  // Under another global locale 1234.5 could gain a digit separator or a decimal comma; here it
  // gives 1234.500000.
  out.imbue(std::locale::classic());
  out << std::fixed << value;
  if (!out)
    return {};
  std::wistringstream in(out.str());
  std::wstring word;
  if (!(in >> word))
    return {};
  return word;
}

} // namespace

std::wstring FormatClassic(int value) { return FormatInClassicLocale(value); }
std::wstring FormatClassic(double value) { return FormatInClassicLocale(value); }
std::wstring FormatClassic(float value) { return FormatInClassicLocale(value); }
std::wstring FormatClassic(bool value) { return FormatInClassicLocale(value); }

} // namespace protocol_detail
