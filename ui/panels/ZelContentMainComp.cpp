/*
 * Joins a query selector, a list of found items and a content tree into one panel. Choosing a
 * query fills the list, choosing an item loads its content into the tree, and actions on tree rows
 * change the XML content or go through documentImpl_ to the layout document. Adding a node can
 * take two steps, a name picked with Ctrl and then a click on a row; pendingParent_ and
 * pendingName_ carry the state between them and are dropped before the tree is reloaded. The
 * chosen query and its parameters are saved as XML and restored by PostInit.
 */
#include "ui/panels/ZelContentMainComp.h"

#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"
#include "commonZi/KelDocument.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "soap/Commands/SOBase.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelQuery.h"
#include "ui/browser/ZelQueryExecuter.h"
#include "ui/panels/ContentImageDescription.h"
#include "ui/panels/ZelContentDocumentImpl.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string_view>

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

namespace
{
constexpr int kContentQueryId = 13;
constexpr int kTagPrivilege = 1085;
constexpr int kEiKind = 6;
constexpr int kFunctionObjectKind = 4;
constexpr int kRelinkMode = 10;
constexpr int kButtonsStripHeight = 26;
constexpr int kContentButtonSize = 24;
constexpr int kWarningIcon = 2;
constexpr int kQuestionIcon = 1;
constexpr int kYes = 1;
constexpr int kStatusLineWrapLength = 60;

void ShowContentWarning(const wchar_t* message)
{
    ShowMessageBox(kWarningIcon, juce::String(Translate(L"Zel").c_str()), juce::String(Translate(message).c_str()));
}

// Any answer other than Yes counts as a refusal.
bool AskContentQuestion(const wchar_t* message)
{
    return AskYesNo(kQuestionIcon, juce::String(Translate(L"Zel").c_str()),
                    juce::String(Translate(message).c_str())) == kYes;
}

// Buttons start disabled; the palette's state and the user's privilege enable them later.
std::unique_ptr<ZelButtonIcon> MakeContentButton(int icon, const juce::String& name, const juce::String& text,
                                                 juce::Button::Listener* listener)
{
    auto button = std::make_unique<ZelButtonIcon>(icon, name);
    button->setButtonText(text);
    button->setEnabled(false);
    button->addListener(listener);
    return button;
}

bool IsElementNamed(const DOMElement& element, std::u16string_view name)
{
    return std::u16string_view(element.getTagName()) == name;
}

bool HasTagPrivilege()
{
    return ZelPrivileges::GetInstance().HasPrivilege(kTagPrivilege, 0, 0);
}

// Null for the root row, and for a parent that is not a ZelXMLTreeViewItem.
ZelXMLTreeViewItem* ParentRow(ZelXMLTreeViewItem& row)
{
    return dynamic_cast<ZelXMLTreeViewItem*>(row.getParentItem());
}
} // namespace

ZelContentMainComp::ZelContentMainComp(const juce::String& componentId) : ZelComponentStatus(this)
{
    setComponentID(componentId);
    // The item numbers follow the order of the array in resized: tree, resizer bar, query
    // selector, item list. Negative sizes are proportions in JUCE, so the tree and the list each
    // prefer half the height and keep at least 100 pixels, while the bar (8) and the selector (24)
    // are fixed.
    layout_.setItemLayout(0, 100, -1.0, -0.5);
    layout_.setItemLayout(1, 8, 8, 8);
    layout_.setItemLayout(2, 24, 24, 24);
    layout_.setItemLayout(3, 100, -1.0, -0.5);

    contentView_ = std::make_unique<ContentView>();
    contentView_->AddListener(this);
    addAndMakeVisible(*contentView_);

    resizerBar_ = std::make_unique<juce::StretchableLayoutResizerBar>(&layout_, 1, false);
    addAndMakeVisible(*resizerBar_);

    querySelector_ = std::make_unique<QuerySelectorComp>();
    querySelector_->AddListener(this);
    addAndMakeVisible(*querySelector_);

    itemsView_ = std::make_unique<ZelItemsView>();
    itemsView_->AddListener(this);
    addAndMakeVisible(*itemsView_);

    trashButton_ = MakeContentButton(13, "trashButton", juce::String(Translate(L"Unmark").c_str()), this);
    addAndMakeVisible(*trashButton_);
    addButton_ = MakeContentButton(2, "addButton", {}, this);
    addAndMakeVisible(*addButton_);
    removeButton_ = MakeContentButton(3, "removeButton", {}, this);
    addAndMakeVisible(*removeButton_);

    // Comes last because PostInit works on the child components made above. If the manager does
    // not take the registration, the setup runs at once.
    postInitRegistered_ = VyPostInitManager::GetInstance().Register(this);
    if (!postInitRegistered_)
        PostInit();
}

