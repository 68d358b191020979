/*
 * Joins the content panel and the insertion-point bar to the host document. Selection changes
 * arrive in SelectionChanged, which finds the EI of the selected frames, selects it in the list
 * and sets the buttons; in return the panel calls back through its document interface to place
 * nodes, tag frames and assign them to an EI. Events of the tag utilities and the content manager
 * are passed on to the panel. The static entry points reach the open palette through one global
 * pointer and do nothing while it is null. The text target kept by SelectionChanged is shared with
 * the insertion-point label and the next/previous search, so it must be stored before either of
 * them reads it.
 */
#include "ui/panels/ZelContentPalette.h"

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonclient/Content/KelXMLContent.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "common/VyFileUtils.h"
#include "common/VyUrlOpener.h"
#include "commonZi/KelContentUpdater.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/documents/IDocument.h"
#include "host/text/ITextModelCmds.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "soap/Commands/SCGetObjectPreview.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCExportGroup.h"
#include "soap/Commands/SDExportParam.h"
#include "ui/shell/orders/KelODepositarPagina.h"
#include "ui/toolkit/ZelErrorManager.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPageItem.h"
#include "common/VyLogger.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "commonZi/ZiDocument.h"
#include "host/commands/CmdUtils.h"
#include "host/database/IDataBase.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ISelectionData.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/TextRange.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "session/ZelPrivileges.h"
#include "soap/Commands/SOBase.h"
#include "ui/browser/ZelCacheItems.h"
#include "ui/browser/ZelItem.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ZelContentMainComp.h"
#include "ui/panels/ZelEiCreation.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// PostInit leaves the palette disabled for a user without this privilege.
constexpr int kContentPalettePrivilege = 1084;
// Serves both as the item kind in the list and cache and as the content type of a KelXMLContent,
// so the same value is compared with GetKind() and GetType().
constexpr int kContentPaletteEiKind = 6;
constexpr int kContentPaletteMinWidth = 165;
constexpr int kContentPaletteMinHeight = 325;

// Node kinds as GetNodeKind returns them. Text goes into a text selection, image and math are
// placed in a frame and tagged, and geometry tags the frame without placing content.
constexpr int kContentPaletteTextNode = 2;
constexpr int kContentPaletteImageNode = 3;
constexpr int kContentPaletteMathNode = 5;
constexpr int kContentPaletteGeometryNode = 8;

// Set by the constructor and cleared by the destructor of the same palette. The static functions
// test it first, because hooks may fire while no palette is open.
ZelContentPalette* gContentPalette = nullptr;

/** The node id of a node being placed; an ERROR line quotes a "nodeid" that is no whole number. */
std::optional<int> PlacedNodeId(const XERCES_CPP_NAMESPACE::DOMElement* node);

/** The object id a tag records: an EI's id as the open documents record it. */
int PlacedObjectId(const KelXMLContent& content)
{
    return content.GetType() == kContentPaletteEiKind
               ? KelDocument::GetExtraEiIdInOpenDocuments(content.GetObjectId(), 1)
               : content.GetObjectId();
}

