#pragma once
// An editorial item's XML schema compiled into a schema model, and the questions asked of it.

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
class DefaultHandler;
class SAX2XMLReader;
class XMLGrammarPool;
class XSModel;
XERCES_CPP_NAMESPACE_END

/**
    The schema bytes of a content compiled into the XML library's schema model: which attributes an
    element declares with their default or fixed values, which children it may contain, and which
    child fixes an attribute to a value.

    Declarations are looked up among the model's top-level element declarations only, first match
    in the model's order; a name declared only inside a type, or a declaration of simple type, gives
    no answer. Every question appends to its out list and appends nothing while no schema is loaded.

    Owns the grammar pool (which owns the schema model) and the reader that compiled into it; the
    schema model is valid until the next Load or Reset. Built per operation, not cached. Main thread
    only. Not copyable.
*/
class SchemaModel
{
public:
    using AttributeDefaults = std::vector<std::pair<std::wstring, std::wstring>>;

    SchemaModel();
    ~SchemaModel();
    SchemaModel(const SchemaModel&) = delete;
    SchemaModel& operator=(const SchemaModel&) = delete;

    /** Resets, then compiles the bytes (wrapped, not copied: they need not outlive the call) into
        a new pool; empty bytes leave the model empty. A fatal schema error (also one the library's DOM
        raises, such as an unknown XML version) throws the XML library's SAXParseException; the model
        then answers nothing until the next Load. Recoverable schema
        errors, an import or include among them (never fetched), are ignored. */
    void Load(std::span<const std::uint8_t> bytes);
    /** Forgets the schema model, then deletes the reader and the pool. */
    void Reset();
    bool IsLoaded() const { return model_ != nullptr; }
    /** The compiled schema model, null while no schema is loaded; valid until the next Load or Reset. */
    XERCES_CPP_NAMESPACE::XSModel* GetModel() const { return model_; }

    /** Sets on the element each attribute that its name's declaration declares, in declaration
        order, to its default or fixed value or the empty value; "nodeid" included. */
    void ApplyDeclaredAttributes(XERCES_CPP_NAMESPACE::DOMElement& element) const;
    /** Appends each declared attribute of the element name except "nodeid", with its default or
        fixed value (empty when the schema gives none). */
    void GetAttributeDefaults(const std::wstring& elementName, AttributeDefaults& out) const;
    /** Appends the names of the elements of the name's content model, nested groups walked depth
        first; "GRAPHIC" and wildcards are left out, duplicates kept. */
    void GetChildElementNames(const std::wstring& elementName, std::vector<std::wstring>& out) const;
    /** Appends the names of the elements directly in the parent's model group (nested groups not
        entered) whose complex type declares the attribute with exactly the value as its default or
        fixed value. Every top-level declaration of the parent name is looked at. */
    void FindChildElementsByAttributeValue(const std::wstring& parentName, const std::wstring& attributeName,
                                           const std::wstring& attributeValue,
                                           std::vector<std::wstring>& out) const;

private:
    std::unique_ptr<XERCES_CPP_NAMESPACE::XMLGrammarPool> pool_;
    std::unique_ptr<XERCES_CPP_NAMESPACE::SAX2XMLReader> reader_;
    std::unique_ptr<XERCES_CPP_NAMESPACE::DefaultHandler> errorHandler_;
    XERCES_CPP_NAMESPACE::XSModel* model_ = nullptr;
};