ZelContentMainComp::~ZelContentMainComp()
{
    // Saved while the list still exists, and just when PostInit got far enough to switch
    // persistence on; in local mode the flag stays unset.
    if (itemsStatusRegistered_ != 0)
        itemsView_->SaveAllStatus();
    // After this the manager no longer holds a pointer to a component that is being destroyed.
    if (postInitRegistered_)
        VyPostInitManager::GetInstance().Unregister(this);
    ClearPendingInsertion();
    removeButton_.reset();
    addButton_.reset();
    trashButton_.reset();
    itemsView_.reset();
    querySelector_.reset();
    resizerBar_.reset();
    contentView_.reset();
}

// Kept as a bare pointer, so the object must stay alive while it is set here. Null is accepted:
// the actions that need the document check for it first.
void ZelContentMainComp::SetDocumentImpl(ZelContentDocumentImpl* documentImpl)
{
    documentImpl_ = documentImpl;
}

ContentView& ZelContentMainComp::GetContentView()
{
    return *contentView_;
}

ZelItemsView& ZelContentMainComp::GetItemsView()
{
    return *itemsView_;
}

QuerySelectorComp& ZelContentMainComp::GetQuerySelector()
{
    return *querySelector_;
}

ZelButtonIcon& ZelContentMainComp::GetUnmarkButton()
{
    return *trashButton_;
}

ZelButtonIcon& ZelContentMainComp::GetAddButton()
{
    return *addButton_;
}

ZelButtonIcon& ZelContentMainComp::GetRemoveButton()
{
    return *removeButton_;
}

bool ZelContentMainComp::IsContentQuerySelected() const
{
    return querySelector_->GetSelectedQueryId() == kContentQueryId;
}

// Takes the same path as a fresh choice, so it also empties the content tree and starts without
// stored parameters.
void ZelContentMainComp::RerunQuery()
{
    QuerySelected(querySelector_->GetSelectedQueryId());
}

// Sets the same item again, a step ItemSelected skips for an item already shown. The pending
// insertion goes first because it points to a row of the old tree.
void ZelContentMainComp::ReloadContent()
{
    ZelItem* item = contentView_->GetItem();
    if (item == nullptr)
        return;
    ClearPendingInsertion();
    contentView_->SetItem(item);
}

// Compares by object, not by id: a change to another content object leaves the tree alone.
void ZelContentMainComp::ContentChanged(KelXMLContent* content)
{
    if (content == nullptr || contentView_->GetContent() != content)
        return;
    ClearPendingInsertion();
    contentView_->Rebuild();
}

// Node ids are matched within one content, so the type and object id must agree before the row is
// refreshed.
void ZelContentMainComp::NodeChanged(int contentType, int objectId, int nodeId)
{
    const KelXMLContent* content = contentView_->GetContent();
    if (content != nullptr && content->GetType() == contentType && content->GetObjectId() == objectId)
        contentView_->RefreshNode(nodeId);
}

