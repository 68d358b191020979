/*
 * Shows an item's XML content as a tree, with the child names the schema allows and the attributes
 * of one node. SetItem fetches the content, loads its schema and calls Rebuild, which makes the
 * root row; ShowNodeProperties fills the names and attributes for a row. Edits go straight into
 * the DOM and mark the content modified, while clicks and picked names are passed to the
 * listeners. The clipboard and propertiesRow_ refer to rows without owning them, so they are
 * cleared before rows are deleted, and pending edits are flushed while their row still exists.
 */
#include "ui/panels/ContentView.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "ui/browser/ZelItem.h"
#include "ui/panels/ContentAttributeText.h"
#include "ui/panels/ContentClipboardClone.h"
#include "ui/panels/ZelContentViewTopComponent.h"
#include "ui/panels/ZelNodeContentDialog.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/properties/ZelProperty.h"
#include "ui/toolkit/VyModalService.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/VyListRowBackground.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/psvi/XSElementDeclaration.hpp>
#include <xercesc/framework/psvi/XSModel.hpp>
#include <xercesc/framework/psvi/XSNamedMap.hpp>
#include <xercesc/framework/psvi/XSTypeDefinition.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <algorithm>
#include <set>
#include <typeinfo>

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

namespace
{
constexpr int kContentViewEiKind = 6;
// Positions in the record row of the item's server object. A value other than 0 there makes
// IsEditableEi or HasEiContent true.
constexpr int kContentViewEditablePosition = 34;
constexpr int kContentViewContentPosition = 12;

std::wstring ContentWideText(const XMLCh* text)
{
    return text != nullptr ? VyXMLChConv(text).GetWideText() : std::wstring();
}

// Attribute names kept out of the properties built from the schema. ShowNodeProperties appends
// nodeid, nodeType and vywidget itself, so without their entries here they could appear twice.
const std::set<std::wstring>& AttributesNotInContentPanel()
{
    static const std::set<std::wstring> names{L"lastid",   L"nodeid",        L"nodeType",
                                              L"vywidget", L"duplicateGeom", L"duplicateNode"};
    return names;
}

// Gives an empty text both for a missing attribute and for an empty one; ContentHasAttribute tells
// the two apart.
std::wstring ContentAttributeOf(const DOMElement& element, const wchar_t* name)
{
    const VyXMLChConv xmlName(name);
    return ContentWideText(element.getAttribute(xmlName.GetXMLCh()));
}

bool ContentHasAttribute(const DOMElement& element, const std::wstring& name)
{
    const VyXMLChConv xmlName(name);
    return element.hasAttribute(xmlName.GetXMLCh());
}

// The name of the type of the first top-level element declaration of that name; empty for an
// anonymous type or without a declaration.
std::wstring DeclaredContentTypeName(const XERCES_CPP_NAMESPACE::XSModel& model, const std::wstring& elementName)
{
    using namespace XERCES_CPP_NAMESPACE;
    // getComponents is not a const member in Xerces, hence the cast; the model is just read here.
    XSNamedMap<XSObject>* elements = const_cast<XSModel&>(model).getComponents(XSConstants::ELEMENT_DECLARATION);
    if (elements == nullptr)
        return {};
    const VyXMLChConv name(elementName);
    for (XMLSize_t i = 0; i < elements->getLength(); ++i)
    {
        // Compares local names, so a declaration matches whatever its namespace is.
        auto* declaration = static_cast<XSElementDeclaration*>(elements->item(i));
        if (declaration == nullptr || !XMLString::equals(declaration->getName(), name.GetXMLCh()))
            continue;
        const XSTypeDefinition* type = declaration->getTypeDefinition();
        // The first declaration of the name decides: if its type is anonymous, the search ends
        // with an empty name instead of trying a later one.
        if (type == nullptr || type->getAnonymous() || type->getName() == nullptr)
            return {};
        return ContentWideText(type->getName());
    }
    return {};
}

// The content manager is an interface of the session's workspace. The result is a null pointer
// when there is no session, so callers have to test it.
hs::InterfacePtr<IZelContentManager> QueryContentManager()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return hs::InterfacePtr<IZelContentManager>();
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IZelContentManager>(workspace.get(), IZelContentManager::kDefaultIID);
}

