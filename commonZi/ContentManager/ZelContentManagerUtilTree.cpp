/*
 * Turns the XML content of an editorial item into a tree of nodes and keeps one tree per item id.
 * GetEiTree takes the content from the workspace's content manager, loads its schema and lets
 * Build copy the document and mirror its elements as items. CreateElement goes the other way, from
 * an item back to an element. Parents own their children, while the id map, the parent links and
 * the source elements are plain pointers that hold good only while the tree and its copied
 * document live.
 */
#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <array>
#include <optional>
#include <span>
#include <string_view>

using namespace XERCES_CPP_NAMESPACE;

namespace
{

// Object type of an editorial item.
constexpr hs::int32 kEditorialItemContent = 6;
// Both must agree with GetNodeKind, which returns the table position plus one: "external" at index
// 5 gives 6 and "manual" at index 6 gives 7.
constexpr int kExternalKind = 6;
constexpr int kManualKind = 7;

// The attribute parsed as an integer by the XML library; nullopt when it is not a number. A missing
// or empty attribute gives 0 when emptyIsZero, else nullopt.
std::optional<int> ParseIntAttribute(const DOMElement& element, const XMLCh* name, bool emptyIsZero)
{
    const XMLCh* value = element.getAttribute(name);
    if (value == nullptr || *value == 0)
        return emptyIsZero ? std::optional<int>(0) : std::nullopt;
    try {
        return XMLString::parseInt(value);
    } catch (const XMLException&) {
        return std::nullopt;
    }
}

// Node id, kind and text of an element, shared by the root and the items below it.
void ReadNode(const DOMElement& element, ZelContentManagerUtil::EITreeItem& item)
{
    item.name = VyXMLChConv(element.getTagName()).GetWideText();
    // A missing id counts as 0 and reading goes on; one that is not a number stops here, leaving
    // the item its name and the defaults of its other fields.
    const std::optional<int> nodeId = ParseIntAttribute(element, u"nodeid", true);
    if (!nodeId)
        return;
    item.nodeId = *nodeId;
    item.kind = GetNodeKind(element.getAttribute(u"nodeType"));
    if (item.kind == kExternalKind || item.kind == kManualKind)
        item.text = VyXMLChConv(element.getTextContent()).GetWideText();
}

bool IsSkippedElement(const DOMElement& element)
{
    // A math node's MathML is written from its frame, after the frame's graphic, as the graphic is.
    return XMLString::equals(element.getTagName(), u"GRAPHIC") ||
           XMLString::equals(element.getTagName(), u"TABLEGRAPHIC") || XMLString::equals(element.getTagName(), u"math");
}

// Text, image, table and math nodes: what they hold besides their child nodes is written from the
// run or frame that shows them (or, when none does, as it was loaded).
bool OwnContentComesFromTheLayout(int kind)
{
    return kind >= 2 && kind <= 5;
}

// Attributes the tree holds in fields of its own: the id, the kind and the last id. CreateElement
// writes nodeid back from the item's field.
bool IsUnrecordedAttribute(const XMLCh* name)
{
    return XMLString::equals(name, u"nodeid") || XMLString::equals(name, u"nodeType") ||
           XMLString::equals(name, u"lastid");
}

hs::InterfacePtr<IZelContentManager> QueryTreeContentManager()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IZelContentManager>(workspace.get(), IZelContentManager::kDefaultIID);
}

// Releases the content's reference when it goes out of scope.
struct ContentReference
{
    KelXMLContent* content;
    ~ContentReference()
    {
        if (content != nullptr)
            content->Release();
    }
};

}  // namespace

// Looks the word up by exact, case-sensitive comparison: "image" at index 2 gives 3, while null or
// an unknown word gives 0. The order of the table must stay, because other code here tests the
// resulting numbers.
int GetNodeKind(const XMLCh* nodeType)
{
    static constexpr std::array<std::u16string_view, 8> kKinds{u"structure", u"text",   u"image",  u"table",
                                                               u"math",      u"external", u"manual", u"geometry"};
    if (nodeType == nullptr)
        return 0;
    const std::u16string_view text(nodeType);
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (text == kKinds[i])
            return static_cast<int>(i) + 1;
    return 0;
}

ZelContentManagerUtil::EITreeItem::~EITreeItem()
{
    // Each child leaves the list and loses its link to this item before it is destroyed, so a
    // dying child never leads back to a half-destroyed parent.
    while (!children.empty()) {
        std::unique_ptr<EITreeItem> child = std::move(children.back());
        children.pop_back();
        child->parent = nullptr;
    }
}

ZelContentManagerUtil::EITree::~EITree()
{
    root.reset();
    items.clear();
}

