/*
 * Holds one content as a DOM tree with its schema bytes and moves it between byte buffers, a
 * serializer record and the server. Bytes pass through ParseBuffer into SetDocument, which owns
 * the tree and picks up its last id; the schema, set afterwards, fills in missing attributes.
 * Clearing and removing by node id work on the finished list from FindElements, not on a running
 * iterator. Upload sends the tree only while modified_ is set, and both it and Write get their
 * bytes from DOMDocumentToBuffer.
 */
#include "commonclient/Content/KelXMLContent.h"

#include "common/VyException.h"
#include "common/VySerializer.h"
#include "common/VyXMLChConv.h"
#include "common/XercesSafeParsing.h"
#include "commonclient/Content/GetNodeId.h"
#include "commonclient/Content/KelContentNodeFilterByIndex.h"
#include "commonclient/Content/SchemaModel.h"
#include "commonclient/Content/VectorIOStream.h"
#include "commonclient/Content/XMLSoapFormatTarget.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCImportContent.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

constexpr char16_t kContentBufferId[] = u"CONTENT_BUFFER_ID";
constexpr char16_t kContentNodeIdName[] = u"nodeid";
constexpr char16_t kContentLastIdName[] = u"lastid";
// Both escapes compared in EndsWithEscapedLineEnd have five characters, and the trimming loop
// drops this many bytes at a time.
constexpr std::uint32_t kContentEscapeLength = 5;

// Releases a library object (serializer, output, iterator) at the end of a scope.
struct ReleaseObject
{
    template <typename T> void operator()(T* object) const
    {
        if (object != nullptr)
            object->release();
    }
};
// Runs release() on every way out of a scope, exceptions included; Xerces expects this for such
// objects instead of delete.
template <typename T> using Released = std::unique_ptr<T, ReleaseObject>;

std::u16string NumberText(int value)
{
    const std::string text = std::to_string(value); // locale-independent: "C" digits
    // Digits and a minus sign are ASCII, so widening each char gives valid UTF-16.
    return std::u16string(text.begin(), text.end());
}

std::wstring WideName(const DOMElement& element)
{
    return VyXMLChConv(element.getTagName()).GetWideText();
}

// The element's "nodeid" by the library's integer reader; 0 when it is missing or not a number.
int OtherNodeId(const DOMElement& element)
{
    try {
        return XMLString::parseInt(element.getAttribute(kContentNodeIdName));
    } catch (const XMLException&) {
        return 0;
    }
}

// True when the buffer ends in one of the two escapes that stand for a line end.
bool EndsWithEscapedLineEnd(const unsigned char* buffer, std::uint32_t length)
{
    // A buffer shorter than one escape cannot end in one, and the tail pointer below would lie
    // before its start.
    if (buffer == nullptr || length < kContentEscapeLength)
        return false;
    // For "</a>&#xA;" with 9 bytes the tail starts at byte 4 and matches; the caller then shortens
    // the length to 4.
    const char* tail = reinterpret_cast<const char*>(buffer) + length - kContentEscapeLength;
    return std::memcmp(tail, "&#xA;", kContentEscapeLength) == 0 || std::memcmp(tail, "&#xD;", kContentEscapeLength) == 0;
}

bool ReadByteBlock(VySerializer& in, std::vector<std::uint8_t>& bytes)
{
    std::uint32_t length = 0;
    // The length is compared with what the input still holds before the vector is sized, so a
    // damaged length fails here instead of causing a huge allocation.
    if (!in.ReadLength(&length) || length > in.GetRemaining())
        return false;
    bytes.assign(length, 0);
    return length == 0 || in.ReadBytes(bytes.data(), length);
}

} // namespace

// Warnings are ignored and the parse goes on; the other two handlers throw, which ends the parse
// and makes ParseBuffer answer null.
void KelXMLContent::XMLContentErrorHandler::warning(const SAXParseException&) {}

void KelXMLContent::XMLContentErrorHandler::error(const SAXParseException& exception)
{
    throw exception;
}

void KelXMLContent::XMLContentErrorHandler::fatalError(const SAXParseException& exception)
{
    throw exception;
}