void PlayContentViewAlert(juce::Component& view)
{
    view.getLookAndFeel().playAlertSound();
}

juce::String ContentKeyText(const juce::KeyPress& key)
{
    return key.getTextDescription();
}

// The text character 0 leaves it out of JUCE's comparison, so a pressed key matches by key code
// and modifiers alone.
const juce::KeyPress& ContentKeyCut()
{
    static const juce::KeyPress key('x', juce::ModifierKeys::ctrlModifier, 0);
    return key;
}
const juce::KeyPress& ContentKeyCopy()
{
    static const juce::KeyPress key('c', juce::ModifierKeys::ctrlModifier, 0);
    return key;
}
const juce::KeyPress& ContentKeyPaste()
{
    static const juce::KeyPress key('v', juce::ModifierKeys::ctrlModifier, 0);
    return key;
}
// Modifiers must match exactly in a KeyPress comparison, so Ctrl+Shift+V is not taken for plain
// Ctrl+V and the two pastes stay apart.
const juce::KeyPress& ContentKeyPasteBefore()
{
    static const juce::KeyPress key('v', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
    return key;
}
const juce::KeyPress& ContentKeyEdit()
{
    static const juce::KeyPress key('e', juce::ModifierKeys::ctrlModifier, 0);
    return key;
}

// The key is given to JUCE as a description to draw beside the label; this does not bind the key
// to the entry.
void AddContentMenuEntry(juce::PopupMenu& menu, int id, const wchar_t* label, const juce::KeyPress& key,
                         bool enabled)
{
    juce::PopupMenu::Item item(juce::String(Translate(label).c_str()));
    item.itemID = id;
    item.isEnabled = enabled;
    item.shortcutKeyDescription = ContentKeyText(key);
    menu.addItem(std::move(item));
}
} // namespace

ContentView::ContentView()
    : schemaLabel_(std::make_unique<juce::Label>("SchemaLabel", juce::String(Translate(L"Schema: ").c_str()))),
      top_(std::make_unique<ZelContentViewTopComponent>(this)),
      bar_(std::make_unique<juce::StretchableLayoutResizerBar>(&layout_, 1, false)),
      properties_(std::make_unique<ZelPropertyPanel>())
{
    // Negative sizes are shares of the available space, positive ones pixels. With 500 pixels to
    // divide, the tree part prefers 400 and the attribute panel 100, and both give way a little to
    // the bar's fixed 8. Neither part shrinks below 20.
    layout_.setItemLayout(0, 20, -1.0, -0.8);
    layout_.setItemLayout(1, 8, 8, 8);
    layout_.setItemLayout(2, 20, -1.0, -0.2);
    addAndMakeVisible(*schemaLabel_);
    addAndMakeVisible(*top_);
    addAndMakeVisible(*bar_);
    addAndMakeVisible(*properties_);
    properties_->AddListener(this);
    // Keys reach the tree's viewport first when it has the focus (after a click on a row), and the
    // viewport hands navigation keys straight to the tree: the view listens on both.
    GetTree().addKeyListener(this);
    GetTree().getViewport()->addKeyListener(this);
    // The second argument asks for events of nested components too, since clicks land on the
    // tree's inner components and not on the tree itself.
    GetTree().addMouseListener(this, true);
}

// Listeners are detached before anything is torn down, so no event arrives halfway. The rows go
// before the content, because they point to elements of its document.
ContentView::~ContentView()
{
    GetTree().removeMouseListener(this);
    GetTree().getViewport()->removeKeyListener(this);
    GetTree().removeKeyListener(this);
    properties_->RemoveListener(this);
    DeleteRows();
    SetContent(nullptr);
}

// Null and repeated registrations are ignored, so a listener is told once per event.
void ContentView::AddListener(ContentViewListener* listener)
{
    if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    listeners_.push_back(listener);
}