void ZelContentMainComp::EiContentChanged(int eiId)
{
    const ZelItem* item = contentView_->GetItem();
    if (item != nullptr && item->GetKind() == kEiKind && item->GetId() == eiId)
        ReloadContent();
}

void ZelContentMainComp::SetAddEnabled(bool enabled)
{
    EnableWithEditableEi(*addButton_, enabled);
}

void ZelContentMainComp::SetRemoveEnabled(bool enabled)
{
    EnableWithEditableEi(*removeButton_, enabled);
}

// Disabling takes effect at once, while enabling needs an editable EI with content. When that
// condition fails the button keeps its present state and is not switched off.
void ZelContentMainComp::EnableWithEditableEi(juce::Button& button, bool enabled)
{
    if (!enabled)
        button.setEnabled(false);
    else if (contentView_->IsEditableEi() && contentView_->HasEiContent())
        button.setEnabled(true);
}

// Follows the layout selection. The old highlight goes even if nothing new can be shown, and the
// unmark button depends on the tag itself, so it can be enabled while the tree shows a different
// object's content.
void ZelContentMainComp::HighlightNode(bool hasTag, int contentType, int objectId, int nodeId, bool flag,
                                       bool editable)
{
    contentView_->ClearSelection();
    trashButton_->setEnabled(hasTag && editable && HasTagPrivilege());
    const KelXMLContent* content = contentView_->GetContent();
    if (content == nullptr || !hasTag || flag || content->GetType() != contentType
        || content->GetObjectId() != objectId)
        return;
    contentView_->SelectNodeById(nodeId);
}

void ZelContentMainComp::resized()
{
    juce::Component* stacked[] = {contentView_.get(), resizerBar_.get(), querySelector_.get(), itemsView_.get()};
    // At a height of 400 the stacked parts get 374 and the buttons start at 376, which leaves a
    // gap of 2.
    layout_.layOutComponents(stacked, 4, 0, 0, getWidth(), getHeight() - kButtonsStripHeight, true, true);
    const int buttonsTop = getHeight() - kContentButtonSize;
    // At a width of 300 this button covers 274 to 298; the other two cover 2 to 26 and 28 to 52.
    trashButton_->setBounds(getWidth() - 26, buttonsTop, kContentButtonSize, kContentButtonSize);
    addButton_->setBounds(2, buttonsTop, kContentButtonSize, kContentButtonSize);
    removeButton_->setBounds(28, buttonsTop, kContentButtonSize, kContentButtonSize);
}

void ZelContentMainComp::QuerySelected(int queryId)
{
    selectedQueryId_ = queryId;
    // The returned parameter text is kept because SaveStatus writes it out; it and the query id
    // are therefore set before the status is saved below.
    queryParameters_ = itemsView_->RunQuery(L"", queryId, -1, false, nullptr, nullptr);
    ClearPendingInsertion();
    contentView_->SetItem(nullptr);
    ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
}

void ZelContentMainComp::RefreshRequested(juce::ModifierKeys)
{
    RerunQuery();
}

// A null item leaves the tree as it is, and selecting the item already shown does not reload it,
// so the tree's state and a pending insertion survive.
void ZelContentMainComp::ItemSelected(ZelItem* item)
{
    selectedItem_ = item;
    if (item == nullptr || item == contentView_->GetItem())
        return;
    ClearPendingInsertion();
    contentView_->SetItem(item);
}

void ZelContentMainComp::ItemDoubleClicked(ZelItem* item)
{
    if (item == nullptr || item->GetKind() != kEiKind || documentImpl_ == nullptr)
        return;
    const SOBase* record = item->GetServerObject();
    // Only a record whose field 31 is 10 gives mode 10; another value, or no record at all, gives
    // 0.
    const bool relinkMode = record != nullptr && record->GetIntField31() == kRelinkMode;
    documentImpl_->RelinkSelectionToEi(item->GetId(), relinkMode ? kRelinkMode : 0);
}