KelXMLContent::KelXMLContent(int type, int id, int extraId) : type_(type), id_(id), extraId_(extraId) {}

KelXMLContent::~KelXMLContent()
{
    if (document_ != nullptr)
        document_->release();
}

// The last reference deletes the object, so it must have been made with new, and a caller must not
// touch it after giving up its own reference.
void KelXMLContent::Release()
{
    if (--refCount_ == 0)
        delete this;
}

// True tells the caller that no document id is left, which is also the answer when the set was
// empty before.
bool KelXMLContent::RemoveDocumentId(int id)
{
    documentIds_.erase(id);
    return documentIds_.empty();
}

DOMDocument* KelXMLContent::ParseBuffer(const std::uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr || length == 0)
        return nullptr;
    try {
        XercesDOMParser parser;
        ConfigureSafeParsing(parser);
        parser.setValidationScheme(XercesDOMParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setDoSchema(false);
        // Without a handler that throws, a malformed text would be reported to nobody and could
        // leave a partial tree to adopt.
        parser.setErrorHandler(&errorHandler_);
        // The last argument leaves the bytes with the caller; they need to last only until parse()
        // returns.
        const MemBufInputSource source(bytes, length, kContentBufferId, false);
        parser.parse(source);
        // The parser destroys a document it still owns at the end of this scope. Adopting hands it
        // to the caller, who must release it.
        return parser.adoptDocument();
    } catch (...) { // any failure of the parse leaves no document
        return nullptr;
    }
}

// Takes ownership of the document and releases the one held before. Passing the held pointer again
// is allowed, and the comparison keeps it from being released while still in use. Null empties the
// content and leaves the last id as it was.
void KelXMLContent::SetDocument(DOMDocument* document)
{
    if (document_ != nullptr && document_ != document)
        document_->release();
    document_ = document;
    if (document_ != nullptr)
        ReadLastId();
}

void KelXMLContent::SetDocumentFromBuffer(const std::uint8_t* bytes, std::size_t length)
{
    SetDocument(ParseBuffer(bytes, length));
}

void KelXMLContent::SetSchema(const std::uint8_t* bytes, std::size_t length)
{
    schema_.clear();
    {
        // The inner scope ends the stream's life before the schema bytes are read again for the
        // defaults.
        VectorIOStream stream(schema_);
        if (length > 0)
            stream.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length));
        stream.flush();
    }
    // This is where a document gets its defaults from a new schema; SetDocument does not do it, so
    // the document has to be set before the schema, as Read does.
    ApplySchemaDefaults();
}

void KelXMLContent::ApplySchemaDefaults()
{
    if (document_ == nullptr || document_->getDocumentElement() == nullptr)
        return;
    SchemaModel model;
    model.Load(std::span<const std::uint8_t>(schema_));
    // The walk begins with the root itself, so the root gets its defaults too. Only attributes are
    // added during it, which leaves the order of elements unchanged.
    Released<DOMNodeIterator> iterator(
        document_->createNodeIterator(document_->getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT, nullptr, true));
    SchemaModel::AttributeDefaults defaults;
    for (DOMNode* node = iterator->nextNode(); node != nullptr; node = iterator->nextNode()) {
        auto* element = static_cast<DOMElement*>(node);
        defaults.clear();
        model.GetAttributeDefaults(WideName(*element), defaults);
        for (const auto& [name, value] : defaults) {
            const VyXMLChConv attributeName(name);
            // An attribute that is present keeps its value, even an empty one. With defaults
            // align="left" and level="1", an element that has level="3" gains only align. The flag
            // is set only when something is added, so running the same schema again leaves it
            // alone.
            if (element->hasAttribute(attributeName.GetXMLCh()))
                continue;
            element->setAttribute(attributeName.GetXMLCh(), VyXMLChConv(value).GetXMLCh());
            modified_ = true;
        }
    }
}

