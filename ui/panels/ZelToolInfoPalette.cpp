/*
 * Turns the current selection into debug text and puts it in a read-only editor. ShowSelection
 * tries its sources in a fixed order, text selection, then frames, then current page, and stops at
 * the first that applies; the two helpers append to the string it passes them and return whether
 * their kind of selection was there. The constructor first settles the enabled state through
 * post-initialisation, then fills the editor from the active document if there is one.
 */
#include "ui/panels/ZelToolInfoPalette.h"

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/KelTagInfo.h"
#include "commonZi/ZiDocument.h"
#include "host/base/UIDList.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/VyTranslatedText.h"

#include <algorithm>
#include <string>

namespace
{

ZelToolInfoPalette* gToolInfoPalette = nullptr;

constexpr int kToolInfoMinWidth = 140;
constexpr int kToolInfoMinHeight = 50;

// The dump of the text selection's tag; empty without a text selection.
bool AppendTextSelectionDump(hs::IPMUnknown* selection, std::wstring& text)
{
    const hs::InterfacePtr<IVyKelTextSuite> suite(selection, IVyKelTextSuite::kDefaultIID);
    if (!suite || !suite->HasTextSelection())
        return false;
    KelTagInfo info;
    suite->GetSelectionTagInfo(info);
    text += info.GetDebugText();
    return true;
}

// The dumps of the selected frames, then the box tag when the box holds one; false without a
// non-empty layout selection.
bool AppendFramesDump(hs::IPMUnknown* selection, std::wstring& text)
{
    const hs::InterfacePtr<IKelItemSuite> suite(selection, IKelItemSuite::kDefaultIID);
    // The result is a status, not a bool: kSuccess is the case in which there are items to read,
    // so a plain truth test would not do here.
    if (!suite || suite->IsSelectionEmpty() != hs::kSuccess)
        return false;
    hs::UIDList selected;
    suite->GetSelectedItems(selected);
    for (hs::int32 i = 0; i < selected.Length(); ++i)
        text += KelPageItem(selected.GetRef(i)).GetDebugText();
    KelTagCajaInfo box;
    suite->GetSelectedItemInfo(box);
    // Index 0 means that the box holds no tag. The frames are already in the text, so the answer
    // stays true and the page is not dumped as well.
    if (box.GetTagIndex() == 0)
        return true;
    // The box's values are copied into a KelTagInfo to get the same kind of dump as a text
    // selection's tag.
    KelTagInfo tag;
    tag.SetHasTag(true);
    tag.SetHasMultipleTags(false);
    tag.SetIndex(box.GetTagIndex());
    tag.SetName(box.GetTagName());
    tag.SetObjectType(box.GetObjectType());
    tag.SetObjectId(box.GetObjectId());
    text += tag.GetDebugText();
    return true;
}

} // namespace

ZelToolInfoPalette::ZelToolInfoPalette()
{
    setOpaque(true);
    setEnabled(false);
    setComponentID("ToolInfoPalette");
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    editor_.setName("Text Info");
    editor_.setMultiLine(true, true);
    editor_.setReadOnly(true);
    editor_.setEnabled(false);
    ShowEmptyHint();
    addAndMakeVisible(editor_);
    gToolInfoPalette = this;
    // When Register returns false, PostInit runs at once. This has to follow the setEnabled(false)
    // calls above, which would otherwise undo it.
    if (!VyPostInitManager::GetInstance().Register(this))
        PostInit();
    // A palette opened after the last selection change shows that selection: the next report comes
    // only with the next change.
    ZiDocument front;
    if (front.UseActiveDocument())
        ShowSelection(front.GetUIDRef(), hs::selection::ActiveSelection());
}

ZelToolInfoPalette::~ZelToolInfoPalette()
{
    VyPostInitManager::GetInstance().Unregister(this);
    // A palette made later may have taken over the pointer, which must then stay.
    if (gToolInfoPalette == this)
        gToolInfoPalette = nullptr;
}

ZelToolInfoPalette* ZelToolInfoPalette::GetInstance()
{
    return gToolInfoPalette;
}

void ZelToolInfoPalette::PostInit()
{
    if (VyLocalLoginUtils::GetInstance().IsLocalMode())
        return;
    setEnabled(true);
    editor_.setEnabled(true);
}

void ZelToolInfoPalette::ShowSelection(const hs::UIDRef& document, hs::IPMUnknown* selection)
{
    std::wstring text;
    // A helper that returns false has left the text untouched, so the page's dump starts from an
    // empty string. Without a valid page the text stays empty and the hint shows.
    if (!AppendTextSelectionDump(selection, text) && !AppendFramesDump(selection, text) && !document.IsNull()) {
        const KelPage page(ZiDocument(document).GetCurrentPage());
        if (page.IsValid())
            text = page.GetDebugText();
    }
    editor_.setText(juce::String(text.c_str()), true);
}

void ZelToolInfoPalette::Clear()
{
    editor_.clear();
}

void ZelToolInfoPalette::ShowEmptyHint()
{
    // An empty editor says that there is nothing to show instead of being a blank box.
    editor_.setTextToShowWhenEmpty(TranslatedText(L"(nothing selected)"),
                                   editor_.findColour(juce::TextEditor::textColourId).withMultipliedAlpha(0.6f));
}

void ZelToolInfoPalette::lookAndFeelChanged()
{
    // The editor keeps the colour it was given with the hint, so it must be handed a new one.
    ShowEmptyHint();
}

juce::Point<int> ZelToolInfoPalette::ConstrainSize(int width, int height)
{
    return {std::max(width, kToolInfoMinWidth), std::max(height, kToolInfoMinHeight)};
}

void ZelToolInfoPalette::resized()
{
    // A margin of 5 on each side: at 140 by 50 the editor gets 130 by 40.
    editor_.setBounds(5, 5, getWidth() - 10, getHeight() - 10);
}
