#pragma once
// Runs a piece of XML work and turns the XML library's exceptions into VyException.

#include "common/VyException.h"
#include "common/VyXMLChConv.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>

/** Runs the call and gives back its result; an exception of the XML library leaves as VyException
    with the library's message. */
template <class Call>
auto WithXmlErrorsAsVyException(Call call)
{
    try {
        return call();
    } catch (const XERCES_CPP_NAMESPACE::XMLException& exception) {
        ThrowVyException(VyException(VyXMLChConv(exception.getMessage()).GetWideText()));
    } catch (const XERCES_CPP_NAMESPACE::DOMException& exception) {
        ThrowVyException(VyException(VyXMLChConv(exception.getMessage()).GetWideText()));
    }
}