// Writes the tree as UTF-8 into a buffer handed back through the first argument. With a null
// context the caller must give it back with std::free; with a soap context it is not freed here.
// False means there is no document, and both outputs then stay untouched, so callers preset them
// to null and 0.
bool KelXMLContent::DOMDocumentToBuffer(unsigned char** buffer, std::int32_t* length, struct soap* context) const
{
    if (document_ == nullptr)
        return false;
    // The target counts in this unsigned copy; the caller's signed length is set only after the
    // final size is known to fit.
    std::uint32_t written = static_cast<std::uint32_t>(*length);
    try {
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
        Released<DOMLSSerializer> serializer(implementation->createLSSerializer());
        Released<DOMLSOutput> output(implementation->createLSOutput());
        XMLSoapFormatTarget target(buffer, &written, context);
        output->setByteStream(&target);
        output->setEncoding(u"UTF-8");
        try {
            serializer->write(document_, output.get());
        } catch (...) {
            // Upload and Write take ownership only after this call returns, so a partial buffer
            // has to be freed here or it would leak. Nulling the pointer keeps it from being freed
            // twice.
            if (context == nullptr)
                std::free(*buffer);
            *buffer = nullptr;
            // Passed on to the handlers below, which turn the library's exceptions into a
            // VyException; an exception of another type leaves unchanged.
            throw;
        }
    } catch (const OutOfMemoryException&) {
        ThrowVyException(VyException(std::string("OutOfMemory")));
    } catch (const XMLException& exception) {
        ThrowVyException(VyException(VyXMLChConv(exception.getMessage()).GetWideText()));
    } catch (const DOMException& exception) {
        ThrowVyException(VyException(VyXMLChConv(exception.getMessage()).GetWideText()));
    }
    // The serializer ends the document element with a line end, which outside the root would be a
    // character reference the parser refuses.
    while (EndsWithEscapedLineEnd(*buffer, written))
        written -= kContentEscapeLength;
    // The length is handed on as a signed 32-bit number, so a size above 2147483647 would turn
    // negative; it is reported like exhausted memory instead.
    if (written > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        if (context == nullptr)
            std::free(*buffer);
        *buffer = nullptr;
        ThrowVyException(VyException(std::string("OutOfMemory")));
    }
    *length = static_cast<std::int32_t>(written);
    return true;
}

// Takes over the counter stored in the root's "lastid", from which NextId counts on. It runs
// whenever a new tree is put in place; a tree without a readable value continues the count the
// object already had.
void KelXMLContent::ReadLastId()
{
    if (document_ == nullptr || document_->getDocumentElement() == nullptr)
        return;
    const DOMAttr* attribute = document_->getDocumentElement()->getAttributeNode(kContentLastIdName);
    if (attribute == nullptr)
        return;
    try {
        lastId_ = XMLString::parseInt(attribute->getValue());
    } catch (const XMLException&) {
        // not a number: the last id stays
    }
}

int KelXMLContent::NextId()
{
    // The new number is written to the root at once, so a serialized document carries it and the
    // next load counts on from there. With lastid="41" the answer is 42 and the root then says
    // "42".
    ++lastId_;
    if (document_ != nullptr && document_->getDocumentElement() != nullptr)
        document_->getDocumentElement()->setAttribute(kContentLastIdName, NumberText(lastId_).c_str());
    return lastId_;
}

// The result is in document order and may include the root. Several elements can share an id, so
// it can be longer than the set.
std::vector<DOMElement*> KelXMLContent::FindElements(const std::set<int>& nodeIds) const
{
    std::vector<DOMElement*> found;
    if (document_ == nullptr || document_->getDocumentElement() == nullptr)
        return found;
    // The iterator keeps a pointer to the filter, so the filter is declared first and thus
    // destroyed last.
    KelContentNodeFilterByIndex filter;
    for (const int id : nodeIds)
        filter.AddIndex(id);
    Released<DOMNodeIterator> iterator(
        document_->createNodeIterator(document_->getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT, &filter, true));
    for (DOMNode* node = iterator->nextNode(); node != nullptr; node = iterator->nextNode())
        found.push_back(static_cast<DOMElement*>(node));
    return found;
}