void ZelContentManagerUtil::EITree::DocumentRelease::operator()(DOMDocument* document) const
{
    if (document != nullptr)
        document->release();
}

void ZelContentManagerUtil::EITree::Build(const DOMDocument& document)
{
    const DOMElement* loaded = document.getDocumentElement();
    if (loaded == nullptr)
        return;
    // Unlike nodeid, lastid has no default: without a number here no tree is built and the members
    // stay as they were.
    const std::optional<int> last = ParseIntAttribute(*loaded, u"lastid", false);
    if (!last)
        return;
    lastId = *last;
    // The items keep their elements for what a node holds when nothing in the layout shows it:
    // the content in the cache may change while the tree is used.
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    if (implementation == nullptr)
        return;
    copy.reset(implementation->createDocument());
    // A node belongs to the document that made it, so the root is imported with its whole subtree.
    // The copy owns the result and has to outlive the source pointers set from it.
    const DOMElement* element = static_cast<const DOMElement*>(copy->appendChild(copy->importNode(loaded, true)));
    auto item = std::make_unique<EITreeItem>();
    ReadNode(*element, *item);
    item->source = element;
    items.clear();
    placesSeen.clear();
    root = std::move(item);
    items[root->nodeId] = root.get();
    placesSeen[root->nodeId] = 1;
    AddChildItems(*root, *element);
}

void ZelContentManagerUtil::EITree::AddChildItems(EITreeItem& parent, const DOMElement& element)
{
    for (const DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        // Skipping drops the whole subtree, since the recursion is not reached. Under a text node
        // a child without nodeid is left out, while under a structure node it is kept with id 0.
        if (IsSkippedElement(*child) || (OwnContentComesFromTheLayout(parent.kind) && !child->hasAttribute(u"nodeid")))
            continue;
        auto item = std::make_unique<EITreeItem>();
        ReadNode(*child, *item);
        item->source = child;
        // Numbers the items that share an id in document order: three elements below the root with
        // nodeid 5 get 0, 1 and 2, or 1, 2 and 3 if the root has that id too.
        item->place = placesSeen[item->nodeId]++;
        const DOMNamedNodeMap* attributes = child->getAttributes();
        for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
            const DOMNode* attribute = attributes->item(i);
            if (IsUnrecordedAttribute(attribute->getNodeName()))
                continue;
            item->attributes[Utf16ToUtf8Lossy(VyXMLChConv(attribute->getNodeName()).GetWideText())] =
                VyXMLChConv(attribute->getNodeValue()).GetWideText();
        }
        // A repeated id overwrites the earlier entry, so the map leads to the last such item in
        // document order.
        items[item->nodeId] = item.get();
        AddChildItems(*item, *child);
        item->parent = &parent;
        parent.children.push_back(std::move(item));
    }
}

DOMElement* ZelContentManagerUtil::EITree::CreateElement(DOMDocument& document, const EITreeItem& item) const
{
    DOMElement* element = document.createElement(VyXMLChConv(item.name).GetXMLCh());
    schema.ApplyDeclaredAttributes(*element);
    // Recorded values are set after the schema's so that they win where both name the same
    // attribute.
    for (const auto& [name, value] : item.attributes)
        element->setAttribute(VyXMLChConv(name.c_str()).GetXMLCh(), VyXMLChConv(value).GetXMLCh());
    zel_graphic::SetAttribute(*element, L"nodeid", zel_graphic::IntText(item.nodeId));
    return element;
}

ZelContentManagerUtil::EITree* ZelContentManagerUtil::GetEiTree(int eiId)
{
    if (const auto found = trees_.find(eiId); found != trees_.end())
        return found->second.get();
    auto tree = std::make_unique<EITree>();
    if (const hs::InterfacePtr<IZelContentManager> manager = QueryTreeContentManager(); manager) {
        // The reference is held until the schema and the document have been read; Build copies
        // what the tree needs afterwards.
        const ContentReference content{manager->GetContent(kEditorialItemContent, eiId, true, false)};
        if (content.content != nullptr) {
            const std::vector<std::uint8_t>& schemaBytes = content.content->GetSchema();
            tree->schema.Load(std::span<const std::uint8_t>(schemaBytes.data(), schemaBytes.size()));
            if (const DOMDocument* document = content.content->GetDocument(); document != nullptr)
                tree->Build(*document);
            tree->type = content.content->GetExtraId();
            tree->objectId = content.content->GetObjectId();
        }
    }
    EITree* result = tree.get();
    // Also stored when no manager or content was found, so a later call gets this empty tree and
    // does not try again. The map owns it; callers get a plain pointer.
    trees_[eiId] = std::move(tree);
    return result;
}
