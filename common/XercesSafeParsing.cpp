#include "common/XercesSafeParsing.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/BinMemInputStream.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// A schema without declarations in the requested namespace (none for an include), given for every
// schema request: the library fetches a schema itself when the resolver answers nothing, even with
// default resolution off, and an empty text would be a fatal error.
class EmptySchemaSource final : public InputSource
{
public:
    EmptySchemaSource(const XMLCh* targetNamespace, const XMLCh* systemId)
    {
        setSystemId(systemId != nullptr ? systemId : u"");
        setEncoding(XMLUni::fgXMLChEncodingString);
        text_ = u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"";
        if (targetNamespace != nullptr && *targetNamespace != 0) {
            text_ += u" targetNamespace=\"";
            for (const XMLCh* c = targetNamespace; *c != 0; ++c)
                AppendEscaped(*c);
            text_ += u"\"";
        }
        text_ += u"/>";
    }

    BinInputStream* makeStream() const override
    {
        // The stream copies the text, so it may outlive this source.
        return new BinMemInputStream(reinterpret_cast<const XMLByte*>(text_.data()),
                                     text_.size() * sizeof(char16_t), BinMemInputStream::BufOpt_Copy);
    }

private:
    void AppendEscaped(char16_t c)
    {
        switch (c) {
        case u'"':
            text_ += u"&quot;";
            break;
        case u'&':
            text_ += u"&amp;";
            break;
        case u'<':
            text_ += u"&lt;";
            break;
        default:
            text_ += c;
        }
    }

    std::u16string text_;
};

// Answers every entity request (external entities, DTDs) with an empty text under the requested
// system id, and every schema request (grammar, import, include, redefine) with an empty schema.
// No file or connection is ever opened.
class EmptyEntityResolver final : public XMLEntityResolver, public EntityResolver
{
public:
    // The SAX form, for readers other than the library's own: every request answered empty.
    InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override
    {
        return EmptySource(systemId);
    }

    InputSource* resolveEntity(XMLResourceIdentifier* identifier) override
    {
        if (identifier == nullptr)
            return EmptySource(nullptr);
        switch (identifier->getResourceIdentifierType()) {
        case XMLResourceIdentifier::SchemaGrammar:
        case XMLResourceIdentifier::SchemaImport:
        case XMLResourceIdentifier::SchemaInclude:
        case XMLResourceIdentifier::SchemaRedefine:
            return new EmptySchemaSource(identifier->getNameSpace(), identifier->getSystemId());
        default:
            return EmptySource(identifier->getSystemId());
        }
    }

private:
    static InputSource* EmptySource(const XMLCh* systemId)
    {
        static const XMLByte kNothing[1] = {0};
        return new MemBufInputSource(kNothing, 0, systemId != nullptr ? systemId : u"", false);
    }
};

EmptyEntityResolver& Resolver()
{
    static EmptyEntityResolver* const resolver = new EmptyEntityResolver();
    return *resolver;
}

// The library's default entity-expansion limit.
SecurityManager& Limits()
{
    static SecurityManager* const manager = new SecurityManager();
    return *manager;
}

} // namespace

void ConfigureSafeParsing(XercesDOMParser& parser)
{
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setXMLEntityResolver(&Resolver());
    parser.setSecurityManager(&Limits());
}

void ConfigureSafePlainParsing(XercesDOMParser& parser)
{
    ConfigureSafeParsing(parser);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setCreateEntityReferenceNodes(false);
}

void ConfigureSafeParsing(SAX2XMLReader& reader)
{
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    // The library's reader asks the resource-identifier form first, which tells schemas apart.
    reader.setEntityResolver(&Resolver());
    if (auto* implementation = dynamic_cast<SAX2XMLReaderImpl*>(&reader))
        implementation->setXMLEntityResolver(&Resolver());
    reader.setProperty(XMLUni::fgXercesSecurityManager, &Limits());
}
