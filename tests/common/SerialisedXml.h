#pragma once
// A node as the XML library writes it out in tests: UTF-8, no XML declaration.

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <string>

/** The node (a document or an element) serialised in UTF-8 without a declaration. */
inline std::string SerialisedXml(const XERCES_CPP_NAMESPACE::DOMNode& node)
{
    using namespace XERCES_CPP_NAMESPACE;
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    DOMLSSerializer* serializer = implementation->createLSSerializer();
    serializer->getDomConfig()->setParameter(u"xml-declaration", false);
    DOMLSOutput* output = implementation->createLSOutput();
    MemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    serializer->write(&node, output);
    output->release();
    serializer->release();
    return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}
