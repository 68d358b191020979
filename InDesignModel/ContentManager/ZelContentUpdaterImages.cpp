// Images and inline graphics of the content updater.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

void ZelContentUpdater::PlaceImage(const hs::UIDRef&, const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t,
                                   SObjectType, std::int32_t)
{
}

std::int32_t ZelContentUpdater::ProcessInlineItem(const XERCES_CPP_NAMESPACE::DOMElement*, hs::ITextModel*,
                                                  const std::wstring&, double, double, std::int32_t, std::int32_t,
                                                  hs::UID, std::int32_t, bool, const std::wstring&)
{
    return 0;
}

bool ZelContentUpdater::ApplyImageTransform(const hs::UIDRef&, const XERCES_CPP_NAMESPACE::DOMElement*, bool)
{
    return false;
}

std::wstring ZelContentUpdater::ExtractEmbeddedImage(const std::wstring&)
{
    return {};
}

std::wstring ZelContentUpdater::ExtractPreview(const hs::UIDRef&)
{
    return {};
}

bool MoveTextRange(hs::ITextModel*, std::int32_t, std::int32_t, std::int32_t)
{
    return false;
}