/** The node's "nodeid" when it is a whole decimal number ("C" locale, optional minus sign). */
std::optional<int> ParseContentPaletteNodeId(const XERCES_CPP_NAMESPACE::DOMElement* node)
{
    // A missing attribute reads as an empty string in the DOM, so it ends as "no number" through
    // the empty test below.
    const std::wstring wide = VyXMLChConv(node->getAttribute(u"nodeid")).GetWideText();
    std::string text;
    for (const wchar_t c : wide) {
        // Refused before the narrowing cast, which could otherwise turn a foreign character into a
        // digit: U+0131 cut to one byte is 0x31, the digit 1.
        if (c < 0 || c > 127)
            return std::nullopt;
        text.push_back(static_cast<char>(c));
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end must be compared too:
    // "12a" yields 12 but stops early and is refused. " 7" and "+7" fail at the first character,
    // and a value too large for int reports an error. "-5" is accepted.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int> PlacedNodeId(const XERCES_CPP_NAMESPACE::DOMElement* node)
{
    const std::optional<int> nodeId = ParseContentPaletteNodeId(node);
    if (!nodeId)
        LogErrorFormatted(L"content palette: the node id \"{}\" is not a number; the node is not placed",
                          VyXMLChConv(node->getAttribute(u"nodeid")).GetWideText());
    return nodeId;
}

// Registration ids of the three order hooks; 0 stands for "not registered".
struct ContentPaletteHookIds
{
    int refreshIfOpen = 0;
    int rerunQuery = 0;
    int showEi = 0;
};
ContentPaletteHookIds gContentPaletteHooks;

/** The text target of the selection when it is a text selection, else null. */
hs::InterfacePtr<hs::ITextTarget> QueryContentPaletteTextTarget(hs::IPMUnknown* selection)
{
    // The kind is tested first because a frame selection has no text range to work on; callers
    // take the null result as "no text selected".
    const hs::InterfacePtr<hs::ISelectionData> data(selection, hs::IID_ISELECTIONDATA);
    if (!data || data->Get().kind != hs::SelectionState::Kind::kText)
        return hs::InterfacePtr<hs::ITextTarget>();
    return hs::InterfacePtr<hs::ITextTarget>(data->GetConcreteSelection(hs::SelectionState::Kind::kText),
                                             hs::IID_ITEXTTARGET);
}

std::unique_ptr<juce::TextButton> MakeContentPaletteButton(const char* id, const wchar_t* label,
                                                           juce::Button::Listener* listener)
{
    auto button = std::make_unique<juce::TextButton>(juce::String(Translate(label).c_str()));
    button->setComponentID(id);
    // With both focus settings off, a click on the button leaves the keyboard focus where it was.
    button->setWantsKeyboardFocus(false);
    button->setMouseClickGrabsKeyboardFocus(false);
    button->addListener(listener);
    return button;
}

} // namespace

// The child components are built before the listeners are registered, because the callbacks use
// contentComp_, itemsView_ and insertionPoints_ without a null test.
ZelContentPalette::ZelContentPalette()
{
    setOpaque(true);
    // Stays disabled until PostInit has checked the login mode and the privilege.
    setEnabled(false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    gContentPalette = this;

    insertionPoints_ = std::make_unique<ZelInsertionPointsMainComp>();
    addAndMakeVisible(*insertionPoints_);
    copyEiButton_ = MakeContentPaletteButton("copyeiButton", L"Copy EI", this);
    addAndMakeVisible(*copyEiButton_);
    pasteEiButton_ = MakeContentPaletteButton("pasteeiButton", L"Paste EI", this);
    addAndMakeVisible(*pasteEiButton_);
    previewEiButton_ = MakeContentPaletteButton("previeweiButton", L"Preview EI", this);
    // Added hidden, unlike the other buttons; ItemSelected shows it once an EI with an export
    // group is selected.
    addChildComponent(*previewEiButton_);
    contentComp_ = std::make_unique<ZelContentMainComp>("IDContentComp");
    addAndMakeVisible(*contentComp_);
    contentComp_->SetDocumentImpl(this);
    // Points into the panel, which owns the view, so it is valid just as long as contentComp_.
    itemsView_ = &contentComp_->GetItemsView();

    if (const hs::InterfacePtr<IZelTagUtils> tagUtils{QuerySessionWorkspaceInterface<IZelTagUtils>()})
        tagUtils->AddListener(this);
    if (const hs::InterfacePtr<IZelContentManager> contentManager{
            QuerySessionWorkspaceInterface<IZelContentManager>()})
        contentManager->AddListener(this);
    itemsView_->AddListener(this);
    insertionPoints_->AddListener(this);

    // When the manager does not take the registration, the late step is run here at once, so it is
    // not lost. The flag also tells the destructor whether there is a registration to undo.
    postInitRegistered_ = VyPostInitManager::GetInstance().Register(this);
    if (!postInitRegistered_)
        PostInit();
}

// Undoes the constructor's registrations while the child components still exist: itemsView_ lies
// inside contentComp_, and members are destroyed after this body.
ZelContentPalette::~ZelContentPalette()
{
    if (postInitRegistered_)
        VyPostInitManager::GetInstance().Unregister(this);
    if (const hs::InterfacePtr<IZelTagUtils> tagUtils{QuerySessionWorkspaceInterface<IZelTagUtils>()})
        tagUtils->RemoveListener(this);
    if (const hs::InterfacePtr<IZelContentManager> contentManager{
            QuerySessionWorkspaceInterface<IZelContentManager>()})
        contentManager->RemoveListener(this);
    itemsView_->RemoveListener(this);
    insertionPoints_->RemoveListener(this);
    // The test keeps a newer palette registered if one was created before this one is destroyed.
    if (gContentPalette == this)
        gContentPalette = nullptr;
    // Detaches the panel, so that nothing it does during its own destruction calls back into a
    // palette that is already half gone.
    contentComp_->SetDocumentImpl(nullptr);
}

ZelContentPalette* ZelContentPalette::GetInstance()
{
    return gContentPalette;
}

void ZelContentPalette::RefreshIfOpen()
{
    if (gContentPalette == nullptr)
        return;
    gContentPalette->contentComp_->ReloadContent();
    OrderHooks::PublishActiveSelection();
}

void ZelContentPalette::RerunQuery()
{
    if (gContentPalette != nullptr)
        gContentPalette->RerunContentQuery();
}

// Leaves a different query chosen by the user alone. The query runs again before SelectEi, so that
// the selection is made after the rerun and not before it.
void ZelContentPalette::ShowEi(int eiId)
{
    ZelContentPalette* palette = gContentPalette;
    if (palette == nullptr || !palette->contentComp_->IsContentQuerySelected())
        return;
    palette->contentComp_->RerunQuery();
    palette->SelectEi(eiId);
}

// Brings the palette in line with a new host selection. The order counts: the EI is selected
// before the buttons are set, and the text target is stored before the label is built from it.
void ZelContentPalette::SelectionChanged(hs::IPMUnknown* selection)
{
    hs::UIDList frames;
    GetSelectedFrames(frames);
    int eiType = 0;
    // A common EI of 0 or -1 makes SelectEi clear the tab's selection instead of choosing an item.
    SelectEi(GetCommonStoredEi(frames, eiType));
    // Comes after SelectEi because enabling has an effect only while the shown item is an editable
    // EI; set earlier, it would be judged by the previous item.
    contentComp_->SetAddEnabled(!frames.IsEmpty());
    contentComp_->SetRemoveEnabled(!frames.IsEmpty());
    // Both arrows start disabled and come back below when there is a text target, the starting
    // point that GoToInsertionPoint needs.
    insertionPoints_->EnablePrevious(false);
    insertionPoints_->EnableNext(false);

    ZiDocument front;
    const hs::UIDRef document = front.UseActiveDocument() ? front.GetUIDRef() : hs::UIDRef();
    // The query runs again only when the front document differs from the last one seen. An empty
    // reference stands for "no document", so the change from a document to none counts as well,
    // once.
    if (document != frontDocument_) {
        RerunContentQuery();
        frontDocument_ = document;
    }

    textTarget_ = QueryContentPaletteTextTarget(selection);
    UpdateInsPointLabel();
    if (textTarget_) {
        insertionPoints_->EnablePrevious(true);
        insertionPoints_->EnableNext(true);
    }
}

// Selects the cached EI in the list and runs the same steps as a user's pick. An id of 0 or -1, or
// one the cache does not know, just deselects the current tab. Find's reference is given back at
// the end on both paths.
void ZelContentPalette::SelectEi(int eiId)
{
    ZelItem* found = eiId != 0 && eiId != -1 ? ZelCacheItems::GetInstance().Find(eiId, kContentPaletteEiKind)
                                              : nullptr;
    // An EI that is already selected is left as it is, which avoids loading its content again on a
    // selection change within the same EI.
    if (found == nullptr || itemsView_->GetSelectedItem() != found) {
        itemsView_->DeselectCurrentTab();
        if (found != nullptr) {
            itemsView_->SelectItem(kContentPaletteEiKind, 0, found->GetCEId(), found->GetId(), false);
            // Passes the view's own item, not the one found: ItemSelected keeps the pointer
            // without retaining it, while the reference to the found item is released below.
            ItemSelected(itemsView_->GetSelectedItem());
        }
    }
    if (found != nullptr)
        found->Release();
}

// Shows the EI of the insertion point directly before the caret, or an empty label when there is
// no text target, no point or no cached EI.
void ZelContentPalette::UpdateInsPointLabel()
{
    std::wstring label;
    const hs::int32 caret = textTarget_ ? textTarget_->GetStart() : 0;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionWorkspaceInterface<IZelTagUtils>());
    // The attribute is read from the character before the caret: with the caret at 5 it is index
    // 4. At 0 there is no such character, hence the test for greater than zero.
    if (caret > 0 && tagUtils) {
        const hs::InterfacePtr<hs::ITextModel> model(textTarget_->QueryTextModel());
        const hs::InterfacePtr<IZelInsPointDataAttr> point(
            model ? tagUtils->QueryInsPointAttribute(model.get(), caret - 1) : nullptr);
        const hs::int32 eiId = point ? point->GetId() : 0;
        if (ZelItem* ei = eiId != 0 ? ZelCacheItems::GetInstance().Find(eiId, kContentPaletteEiKind) : nullptr) {
            // The pattern comes from the translations and is checked only at run time, so a faulty
            // one throws. It then leaves a log line and an empty label, and the item is still
            // released after the handler.
            try {
                label = fmt::format(fmt::runtime(Translate(L"EI {:d} ")), eiId) + ei->GetName();
            } catch (const fmt::format_error& error) {
                LogErrorCString("content palette: insertion-point label: {}", error.what());
            }
            ei->Release();
        }
    }
    insertionPoints_->SetEiName(juce::String(label.c_str()));
}

// Searches from the caret through the user-accessible stories in a ring and puts the caret behind
// the first point found. With three stories and the caret in story 1, forward visits 1, 2, 0 and
// then 1 again from its beginning; backward visits 1, 0, 2 and 1 again from its end. Without a hit
// the selection stays unchanged.
void ZelContentPalette::GoToInsertionPoint(bool forward)
{
    if (!textTarget_)
        return;
    const hs::UIDRef story = textTarget_->GetTextModelRef();
    hs::int32 position = textTarget_->GetStart();
    // A hit at index 7 leaves the caret at 8. Going back therefore starts one character earlier,
    // at the point itself instead of behind it.
    if (!forward && position > 0)
        --position;
    hs::IDataBase* database = story.GetDataBase();
    const hs::InterfacePtr<hs::IStoryList> stories(
        database != nullptr ? hs::UIDRef(database, database->GetRootUID()) : hs::UIDRef(), hs::IID_ISTORYLIST);
    const hs::int32 count = stories ? stories->GetUserAccessibleStoryCount() : 0;
    hs::int32 start = -1;
    for (hs::int32 i = 0; i < count; ++i)
        if (stories->GetNthUserAccessibleStoryUID(i) == story.GetUID())
            start = i;
    // Also covers an empty or unavailable story list. Past this line count is at least 1, which
    // the modulo below relies on.
    if (start < 0)
        return;
    hs::int32 current = start;
    bool wrapped = false;
    for (;;) {
        const hs::UIDRef currentStory(story.GetDataBase(), stories->GetNthUserAccessibleStoryUID(current));
        const hs::InterfacePtr<hs::ITextModel> model(currentStory, hs::IID_ITEXTMODEL);
        // The last character of the story is left out of the range. A missing model or a story of
        // one character gives 0 and is skipped by the test below.
        const hs::int32 end = model ? model->TotalLength() - 1 : 0;
        ZelInsPointIterator points(hs::TextRange(currentStory, 0, std::max(end, 0)));
        points.SetPosition(position);
        if (end > 0 && (forward ? points.Next(false) : points.Previous(false))) {
            // The caret goes one behind the point, the place where UpdateInsPointLabel finds it
            // again by looking at caret - 1.
            const hs::int32 after = points.GetCurrentPosition() + 1;
            ZelDocContentUpdater::DeselectAll();
            const hs::InterfacePtr<hs::ITextSelectionSuite> text(hs::selection::ActiveSelection(),
                                                                 hs::IID_ITEXTSELECTIONSUITE);
            if (text)
                text->SetTextSelection(currentStory, after, after);
            return;
        }
        // The starting story is visited twice: first from the caret onwards, then from its far end
        // for the part not yet searched. After the second visit the ring is complete, and without
        // this test the loop would not end.
        if (wrapped && current == start)
            return;
        // Adding count before subtracting keeps the index from going negative: from 0 with three
        // stories, going back gives (0 + 3 - 1) % 3 = 2. With a single story both directions lead
        // back to it at once, which sets wrapped.
        current = forward ? (current + 1) % count : (current + count - 1) % count;
        if (current == start)
            wrapped = true;
        // The caret position has a meaning only in the first story. The following ones are
        // searched from 0 going forward and from their last position going back.
        position = 0;
        if (!forward) {
            const hs::InterfacePtr<hs::ITextModel> previous(
                hs::UIDRef(story.GetDataBase(), stories->GetNthUserAccessibleStoryUID(current)), hs::IID_ITEXTMODEL);
            position = previous ? std::max(previous->TotalLength() - 1, 0) : 0;
        }
    }
}

void ZelContentPalette::HighlightNode(bool hasTag, int contentType, int objectId, int nodeId, bool flag,
                                      bool editable)
{
    if (gContentPalette != nullptr)
        gContentPalette->contentComp_->HighlightNode(hasTag, contentType, objectId, nodeId, flag, editable);
}

// Walks the contents of the EIs in the list and returns true as soon as the user chooses to stop.
// False means that the walk ran to its end or that there is no content manager; an EI without
// content is passed over.
bool ZelContentPalette::FindUnplacedNodes(const std::function<bool(int eiId, int nodeId)>& hasTag)
{
    const hs::InterfacePtr<IZelContentManager> manager(QuerySessionWorkspaceInterface<IZelContentManager>());
    if (!manager)
        return false;
    const std::vector<ZelItem*> eis = itemsView_->GetItemsOfKind(kContentPaletteEiKind, 0);
    for (const ZelItem* ei : eis) {
        const int eiId = ei->GetId();
        KelXMLContent* content = manager->GetContent(kContentPaletteEiKind, eiId, true, false);
        if (content == nullptr)
            continue;
        const XERCES_CPP_NAMESPACE::DOMDocument* document = content->GetDocument();
        // The result is kept in a variable so that the content is released before the method
        // returns, on either answer.
        const bool stopped = document != nullptr && document->getDocumentElement() != nullptr &&
                             AskForUnplacedNodes(document->getDocumentElement(), eiId, hasTag);
        content->Release();
        if (stopped)
            return true;
    }
    return false;
}

// The callback holds the verification by reference, which is enough because it is used only during
// this call.
bool ZelContentPalette::FindUnplacedNodes(const ZelDocContentUpdater& verification)
{
    return FindUnplacedNodes([&verification](int eiId, int nodeId) { return verification.HasTag(eiId, nodeId); });
}

// Checks the element first and then its children, depth first. True means "stop" and is handed up
// through the recursion, so no further question follows. Only text and image nodes are asked
// about; other kinds are passed through to their children.
bool ZelContentPalette::AskForUnplacedNodes(const XERCES_CPP_NAMESPACE::DOMElement* element, int eiId,
                                            const std::function<bool(int eiId, int nodeId)>& hasTag)
{
    const int kind = GetNodeKind(element->getAttribute(u"nodeType"));
    if (kind == kContentPaletteTextNode || kind == kContentPaletteImageNode) {
        // A node without a readable id is looked up as node 0.
        const int nodeId = ParseContentPaletteNodeId(element).value_or(0);
        if (!hasTag(eiId, nodeId)) {
            // The EI and the node are shown before the question, so that the user can see which
            // node "this node" is.
            SelectEi(eiId);
            HighlightNode(true, kContentPaletteEiKind, eiId, nodeId, false, false);
            if (AskYesNo(2, juce::String(Translate(L"Zel").c_str()),
                         juce::String(Translate(L"This node has no box or text.\nDo you want to continue?").c_str())) != 1)
                return true;
        }
    }
    for (const XERCES_CPP_NAMESPACE::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        if (AskForUnplacedNodes(child, eiId, hasTag))
            return true;
    return false;
}

void ZelContentPalette::RegisterOrderHooks()
{
    // One id stands for all three, since they are registered and unregistered together; a second
    // call changes nothing.
    if (gContentPaletteHooks.refreshIfOpen != 0)
        return;
    // The callbacks capture no palette. They go through the static functions, which look up the
    // open one at the time of the call, so the hooks may outlive a palette.
    gContentPaletteHooks.refreshIfOpen = OrderHooks::RefreshIfOpen.Register([] { RefreshIfOpen(); });
    gContentPaletteHooks.rerunQuery = OrderHooks::RerunQuery.Register([] { RerunQuery(); });
    gContentPaletteHooks.showEi = OrderHooks::ShowEi.Register([](int eiId) { ShowEi(eiId); });
}

void ZelContentPalette::UnregisterOrderHooks()
{
    OrderHooks::RefreshIfOpen.Unregister(gContentPaletteHooks.refreshIfOpen);
    OrderHooks::RerunQuery.Unregister(gContentPaletteHooks.rerunQuery);
    OrderHooks::ShowEi.Unregister(gContentPaletteHooks.showEi);
    // Back to 0, which lets RegisterOrderHooks register again.
    gContentPaletteHooks = {};
}

ZelContentMainComp& ZelContentPalette::GetContentComp()
{
    return *contentComp_;
}

ZelInsertionPointsMainComp& ZelContentPalette::GetInsertionPoints()
{
    return *insertionPoints_;
}

juce::TextButton& ZelContentPalette::GetCopyEiButton()
{
    return *copyEiButton_;
}

juce::TextButton& ZelContentPalette::GetPasteEiButton()
{
    return *pasteEiButton_;
}

juce::TextButton& ZelContentPalette::GetPreviewEiButton()
{
    return *previewEiButton_;
}

// Raises each side to its minimum and has no upper limit: 100 by 400 becomes 165 by 400.
juce::Point<int> ZelContentPalette::ConstrainSize(int width, int height)
{
    return {std::max(width, kContentPaletteMinWidth), std::max(height, kContentPaletteMinHeight)};
}

void ZelContentPalette::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    copyEiButton_->setBounds(0, 2, 100, 20);
    pasteEiButton_->setBounds(105, 2, 100, 20);
    previewEiButton_->setBounds(width - 105, 2, 100, 20);
    // The 64 is the button row of 24 above plus the insertion-point bar of 40 below. At a height
    // of 325 the panel runs from 24 to 285 and the bar from 285 to 325.
    contentComp_->setBounds(0, 24, width, height - 64);
    insertionPoints_->setBounds(0, height - 40, width, 40);
}

// The leading "::" in the body picks the free function of the same name; without it the method
// would call itself without end.
int ZelContentPalette::UnassignSelection()
{
    ::UnassignSelection();
    return 0;
}

// Records the active document's id in the content and marks it modified. Without an active
// document the content stays untouched.
void ZelContentPalette::MarkContentUsed(KelXMLContent* content)
{
    if (content == nullptr)
        return;
    KelDocument document;
    if (!document.UseActiveDocument())
        return;
    content->AddDocumentId(document.GetDocumentId());
    content->SetModified(true);
}

// Chooses the way of placing from the selection and the node kind. A text selection takes text
// nodes; an item selection takes image, math and geometry nodes. Other pairings show a message and
// return false. A selection that offers neither suite returns true with nothing placed.
bool ZelContentPalette::PlaceNode(XERCES_CPP_NAMESPACE::DOMElement* node, const std::wstring& tagName,
                                  KelXMLContent* content)
{
    KelDocument document;
    if (node == nullptr || content == nullptr || !document.UseActiveDocument())
        return false;
    if (!node->hasAttribute(u"nodeType")) {
        // The Part's words, then what the user can do: the schema is not the user's to mend.
        const std::wstring text = Translate(L"Unable to determine the element's node type. Check the schema definition.") + L"\n\n" +
                                  Translate(L"This part of the article was not placed: its schema does not say what kind "
                                            L"of content it is. Ask the system administrator to check the schema of the "
                                            L"article's type.");
        ShowMessageBox(2, juce::String(Translate(L"Zel").c_str()), juce::String(text.c_str()));
        return false;
    }
    const int kind = GetNodeKind(node->getAttribute(u"nodeType"));
    hs::IPMUnknown* selection = hs::selection::ActiveSelection();
    const hs::InterfacePtr<IVyKelTextSuite> text(selection, IVyKelTextSuite::kDefaultIID);
    // The text selection decides first: with text selected, a node of another kind is refused here
    // and the item suite is not tried.
    if (text && text->HasTextSelection()) {
        if (kind == kContentPaletteTextNode)
            return PlaceInText(*text, node, tagName, content);
        ShowMessageBox(2, juce::String(Translate(L"Zel").c_str()),
                       juce::String(Translate(L"This node is not of type text").c_str()));
        return false;
    }
    if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID); items) {
        if (kind == kContentPaletteImageNode || kind == kContentPaletteMathNode)
            return PlaceInFrame(*items, node, tagName, content, true);
        // For geometry the frame itself is what the node stands for, so it is assigned and tagged
        // but receives no content.
        if (kind == kContentPaletteGeometryNode)
            return PlaceInFrame(*items, node, tagName, content, false);
        ShowMessageBox(2, juce::String(Translate(L"Zel").c_str()),
                       juce::String(Translate(L"This node is not of type image or geometry").c_str()));
        return false;
    }
    return true;
}

