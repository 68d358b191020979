#include "ui/browser/display/ItemDisplayCompare.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemDisplayText.h"

int CompareItemNumbers(std::int64_t a, std::int64_t b)
{
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

int CompareItemTexts(const juce::String& a, const juce::String& b)
{
    const int order = a.compareNatural(b, false);
    return CompareItemNumbers(order, 0);
}

namespace {

// True when the whole text reads in the format.
bool ReadDate(const std::string& text, const char* format, std::tm& time)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    time = std::tm{};
    stream >> std::get_time(&time, format);
    if (stream.fail())
        return false;
    stream >> std::ws;
    return stream.eof();
}

} // namespace

std::int64_t ItemDateToSeconds(const std::string& text)
{
    std::tm time{};
    if (!ReadDate(text, "%Y-%m-%d %H:%M:%S", time) && !ReadDate(text, "%Y-%m-%d %H:%M", time) &&
        !ReadDate(text, "%Y-%m-%d", time))
        return 0;
    return static_cast<std::int64_t>(timegm(&time));
}

int CompareItemDates(const std::string& a, const std::string& b)
{
    return CompareItemNumbers(ItemDateToSeconds(a), ItemDateToSeconds(b));
}

int CompareItemNameOrId(const ZelItem& a, const ZelItem& b, int column)
{
    if (column == 0)
        return CompareItemTexts(ItemDisplayText(a.GetName()), ItemDisplayText(b.GetName()));
    return column == 1 ? CompareItemNumbers(a.GetId(), b.GetId()) : 0;
}
