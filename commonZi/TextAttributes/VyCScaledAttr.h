#pragma once
// A real of a run's own attribute written scaled (tracking in thousandths, scales in percent), with
// "auto" for the host's automatic value -9999.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCScaledAttr : public VyKeyedAttributes
{
public:
    VyCScaledAttr(VyStyle* owner, const wchar_t* key, hs::ClassID attributeClass, double factor);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** "auto" applies -9999; a number is divided by the factor. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

    /** The host's automatic value. */
    static constexpr double kAutoValue = -9999.0;
    /** True within 1e-8 of the value. */
    static bool IsNear(hs::PMReal value, double to);

private:
    hs::ClassID attributeClass_;
    double factor_;
};