// Assigns the frame to the EI before placing anything, so a frame that belongs to another EI is
// refused while the text is still unchanged. The tag comes last, because it is applied to the
// selection that holds the placed content.
bool ZelContentPalette::PlaceInText(IVyKelTextSuite& text, XERCES_CPP_NAMESPACE::DOMElement* node,
                                    const std::wstring& tagName, KelXMLContent* content)
{
    if (text.IsCaret() != hs::kSuccess || text.SelectionHasTags() != hs::kSuccess)
        return false;
    hs::UIDRef frame;
    text.GetSelectionFrames(frame);
    if (!AssignFramesToEi(frame, content, false))
        return false;
    if (text.PlaceContentInSelection(content->GetDocument(), node, content) != hs::kSuccess)
        return false;
    const std::optional<int> nodeId = PlacedNodeId(node);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionWorkspaceInterface<IZelTagUtils>());
    if (!nodeId || !tagUtils)
        return false;
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
        tagUtils->CreateTagAttribute(tagName, *nodeId, content->GetType(), PlacedObjectId(*content)));
    return tag && text.ApplyTagToSelection(tag.get()) == hs::kSuccess;
}

// The frame counterpart of PlaceInText, in the same order: assign to the EI, place the content if
// asked, then tag. Works on a single free item.
bool ZelContentPalette::PlaceInFrame(IKelItemSuite& items, XERCES_CPP_NAMESPACE::DOMElement* node,
                                     const std::wstring& tagName, KelXMLContent* content, bool placeContent)
{
    if (items.IsSelectionEmpty() != hs::kSuccess)
        return true;
    if (!items.IsSingleFreeItem())
        return false;
    hs::UIDList selected;
    items.GetSelectedItems(selected);
    if (selected.IsEmpty())
        return false;
    const hs::UIDRef frame = selected.GetRef(0);
    // Whether the frame is inline decides which ownership rule AssignFramesToEi applies.
    if (!AssignFramesToEi(frame, content, ZiPageItem(frame).IsInline()))
        return false;
    if (placeContent) {
        KelDocument document;
        const int documentId = document.UseActiveDocument() ? document.GetDocumentId() : 0;
        if (items.PlaceContentInSelectedItem(content->GetDocument(), node, documentId, content) != hs::kSuccess)
            return false;
    }
    const std::optional<int> nodeId = PlacedNodeId(node);
    if (!nodeId)
        return false;
    // Holds the same four values that PlaceInText gives to its text tag: content type, object id
    // as the open documents record it, node id and tag name.
    KelTagCajaInfo info;
    info.SetObjectType(content->GetType());
    info.SetObjectId(PlacedObjectId(*content));
    info.SetTagIndex(*nodeId);
    info.SetTagName(tagName);
    items.AssignSelectedItem(info);
    return true;
}