void ContentView::RemoveListener(ContentViewListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ContentView::SetItem(ZelItem* item)
{
    schemaLabel_->setText(juce::String(Translate(L"Schema: ").c_str()), juce::dontSendNotification);
    clipboard_.Clear();
    item_ = item;
    if (content_ != nullptr)
    {
        // Flushing writes pending edits through PropertyChanged, which needs the old row and the
        // old content; both are therefore dropped afterwards.
        properties_->FlushEdits();
        DeleteRows();
        SetContent(nullptr);
    }
    if (item_ != nullptr)
    {
        const hs::InterfacePtr<IZelContentManager> manager = QueryContentManager();
        KelXMLContent* content = manager != nullptr
                                     ? manager->GetContent(item_->GetKind(), item_->GetId(), true, false)
                                     : nullptr;
        // SetContent keeps this pointer and calls Release on it when the content is replaced or
        // the view is destroyed.
        SetContent(content);
        if (content_ != nullptr)
        {
            // The tree is built from the document and not from the schema, so a schema that fails
            // to compile is logged and the content is shown all the same.
            try
            {
                schema_.Load(content_->GetSchema());
            }
            catch (const XERCES_CPP_NAMESPACE::SAXParseException& error)
            {
                VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"content view: the schema of {} does not compile",
                                                     std::to_wstring(content_->GetObjectId()));
                schema_.Reset();
            }
        }
    }
    // Runs without content as well, which empties the tree, the names and the attributes.
    Rebuild();
    if (content_ != nullptr)
        schemaLabel_->setText(schemaLabel_->getText() + juce::String(content_->GetSchemaName().c_str()),
                              juce::dontSendNotification);
}

ZelItem* ContentView::GetItem() const
{
    return item_;
}

KelXMLContent* ContentView::GetContent() const
{
    return content_;
}

// Empties all three parts before looking at the content, so a missing document or root element
// leaves a blank view. It does not flush: DeleteRows clears propertiesRow_, after which
// PropertyChanged ignores edits. A caller that wants pending edits kept flushes first, as SetItem
// does.
void ContentView::Rebuild()
{
    DeleteRows();
    allowedNames_.clear();
    GetNamesList().updateContent();
    GetNamesList().repaint();
    properties_->SetProperties({});
    if (content_ == nullptr || content_->GetDocument() == nullptr)
        return;
    DOMElement* rootElement = content_->GetDocument()->getDocumentElement();
    if (rootElement == nullptr)
        return;
    root_ = std::make_unique<ZelXMLTreeViewItem>(rootElement, this);
    // A JUCE tree view does not own its root item; root_ does, and DeleteRows detaches it before
    // deleting it.
    GetTree().setRootItem(root_.get());
    GetTree().scrollToKeepItemVisible(root_.get());
    root_->setSelected(true, true);
}

// Rows are made on demand, so a node whose row does not exist yet is left alone.
void ContentView::RefreshNode(int nodeId)
{
    if (ZelXMLTreeViewItem* row = FindExistingRow(nodeId))
        row->UpdateSummary();
}

// Fails for a node whose row has not been made, even if the element is in the document.
bool ContentView::SelectNodeById(int nodeId)
{
    ZelXMLTreeViewItem* row = FindExistingRow(nodeId);
    if (row == nullptr)
        return false;
    // A row inside a closed parent is not displayed, so all ancestors are opened before the
    // scrolling.
    for (juce::TreeViewItem* parent = row->getParentItem(); parent != nullptr; parent = parent->getParentItem())
        parent->setOpen(true);
    row->setSelected(true, true);
    GetTree().scrollToKeepItemVisible(row);
    return true;
}

void ContentView::ClearSelection()
{
    // Pending edits are stored before the selection changes, while propertiesRow_ is still the row
    // they were made for.
    properties_->FlushEdits();
    GetTree().clearSelectedItems();
}