// With Ctrl the name and row are stored, and the next plain click on a child of that row decides
// the position. Without Ctrl the node is appended to the row at once, and Alt then leaves the
// layout selection untagged.
void ZelContentMainComp::NodeNamePicked(ZelXMLTreeViewItem* row, const std::wstring& name,
                                        int modifiers)
{
    if (!contentView_->IsEditableEi())
        return;
    ClearPendingInsertion();
    if (juce::ModifierKeys(modifiers).isCtrlDown())
    {
        pendingParent_ = row;
        pendingName_ = name;
        return;
    }
    if (row != nullptr)
        AddNode(*row, name, false, !juce::ModifierKeys(modifiers).isAltDown());
}

// On an editable EI one click ends a pending insertion, whether it was used, refused or overtaken
// by Ctrl, which tags the clicked node instead.
void ZelContentMainComp::NodeClicked(ZelXMLTreeViewItem* row, int modifiers)
{
    if (!contentView_->IsEditableEi())
        return;
    if (row == nullptr)
        ShowContentWarning(L"Please click in a node.");
    else if (juce::ModifierKeys(modifiers).isCtrlDown())
        TagNode(*row);
    else if (!pendingName_.empty())
        AddNode(*row, pendingName_, true, true);
    // Has to follow AddNode, which reads pendingParent_ and receives pendingName_ by reference.
    ClearPendingInsertion();
}

void ZelContentMainComp::DeleteRequested(ZelXMLTreeViewItem* row, int modifiers)
{
    if (!contentView_->IsEditableEi() || row == nullptr)
        return;
    DeleteNode(*row, juce::ModifierKeys(modifiers));
}

// Unlike the editing actions, this does not require an editable EI, since it hands the node's
// content to the document.
void ZelContentMainComp::NodeDoubleClicked(ZelXMLTreeViewItem* row)
{
    KelXMLContent* content = contentView_->GetContent();
    if (row == nullptr || content == nullptr || documentImpl_ == nullptr)
        return;
    documentImpl_->PlaceNodeContent(row->GetNode(), content);
}

void ZelContentMainComp::ItemActivated(ZelItem* item)
{
    if (item == nullptr || itemsView_->GetSelectedItem() == item)
        return;
    itemsView_->SelectItem(item->GetKind(), 0, item->GetCEId(), item->GetId(), false);
}

// Carries edited text over to the description of an image in the front document. The image is
// identified by the item's id and a node id found from the edited node's parent element; if either
// is 0, nothing is changed.
void ZelContentMainComp::NodeContentEdited(ZelItem* item, ZelXMLTreeViewItem* row)
{
    if (item == nullptr || row == nullptr || row->GetNode() == nullptr)
        return;
    const DOMNode* parent = row->GetNode()->getParentNode();
    // The parent of a root element is the document node, which is not an element, so the type is
    // checked before the cast.
    const auto* parentElement = parent != nullptr && parent->getNodeType() == DOMNode::ELEMENT_NODE
                                    ? static_cast<const DOMElement*>(parent)
                                    : nullptr;
    const int nodeId = FindAiImageNodeId(parentElement);
    if (item->GetId() == 0 || nodeId == 0)
        return;
    const hs::InterfacePtr<hs::ILayoutUIUtils> layout(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>());
    hs::IDocument* front = layout ? layout->GetFrontDocument() : nullptr;
    if (front == nullptr)
        return;
    const std::wstring text = VyXMLChConv(row->GetNode()->getTextContent()).GetWideText();
    SetAiImageDescription(KelDocument(hs::GetUIDRef(front)), item->GetId(), nodeId, Utf16ToUtf8Lossy(text));
}

void ZelContentMainComp::buttonClicked(juce::Button* button)
{
    if (documentImpl_ == nullptr)
        return;
    if (button == trashButton_.get())
        documentImpl_->UnassignSelection();
    else if (button == addButton_.get())
        documentImpl_->AddSelectionToEi();
    else if (button == removeButton_.get())
        documentImpl_->RemoveSelectionFromEi();
}

