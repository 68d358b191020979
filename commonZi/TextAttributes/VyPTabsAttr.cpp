/*
 * Converts a paragraph's tab stops between the host's table and one text value. Write emits "off"
 * for an empty table, or "on:" and the text of each stop. ApplyToList reverses this in two steps:
 * SplitStops cuts the value at "|", then each part is split into fields that are read from left to
 * right into a stop. The default alignment character is state shared through TabStop, so the order
 * in which stops are read matters.
 */
#include "commonZi/TextAttributes/VyPTabsAttr.h"

#include "host/base/Utf16.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TabStop.h"

#include <algorithm>

using namespace hs;

namespace {

constexpr uint32 kTabStopsClass = 0x1B29;
// A tag's index is the host's alignment value: StopText indexes with it and AlignmentOfTag returns
// it, so the order must follow the TabStop constants.
constexpr const wchar_t* kAlignmentTags[] = {L"l", L"c", L"r", L"d"};

/** The alignment of a tag, -1 for a field that is no tag. */
int32 AlignmentOfTag(const std::wstring& field)
{
    const auto* end = std::end(kAlignmentTags);
    const auto* found = std::find_if(std::begin(kAlignmentTags), end, [&field](const wchar_t* tag) { return field == tag; });
    return found == end ? -1 : static_cast<int32>(found - std::begin(kAlignmentTags));
}

// A left stop with leader "." becomes "l:", its position and ":.:"; the last ":" stays even
// without an alignment character, so each field keeps its place.
std::wstring StopText(const TabStop& stop)
{
    std::wstring text;
    const int32 alignment = stop.GetAlignment();
    // An alignment outside the tag array gets no tag, and the text then starts with the position,
    // which ApplyToList accepts.
    if (alignment >= TabStop::kTabAlignLeft && alignment <= TabStop::kTabAlignChar)
        text += std::wstring(kAlignmentTags[alignment]) + L":";
    text += VyAttrFields::RealText(stop.GetPosition()) + L":" + U16ToWide(stop.GetLeader()) + L":";
    if (alignment == TabStop::kTabAlignChar)
        text += static_cast<wchar_t>(stop.GetAlignToChar());
    return text;
}

/** The parts of the value between "|", empty parts dropped. */
std::vector<std::wstring> SplitStops(const std::wstring& value)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // A missing "|" is clamped to the value's size, which makes the rest the last part; start then
    // becomes size + 1 and ends the loop. For "a|b" start runs 0, 2, 4.
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(L'|', start), value.size());
        if (end > start)
            parts.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

VyPTabsAttr::VyPTabsAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PTABS") {}

bool VyPTabsAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition) {
        const TabStopTable table = composition->GetTabStops();
        if (table.empty()) {
            Text() = L"off";
        } else {
            Text() = L"on:";
            for (int32 i = 0; i < table.size(); ++i)
                Text() += (i > 0 ? L"|" : L"") + StopText(table[i]);
        }
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPTabsAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    TabStopTable table;
    const std::vector<std::wstring> parts = SplitStops(GetValue());
    for (std::size_t partIndex = 0; partIndex < parts.size(); ++partIndex) {
        std::vector<std::wstring> fields = VyAttrFields::Split(parts[partIndex]);
        if (partIndex == 0) {
            // The "on" marker shares the first part with the first stop, so it is removed before
            // that part is read like the others.
            if (fields.empty() || fields.front() != L"on")
                break;  // not "on": the paragraph's own stops are cleared
            fields.erase(fields.begin());
        }
        // A new stop aligns on the thread's default character, which the last character read sets.
        TabStop stop;
        // A part with only empty fields still inserts a stop, left as constructed, and no position
        // is read from empty text.
        const bool blank = std::all_of(fields.begin(), fields.end(), [](const std::wstring& field) { return field.empty(); });
        auto field = fields.cbegin();
        if (!blank && field != fields.cend()) {
            // When the first field is no tag, the iterator stays on it and the same field is read
            // as the position.
            if (const int32 alignment = AlignmentOfTag(*field); alignment >= 0) {
                stop.SetAlignment(alignment);
                ++field;
            }
            if (field != fields.cend())
                stop.SetPosition(VyAttrFields::ReadReal(*field++));
            if (field != fields.cend())
                stop.SetLeader(WideToU16(*field++));
            // A character here overrides the tag: the fields r, 36, an empty leader and "," give a
            // stop aligned on the comma, not a right stop.
            if (field != fields.cend() && !field->empty()) {
                TabStop::tl_DefaultAlignChar = static_cast<char32_t>(field->front());
                stop.SetAlignToChar(TabStop::tl_DefaultAlignChar);
                stop.SetAlignment(TabStop::kTabAlignChar);
            }
        }
        table.Insert(stop);
    }
    // Reached after the break as well, so "off" adds an empty table instead of adding nothing.
    VyAttrFields::Add<ITextAttrTabs>(*list, ClassID{kTabStopsClass}, table);
    return true;
}