// Works in two passes: collect the frames and check them, then write. A refusal therefore leaves
// no frame changed. Example for EI 12 and a target that is not inline: a free target is set to 12,
// and a threaded frame already in 12 stays as it is. A threaded frame of EI 9 refuses the whole
// call, unless its EI type is 1. Content that is not an EI is refused at once.
bool ZelContentPalette::AssignFramesToEi(const hs::UIDRef& frame, KelXMLContent* content, bool inlineTarget)
{
    if (content == nullptr || content->GetType() != kContentPaletteEiKind || frame.IsNull())
        return false;
    const ZiPageItem target(frame);
    const int eiId = KelDocument::GetExtraEiIdInOpenDocuments(content->GetObjectId(), 1);
    const KelDocument document(target.GetDocumentUIDRef());
    const int eiType = document.GetEiType(eiId);

    // Each frame once: the target's own (always taken) and those riding along (conditionally).
    std::vector<hs::UIDRef> own;
    std::vector<hs::UIDRef> along;
    // Looks in both lists before adding, so a frame already taken as the target's own does not
    // return as one riding along.
    const auto add = [&own, &along](std::vector<hs::UIDRef>& into, const hs::UIDRef& ref) {
        if (ref.IsNull() || std::find(own.begin(), own.end(), ref) != own.end() ||
            std::find(along.begin(), along.end(), ref) != along.end())
            return;
        into.push_back(ref);
    };
    // A group brings in its members; a frame inside a group brings in that group.
    if (target.IsGroup()) {
        std::vector<ZiPageItem> members;
        target.GetChildren(members, true);
        for (const ZiPageItem& member : members)
            add(own, member.GetUIDRef());
    } else if (ZiPageItem group; target.GetParentGroup(&group, true)) {
        add(own, group.GetUIDRef());
    }
    hs::UIDList thread(frame.GetDataBase());
    target.GetThreadFrames(thread);
    for (int i = 0; i < thread.Length(); ++i)
        add(own, thread.GetRef(i));
    add(own, frame);
    // With text selected, the frames found from the start of the selection to the end of the story
    // ride along, together with the frames that hold their anchors.
    const hs::InterfacePtr<hs::ITextTarget> textTarget = QueryContentPaletteTextTarget(hs::selection::ActiveSelection());
    if (target.IsTextFrame() && textTarget) {
        const hs::UIDRef story = textTarget->GetTextModelRef();
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        hs::UIDList cells(story.GetDataBase());
        if (model)
            CollectTextRangeFrames(story, textTarget->GetStart(), model->TotalLength(), cells, 1, 0, 0, 1);
        for (int i = 0; i < cells.Length(); ++i) {
            const ZiPageItem cell(cells.GetRef(i));
            add(along, cell.GetUIDRef());
            ZiPageItem anchor;
            if (cell.IsAnchored() && cell.GetAnchorFrame(anchor))
                add(along, anchor.GetUIDRef());
        }
    }
    if (ZiPageItem anchor; target.IsAnchored() && target.GetAnchorFrame(anchor))
        add(along, anchor.GetUIDRef());
    // A frame may be taken over when it has no EI or when its EI type is 1.
    const auto freeOrPageEi = [](const KelPageItem& item) {
        return item.GetStoredEiId() == 0 || item.GetEiType() == 1;
    };
    std::vector<hs::UIDRef> collected = own;
    // For a target that is not inline, an accompanying frame of another EI is quietly left out
    // here, while one of the target's own frames would refuse the call below. An inline target
    // takes them all, subject to the check-out test.
    for (const hs::UIDRef& ref : along)
        if (inlineTarget || freeOrPageEi(KelPageItem(ref)))
            collected.push_back(ref);

    for (const hs::UIDRef& ref : collected) {
        const KelPageItem item(ref);
        if (freeOrPageEi(item))
            continue;
        bool checkedOut = false;
        // Both results are needed: the query must succeed and must report the content as checked
        // out. A failed query counts as not checked out.
        if (inlineTarget && !(document.IsEiContentCheckedOut(item.GetStoredEiId(), checkedOut) && checkedOut)) {
            ShowMessageBox(3, juce::String(Translate(L"Zel").c_str()),
                           juce::String(Translate(L"The box contains information entity not checkout.").c_str()));
            return false;
        }
        if (!inlineTarget && item.GetStoredEiId() != eiId) {
            ShowMessageBox(3, juce::String(Translate(L"Zel").c_str()),
                           juce::String(Translate(L"The box belongs to another information entity.").c_str()));
            return false;
        }
    }
    // Reached only when no frame was refused. For a target that is not inline, the frames skipped
    // here already belong to this EI.
    for (const hs::UIDRef& ref : collected) {
        KelPageItem item(ref);
        if (inlineTarget || freeOrPageEi(item)) {
            item.SetEiId(eiId);
            item.SetEiType(eiType);
        }
    }
    return true;
}

