#include "commonZi/TextAttributes/VyStyle.h"

#include "commonZi/TextAttributes/VyAttributes.h"

VyStyle::VyStyle(hs::IDocument* context) : context_(context) {}

VyStyle::~VyStyle() = default;

VyAttributes* VyStyle::FindAttribute(const std::wstring& key) const
{
    for (const auto& attribute : attributes_)
        if (key == attribute->GetKey())
            return attribute.get();
    return nullptr;
}

hs::PMString VyStyle::LookupFont(const hs::PMString&, const hs::PMString&) const
{
    return {};
}

VyAttributes* VyStyle::AddAttribute(std::unique_ptr<VyAttributes> attribute)
{
    attributes_.push_back(std::move(attribute));
    return attributes_.back().get();
}
