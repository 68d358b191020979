/*
 * Compiles XML schema bytes into the library's schema model and answers questions about the
 * elements declared at its top level: their attributes with default values, and their child
 * elements. Load builds a grammar pool, a reader and the model in that order, and Reset takes them
 * down again. The lookups find a declaration by name, take its complex type and walk that type's
 * attribute uses or particles. While no model is loaded they find nothing and leave their output
 * untouched.
 */
#include "commonclient/Content/SchemaModel.h"

#include "common/VyXMLChConv.h"
#include "common/XercesSafeParsing.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/psvi/XSAttributeDeclaration.hpp>
#include <xercesc/framework/psvi/XSAttributeUse.hpp>
#include <xercesc/framework/psvi/XSComplexTypeDefinition.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/framework/psvi/XSModelGroup.hpp>
#include <xercesc/framework/psvi/XSNamedMap.hpp>
#include <xercesc/framework/psvi/XSParticle.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <memory>

using namespace XERCES_CPP_NAMESPACE;

namespace {

constexpr char16_t kSchemaBufferId[] = u"SCHEMA_BUFFER_ID";
constexpr char16_t kNodeId[] = u"nodeid";
constexpr char16_t kGraphic[] = u"GRAPHIC";

// The complex type of each top-level declaration named name, in the model's order; declarations of
// simple type are passed over. With firstOnly, only the first declaration of the name counts.
template <typename Visit>
void ForEachComplexDeclaration(XSModel* model, const XMLCh* name, bool firstOnly, Visit visit)
{
    if (model == nullptr)
        return;
    XSNamedMap<XSObject>* declarations = model->getComponents(XSConstants::ELEMENT_DECLARATION);
    if (declarations == nullptr)
        return;
    for (XMLSize_t i = 0; i < declarations->getLength(); ++i) {
        auto* declaration = static_cast<XSElementDeclaration*>(declarations->item(i));
        if (declaration == nullptr || !XMLString::equals(declaration->getName(), name))
            continue;
        XSTypeDefinition* type = declaration->getTypeDefinition();
        // Only a complex type has attributes and child elements, and the cast below is valid for
        // no other category.
        if (type != nullptr && type->getTypeCategory() == XSTypeDefinition::COMPLEX_TYPE)
            visit(*static_cast<XSComplexTypeDefinition*>(type));
        // This stands outside the type test on purpose: when the first declaration of the name has
        // a simple type, the search ends without a visit and later declarations are not tried.
        if (firstOnly)
            return;
    }
}

// The complex type of the first top-level declaration named name, or null.
XSComplexTypeDefinition* FindComplexType(XSModel* model, const XMLCh* name)
{
    XSComplexTypeDefinition* found = nullptr;
    ForEachComplexDeclaration(model, name, true, [&](XSComplexTypeDefinition& type) { found = &type; });
    return found;
}

// Calls visit(name, value) for every attribute use of the type; value is never null.
template <typename Visit>
void ForEachAttributeUse(const XSComplexTypeDefinition& type, Visit visit)
{
    // The library's getters are not const, hence the cast; the type is only read.
    XSAttributeUseList* uses = const_cast<XSComplexTypeDefinition&>(type).getAttributeUses();
    if (uses == nullptr)
        return;
    for (XMLSize_t i = 0; i < uses->size(); ++i) {
        XSAttributeUse* use = uses->elementAt(i);
        const XMLCh* value = use->getConstraintValue();
        // An attribute declared without a default or fixed value is visited too, with empty text,
        // so visitors cannot tell it from one whose default is empty.
        visit(use->getAttrDeclaration()->getName(), value != nullptr ? value : u"");
    }
}

XSModelGroup* ModelGroupOf(const XSComplexTypeDefinition& type)
{
    XSParticle* particle = const_cast<XSComplexTypeDefinition&>(type).getParticle();
    // A type without child content has no particle. A particle that is not a group is also
    // answered with null, so callers handle a single case.
    if (particle == nullptr || particle->getTermType() != XSParticle::TERM_MODELGROUP)
        return nullptr;
    return particle->getModelGroupTerm();
}

// Collects names depth first in schema order, entering nested groups and keeping repeated names. A
// sequence of A, a choice of B and GRAPHIC, then C gives A, B, C. Wildcard particles add nothing.
void AppendElementNames(const XSModelGroup& group, std::vector<std::wstring>& out)
{
    XSParticleList* particles = const_cast<XSModelGroup&>(group).getParticles();
    if (particles == nullptr)
        return;
    for (XMLSize_t i = 0; i < particles->size(); ++i) {
        XSParticle* particle = particles->elementAt(i);
        if (particle->getTermType() == XSParticle::TERM_ELEMENT) {
            const XMLCh* name = particle->getElementTerm()->getName();
            if (!XMLString::equals(name, kGraphic))
                out.push_back(VyXMLChConv(name).GetWideText());
        } else if (particle->getTermType() == XSParticle::TERM_MODELGROUP) {
            AppendElementNames(*particle->getModelGroupTerm(), out);
        }
    }
}

// True when the type declares the attribute with a default or fixed value equal to value.
bool FixesAttribute(const XSComplexTypeDefinition& type, const XMLCh* attribute, const XMLCh* value)
{
    XSAttributeUseList* uses = const_cast<XSComplexTypeDefinition&>(type).getAttributeUses();
    if (uses == nullptr)
        return false;
    for (XMLSize_t i = 0; i < uses->size(); ++i) {
        XSAttributeUse* use = uses->elementAt(i);
        // Without this test an attribute that has no value at all would match a search for empty
        // text, because the library's comparison treats null and empty strings as equal.
        if (use->getConstraintType() == XSConstants::VALUE_CONSTRAINT_NONE)
            continue;
        if (XMLString::equals(use->getAttrDeclaration()->getName(), attribute) &&
            XMLString::equals(use->getConstraintValue(), value))
            return true;
    }
    return false;
}

// The XML library compiles a schema with a parser of its own that does not apply the reader's
// entity-expansion limit, so the text is first read once by a limited reader without validation:
// an entity bomb or any other fatal error throws the SAXParseException here.
void CheckSchemaText(const MemBufInputSource& source)
{
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    ConfigureSafeParsing(*reader);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    DefaultHandler handler;
    reader->setErrorHandler(&handler);
    reader->parse(source);
}

} // namespace