void ZelContentPalette::PlaceNodeContent(XERCES_CPP_NAMESPACE::DOMElement* node, KelXMLContent* content)
{
    if (!PlaceContentOfNode(node, content))
        ShowContentNotPlaced();
}

// Takes one of two ways. A node whose first GRAPHIC child carries a "preview" attribute has that
// file fetched from the server and placed in the one selected frame; other nodes replace the
// selected text with their own.
bool ZelContentPalette::PlaceContentOfNode(XERCES_CPP_NAMESPACE::DOMElement* node, KelXMLContent* content)
{
    KelDocument document;
    hs::IPMUnknown* selection = hs::selection::ActiveSelection();
    if (node == nullptr || content == nullptr || !document.UseActiveDocument() || selection == nullptr)
        return false;
    const XERCES_CPP_NAMESPACE::DOMElement* graphic = node->getFirstElementChild();
    while (graphic != nullptr && !XERCES_CPP_NAMESPACE::XMLString::equals(graphic->getTagName(), u"GRAPHIC"))
        graphic = graphic->getNextElementSibling();
    if (graphic != nullptr && graphic->hasAttribute(u"preview")) {
        const std::wstring preview = VyXMLChConv(graphic->getAttribute(u"preview")).GetWideText();
        hs::UIDList frames;
        if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID); items)
            items->GetSelectedItems(frames);
        // The preview goes into exactly one frame; none or several would leave the target unclear.
        if (frames.Length() != 1)
            return false;
        // The name comes from the content and is joined to the temp folder below, so a name with
        // path parts could lead to a file outside that folder.
        if (!IsPlainFileName(preview)) {
            LogErrorFormatted(L"content palette: the preview name \"{}\" is not a plain file name", preview);
            return false;
        }
        const KelRepositorioLocal repository = UserRepository();
        const std::wstring folder = repository.GetTempPath();
        SoapUserContext context;
        // The attachment must arrive in the same folder from which the file is placed afterwards.
        context.SetAttachmentFolder(folder);
        ZelServerCall call;
        SCGetObjectPreview command;
        command.SetStringParam0(preview);
        if (!call.Execute(command, &context))
            return false;
        const hs::UIDRef frame = frames.GetRef(0);
        return PlaceFileIntoFrame(frame.GetDataBase(), hs::IDFile(std::filesystem::path(folder) / preview),
                                  frame.GetUID(), hs::kInvalidUID, {}) != hs::kInvalidUID;
    }

    const hs::InterfacePtr<hs::ITextTarget> target = QueryContentPaletteTextTarget(selection);
    const hs::InterfacePtr<hs::ITextModel> model(target ? target->QueryTextModel() : nullptr);
    if (!model)
        return false;
    // Groups the deletion and the insertion. From here on a failure is carried in "placed" instead
    // of returning early, because the sequence has to be ended on every path.
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    if (sequence != nullptr)
        sequence->SetName(hs::PMString("0xc1a00kPlaceContentStringKey"));
    const hs::int32 start = target->GetStart();
    const hs::int32 length = target->GetEnd() - start;
    bool placed = true;
    // A selection from 10 to 14 deletes four characters and then inserts at 10. A bare caret has
    // length 0 and deletes nothing.
    if (length >= 1) {
        const hs::InterfacePtr<hs::ITextModelCmds> edits(model.get(), hs::IID_ITEXTMODELCMDS);
        const hs::InterfacePtr<hs::ICommand> remove(edits ? edits->DeleteCmd(start, length) : nullptr);
        placed = remove && hs::CmdUtils::ProcessCommand(remove.get()) == hs::kSuccess;
    }
    if (placed) {
        const hs::InterfacePtr<hs::IDocument> host(document.GetUIDRef(), hs::IID_IDOCUMENT);
        KelContentUpdater updater(host.get());
        // InsertNodeText reports success as 0. It runs only after a successful deletion, so the
        // new text does not land beside the old.
        placed = updater.InsertNodeText(node, model.get(), start) == 0;
    }
    if (placed)
        content->SetModified(true);
    if (sequence != nullptr)
        hs::CmdUtils::EndCommandSequence(sequence);
    return placed;
}