// Writes a QUERYDATA element with the query id as an attribute and the parameters as its text, the
// form RestoreStatus reads.
std::wstring ZelContentMainComp::SaveStatus()
{
    juce::XmlElement status("QUERYDATA");
    status.setAttribute("queryId", selectedQueryId_);
    status.addTextElement(juce::String(queryParameters_.c_str()));
    auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    format.customEncoding = "UTF-8";
    format.lineWrapLength = kStatusLineWrapLength;
    // The pointer belongs to a temporary string; the returned wide string is built from it before
    // that temporary goes away.
    return status.toString(format).toWideCharPointer();
}

void ZelContentMainComp::RestoreStatus(const std::wstring& text)
{
    const std::unique_ptr<juce::XmlElement> status = juce::parseXML(juce::String(text.c_str()));
    // Text that does not parse, or has another root element, leaves the present query untouched.
    if (status == nullptr || !status->hasTagName("QUERYDATA"))
        return;
    const int queryId = status->getIntAttribute("queryId", 0);
    selectedQueryId_ = queryId;
    querySelector_->SetSelectedQueryId(queryId);
    // A text stored in the escaped form of an earlier build is read in the joined form, so that
    // a stored "\\:" (one empty value) asks again as an empty text does.
    const std::wstring parameters = ZelQuery::NormaliseParameterValuesText(status->getAllSubText().toWideCharPointer());
    // Runs the query directly instead of through QuerySelected, which would discard the restored
    // parameters and save the status again.
    queryParameters_ = itemsView_->RunQuery(parameters, queryId, -1, false, nullptr, nullptr);
}

// In local mode the panel stays without queries and without restored status. Otherwise the query
// list is filled before LoadStatus, because restoring selects one of its entries.
void ZelContentMainComp::PostInit()
{
    if (VyLocalLoginUtils::GetInstance().IsLocalMode())
        return;
    ZelQueryExecuter executer(ZelLoginData::GetInstance().GetUserId());
    executer.FillQueriesComboBox(querySelector_->GetQueriesComboBox(), {kEiKind, kFunctionObjectKind}, nullptr);
    itemsView_->SetPersistStatus(true);
    itemsStatusRegistered_ = 1;
    ZelDisplayStatusManager::GetInstance().LoadStatus(*this);
}

void ZelContentMainComp::ClearPendingInsertion()
{
    pendingParent_ = nullptr;
    pendingName_.clear();
}

void ZelContentMainComp::EnableUnmarkByPrivilege()
{
    trashButton_->setEnabled(HasTagPrivilege());
}

// The conditions are tested from left to right, so the document is not touched unless the content,
// node and document exist and the row has no content. Each failure ends in the same warning.
void ZelContentMainComp::TagNode(ZelXMLTreeViewItem& row)
{
    KelXMLContent* content = contentView_->GetContent();
    DOMElement* node = row.GetNode();
    const bool tagged = content != nullptr && node != nullptr && documentImpl_ != nullptr && !row.HasContent(false)
                        && documentImpl_->PlaceNode(node, VyXMLChConv(node->getTagName()).GetWideText(), content);
    if (!tagged)
    {
        ShowContentWarning(L"Cannot apply any tag to the current selection.");
        return;
    }
    row.UpdateSummary();
    EnableUnmarkByPrivilege();
}