SchemaModel::SchemaModel() = default;

SchemaModel::~SchemaModel()
{
    Reset();
}

void SchemaModel::Load(std::span<const std::uint8_t> bytes)
{
    // The earlier schema goes first, so empty bytes leave the model unloaded, and a schema that
    // fails to compile does not leave the old one in use.
    Reset();
    if (bytes.empty())
        return;
    pool_ = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
    // The reader is tied to the pool at creation; that is how the grammar it loads reaches the
    // model taken from the pool below.
    reader_.reset(XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager, pool_.get()));
    ConfigureSafeParsing(*reader_);
    reader_->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader_->setFeature(XMLUni::fgXercesSchema, true);
    reader_->setFeature(XMLUni::fgXercesSchemaFullChecking, false);
    reader_->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    reader_->setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader_->setFeature(XMLUni::fgXercesDynamic, true);
    reader_->setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgSGXMLScanner));
    // Warnings and recoverable errors are ignored; a fatal error is thrown to the caller.
    errorHandler_ = std::make_unique<DefaultHandler>();
    reader_->setErrorHandler(errorHandler_.get());

    // The source borrows the caller's bytes (false means not adopted) and lives only for this
    // call, so the caller may free them once Load returns.
    const MemBufInputSource source(bytes.data(), bytes.size(), kSchemaBufferId, false);
    try {
        // The check must come before loadGrammar. Both can use the one source, since each parse
        // opens its own stream on it. A SAXParseException from either passes through with model_
        // still null.
        CheckSchemaText(source);
        // The last argument puts the compiled grammar into the pool; without it getXSModel would
        // not contain this schema.
        reader_->loadGrammar(source, Grammar::SchemaGrammarType, true);
    } catch (const DOMException& error) {
        // The schema is compiled from a DOM of its text: what the DOM refuses (an XML declaration
        // naming a version it does not know) is a fatal error of the schema like any other.
        Reset();
        // A DOM error carries no position, so the ids are empty and line and column are 0.
        const XMLCh none[] = {0};
        throw SAXParseException(error.getMessage(), none, none, 0, 0);
    }
    bool changed = false;
    // The model belongs to the pool and must not be deleted here; the changed flag is required by
    // the call but not used.
    model_ = pool_->getXSModel(changed);
}

