#pragma once
// The content palette: the content tree panel, the insertion-point bar and the EI buttons.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ITextTarget.h"
#include "ui/browser/list/ZelItemsView.h"
#include "ui/panels/ZelContentDocumentImpl.h"
#include "ui/panels/ZelInsertionPointsMainComp.h"
#include "ui/toolkit/JuceIDPanel.h"
#include "ui/toolkit/VyPostInit.h"

class IKelItemSuite;
class IVyKelTextSuite;
class ZelContentMainComp;
class ZelDocContentUpdater;
class ZelItem;

/**
    The glue between the content tree panel, the insertion-point bar, the front document and the
    model plug-in: carries out the document work the panel asks for, copies and pastes EIs, opens an
    EI's server preview and follows the model's content manager and tag utilities. Only one palette
    lives at a time; GetInstance answers it (null while there is none), and the static operations do
    nothing without it. Starts disabled; post-initialisation enables it outside local mode with
    privilege 1084. Message thread only; not copyable.
*/
class ZelContentPalette : public JuceIDPanel,
                          public ZelContentDocumentImpl,
                          public ZelItemsView::ZelItemsViewListener,
                          public ZelInsertionPointsMainComp::ZelInsertionPointsMainCompListener,
                          public IZelTagUtils::Listener,
                          public IZelContentManager::Listener,
                          public juce::Button::Listener,
                          public VyPostInit
{
public:
    ZelContentPalette();
    ~ZelContentPalette() override;

    static ZelContentPalette* GetInstance();
    /** Reloads the shown EI content when a palette exists. */
    static void RefreshIfOpen();
    /** Runs the selected query again when it is the content query. */
    static void RerunQuery();
    /** With the content query selected: runs it again and selects the EI of that id. */
    static void ShowEi(int eiId);
    /** The selection observer's report of a new selection (the front document's abstract
        selection, or null): selects the frames' common EI in the list, enables the add and remove
        buttons and the insertion-point bar, and follows a change of front document. */
    void SelectionChanged(hs::IPMUnknown* selection);
    static void HighlightNode(bool hasTag, int contentType, int objectId, int nodeId, bool flag, bool editable);
    /** After a tag verification: walks the content of each EI listed in the item list, depth first,
        and for every text or image node that hasTag (EI id, node id) did not meet selects the EI,
        highlights the node and asks whether to go on. True when the user stopped. */
    bool FindUnplacedNodes(const std::function<bool(int eiId, int nodeId)>& hasTag);
    /** FindUnplacedNodes with the tag map of the verification that just ran. */
    bool FindUnplacedNodes(const ZelDocContentUpdater& verification);
    /** Connects RefreshIfOpen, RerunQuery and ShowEi to the orders' hooks; Unregister disconnects
        them. Called at the UI plug-in's load and unload; a second Register does nothing. */
    static void RegisterOrderHooks();
    static void UnregisterOrderHooks();

    ZelContentMainComp& GetContentComp();
    ZelInsertionPointsMainComp& GetInsertionPoints();
    juce::TextButton& GetCopyEiButton();
    juce::TextButton& GetPasteEiButton();
    juce::TextButton& GetPreviewEiButton();
    /** The item last selected in the item list (not retained), or null. */
    ZelItem* GetSelectedItem() const { return selectedItem_; }

    /** The "Preview EI" button: brings the front document's contents up to date, checks its
        checked-out EIs in, then opens the export group's "URL" for the selected EI in the browser.
        Nothing unless the selected item is an EI with an export group. */
    void PreviewEi();
    /** Runs the export group for the EI on the server and opens its "URL" parameter, when there is
        one, with the browser opener (absolute http or https only). False when nothing was opened. */
    static bool OpenExportGroupUrl(int exportGroup, int eiId);

    // JuceIDPanel
    juce::Point<int> ConstrainSize(int width, int height) override;
    void resized() override;

    // ZelContentDocumentImpl
    int UnassignSelection() override;
    void MarkContentUsed(KelXMLContent* content) override;
    bool PlaceNode(XERCES_CPP_NAMESPACE::DOMElement* node, const std::wstring& tagName,
                   KelXMLContent* content) override;
    void PlaceNodeContent(XERCES_CPP_NAMESPACE::DOMElement* node, KelXMLContent* content) override;
    void RelinkSelectionToEi(int eiId, int mode) override;
    void AddSelectionToEi() override;
    void RemoveSelectionFromEi() override;

    // ZelItemsViewListener
    void ItemSelected(ZelItem* item) override;

    // ZelInsertionPointsMainCompListener
    void OnNextInsertionPoint() override;
    void OnPreviousInsertionPoint() override;

    // IZelTagUtils::Listener
    void NodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override;

    // IZelContentManager::Listener
    void ContentChanged(KelXMLContent* content) override;
    void ContentsReloaded() override;
    void EiContentChanged(hs::int32 eiId) override;

    // juce::Button::Listener
    void buttonClicked(juce::Button* button) override;

    // VyPostInit
    void PostInit() override;

private:
    /** The EI's export-group id (record position 29) when the item is an EI, else 0. */
    static int ExportGroupOf(const ZelItem* item);
    void RerunContentQuery();
    static void ShowContentNotPlaced();
    /** Selects the EI of the id in the item list (0 and -1: none) and tells ItemSelected. */
    void SelectEi(int eiId);
    void UpdateInsPointLabel();
    /** Puts the caret right after the next (or previous) insertion point of the document's
        stories, wrapping once; nothing changes when there is none. */
    void GoToInsertionPoint(bool forward);
    /** PlaceNodeContent without the message; false on any failure. */
    bool PlaceContentOfNode(XERCES_CPP_NAMESPACE::DOMElement* node, KelXMLContent* content);
    /** Tags the text selection with the node (a range without a tag). */
    bool PlaceInText(IVyKelTextSuite& text, XERCES_CPP_NAMESPACE::DOMElement* node, const std::wstring& tagName,
                     KelXMLContent* content);
    /** Tags the one free selected frame with the node, placing its content when asked. */
    bool PlaceInFrame(IKelItemSuite& items, XERCES_CPP_NAMESPACE::DOMElement* node, const std::wstring& tagName,
                      KelXMLContent* content, bool placeContent);
    /** Gives the frame, and what moves with it, the EI of the content; false (told for a frame of
        another EI) when a frame may not join it. */
    bool AssignFramesToEi(const hs::UIDRef& frame, KelXMLContent* content, bool inlineTarget);
    /** FindUnplacedNodes on one element and its descendants; true when the user stopped. */
    bool AskForUnplacedNodes(const XERCES_CPP_NAMESPACE::DOMElement* element, int eiId,
                             const std::function<bool(int eiId, int nodeId)>& hasTag);

    std::unique_ptr<ZelInsertionPointsMainComp> insertionPoints_;
    std::unique_ptr<juce::TextButton> copyEiButton_;
    std::unique_ptr<juce::TextButton> pasteEiButton_;
    std::unique_ptr<juce::TextButton> previewEiButton_;
    std::unique_ptr<ZelContentMainComp> contentComp_;
    ZelItemsView* itemsView_ = nullptr; // the panel's
    ZelItem* selectedItem_ = nullptr;   // not retained
    hs::UIDRef frontDocument_;
    hs::InterfacePtr<hs::ITextTarget> textTarget_;
    bool postInitRegistered_ = false;

    JUCE_DECLARE_NON_COPYABLE(ZelContentPalette)
};