// Moves the document from the EI that the selected frames share to the given one. If the frames
// are of EI 7 and eiId is 9, UpdateEis receives 9 as the new and 7 as the old id. Frames without a
// common EI, or already in the given one, lead to the "can not be placed" message.
void ZelContentPalette::RelinkSelectionToEi(int eiId, int mode)
{
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    hs::UIDList frames;
    GetSelectedFrames(frames);
    int eiType = 0;
    const int commonEi = GetCommonStoredEi(frames, eiType);
    bool relinked = false;
    if (commonEi != 0 && commonEi != -1 && commonEi != eiId) {
        KelDocument document;
        const hs::InterfacePtr<IZelEIContentManager> eiContent(QuerySessionWorkspaceInterface<IZelEIContentManager>());
        relinked = eiContent != nullptr && document.UseActiveDocument() &&
                   eiContent->UpdateEis(document.GetDocumentId(), eiId, mode, commonEi);
    }
    if (!relinked)
        ShowContentNotPlaced();
    if (sequence != nullptr)
        hs::CmdUtils::EndCommandSequence(sequence);
}

void ZelContentPalette::AddSelectionToEi()
{
    // Stays null for no item, an item that is not an EI and an EI without a server record, so the
    // one message below covers these cases.
    const SOBase* record = selectedItem_ != nullptr && selectedItem_->GetKind() == kContentPaletteEiKind
                               ? selectedItem_->GetServerObject()
                               : nullptr;
    KelDocument document;
    if (record == nullptr || !document.UseActiveDocument()) {
        ShowMessageBox(2, juce::String(Translate(L"Zel").c_str()),
                       juce::String(Translate(L"Please, select an information entity first.").c_str()));
        return;
    }
    // The frames are collected from the selection of the list's database: the front document's.
    hs::UIDList frames(document.GetUIDRef().GetDataBase());
    CollectSelectionForEi(frames, nullptr);
    if (frames.IsEmpty())
        return;
    SetFramesEi(frames, 0, record->GetIntField3(), record->GetIntField33());
    ShowMessageBox(
        3, juce::String(Translate(L"Zel").c_str()),
        juce::String(
            Translate(L"The selected boxes have been inserted in the information entity.").c_str()));
}