// Stops at the first match in document order, where FindElements collects them all. An id of 0
// finds nothing, because the filter never accepts it.
DOMElement* KelXMLContent::GetNodeById(int nodeId) const
{
    if (document_ == nullptr || document_->getDocumentElement() == nullptr)
        return nullptr;
    KelContentNodeFilterByIndex filter;
    filter.AddIndex(nodeId);
    Released<DOMNodeIterator> iterator(
        document_->createNodeIterator(document_->getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT, &filter, true));
    DOMNode* node = iterator->nextNode();
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(node) : nullptr;
}

namespace
{

// Removes every child but the child elements that carry a node id; the removed children stay owned
// by the document.
void ClearOwnContent(DOMElement& element)
{
    DOMNode* child = element.getFirstChild();
    while (child != nullptr) {
        // Fetched before the removal, since a detached child no longer has a next sibling.
        DOMNode* next = child->getNextSibling();
        // Direct children that carry the attribute, whatever its value, stay with everything below
        // them; text, comments and unmarked elements go.
        const bool keep = child->getNodeType() == DOMNode::ELEMENT_NODE &&
                          static_cast<DOMElement*>(child)->hasAttribute(kContentNodeIdName);
        if (!keep)
            element.removeChild(child);
        child = next;
    }
}

}  // namespace

DOMElement* KelXMLContent::ClearNodeContent(int nodeId)
{
    // Clearing detaches nodes without releasing them, so an element of this list that went out
    // inside an unmarked wrapper is still a valid pointer when its turn comes.
    const std::vector<DOMElement*> found = FindElements({nodeId});
    for (DOMElement* element : found)
        ClearOwnContent(*element);
    return found.empty() ? nullptr : found.front();
}

DOMElement* KelXMLContent::ClearNodeContentAt(int nodeId, int place)
{
    const std::vector<DOMElement*> found = FindElements({nodeId});
    // Places count from 0 among the elements sharing the id, in document order. With three of
    // them, place 2 is the last, and place 3 answers null and changes nothing.
    if (place < 0 || static_cast<std::size_t>(place) >= found.size())
        return nullptr;
    ClearOwnContent(*found[static_cast<std::size_t>(place)]);
    return found[static_cast<std::size_t>(place)];
}

DOMElement* KelXMLContent::ClearNodeContentWhere(int nodeId, const std::function<bool(int)>& clears)
{
    const std::vector<DOMElement*> found = FindElements({nodeId});
    DOMElement* first = nullptr;
    // The callback is asked once for each place, in ascending order. If it accepts only 1 and 2,
    // place 0 keeps its content and the element at place 1 is returned; null means that nothing
    // was cleared.
    for (std::size_t place = 0; place < found.size(); ++place) {
        if (!clears(static_cast<int>(place)))
            continue;
        ClearOwnContent(*found[place]);
        if (first == nullptr)
            first = found[place];
    }
    return first;
}

void KelXMLContent::RemoveNodes(const std::set<int>& nodeIds)
{
    modified_ = true;
    const std::vector<DOMElement*> found = FindElements(nodeIds);
    // An element inside another found one goes with it: only the outermost are removed.
    const std::set<DOMNode*> all(found.begin(), found.end());
    std::vector<DOMElement*> outermost;
    for (DOMElement* element : found) {
        bool inside = false;
        // Climbs towards the document and stops at the first ancestor that was found too. If 7
        // lies inside 5 and both are wanted, 7 is left out here and goes with 5.
        for (DOMNode* parent = element->getParentNode(); parent != nullptr && !inside; parent = parent->getParentNode())
            inside = all.contains(parent);
        if (!inside)
            outermost.push_back(element);
    }
    // Releasing a detached element frees its whole subtree, so handling an inner one as well would
    // touch freed memory. Pointers into a removed subtree are invalid afterwards. If the root is
    // removed, the document stays without one, a case the other methods test for.
    for (DOMElement* element : outermost)
        element->getParentNode()->removeChild(element)->release();
}