// Expects the element to be in the document already, under the parent row's element, because rows
// made on demand are read from there. When MakeChildRows has already produced the element's row,
// that one is used and no second row is added.
ZelXMLTreeViewItem* ContentView::AddNodeRow(DOMElement* element, ZelXMLTreeViewItem* parent,
                                            ZelXMLTreeViewItem* before, bool select)
{
    if (element == nullptr || parent == nullptr)
        return nullptr;
    ZelXMLTreeViewItem* row = nullptr;
    if (parent->getNumSubItems() == 0)
    {
        // The parent's rows were never made: making them now includes the new element.
        parent->MakeChildRows();
        row = parent->FindChildRow(element);
    }
    if (row == nullptr)
    {
        row = new ZelXMLTreeViewItem(element, this);
        // An index of -1 appends the row. It is used without a before row and when that row
        // belongs to another parent.
        const int index = before != nullptr && before->getParentItem() == parent ? before->getIndexInParent() : -1;
        parent->addSubItem(row, index);
    }
    if (select)
    {
        parent->setOpen(true);
        row->setSelected(true, true);
        GetTree().scrollToKeepItemVisible(row);
    }
    return row;
}

// Removes the row and leaves the document alone, so the caller deals with the element. The root
// row has no parent and is refused.
void ContentView::RemoveNodeRow(ZelXMLTreeViewItem* row)
{
    if (row == nullptr)
        return;
    juce::TreeViewItem* parent = row->getParentItem();
    if (parent == nullptr)
        return;
    properties_->FlushEdits();
    // The clipboard and propertiesRow_ may refer to the row or to one below it, and would dangle
    // after the deletion.
    clipboard_.Clear();
    if (propertiesRow_ != nullptr && propertiesRow_->IsBelowOrSame(*row))
        propertiesRow_ = nullptr;
    parent->removeSubItem(row->getIndexInParent(), true);
    // Moves the selection to the parent, so the tree is not left without a selected row.
    parent->setSelected(true, true);
}

bool ContentView::IsEditableEi() const
{
    return GetItemRecordValue(kContentViewEditablePosition) != 0;
}

bool ContentView::HasEiContent() const
{
    return GetItemRecordValue(kContentViewContentPosition) != 0;
}

void ContentView::ShowNodeProperties(ZelXMLTreeViewItem* row)
{
    // PropertyChanged writes to propertiesRow_, so edits of the previous row must be flushed
    // before the pointer changes. Flushed later, they would land on the new row.
    properties_->FlushEdits();
    propertiesRow_ = row;
    allowedNames_.clear();
    std::vector<ZelProperty> properties;
    DOMElement* element = row != nullptr ? row->GetNode() : nullptr;
    if (element != nullptr)
    {
        const std::wstring name = ContentWideText(element->getTagName());
        schema_.GetChildElementNames(name, allowedNames_);
        if (const XERCES_CPP_NAMESPACE::XSModel* model = schema_.GetModel())
        {
            try
            {
                ZelProperty::BuildPropertiesFromSchemaType(*model, DeclaredContentTypeName(*model, name), properties,
                                                           AttributesNotInContentPanel());
            }
            catch (const std::bad_cast&)
            {
                // A default value that cannot be read as a number costs the schema's attributes,
                // not the whole panel: the list is emptied and the entries appended below are
                // still shown.
                VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn,
                                                     L"content view: a default of the attributes of {} is not a number",
                                                     name);
                properties.clear();
            }
        }
        for (ZelProperty& property : properties)
        {
            // Attributes missing from the element keep the value the schema gave the property;
            // those present replace it.
            const std::wstring key = Utf8ToUtf16(property.GetBaseKey());
            if (ContentHasAttribute(*element, key))
                SetPropertyFromAttributeText(property, ContentAttributeOf(*element, key.c_str()));
        }
        // These entries come from the element itself and follow the schema's attributes. They
        // appear even when no schema is loaded.
        properties.emplace_back(ZelProperty::IntegerType, TranslateInDomain("xsd", L"attribute", L"nodeid"), "nodeid",
                                false, ContentWholeNumber(ContentAttributeOf(*element, L"nodeid")), true, false);
        // An empty or missing nodeType is shown as the translated "unknown"; other values are
        // looked up as enumeration texts.
        const std::wstring nodeType = ContentAttributeOf(*element, L"nodeType");
        properties.emplace_back(ZelProperty::TextType, TranslateInDomain("xsd", L"attribute", L"nodeType"),
                                "nodeType", false,
                                nodeType.empty() ? Translate(L"unknown")
                                                 : TranslateInDomain("xsd", L"enum:nodeType", nodeType.c_str()),
                                true, false);
        if (ContentHasAttribute(*element, L"vywidget"))
            properties.emplace_back(ZelProperty::TextType, std::wstring(L"vywidget"), "vywidget", false,
                                    ContentAttributeOf(*element, L"vywidget"), true, false);
    }
    GetNamesList().updateContent();
    GetNamesList().repaint();
    // For a null row or one without an element the lists are still empty here, so the call clears
    // the display.
    properties_->SetProperties(properties);
}