void ZelContentPalette::RemoveSelectionFromEi()
{
    KelDocument document;
    if (!document.UseActiveDocument())
        return;
    // The message appears only when the document reports that it detached something; otherwise the
    // method ends silently.
    if (document.DetachSelectionFromEi(true))
        ShowMessageBox(3, juce::String(Translate(L"Zel").c_str()),
                       juce::String(
                           Translate(L"The selected boxes have been correctly removed from the information entity.")
                               .c_str()));
}

// Reached from the list view as its listener and directly from SelectEi. Null is allowed: it
// clears the panel and hides the preview button.
void ZelContentPalette::ItemSelected(ZelItem* item)
{
    selectedItem_ = item;
    contentComp_->ItemSelected(item);
    previewEiButton_->setVisible(ExportGroupOf(item) != 0);
    // Frames selected first and the EI picked after: add and remove follow the EI now shown (a
    // person selects the frames, then the EI they go into).
    if (item == nullptr)
        return;
    hs::UIDList frames;
    GetSelectedFrames(frames);
    if (frames.IsEmpty())
        return;
    // Disabling first is needed because enabling leaves the button as it is when the item is not
    // an editable EI; a button still enabled for the previous EI would otherwise stay so.
    for (const auto enable : {&ZelContentMainComp::SetAddEnabled, &ZelContentMainComp::SetRemoveEnabled}) {
        (contentComp_.get()->*enable)(false);
        (contentComp_.get()->*enable)(true);
    }
}

