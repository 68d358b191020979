#pragma once
// The content XML of one server object in memory, with its schema, node ids and stored record.

#include "common/VySerializable.h"

#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

struct soap;

/**
    The parsed content XML of a server object (an editorial item in practice): the DOM document, the
    schema bytes and schema name that came with it, the ids of the host documents that use it, the
    counter of node ids (mirrored in the root's "lastid"), the modified and stale flags and a
    reference count (1 after construction; Release deletes the content at 0).

    Every content element carries its node id in "nodeid". Lookups walk the document in document
    order from the root (included); nodes handed out belong to the document and stay valid until it
    is replaced or the content is destroyed. Without a document, operations answer null, false or do
    nothing. Numbers in the XML are written in the "C" locale.

    Parsing is safe for outside text: no DTD is loaded and no external entity is resolved.
    Serialisation errors of the XML library raise VyException with the library's message. The
    stored record (Write/Read) holds type, id, the XML, the schema, the schema name, modified, the
    document ids and stale; the last id comes back from "lastid". Main thread only; not copyable.
*/
class KelXMLContent : public VySerializable
{
public:
    /** Ignores warnings and throws the library's SAXParseException for errors and fatal errors. */
    class XMLContentErrorHandler : public XERCES_CPP_NAMESPACE::ErrorHandler
    {
    public:
        void warning(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
        void error(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
        void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
        void resetErrors() override {}
    };

    KelXMLContent(int type, int id, int extraId);
    ~KelXMLContent() override;
    KelXMLContent(const KelXMLContent&) = delete;
    KelXMLContent& operator=(const KelXMLContent&) = delete;

    void AddRef() { ++refCount_; }
    /** Deletes the content when the count reaches zero. */
    void Release();
    /** The number of references held, for owners that check their accounting. */
    int GetRefCount() const { return refCount_; }

    int GetType() const { return type_; }
    int GetObjectId() const { return id_; }
    int GetExtraId() const { return extraId_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }
    void SetStale(bool stale) { stale_ = stale; }
    bool IsStale() const { return stale_; }
    void SetSchemaName(const std::wstring& name) { schemaName_ = name; }
    std::wstring GetSchemaName() const { return schemaName_; }
    const std::vector<std::uint8_t>& GetSchema() const { return schema_; }
    int GetLastId() const { return lastId_; }

    /** Adds the id to the set of documents using the content; nothing when already there. */
    void AddDocumentId(int id) { documentIds_.insert(id); }
    /** True when no id is left afterwards. */
    bool RemoveDocumentId(int id);
    bool HasDocumentId(int id) const { return documentIds_.contains(id); }
    bool IsUsed() const { return !documentIds_.empty(); }
    const std::set<int>& GetDocumentIds() const { return documentIds_; }

    /** A new document parsed from the bytes (not copied), owned by the caller; null for empty or
        malformed XML. Not validated; namespaces and schemas off. */
    XERCES_CPP_NAMESPACE::DOMDocument* ParseBuffer(const std::uint8_t* bytes, std::size_t length);
    /** Takes the document (may be null), releasing the previous one, and reads the last id. */
    void SetDocument(XERCES_CPP_NAMESPACE::DOMDocument* document);
    void SetDocumentFromBuffer(const std::uint8_t* bytes, std::size_t length);
    /** The content's document, or null. */
    XERCES_CPP_NAMESPACE::DOMDocument* GetDocument() const { return document_; }

    /** Replaces the schema bytes (the caller keeps its buffer), then applies the defaults. A schema
        that cannot be compiled throws the library's SAXParseException. */
    void SetSchema(const std::uint8_t* bytes, std::size_t length);
    /** Sets every attribute that an element lacks to its schema default ("nodeid" never), each
        addition marking the content modified. */
    void ApplySchemaDefaults();

    /** Serialises the document as UTF-8 into *buffer (see XMLSoapFormatTarget), line ends escaped;
        the caller sets *length to 0 first and owns the buffer afterwards (free(), or the SOAP
        context's). False without a document. */
    bool DOMDocumentToBuffer(unsigned char** buffer, std::int32_t* length, struct soap* context) const;

    /** The root's "lastid" as the last id; kept when missing or not a number. */
    void ReadLastId();
    /** One more than the last id, written to the root's "lastid"; does not set modified. */
    int NextId();
    int NextNodeId() { return NextId(); }

    /** The first element in document order whose "nodeid" is the id, or null. */
    XERCES_CPP_NAMESPACE::DOMElement* GetNodeById(int nodeId) const;
    XERCES_CPP_NAMESPACE::DOMElement* FindNodeById(int nodeId) const { return GetNodeById(nodeId); }
    /** Every element of that id keeps only its child elements that carry "nodeid"; the removed nodes
        stay owned by the document. Answers the first such element; does not set modified. */
    XERCES_CPP_NAMESPACE::DOMElement* ClearNodeContent(int nodeId);
    /** As ClearNodeContent for the one element at the place among the elements of the id, in
        document order (two nodes may share an id); null when there is no such element. */
    XERCES_CPP_NAMESPACE::DOMElement* ClearNodeContentAt(int nodeId, int place);
    /** As ClearNodeContent for the elements of the id whose place among them (in document order)
        the test accepts; answers the first element cleared, or null. */
    XERCES_CPP_NAMESPACE::DOMElement* ClearNodeContentWhere(int nodeId, const std::function<bool(int)>& clears);
    /** Removes and releases the elements of the ids; always marks the content modified. */
    void RemoveNodes(const std::set<int>& nodeIds);
    /** Maps this content's node ids to the other's, matching elements by name and position. A
        matched element of this content without a numeric "nodeid" (markup inside a text node)
        maps nothing; the elements below it are still matched. */
    void MapNodeIds(const KelXMLContent& other, std::map<int, int>& map) const;
    /** Replaces this root with a deep copy of the other's, then reads the last id. */
    void ReplaceContent(const KelXMLContent& other);

    /** Sends the document to the server when there is one and it was modified; modified is
        cleared only when the server accepted it. True when the server accepted it. */
    bool Upload();

    /** A new detached element of the name with a fresh "nodeid" and the schema's attribute
        defaults; null without a document. A schema that cannot be compiled throws the library's
        SAXParseException. */
    XERCES_CPP_NAMESPACE::DOMElement* CreateElement(const std::wstring& name);
    /** CreateElement, appended as the parent's last child; marks the content modified. */
    XERCES_CPP_NAMESPACE::DOMElement* AppendNewElement(XERCES_CPP_NAMESPACE::DOMNode* parent,
                                                       const std::wstring& name);
    /** The first child element name that the schema fixes the attribute to the value for, under the
        parent's tag name; empty when there is none. */
    void FindChildElementName(std::wstring& name, const XERCES_CPP_NAMESPACE::DOMElement& parent,
                              const std::wstring& attributeName, const std::wstring& attributeValue) const;

    /** True when "nofixedimagewidth" is exactly "true". */
    static bool HasNoFixedImageWidth(const XERCES_CPP_NAMESPACE::DOMElement& element);
    /** "relatednodeid" as a decimal number; 0 when missing or not a number. */
    static int GetRelatedNodeId(const XERCES_CPP_NAMESPACE::DOMElement& element);

    bool Write(VySerializer& out) const override;
    /** Stops with false at the first failed read (or a schema that cannot be compiled). */
    bool Read(VySerializer& in) override;

private:
    // Every element accepted by a filter holding the ids, in document order.
    std::vector<XERCES_CPP_NAMESPACE::DOMElement*> FindElements(const std::set<int>& nodeIds) const;
    static void MatchElements(const XERCES_CPP_NAMESPACE::DOMElement& mine,
                              const XERCES_CPP_NAMESPACE::DOMElement& theirs, std::map<int, int>& map);

    int type_;
    int id_;
    XERCES_CPP_NAMESPACE::DOMDocument* document_ = nullptr;
    std::vector<std::uint8_t> schema_;
    std::wstring schemaName_;
    bool modified_ = false;
    int lastId_ = 0;
    int refCount_ = 1;
    std::set<int> documentIds_;
    bool stale_ = false;
    int extraId_;
    XMLContentErrorHandler errorHandler_;
};