// Replaces everything inside the element by the text from the dialog. A result other than 1 leaves
// the element untouched.
void ContentView::EditNodeContent(ZelXMLTreeViewItem* row)
{
    DOMElement* element = row != nullptr ? row->GetNode() : nullptr;
    if (element == nullptr)
        return;
    ZelNodeContentDialog dialog;
    const std::wstring name = ContentWideText(element->getTagName());
    dialog.SetLabelText(juce::String((Translate(L"Content of :") + name).c_str()));
    // getTextContent joins the text of all descendants, so the dialog also shows text that lies in
    // child elements.
    dialog.SetText(juce::String(ContentWideText(element->getTextContent()).c_str()));
    if (GetModalService().RunDialog(dialog, juce::String(Translate(L"Write node content").c_str()), false) != 1)
        return;
    if (row->getNumSubItems() > 0)
    {
        // The text replaces the child elements: their rows go.
        properties_->FlushEdits();
        clipboard_.Clear();
        // The row itself survives and may go on being the one shown; just rows below it are
        // forgotten.
        if (propertiesRow_ != nullptr && propertiesRow_ != row && propertiesRow_->IsBelowOrSame(*row))
            propertiesRow_ = nullptr;
        // The child rows point to elements that setTextContent removes from the document, so they
        // are deleted first.
        row->clearSubItems();
    }
    const VyXMLChConv text(dialog.GetText().toWideCharPointer());
    element->setTextContent(text.GetXMLCh());
    if (content_ != nullptr)
        content_->SetModified(true);
    row->UpdateSummary();
    // Iterates over a copy, because a listener may add or remove listeners while it is being
    // called.
    const std::vector<ContentViewListener*> listeners = listeners_;
    for (ContentViewListener* listener : listeners)
        listener->NodeContentEdited(item_, row);
}

ZelXMLTreeViewItem* ContentView::GetRootRow() const
{
    return root_.get();
}

ZelXMLTreeViewItem* ContentView::GetSelectedRow() const
{
    // With nothing selected the tree returns null, which the cast passes on.
    return dynamic_cast<ZelXMLTreeViewItem*>(top_->GetTree().getSelectedItem(0));
}

ZelXMLTreeViewItem* ContentView::GetPropertiesRow() const
{
    return propertiesRow_;
}

const std::vector<std::wstring>& ContentView::GetAllowedNames() const
{
    return allowedNames_;
}

const ZelContentClipboard& ContentView::GetClipboard() const
{
    return clipboard_;
}

const SchemaModel& ContentView::GetSchemaModel() const
{
    return schema_;
}

juce::Label& ContentView::GetSchemaLabel()
{
    return *schemaLabel_;
}

ZelContentViewTopComponent& ContentView::GetTopComponent()
{
    return *top_;
}

juce::TreeView& ContentView::GetTree()
{
    return top_->GetTree();
}

juce::ListBox& ContentView::GetNamesList()
{
    return top_->GetNamesList();
}

ZelPropertyPanel& ContentView::GetPropertyPanel()
{
    return *properties_;
}