void SchemaModel::Reset()
{
    // The order matters: the model pointer is dropped before the pool that owns it, and the reader
    // is destroyed before the handler and pool it refers to.
    model_ = nullptr;
    reader_.reset();
    errorHandler_.reset();
    pool_.reset();
}

void SchemaModel::ApplyDeclaredAttributes(DOMElement& element) const
{
    // The node name includes a prefix while declarations are compared by local name, so a prefixed
    // element finds no type.
    const XSComplexTypeDefinition* type = FindComplexType(model_, element.getNodeName());
    if (type == nullptr)
        return;
    // Existing values are overwritten: an element with width 12 and a schema default of 10 ends
    // with 10. Attributes without a default become empty, and a declared "nodeid" is treated the
    // same way, so an id has to be written after this call.
    ForEachAttributeUse(*type, [&](const XMLCh* name, const XMLCh* value) { element.setAttribute(name, value); });
}

void SchemaModel::GetAttributeDefaults(const std::wstring& elementName, AttributeDefaults& out) const
{
    const VyXMLChConv name(elementName);
    const XSComplexTypeDefinition* type = FindComplexType(model_, name.GetXMLCh());
    if (type == nullptr)
        return;
    ForEachAttributeUse(*type, [&](const XMLCh* attribute, const XMLCh* value) {
        // Pairs are appended to what out already holds. The node id is left out because it
        // identifies one element and cannot come from a default.
        if (!XMLString::equals(attribute, kNodeId))
            out.emplace_back(VyXMLChConv(attribute).GetWideText(), VyXMLChConv(value).GetWideText());
    });
}

void SchemaModel::GetChildElementNames(const std::wstring& elementName, std::vector<std::wstring>& out) const
{
    const VyXMLChConv name(elementName);
    const XSComplexTypeDefinition* type = FindComplexType(model_, name.GetXMLCh());
    if (type == nullptr)
        return;
    // A type without a model group adds no names, and earlier entries of out are kept.
    if (const XSModelGroup* group = ModelGroupOf(*type))
        AppendElementNames(*group, out);
}

void SchemaModel::FindChildElementsByAttributeValue(const std::wstring& parentName, const std::wstring& attributeName,
                                                    const std::wstring& attributeValue,
                                                    std::vector<std::wstring>& out) const
{
    const VyXMLChConv parent(parentName);
    const VyXMLChConv attribute(attributeName);
    const VyXMLChConv value(attributeValue);
    // Unlike the other lookups, this one visits every top-level declaration of the parent's name,
    // as the model may hold the same name in several namespaces.
    ForEachComplexDeclaration(model_, parent.GetXMLCh(), false, [&](XSComplexTypeDefinition& type) {
        XSModelGroup* group = ModelGroupOf(type);
        if (group == nullptr || group->getParticles() == nullptr)
            return;
        XSParticleList& particles = *group->getParticles();
        for (XMLSize_t i = 0; i < particles.size(); ++i) {
            XSParticle* particle = particles.elementAt(i);
            // Only the group's direct element particles are tested; nested groups are not entered,
            // unlike in AppendElementNames.
            if (particle->getTermType() != XSParticle::TERM_ELEMENT)
                continue;
            XSElementDeclaration* child = particle->getElementTerm();
            XSTypeDefinition* childType = child->getTypeDefinition();
            if (childType == nullptr || childType->getTypeCategory() != XSTypeDefinition::COMPLEX_TYPE)
                continue;
            // A default counts as much as a fixed value. If child A fixes kind to "x" and child B
            // defaults it to "y", asking for kind "y" adds B only.
            if (FixesAttribute(*static_cast<XSComplexTypeDefinition*>(childType), attribute.GetXMLCh(),
                               value.GetXMLCh()))
                out.push_back(VyXMLChConv(child->getName()).GetWideText());
        }
    });
}
