/*
 * Strings the tags of a run's OpenType features together without separators and cuts the text back
 * into groups of four. The same first-character test filters tags in both directions.
 */
#include "commonZi/TextAttributes/VyCOTFeaturesAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"

#include <algorithm>

using namespace hs;

namespace {

bool IsTagStart(wchar_t c)
{
    // Compares ASCII ranges directly, so the answer does not depend on the locale.
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

VyCOTFeaturesAttr::VyCOTFeaturesAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"COTFEATURES") {}

bool VyCOTFeaturesAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (!composition)
        return VyAttributes::Write(position, document, parent);
    for (int32 i = 0; i < composition->GetOTFeatureCount(); ++i) {
        const std::string tag = composition->GetOTFeatureTag(i);
        // Only the first character decides whether a tag is kept. The casts through unsigned char
        // keep bytes above 0x7F from turning negative.
        if (!tag.empty() && IsTagStart(static_cast<unsigned char>(tag[0])))
            for (const char c : tag)
                Text() += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    if (Text().empty())
        return WriteNone(document, parent);
    return VyAttributes::Write(position, document, parent);
}

bool VyCOTFeaturesAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (!IsPending())
        return false;
    std::vector<OneOTFeature> features;
    const std::wstring& value = GetValue();
    // "ligafrac12" gives "liga" at 0 and "frac" at 4; at 8 only two characters remain, so the loop
    // ends.
    for (std::size_t at = 0; at + 4 <= value.size(); at += 4) {
        const auto group = value.begin() + static_cast<std::ptrdiff_t>(at);
        // A skipped group still advances by four, which keeps the later groups aligned.
        if (!IsTagStart(*group) || std::any_of(group, group + 4, [](wchar_t c) { return c < 0 || c > 0x7F; }))
            continue;
        OneOTFeature feature;
        std::transform(group, group + 4, feature.tag.begin(), [](wchar_t c) { return static_cast<char>(c); });
        features.push_back(feature);
    }
    // Added even when empty, since that is how an empty value from WriteNone reaches the list.
    VyAttrFields::Add<ITextAttrOTFeatureList>(*list, ClassID{0x42AE}, features);
    return true;
}