void KelXMLContent::MatchElements(const DOMElement& mine, const DOMElement& theirs, std::map<int, int>& map)
{
    // Only the two roots can differ here, as the recursion pairs children of equal name; with
    // different roots the map stays as it is.
    if (!XMLString::equals(mine.getTagName(), theirs.getTagName()))
        return;
    // Children are paired by tag name and by their position among those of that name, so the order
    // between different names does not matter. If theirs are p 10, img 11, p 12 and mine are p 1,
    // p 2, img 3, the map gets 1 to 10, 3 to 11 and 2 to 12.
    std::map<std::u16string, int> positions;
    for (const DOMElement* other = theirs.getFirstElementChild(); other != nullptr;
         other = other->getNextElementSibling()) {
        if (!other->hasAttribute(kContentNodeIdName))
            continue;
        const int position = positions[std::u16string(other->getTagName())]++;
        const int otherId = OtherNodeId(*other);
        int seen = 0;
        for (const DOMElement* child = mine.getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            if (!XMLString::equals(child->getTagName(), other->getTagName()))
                continue;
            if (seen++ != position)
                continue;
            // An element without a numeric node id (markup inside a text node) maps nothing; the
            // elements below it are still matched.
            if (const int id = OtherNodeId(*child); id != 0)
                map[id] = otherId;
            MatchElements(*child, *other, map);
            break;
        }
    }
}

// Keys are this content's ids and values the other's. Entries are added to whatever the map holds,
// and an equal key is overwritten.
void KelXMLContent::MapNodeIds(const KelXMLContent& other, std::map<int, int>& map) const
{
    if (document_ == nullptr || other.document_ == nullptr)
        return;
    const DOMElement* mine = document_->getDocumentElement();
    const DOMElement* theirs = other.document_->getDocumentElement();
    if (mine != nullptr && theirs != nullptr)
        MatchElements(*mine, *theirs, map);
}

void KelXMLContent::ReplaceContent(const KelXMLContent& other)
{
    if (document_ == nullptr || other.document_ == nullptr || other.document_->getDocumentElement() == nullptr)
        return;
    // A DOM node belongs to the document that made it, so the other tree is copied deep into this
    // one and the other content stays unchanged.
    DOMNode* copy = document_->importNode(other.document_->getDocumentElement(), true);
    // The old root comes back detached and is released at once; pointers into the old tree are
    // invalid from here on.
    if (DOMElement* root = document_->getDocumentElement(); root != nullptr)
        document_->replaceChild(copy, root)->release();
    else
        document_->appendChild(copy);
    ReadLastId();
}

// True only when the content was sent and the call succeeded; false also covers having no document
// or no change to send.
bool KelXMLContent::Upload()
{
    if (document_ == nullptr || !modified_)
        return false;
    ZelServerCall call;
    SCImportContent command;
    command.SetIntParam1(id_);
    command.SetIntParam2(type_);
    command.SetBoolParam0(false);
    unsigned char* xml = nullptr;
    std::int32_t length = 0;
    DOMDocumentToBuffer(&xml, &length, nullptr);
    // Frees the buffer on every way out. It lives past Execute, so the bytes are still there while
    // the command is sent.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(xml, &std::free);
    command.SetContent(xml, length);
    if (!call.Execute(command, nullptr, true))
        return false;
    // Cleared only after success, so a failed call leaves the content due for the next Upload.
    modified_ = false;
    return true;
}

DOMElement* KelXMLContent::CreateElement(const std::wstring& name)
{
    if (document_ == nullptr)
        return nullptr;
    // The element belongs to the document but has no parent yet; putting it into the tree is left
    // to the caller or to AppendNewElement.
    DOMElement* element = document_->createElement(VyXMLChConv(name).GetXMLCh());
    element->setAttribute(kContentNodeIdName, NumberText(NextNodeId()).c_str());
    SchemaModel model;
    // The schema is loaded into a fresh model on each call, a cost that counts when many elements
    // are created.
    model.Load(std::span<const std::uint8_t>(schema_));
    SchemaModel::AttributeDefaults defaults;
    model.GetAttributeDefaults(name, defaults);
    for (const auto& [attribute, value] : defaults)
        element->setAttribute(VyXMLChConv(attribute).GetXMLCh(), VyXMLChConv(value).GetXMLCh());
    return element;
}

