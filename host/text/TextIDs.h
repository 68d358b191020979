#pragma once
// The IDs of the host's text: stories, their strands, attributes, owned items and text commands.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx00Dxx block of the text (classes 0x7F000Dxx,
// implementations 0x7F100Dxx, interfaces 0x7F200Dxx).

#include "host/documents/DocumentConstants.h"

namespace hs {

// Strand classes. A story's attribute strands are reached through the text model (QueryStrand)
// by their class; 0x20A is the attribute-strand interface of both.
inline constexpr ClassID kCharAttrStrandBoss{0x235};
inline constexpr ClassID kParaAttrStrandBoss{0x236};
inline constexpr ClassID kOwnedItemStrandBoss{0x208};

// The host's own attribute classes (generic: an integer value under IID_ITEXTATTRINT). Later
// tiers bring the catalogue; these serve as host attributes that propagate on insert.
inline constexpr ClassID kTextAttrColorBoss{0x7F000D00};
inline constexpr ClassID kTextAttrSizeBoss{0x7F000D01};

// The text frame (a multi-column item): the child of a graphic frame that shows a story.
inline constexpr ClassID kMultiColumnItemBoss{0x7F000D20};
// A footnote reference: the owned item at U+0004 whose thread is the footnote's text.
inline constexpr ClassID kFootnoteReferenceBoss{0x7F000D30};
// A language (a UID object of the document's or the session's database).
inline constexpr ClassID kLanguageBoss{0x7F000D31};
inline constexpr ClassID kAddLanguageCmdBoss{0x2D08};
// Find/change: the settings commands (each with option data 0x841D and its value data), the
// change-all command (data 0x8402) and the text walker.
inline constexpr ClassID kFindChangeModeCmdBoss{0x8419};
inline constexpr ClassID kFindTextCmdBoss{0x840A};
inline constexpr ClassID kReplaceTextCmdBoss{0x840B};
inline constexpr ClassID kFindChangeScopeCmdBoss{0x8409};
inline constexpr ClassID kFindChangeOption1CmdBoss{0x8406};
inline constexpr ClassID kFindChangeOption2CmdBoss{0x8407};
inline constexpr ClassID kChangeAllCmdBoss{0x8405};
inline constexpr ClassID kTextWalkerBoss{0x8425};
// The data of the story signals.
inline constexpr ClassID kStorySignalDataBoss{0x7F000D21};
// The drawing style of a run being composed, to which attribute reports add adornments.
inline constexpr ClassID kDrawingStyleBoss{0x7F000D40};

// Commands. One host class runs every text-model edit; the story-wide commands change nothing.
inline constexpr ClassID kTextEditCmdBoss{0x7F000D10};
inline constexpr ClassID kCopyTextCmdBoss{0x21F};
// Anchors the page item of its UID data (0x1004) at the range (0x1015) of its story as an
// inline; the class number is also the attribute-strand interface's, in another namespace.
inline constexpr ClassID kAnchorCmdBoss{0x20A};
// Sets up an inline (settings 0x23B, int data 0x1002, e.g. 0x110100); changes nothing in the
// stand-in.
inline constexpr ClassID kInlineSetupCmdBoss{0x2D4};
inline constexpr ClassID kThreadTextFrameCmdBoss{0x213};
inline constexpr ClassID kUnthreadTextFrameCmdBoss{0x214};
// Run nested in threading, after the join; its UID data (0x1004) names the resulting story.
inline constexpr ClassID kStoryThreadedCmdBoss{0x6222};
// An ordinary command over a list of frames that changes nothing.
inline constexpr ClassID kFrameListCmdBoss{0xF03};
// Threads a frame whose story already holds text (made by the text utilities).
inline constexpr ClassID kThreadWithTextCmdBoss{0x7F000D11};
inline constexpr ClassID kStoryPerStoryCmdBoss{0xA474};
inline constexpr ClassID kStoryAllStoriesCmdBoss{0xA415};

// Interfaces with published numbers.
inline constexpr PMIID IID_ITEXTMODEL{0x202};
inline constexpr PMIID IID_IATTRIBUTESTRAND{0x20A};
inline constexpr PMIID IID_IOWNEDITEMSTRAND{0x215};
inline constexpr PMIID IID_ISTORYLIST{0x238};
inline constexpr PMIID IID_IANCHOREDITEM{0x254};
inline constexpr PMIID IID_IINLINEUTILS{0x28B};
inline constexpr PMIID IID_ILANGUAGE{0x2D0C};
inline constexpr PMIID IID_IFINDCHANGEOPTIONS{0x8401};
inline constexpr PMIID IID_ICHANGEALLCMDDATA{0x8402};
inline constexpr PMIID IID_ISEARCHTARGET{0x8409};
inline constexpr PMIID IID_IFINDCHANGEUTILS{0x840D};
inline constexpr PMIID IID_IFINDCHANGEOPTIONDATA{0x841D};
inline constexpr PMIID IID_ILANGUAGELIST{0x2D0D};
inline constexpr PMIID IID_ITEXTUTILS{0x28A};
inline constexpr PMIID IID_ITEXTATTRUTILS{0x28D};
inline constexpr PMIID IID_ITEXTMODELCMDS{0x2FE};
inline constexpr PMIID IID_ISOURCERANGEDATA{0x1015};
inline constexpr PMIID IID_ITEXTFRAMECOLUMN{0xCA12};
inline constexpr PMIID IID_ITEXTFRAMESTORYREF{0xCA13};
inline constexpr PMIID IID_ITEXTFRAMEOBJECT{0x256};
// The data of the story signals: the new story, the deleted stories.
inline constexpr PMIID IID_ISTORYSIGNALUIDDATA{0x221};
inline constexpr PMIID IID_ISTORYSIGNALUIDLISTDATA{0x1001};
inline constexpr PMIID IID_IDESTRANGEDATA{0x101E};
inline constexpr PMIID IID_IINLINESETTINGSDATA{0x23B};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_ITEXTEDITCMDDATA{0x7F200D00};
inline constexpr PMIID IID_ISTORYFRAMELIST{0x7F200D01};
inline constexpr PMIID IID_ITEXTWALKER{0x7F200D02};
// The report of a text attribute (bound by attribute classes next to their value) and the drawing
// style its adornments go to.
inline constexpr PMIID IID_IATTRREPORT{0x7F200D03};
inline constexpr PMIID IID_IDRAWINGSTYLE{0x7F200D04};
inline constexpr PMIID IID_IFOOTNOTEREFERENCE{0x7F200D05};

// Implementations.
inline constexpr ImplementationID kTextModelImpl{0x7F100D00};
inline constexpr ImplementationID kAttributeStrandImpl{0x7F100D01};
inline constexpr ImplementationID kOwnedItemStrandImpl{0x7F100D02};
inline constexpr ImplementationID kTextModelCmdsImpl{0x7F100D03};
inline constexpr ImplementationID kTextAttrIntImpl{0x7F100D04};
inline constexpr ImplementationID kTextEditCmdImpl{0x7F100D05};
inline constexpr ImplementationID kTextEditCmdDataImpl{0x7F100D06};
inline constexpr ImplementationID kTextAttrUtilsImpl{0x7F100D07};
inline constexpr ImplementationID kTextUtilsImpl{0x7F100D08};
inline constexpr ImplementationID kStoryListImpl{0x7F100D09};
inline constexpr ImplementationID kStoryCmdImpl{0x7F100D0A};
inline constexpr ImplementationID kRangeDataImpl{0x7F100D0B};
inline constexpr ImplementationID kCopyTextCmdImpl{0x7F100D0C};
inline constexpr ImplementationID kDestRangeDataImpl{0x7F100D0D};
inline constexpr ImplementationID kTextFrameColumnImpl{0x7F100D0E};
inline constexpr ImplementationID kTextFrameStoryRefImpl{0x7F100D0F};
inline constexpr ImplementationID kTextFrameObjectImpl{0x7F100D10};
inline constexpr ImplementationID kStoryFrameListImpl{0x7F100D11};
inline constexpr ImplementationID kThreadCmdImpl{0x7F100D12};
inline constexpr ImplementationID kUnthreadCmdImpl{0x7F100D13};
inline constexpr ImplementationID kNothingCmdImpl{0x7F100D14};
inline constexpr ImplementationID kAnchoredItemImpl{0x7F100D15};
inline constexpr ImplementationID kInlineUtilsImpl{0x7F100D16};
inline constexpr ImplementationID kLanguageImpl{0x7F100D17};
inline constexpr ImplementationID kLanguageListImpl{0x7F100D18};
inline constexpr ImplementationID kAddLanguageCmdImpl{0x7F100D19};
inline constexpr ImplementationID kFindChangeOptionsImpl{0x7F100D1A};
inline constexpr ImplementationID kSearchTargetImpl{0x7F100D1B};
inline constexpr ImplementationID kFindChangeUtilsImpl{0x7F100D1C};
inline constexpr ImplementationID kFindChangeSettingCmdImpl{0x7F100D1D};
inline constexpr ImplementationID kChangeAllCmdImpl{0x7F100D1E};
inline constexpr ImplementationID kChangeAllCmdDataImpl{0x7F100D1F};
inline constexpr ImplementationID kTextWalkerImpl{0x8404};
inline constexpr ImplementationID kAnchorCmdImpl{0x7F100D20};
inline constexpr ImplementationID kDrawingStyleImpl{0x7F100D21};
inline constexpr ImplementationID kInlineSettingsDataImpl{0x7F100D22};
inline constexpr ImplementationID kFootnoteReferenceImpl{0x7F100D23};

// Signals (service IDs of the responders).
inline constexpr ServiceID kStoryCreatedSignal{0x203};
inline constexpr ServiceID kStoriesDeletedSignal{0x21B};

// Protocols. Every text edit is broadcast on the story's subject under the text model's number.
inline constexpr ProtocolID IID_ITEXTMODEL_STORY{0x202};

// Control characters of the text.
inline constexpr char16_t kTextChar_CR = 0x000D;
inline constexpr char16_t kTextChar_ObjectReplacement = 0xFFFC;
inline constexpr char16_t kTextChar_TableAnchor = 0x0016;
inline constexpr char16_t kTextChar_TableContinued = 0x0017;
inline constexpr char16_t kTextChar_FootnoteMarker = 0x0004;
inline constexpr char16_t kTextChar_ZeroWidthNonBreak = 0xFEFF;
inline constexpr char16_t kTextChar_FrameBreak = 0xE00E;

}  // namespace hs