juce::PopupMenu ContentView::BuildRowMenu(ZelXMLTreeViewItem* row) const
{
    const DOMElement* element = row != nullptr ? row->GetNode() : nullptr;
    const std::wstring nodeType = element != nullptr ? ContentAttributeOf(*element, L"nodeType") : std::wstring();
    // Editing takes three things: an element, an item with EI content, and a nodeType of exactly
    // "manual" or "external".
    const bool editable = element != nullptr && HasEiContent() && (nodeType == L"manual" || nodeType == L"external");
    juce::PopupMenu menu;
    AddContentMenuEntry(menu, kMenuEdit, L"Edit", ContentKeyEdit(), editable);
    AddContentMenuEntry(menu, kMenuCopy, L"Copy", ContentKeyCopy(), ZelContentClipboard::CanCopyOrCut(row));
    AddContentMenuEntry(menu, kMenuCut, L"Cut", ContentKeyCut(), ZelContentClipboard::CanCopyOrCut(row));
    AddContentMenuEntry(menu, kMenuPaste, L"Paste", ContentKeyPaste(), clipboard_.CanPaste(row));
    AddContentMenuEntry(menu, kMenuPasteBefore, L"Paste before", ContentKeyPasteBefore(),
                        clipboard_.CanPasteBefore(row));
    return menu;
}

void ContentView::resized()
{
    constexpr int labelHeight = 28;
    schemaLabel_->setBounds(0, 0, getWidth(), labelHeight);
    juce::Component* parts[] = {top_.get(), bar_.get(), properties_.get()};
    // The label's 28 pixels are taken off first. In a view only 20 high the rest would be -8, so
    // it is held at 0.
    layout_.layOutComponents(parts, 3, 0, labelHeight, getWidth(), std::max(0, getHeight() - labelHeight), true,
                             true);
}

void ContentView::mouseDown(const juce::MouseEvent&)
{
}

void ContentView::mouseUp(const juce::MouseEvent& event)
{
    if (!IsEventOverTree(event))
        return;
    // Listeners hear of the activation for a click on empty tree space too. They may change the
    // view's item, so the row is looked up after they have run.
    std::vector<ContentViewListener*> listeners = listeners_;
    for (ContentViewListener* listener : listeners)
        listener->ItemActivated(item_);

    juce::TreeView& tree = GetTree();
    const int y = event.getEventRelativeTo(&tree).getPosition().y;
    auto* row = dynamic_cast<ZelXMLTreeViewItem*>(tree.getItemAt(y));
    // Goes on only when the row under the pointer is the selected one, since the menu's clipboard
    // commands act on the selection.
    if (row == nullptr || row != GetSelectedRow())
        return;
    // On mouse up JUCE still reports the button that was just released.
    if (event.mods.isRightButtonDown())
    {
        const int entry = GetModalService().ShowMenu(BuildRowMenu(row));
        RunMenuEntry(entry, row);
        return;
    }
    if (!event.mods.isLeftButtonDown())
        return;
    // Copied again, because the listeners called above may have changed the list.
    listeners = listeners_;
    for (ContentViewListener* listener : listeners)
        listener->NodeClicked(row, event.mods.getRawFlags());
}

void ContentView::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!IsEventOverTree(event) || !event.mods.isLeftButtonDown())
        return;
    ZelXMLTreeViewItem* row = GetSelectedRow();
    if (row == nullptr)
        return;
    const std::vector<ContentViewListener*> listeners = listeners_;
    for (ContentViewListener* listener : listeners)
        listener->NodeDoubleClicked(row);
}

// Delete and Backspace are handed to the listeners, which may get a null row, and nothing is
// removed here. For other keys done tells whether something happened, and the alert sounds if not,
// for instance for a refused paste or for Escape with an empty clipboard. The key counts as used
// either way.
bool ContentView::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        ZelXMLTreeViewItem* row = GetSelectedRow();
        const std::vector<ContentViewListener*> listeners = listeners_;
        for (ContentViewListener* listener : listeners)
            listener->DeleteRequested(row, key.getModifiers().getRawFlags());
        return true;
    }
    bool done = false;
    if (code == juce::KeyPress::escapeKey && !clipboard_.IsEmpty())
    {
        clipboard_.Clear();
        done = true;
    }
    else if (key == ContentKeyCut())
        done = TakeIntoClipboard(true);
    else if (key == ContentKeyCopy())
        done = TakeIntoClipboard(false);
    else if (key == ContentKeyPaste())
        done = Paste(false);
    else if (key == ContentKeyPasteBefore())
        done = Paste(true);
    if (!done)
        PlayContentViewAlert(*this);
    return true;
}