DOMElement* KelXMLContent::AppendNewElement(DOMNode* parent, const std::wstring& name)
{
    DOMElement* element = CreateElement(name);
    // With a null parent the new element is returned unattached and the content does not count as
    // modified; a null result means there is no document. The parent must belong to this document,
    // or the DOM refuses the insertion.
    if (element == nullptr || parent == nullptr)
        return element;
    parent->appendChild(element);
    modified_ = true;
    return element;
}

void KelXMLContent::FindChildElementName(std::wstring& name, const DOMElement& parent,
                                         const std::wstring& attributeName, const std::wstring& attributeValue) const
{
    // The output is emptied first, so no match leaves an empty name; of several matches the first
    // one the model lists is taken.
    name.clear();
    SchemaModel model;
    model.Load(std::span<const std::uint8_t>(schema_));
    std::vector<std::wstring> found;
    model.FindChildElementsByAttributeValue(WideName(parent), attributeName, attributeValue, found);
    if (!found.empty())
        name = found.front();
}

bool KelXMLContent::HasNoFixedImageWidth(const DOMElement& element)
{
    // Only the exact text "true" counts. A missing attribute reads as empty text and gives false,
    // as do "TRUE" and "1".
    return XMLString::equals(element.getAttribute(u"nofixedimagewidth"), u"true");
}

int KelXMLContent::GetRelatedNodeId(const DOMElement& element)
{
    return GetIntAttribute(element, u"relatednodeid");
}

// The order of the fields is a contract with Read: a field added, dropped or moved in one must
// change in the other as well.
bool KelXMLContent::Write(VySerializer& out) const
{
    if (!out.WriteInt32(type_) || !out.WriteInt32(id_) || !out.WriteInt32(0))
        return false;
    unsigned char* xml = nullptr;
    std::int32_t length = 0;
    // Without a document the pointer stays null and the length 0, and Read turns an empty block
    // back into a content without a document.
    DOMDocumentToBuffer(&xml, &length, nullptr);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(xml, &std::free);
    if (!out.WriteBlock(xml, length))
        return false;
    if (schema_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    if (!out.WriteBlock(schema_.data(), static_cast<std::int32_t>(schema_.size())) ||
        !out.WriteWString(schemaName_) || !out.WriteBool(modified_) ||
        !out.WriteInt32(static_cast<std::int32_t>(documentIds_.size())))
        return false;
    for (const int id : documentIds_) {
        if (!out.WriteInt32(id))
            return false;
    }
    return out.WriteBool(stale_);
}

// False can leave the object partly filled, because fields read before the failure are not rolled
// back.
bool KelXMLContent::Read(VySerializer& in)
{
    std::int32_t ignored = 0;
    if (!in.ReadInt32(&type_) || !in.ReadInt32(&id_) || !in.ReadInt32(&ignored))
        return false;
    {
        std::vector<std::uint8_t> xml;
        if (!ReadByteBlock(in, xml))
            return false;
        // The document comes first, since setting the schema below fills in its attributes at
        // once. Bytes that do not parse leave no document, and reading goes on.
        SetDocumentFromBuffer(xml.data(), xml.size());
    }
    {
        std::vector<std::uint8_t> schema;
        if (!ReadByteBlock(in, schema))
            return false;
        try {
            SetSchema(schema.data(), schema.size());
        } catch (const SAXException&) { // a schema that does not compile: the record is unusable
            return false;
        } catch (const XMLException&) {
            return false;
        } catch (const DOMException&) {
            return false;
        }
    }
    std::int32_t count = 0;
    // The stored flag is read after the schema step and replaces whatever adding defaults did to
    // it.
    if (!in.ReadWString(schemaName_) || !in.ReadBool(&modified_) || !in.ReadInt32(&count) || count < 0)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        if (!in.ReadInt32(&id))
            return false;
        // The ids join those already in the set, and a repeated id is kept once.
        documentIds_.insert(id);
    }
    return in.ReadBool(&stale_);
}