// Returns a new element that is not yet in the tree; the caller must insert it or release it. Null
// covers a missing precondition, a rejected name and a failed placement, so AddNode needs one
// check.
DOMElement* ZelContentMainComp::CreateNodeElement(const std::wstring& name, bool place)
{
    KelXMLContent* content = contentView_->GetContent();
    if (documentImpl_ == nullptr || name.empty() || content == nullptr)
        return nullptr;
    DOMElement* element = nullptr;
    try
    {
        element = content->CreateElement(name);
    }
    catch (const XERCES_CPP_NAMESPACE::SAXParseException&)
    {
        return nullptr; // the schema cannot be compiled
    }
    catch (const XERCES_CPP_NAMESPACE::XMLException&)
    {
        return nullptr; // not a valid element name
    }
    catch (const XERCES_CPP_NAMESPACE::DOMException&)
    {
        return nullptr;
    }
    if (element == nullptr)
        return nullptr;
    // Tagging comes before insertion, so a failure leaves the content tree as it was. The unused
    // element is released here because nobody else refers to it.
    if (place && !documentImpl_->PlaceNode(element, name, content))
    {
        element->release();
        return nullptr;
    }
    return element;
}

// Either appends to the given row or, with before set, inserts ahead of it under their common
// parent. If the name was picked on P with children A and B, a click on B inserts before B; a
// click on P itself is refused, as P's parent is not P.
void ZelContentMainComp::AddNode(ZelXMLTreeViewItem& row, const std::wstring& name, bool before, bool place)
{
    ZelXMLTreeViewItem* parent = &row;
    DOMElement* reference = nullptr;
    if (before)
    {
        parent = ParentRow(row);
        reference = row.GetNode();
        if (pendingParent_ == nullptr || parent != pendingParent_)
        {
            ShowContentWarning(L"You can't add a node at this position.");
            return;
        }
    }
    DOMElement* parentElement = parent != nullptr ? parent->GetNode() : nullptr;
    DOMElement* element = parentElement != nullptr ? CreateNodeElement(name, place) : nullptr;
    if (element == nullptr)
    {
        ShowContentWarning(L"Cannot apply any tag to the current selection.");
        return;
    }
    if (reference != nullptr)
        parentElement->insertBefore(element, reference);
    else
        parentElement->appendChild(element);
    // documentImpl_ and the content need no check here: CreateNodeElement returns null without
    // them.
    documentImpl_->MarkContentUsed(contentView_->GetContent());
    // The row is added once the element is in its final place. The last argument is true just for
    // a child appended without tagging the selection.
    contentView_->AddNodeRow(element, parent, before ? &row : nullptr, !before && !place);
    EnableUnmarkByPrivilege();
}

// Refuses a row without a parent node and the CONTENT element. A row with content needs Alt and a
// yes to two questions; an empty one needs a yes to the second alone. Nothing is changed until the
// questions are answered.
void ZelContentMainComp::DeleteNode(ZelXMLTreeViewItem& row, juce::ModifierKeys modifiers)
{
    DOMElement* element = row.GetNode();
    ZelXMLTreeViewItem* parent = ParentRow(row);
    if (element == nullptr || parent == nullptr || parent->GetNode() == nullptr || IsElementNamed(*element, u"CONTENT"))
    {
        ShowContentWarning(L"This node can not be deleted.");
        return;
    }
    if (row.HasContent(true))
    {
        if (!modifiers.isAltDown())
        {
            ShowContentWarning(L"Cannot delete a node or subnode containing content.");
            return;
        }
        if (!AskContentQuestion(L"This node is not empty.\nDo you want to continue?"))
            return;
    }
    if (!AskContentQuestion(L"Do you want to remove the node and its child nodes?"))
        return;
    if (KelXMLContent* content = contentView_->GetContent(); content != nullptr && documentImpl_ != nullptr)
        documentImpl_->MarkContentUsed(content);
    // Read while the rows still exist; after RemoveNodeRow neither row nor its node pointer may be
    // used, which is why element was also fetched at the top.
    DOMElement* parentElement = parent->GetNode();
    ClearPendingInsertion();
    // The rows go first: none may be left pointing at the released element.
    contentView_->RemoveNodeRow(&row);
    // Xerces refuses to release a node that still has a parent, so the element is detached first.
    // Its children are released with it.
    parentElement->removeChild(element);
    element->release();
}