int ContentView::getNumRows()
{
    return static_cast<int>(allowedNames_.size());
}

void ContentView::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Guards the index into allowedNames_, which ShowNodeProperties and Rebuild empty and refill.
    if (row < 0 || row >= getNumRows())
        return;
    PaintRowBackground(g, &GetNamesList(), row, width, height, selected, true);
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    // The font follows the row height: a row of 20 pixels gets a 14 pixel font.
    g.setFont(juce::Font(static_cast<float>(height) * 0.7f));
    const std::wstring name = TranslateInDomain("xsd", L"element", allowedNames_[static_cast<size_t>(row)].c_str());
    g.drawText(juce::String(name.c_str()), 2, 0, std::max(0, width - 2), height, juce::Justification::centredLeft,
               true);
}

void ContentView::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    if (row < 0 || row >= getNumRows())
        return;
    // Copied because a listener may cause ShowNodeProperties to run, which clears allowedNames_
    // and would invalidate a reference into it.
    const std::wstring name = allowedNames_[static_cast<size_t>(row)];
    ZelXMLTreeViewItem* selected = GetSelectedRow();
    // Drops the mouse button bits, so listeners see just keys such as Shift and Ctrl.
    const int modifiers = event.mods.withoutMouseButtons().getRawFlags();
    const std::vector<ContentViewListener*> listeners = listeners_;
    for (ContentViewListener* listener : listeners)
        listener->NodeNamePicked(selected, name, modifiers);
}

void ContentView::PropertyChanged(ZelProperty& property)
{
    // An edit without a row in the current tree is dropped without touching the document.
    if (propertiesRow_ == nullptr || !IsStillInTree(propertiesRow_))
        return;
    propertiesRow_->SetAttribute(Utf8ToUtf16(property.GetBaseKey()), AttributeTextOfProperty(property));
    if (content_ != nullptr)
        content_->SetModified(true);
}

// Takes over the caller's reference and releases the one held before. Rows of the old content must
// be deleted beforehand, since they point into its document. Passing null also unloads the schema.
void ContentView::SetContent(KelXMLContent* content)
{
    if (content_ != nullptr)
        content_->Release();
    content_ = content;
    if (content_ == nullptr)
        schema_.Reset();
}

// The order matters: first the borrowed pointers are cleared, then the tree lets go of the root,
// and last the root is deleted together with the rows below it.
void ContentView::DeleteRows()
{
    clipboard_.Clear();
    propertiesRow_ = nullptr;
    GetTree().setRootItem(nullptr);
    root_.reset();
}

// Edit works on the given row, the other commands on the selected one. Both are the same here
// because mouseUp has compared them before opening the menu.
void ContentView::RunMenuEntry(int entry, ZelXMLTreeViewItem* row)
{
    switch (entry)
    {
    case kMenuEdit:
        EditNodeContent(row);
        break;
    case kMenuCut:
        TakeIntoClipboard(true);
        break;
    case kMenuCopy:
        TakeIntoClipboard(false);
        break;
    case kMenuPaste:
        Paste(false);
        break;
    case kMenuPasteBefore:
        Paste(true);
        break;
    default:
        break;
    }
}

bool ContentView::TakeIntoClipboard(bool cut)
{
    return clipboard_.Take(GetSelectedRow(), cut);
}