void ZelContentPalette::OnNextInsertionPoint()
{
    GoToInsertionPoint(true);
}

void ZelContentPalette::OnPreviousInsertionPoint()
{
    GoToInsertionPoint(false);
}

// The panel compares type and object id with the content it shows, so events for other contents
// have no effect.
void ZelContentPalette::NodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId)
{
    contentComp_->NodeChanged(objectType, objectId, nodeId);
}

void ZelContentPalette::ContentChanged(KelXMLContent* content)
{
    contentComp_->ContentChanged(content);
}

void ZelContentPalette::ContentsReloaded()
{
    RerunContentQuery();
}

void ZelContentPalette::EiContentChanged(hs::int32 eiId)
{
    contentComp_->EiContentChanged(eiId);
}

// After a paste the content query runs again so that the list can show the result; copying leaves
// the list as it is.
void ZelContentPalette::buttonClicked(juce::Button* button)
{
    if (button == copyEiButton_.get() || button == pasteEiButton_.get()) {
        const hs::InterfacePtr<IZelModelUtils> modelUtils(QuerySessionWorkspaceInterface<IZelModelUtils>());
        if (modelUtils == nullptr)
            return;
        if (button == copyEiButton_.get()) {
            modelUtils->CopyEi();
            return;
        }
        modelUtils->PasteEi();
        RerunContentQuery();
        return;
    }
    if (button == previewEiButton_.get())
        PreviewEi();
}

// Brings the document's content up to date, runs the order for the checked-out EIs and then opens
// the export group's page. An error of the order ends the preview before the browser is opened.
void ZelContentPalette::PreviewEi()
{
    const int exportGroup = ExportGroupOf(selectedItem_);
    if (exportGroup == 0)
        return;
    // Read before the order runs, so that the last step does not depend on selectedItem_, which is
    // not retained.
    const int eiId = selectedItem_->GetId();
    KelDocument document;
    std::set<int> layoutEis;
    std::set<int> contentEis;
    if (document.UseActiveDocument()) {
        // Comes before the order is built, so that the order works with contents that already hold
        // the document's current text.
        ZelDocContentUpdater(document.GetUIDRef()).Update();
        document.GetLayoutCheckedOutEis(layoutEis);
        document.GetContentCheckedOutEis(contentEis);
    }
    KelODepositarPagina order(false, true, true, true);
    for (const int id : layoutEis)
        order.AddEi(id);
    for (const int id : contentEis)
        order.AddEi(id);
    order.Run();
    if (order.HasError()) {
        // The order may have shown its error itself; this avoids a second message for the same
        // one.
        if (!order.IsErrorShown())
            ShowMessageBox(2, juce::String(Translate(L"Zel").c_str()),
                           juce::String(ZelErrorManager::FormatErrorMessage(order.GetErrorCode(), order.GetErrorText())
                                            .c_str()));
        return;
    }
    OpenExportGroupUrl(exportGroup, eiId);
}

// Asks the server for the address of the EI in this export group and opens it. False when the call
// fails, the answer has no "URL" parameter, its value is empty or the browser cannot be opened.
bool ZelContentPalette::OpenExportGroupUrl(int exportGroup, int eiId)
{
    ZelServerCall call;
    SCExportGroup command;
    command.SetIntParam0(exportGroup);
    command.SetIntParam1(kContentPaletteEiKind);
    command.SetIntParam2(eiId);
    SDExportParam url;
    if (!call.Execute(command) || !command.FindParam(L"URL", url))
        return false;
    const std::wstring value = url.GetStringField2();
    return !value.empty() && OpenUrlInBrowser(juce::String(value.c_str()).toStdString());
}

// Enables the palette for a user who is not in local mode and holds the privilege; otherwise it
// stays disabled as the constructor left it. Runs through the post-init manager or, failing that,
// straight from the constructor.
void ZelContentPalette::PostInit()
{
    if (!VyLocalLoginUtils::GetInstance().IsLocalMode() &&
        ZelPrivileges::GetInstance().HasPrivilege(kContentPalettePrivilege, 0, 0))
        setEnabled(true);
}

// 0 means "no preview" for both callers: ItemSelected hides the button and PreviewEi returns. It
// covers no item, an item that is not an EI, a missing record and a record without a group.
int ZelContentPalette::ExportGroupOf(const ZelItem* item)
{
    if (item == nullptr || item->GetKind() != kContentPaletteEiKind)
        return 0;
    const SOBase* record = item->GetServerObject();
    return record != nullptr ? record->GetIntField29() : 0;
}

void ZelContentPalette::ShowContentNotPlaced()
{
    ShowMessageBox(2, juce::String(Translate(L"ZelD").c_str()),
                   juce::String(Translate(L"Content can not be placed.").c_str()));
}

// The guard keeps events of the document and the content manager from running a different query
// that the user has chosen.
void ZelContentPalette::RerunContentQuery()
{
    if (contentComp_->IsContentQuerySelected())
        contentComp_->RerunQuery();
}
