#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include <algorithm>

using namespace XERCES_CPP_NAMESPACE;

void CVyKelXMLGenerator::AddListener(Listener* listener)
{
    RemoveListener(listener);
    listeners_.push_back(listener);
}

void CVyKelXMLGenerator::RemoveListener(Listener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end())
        listeners_.erase(found);
}

void CVyKelXMLGenerator::NotifyGraphicWritten(const hs::UIDRef& frame, DOMElement* element)
{
    for (Listener* listener : listeners_)
        listener->GraphicWritten(frame, element);
}

DOMElement* CVyKelXMLGenerator::WriteGraphic(const hs::UIDRef&, DOMElement*, hs::int32, hs::int32, hs::int32, bool)
{
    return nullptr;
}

void CVyKelXMLGenerator::WriteInlineGraphic(hs::ITextModel*, hs::int32, DOMElement*) {}

void CVyKelXMLGenerator::WriteInlineRef(DOMElement*, const hs::UIDRef&) {}

void CVyKelXMLGenerator::WriteMathML(const hs::UIDRef&, DOMElement*) {}