// Pastes into the selected row, or in front of it when before is set. A copy inserts a clone and
// makes a new row for it, so the same copy can be pasted again; a cut moves the element along with
// its existing row and empties the clipboard.
bool ContentView::Paste(bool before)
{
    ZelXMLTreeViewItem* selected = GetSelectedRow();
    if (before ? !clipboard_.CanPasteBefore(selected) : !clipboard_.CanPaste(selected))
        return false;
    auto* source = dynamic_cast<ZelXMLTreeViewItem*>(clipboard_.GetRow());
    DOMElement* target = selected->GetNode();
    // Pasting before a row makes its parent the target. The root row has no parent, so nothing can
    // be pasted before it.
    auto* targetParentRow = before ? dynamic_cast<ZelXMLTreeViewItem*>(selected->getParentItem()) : selected;
    if (source == nullptr || source->GetNode() == nullptr || target == nullptr || targetParentRow == nullptr ||
        content_ == nullptr)
        return false;
    DOMNode* targetParent = before ? target->getParentNode() : target;
    if (targetParent == nullptr)
        return false;

    if (!clipboard_.IsCut())
    {
        DOMElement* clone = CloneContentElement(*content_, *source->GetNode());
        if (clone == nullptr)
            return false;
        // With null as reference node insertBefore appends. The clone has to be in the document
        // before AddNodeRow, which may build the parent's rows from it.
        targetParent->insertBefore(clone, before ? target : nullptr);
        content_->SetModified(true);
        AddNodeRow(clone, targetParentRow, before ? selected : nullptr, true);
        return true;
    }

    // A cut element moves with its row; the target's rows are made before the move so the row is kept.
    if (targetParentRow->getNumSubItems() == 0)
        targetParentRow->MakeChildRows();
    DOMElement* moved = source->GetNode();
    if (DOMNode* oldParent = moved->getParentNode())
        oldParent->removeChild(moved);
    targetParent->insertBefore(moved, before ? target : nullptr);
    content_->SetModified(true);
    clipboard_.Clear();
    // False detaches the row without deleting it, as the same row is added to its new parent next.
    if (juce::TreeViewItem* oldParentRow = source->getParentItem())
        oldParentRow->removeSubItem(source->getIndexInParent(), false);
    // The index is read after the row has been taken out. With rows A, B, C and A pasted before C,
    // C is then at 1 and the result is B, A, C; the earlier index 2 would have put A behind C.
    targetParentRow->addSubItem(source, before ? selected->getIndexInParent() : -1);
    return true;
}

// The view hears its own mouse events as well as the tree's, so the origin is checked first. The
// position test then rejects a button released outside the tree after a drag.
bool ContentView::IsEventOverTree(const juce::MouseEvent& event) const
{
    juce::TreeView& tree = top_->GetTree();
    if (event.eventComponent != &tree && !tree.isParentOf(event.eventComponent))
        return false;
    return tree.getLocalBounds().contains(event.getEventRelativeTo(&tree).getPosition());
}

// Searches depth first with its own stack and does not create rows. A nodeid that is missing or
// does not begin with a number reads as 0.
ZelXMLTreeViewItem* ContentView::FindExistingRow(int nodeId) const
{
    if (root_ == nullptr)
        return nullptr;
    std::vector<ZelXMLTreeViewItem*> pending{root_.get()};
    while (!pending.empty())
    {
        ZelXMLTreeViewItem* row = pending.back();
        pending.pop_back();
        if (row->GetNode() != nullptr && ContentLeadingNumber(ContentAttributeOf(*row->GetNode(), L"nodeid")) == nodeId)
            return row;
        // Pushed from last to first so that the first child is popped first, which visits the rows
        // in document order.
        for (int i = row->getNumSubItems() - 1; i >= 0; --i)
        {
            if (auto* child = dynamic_cast<ZelXMLTreeViewItem*>(row->getSubItem(i)))
                pending.push_back(child);
        }
    }
    return nullptr;
}

// Reads the row itself, so the pointer must still be valid. That is why propertiesRow_ is set to
// null wherever its row is deleted.
bool ContentView::IsStillInTree(const ZelXMLTreeViewItem* row) const
{
    return root_ != nullptr && row != nullptr && row->IsBelowOrSame(*root_);
}

// Gives 0 when there is no item, when it is of another kind, or when it has no server object or
// row, so the callers treat all of these as no.
int ContentView::GetItemRecordValue(int position) const
{
    if (item_ == nullptr || item_->GetKind() != kContentViewEiKind)
        return 0;
    const SOBase* object = item_->GetServerObject();
    const vys__array* row = object != nullptr ? object->GetRow() : nullptr;
    return row != nullptr ? row->GetInt(position) : 0;
}
