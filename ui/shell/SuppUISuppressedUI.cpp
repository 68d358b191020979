/*
 * Answers the host's questions whether a control, drag-and-drop target, action or menu path is
 * suppressed. The ID tables are sorted and checked for overlaps at compile time; a Check method
 * looks its ID up there, and AnswerSuppUIRule turns the rule it finds into yes or no. Rules about
 * the front document go through a SuppUIFrontDocument built for that one question, while the
 * others ask local mode, the privileges or ZelFrontDocContext directly. Widgets 0x602 and 0x604
 * are judged by their parent widget, and menu paths are compared as text.
 */
#include "ui/shell/SuppUISuppressedUI.h"

#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/base/UIDList.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/panels/IControlView.h"
#include "host/selection/ActiveSelections.h"
#include "session/ZelPrivileges.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/session/ZelFrontDocContext.h"
#include "ui/shell/ZelPluginIDs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <span>

namespace {

// What an ID in one of the tables answers.
enum class SuppUIRule : std::uint8_t {
    // The number in kLacks54, kLacks55 and kLacks56 is the privilege asked for with the front
    // document's CE and scope; without an editable system document these three answer false.
    kLacks54,
    kLacks55,
    kLacks56,
    kNotFrameLacks1121,
    kNotPagesOut,
    kDocOut,
    kFramesOut,
    kDocFlag,
    kEditableNowElseFalse,
    // Differs from kEditableNowElseFalse only when there is no front document: this one then
    // answers true. With a front document that is not editable, both answer false.
    kEditableNowElseTrue,
    kAlways,
    kSystemDocument,
    // The three kLocalOr rules answer true in local mode, and otherwise when the user lacks the
    // numbered privilege.
    kLocalOrLacks1114,
    kLocalOrLacks1084,
    kLocalOrLacks1087,
    kLocalMode,
    // Has no answer of its own: CheckControl must catch it and look at the parent, since
    // AnswerSuppUIRule returns false for it.
    kByParentWidget,
};

// An inclusive range of host IDs and its rule.
struct SuppUIRow
{
    std::uint32_t first;
    std::uint32_t last;
    SuppUIRule rule;
};

using SuppR = SuppUIRule;

// Rows may stand in any order, here grouped by rule, because lookups use the sorted copy.
// Neighbouring IDs can have different rules: 0x2C83 is kDocFlag while 0x2C84 is kFramesOut, so
// take care when widening a range.
constexpr SuppUIRow kSuppUIActionRows[] = {
    {0x105, 0x105, SuppR::kSystemDocument},
    // Lacks(54)
    {0x10C, 0x10C, SuppR::kLacks54}, {0x6972, 0x6973, SuppR::kLacks54}, {0x6A03, 0x6A06, SuppR::kLacks54},
    {0x6A18, 0x6A18, SuppR::kLacks54}, {0x6A1D, 0x6A1E, SuppR::kLacks54}, {0x6A63, 0x6A64, SuppR::kLacks54},
    {0xB101, 0xB101, SuppR::kLacks54}, {0x1A701, 0x1A701, SuppR::kLacks54}, {0x1A705, 0x1A705, SuppR::kLacks54},
    {0x1A707, 0x1A707, SuppR::kLacks54}, {0x1D33C, 0x1D33C, SuppR::kLacks54}, {0x1D33E, 0x1D344, SuppR::kLacks54},
    {0x1D3B3, 0x1D3B3, SuppR::kLacks54}, {0x1D3C4, 0x1D3C4, SuppR::kLacks54}, {0x1D3F2, 0x1D3F2, SuppR::kLacks54},
    // Lacks(55)
    {0x2103, 0x2103, SuppR::kLacks55}, {0x2107, 0x2107, SuppR::kLacks55}, {0x210A, 0x210A, SuppR::kLacks55},
    {0x210F, 0x210F, SuppR::kLacks55}, {0x2120, 0x2126, SuppR::kLacks55}, {0x2132, 0x2132, SuppR::kLacks55},
    {0x2134, 0x2134, SuppR::kLacks55}, {0x2136, 0x2136, SuppR::kLacks55}, {0x2143, 0x2144, SuppR::kLacks55},
    {0x2146, 0x2146, SuppR::kLacks55}, {0x2149, 0x214B, SuppR::kLacks55}, {0x214D, 0x214D, SuppR::kLacks55},
    // Lacks(56)
    {0xA06, 0xA06, SuppR::kLacks56}, {0x4002, 0x4004, SuppR::kLacks56}, {0x4006, 0x4007, SuppR::kLacks56},
    {0x4009, 0x4009, SuppR::kLacks56}, {0x4013, 0x4013, SuppR::kLacks56}, {0x4017, 0x4019, SuppR::kLacks56},
    {0x7204, 0x7206, SuppR::kLacks56}, {0x7217, 0x7217, SuppR::kLacks56},
    {0x10F, 0x10F, SuppR::kNotFrameLacks1121},
    {0x1814, 0x1814, SuppR::kNotPagesOut},
    // DocOut
    {0x1803, 0x1803, SuppR::kDocOut}, {0x1805, 0x1806, SuppR::kDocOut}, {0x181B, 0x181B, SuppR::kDocOut},
    {0x1820, 0x1820, SuppR::kDocOut}, {0x5F1A, 0x5F1A, SuppR::kDocOut}, {0x6101, 0x6101, SuppR::kDocOut},
    // FramesOut
    {0x2C02, 0x2C0E, SuppR::kFramesOut}, {0x2C28, 0x2C29, SuppR::kFramesOut}, {0x2C84, 0x2C84, SuppR::kFramesOut},
    {0xAD01, 0xAD01, SuppR::kFramesOut}, {0x1091C, 0x10924, SuppR::kFramesOut}, {0x10937, 0x10937, SuppR::kFramesOut},
    {0x13602, 0x13602, SuppR::kFramesOut}, {0x13606, 0x13606, SuppR::kFramesOut}, {0x14602, 0x14602, SuppR::kFramesOut},
    {0x17502, 0x17502, SuppR::kFramesOut},
    {0x2C83, 0x2C83, SuppR::kDocFlag}, {0x4806, 0x4806, SuppR::kDocFlag},
    {0x9C02, 0x9C02, SuppR::kEditableNowElseFalse},
    {0xA50D, 0xA50D, SuppR::kEditableNowElseTrue}, {0xA512, 0xA513, SuppR::kEditableNowElseTrue},
    {0x18623B, 0x18623D, SuppR::kAlways},
    {0x186227, 0x186227, SuppR::kLocalOrLacks1114}, {0x186229, 0x186229, SuppR::kLocalOrLacks1084},
    {0x186269, 0x186269, SuppR::kLocalOrLacks1087},
    {0x18626A, 0x18626B, SuppR::kLocalMode}, {0x186277, 0x186277, SuppR::kLocalMode},
};

// None of these IDs is in kSuppUIActionRows, so CheckAction answers false for them, as
// CheckActionAlt does for the IDs of that table.
constexpr SuppUIRow kSuppUIActionAltRows[] = {
    {0x2104, 0x2105, SuppR::kLacks55}, {0x2108, 0x2109, SuppR::kLacks55}, {0x210B, 0x210B, SuppR::kLacks55},
    {0x210E, 0x210E, SuppR::kLacks55}, {0x211B, 0x211B, SuppR::kLacks55}, {0x213C, 0x213C, SuppR::kLacks55},
    {0x2145, 0x2145, SuppR::kLacks55}, {0x214C, 0x214C, SuppR::kLacks55},
};

constexpr SuppUIRow kSuppUIControlRows[] = {
    {0x602, 0x602, SuppR::kByParentWidget}, {0x604, 0x604, SuppR::kByParentWidget},
    // Lacks(56)
    {0x2B1B, 0x2B1B, SuppR::kLacks56}, {0x400B, 0x400C, SuppR::kLacks56}, {0x4033, 0x4033, SuppR::kLacks56},
    {0x407C, 0x407D, SuppR::kLacks56}, {0x4084, 0x4084, SuppR::kLacks56}, {0x4087, 0x4088, SuppR::kLacks56},
    // Lacks(55)
    {0x2107, 0x210A, SuppR::kLacks55}, {0x212A, 0x212B, SuppR::kLacks55}, {0x216F, 0x2170, SuppR::kLacks55},
    // Lacks(54)
    {0x6915, 0x6915, SuppR::kLacks54}, {0x6A1A, 0x6A1A, SuppR::kLacks54}, {0x11501, 0x11501, SuppR::kLacks54},
    {0x183B, 0x183C, SuppR::kDocOut},
    {0x480E, 0x480E, SuppR::kDocFlag},
    {0xA54B, 0xA54B, SuppR::kEditableNowElseTrue},
};

constexpr SuppUIRow kSuppUIDragDropRows[] = {
    {0x2101, 0x2101, SuppR::kLacks55}, {0x2103, 0x2103, SuppR::kLacks55}, {0x2107, 0x210A, SuppR::kLacks55},
    {0x2116, 0x2117, SuppR::kLacks55}, {0x216F, 0x2170, SuppR::kLacks55},
};

// The widget IDs whose 0x602 and 0x604 children answer Lacks(55) in both control questions.
constexpr std::array<std::uint32_t, 3> kSuppUICharacterParents{0x2141, 0x5BD2, 0x5BDA};
// Kept out of the drag-and-drop table because it counts for the widget itself and for a control
// directly under it, while a table row matches only the control's own ID.
constexpr std::uint32_t kSuppUIDragDropDocWidget = 0x1835;

// The menu paths that answer Lacks(54), compared in this order.
constexpr const char* kSuppUIFontMenuPaths[] = {
    "Main:&Type:&Font", "Main:&Type:Size", "RtMouseText:&Font", "RtMouseText:Size"};

// The rows ordered by their first ID, at compile time; the ranges of one table never overlap.
template <std::size_t N>
constexpr std::array<SuppUIRow, N> SortSuppUIRows(const SuppUIRow (&rows)[N])
{
    std::array<SuppUIRow, N> sorted{};
    std::copy(std::begin(rows), std::end(rows), sorted.begin());
    std::sort(sorted.begin(), sorted.end(), [](const SuppUIRow& a, const SuppUIRow& b) { return a.first < b.first; });
    return sorted;
}

// Needs rows already sorted by first, since only neighbours are compared. Sharing a single ID
// fails: after 0x2120 to 0x2126, a row starting at 0x2126 gives false, while one starting at
// 0x2127 passes.
template <std::size_t N>
constexpr bool AreSuppUIRowsDisjoint(const std::array<SuppUIRow, N>& sorted)
{
    for (std::size_t i = 0; i < N; ++i)
        if (sorted[i].first > sorted[i].last || (i > 0 && sorted[i].first <= sorted[i - 1].last))
            return false;
    return true;
}

constexpr auto kSuppUISortedActionRows = SortSuppUIRows(kSuppUIActionRows);
constexpr auto kSuppUISortedActionAltRows = SortSuppUIRows(kSuppUIActionAltRows);
constexpr auto kSuppUISortedControlRows = SortSuppUIRows(kSuppUIControlRows);
constexpr auto kSuppUISortedDragDropRows = SortSuppUIRows(kSuppUIDragDropRows);
// Stops the build when a table has a reversed or overlapping range. FindSuppUIRule looks at one
// candidate row only, so with an overlap it could miss a row that holds the ID.
static_assert(AreSuppUIRowsDisjoint(kSuppUISortedActionRows) && AreSuppUIRowsDisjoint(kSuppUISortedActionAltRows) &&
              AreSuppUIRowsDisjoint(kSuppUISortedControlRows) && AreSuppUIRowsDisjoint(kSuppUISortedDragDropRows));

// Finds the last row that starts at or before the ID, then checks that row's end. In the action
// table 0x2123 lands on the row 0x2120 to 0x2126 and gets kLacks55; 0x2128 lands on the same row,
// lies past its end and gets no rule. Pass one of the sorted arrays: the raw tables would also
// convert to the span, but the binary search cannot be relied on there.
std::optional<SuppUIRule> FindSuppUIRule(std::span<const SuppUIRow> sortedRows, std::uint32_t id)
{
    auto after = std::upper_bound(sortedRows.begin(), sortedRows.end(), id,
                                  [](std::uint32_t value, const SuppUIRow& row) { return value < row.first; });
    if (after == sortedRows.begin())
        return std::nullopt;
    --after;
    if (id > after->last)
        return std::nullopt;
    return after->rule;
}

// A null control gives 0, which has no row in the tables, so the question ends in the answer
// false.
std::uint32_t GetControlWidgetId(const hs::IControlView* control)
{
    return control ? control->GetWidgetID().Get() : 0;
}

std::uint32_t GetParentWidgetId(const hs::IControlView* control)
{
    if (!control)
        return 0;
    const hs::InterfacePtr<hs::IControlView> parent(
        static_cast<hs::IControlView*>(control->QueryParentFor(hs::IID_ICONTROLVIEW)));
    return parent ? parent->GetWidgetID().Get() : 0;
}

bool IsSuppUICharacterParent(std::uint32_t parent)
{
    for (std::uint32_t id : kSuppUICharacterParents)
        if (id == parent)
            return true;
    return false;
}

/**
    The front document as the rules read it, read once per question and only by a rule that needs
    it.
*/
class SuppUIFrontDocument
{
public:
    // Leaves document_ empty when the layout utilities or a front document are not there; the
    // rules then treat it as no editable system document.
    SuppUIFrontDocument()
    {
        const hs::InterfacePtr<hs::ILayoutUIUtils> layout(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>());
        hs::IDocument* front = layout ? layout->GetFrontDocument() : nullptr;
        if (front)
            document_.emplace(hs::GetUIDRef(front));
    }

    bool Exists() const { return document_.has_value(); }
    // The privilege and check-out questions below test this first, which also guards their use of
    // document_.
    bool IsEditableSystemDocument() const
    {
        return document_ && document_->GetDocumentId() != 0 && !document_->IsReadOnly();
    }
    // Call only after Exists() returned true: reading an empty optional is undefined behaviour.
    const KelDocument& Get() const { return *document_; }

    // Lacks(p): an editable system document with a CE or scope id whose privilege p the user lacks.
    bool Lacks(int privilege) const
    {
        if (!IsEditableSystemDocument())
            return false;
        const int ce = document_->GetCeId();
        const int scope = document_->GetPrivilegeScopeId();
        // Without CE and scope there is nothing to ask the privilege for, so the user does not
        // count as lacking it; one of the two being set is enough to ask.
        if (ce == 0 && scope == 0)
            return false;
        return !ZelPrivileges::GetInstance().HasPrivilege(privilege, ce, scope);
    }

    // PagesOut: every page, up to the first that is not valid, has an EI both layout- and
    // content-checked out into the document.
    bool AllPagesCheckedOut() const
    {
        // The cases that do not apply give true, because kNotPagesOut negates the result and so
        // answers false for them.
        if (!IsEditableSystemDocument())
            return true;
        const hs::InterfacePtr<hs::ILayoutUIUtils> layout(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>());
        if (!layout)
            return true;
        hs::UIDList pages(document_->GetUIDRef().GetDataBase());
        layout->GetPageList(pages, 1, 0, hs::kTrue);
        for (hs::int32 i = 0; i < pages.Length(); ++i) {
            const KelPage page(pages.GetRef(i));
            if (!page.IsValid())
                break;
            // A page with EI id 0 counts as not checked out, so one such page makes the whole
            // answer false; an empty page list gives true.
            if (!IsEiFullyCheckedOut(page.GetEiId()))
                return false;
        }
        return true;
    }

    // FrameLacks1121: the frame of the selected text is not one whose EI the user may edit.
    bool LacksFramePrivilege1121() const
    {
        // The early returns here all say true, so the negating rule kNotFrameLacks1121 answers
        // false unless a frame with an EI is selected.
        if (!IsEditableSystemDocument())
            return true;
        const int ce = document_->GetCeId();
        const int scope = document_->GetPrivilegeScopeId();
        if (ce == 0 && scope == 0)
            return true;
        const hs::InterfacePtr<IVyKelTextSuite> text(hs::selection::ActiveSelection(), IVyKelTextSuite::kDefaultIID);
        if (!text)
            return true;
        hs::UIDRef frame;
        text->GetSelectionFrames(frame);
        if (frame.IsNull())
            return true;
        if (KelPageItem(frame).GetEiId() == 0)
            return true;
        // The privilege is asked for with the document's CE and scope; the frame's EI only had to
        // exist.
        return !ZelPrivileges::GetInstance().HasPrivilege(1121, ce, scope);
    }

    // DocOut: a page document in which the user may check in, or that holds an EI not fully
    // checked out.
    bool DocumentNotFullyCheckedOut() const
    {
        if (!IsEditableSystemDocument() || document_->GetDocType() != 1)
            return false;
        if (ZelPrivileges::GetInstance().HasPrivilege(1124, document_->GetCeId(), document_->GetPrivilegeScopeId()))
            return true;
        // The set drops duplicates, so an EI is asked about at most once; with no EI in the
        // document the answer is false.
        std::set<int> eis;
        document_->GetEiIds(eis);
        for (int ei : eis)
            if (!IsEiFullyCheckedOut(ei))
                return true;
        return false;
    }

private:
    bool IsEiFullyCheckedOut(int ei) const
    {
        if (ei == 0)
            return false;
        // Both start as false, so an EI counts as checked out only when both calls set their flag.
        bool layout = false;
        bool content = false;
        document_->IsEiLayoutCheckedOut(ei, layout);
        document_->IsEiContentCheckedOut(ei, content);
        return layout && content;
    }

    std::optional<KelDocument> document_;
};

bool IsLocalMode()
{
    return VyLocalLoginUtils::GetInstance().IsLocalMode();
}

bool LacksGeneralPrivilege(int privilege)
{
    // Asks with CE 0 and scope 0, a pair with which SuppUIFrontDocument::Lacks does not ask at all
    // but answers false.
    return !ZelPrivileges::GetInstance().HasPrivilege(privilege, 0, 0);
}

// The rule's answer; kByParentWidget is the callers'.
bool AnswerSuppUIRule(SuppUIRule rule)
{
    // The first of two switches handles the rules that need no SuppUIFrontDocument, so that one is
    // built only for the rest. A new rule needs a case in one of them; without it the second
    // default quietly answers false.
    switch (rule) {
    case SuppR::kFramesOut:
        return ZelFrontDocContext::AreFramesNotCheckedOut();
    case SuppR::kDocFlag:
        return ZelFrontDocContext::IsEditableSystemDocument();
    case SuppR::kAlways:
        return true;
    case SuppR::kLocalOrLacks1114:
        return IsLocalMode() || LacksGeneralPrivilege(1114);
    case SuppR::kLocalOrLacks1084:
        return IsLocalMode() || LacksGeneralPrivilege(1084);
    case SuppR::kLocalOrLacks1087:
        return IsLocalMode() || LacksGeneralPrivilege(1087);
    case SuppR::kLocalMode:
        return IsLocalMode();
    case SuppR::kByParentWidget:
        return false;
    default:
        break;
    }
    const SuppUIFrontDocument front;
    switch (rule) {
    case SuppR::kLacks54:
        return front.Lacks(54);
    case SuppR::kLacks55:
        return front.Lacks(55);
    case SuppR::kLacks56:
        return front.Lacks(56);
    case SuppR::kNotFrameLacks1121:
        return !front.LacksFramePrivilege1121();
    case SuppR::kNotPagesOut:
        return !front.AllPagesCheckedOut();
    case SuppR::kDocOut:
        return front.DocumentNotFullyCheckedOut();
    case SuppR::kEditableNowElseFalse:
        return front.IsEditableSystemDocument();
    case SuppR::kEditableNowElseTrue:
        return !front.Exists() || front.IsEditableSystemDocument();
    case SuppR::kSystemDocument:
        // Unlike the editable rules, this one also holds for a read-only document.
        return front.Exists() && front.Get().GetDocumentId() != 0;
    default:
        return false;
    }
}

bool AnswerSuppUIRow(std::span<const SuppUIRow> rows, std::uint32_t id)
{
    // An ID without a row ends here, before a front document or privilege is read.
    const std::optional<SuppUIRule> rule = FindSuppUIRule(rows, id);
    return rule && AnswerSuppUIRule(*rule);
}

// 0x602 and 0x604 under a parent: Lacks(56) under the given paragraph parent, Lacks(55) under a
// character parent, else false.
bool AnswerSuppUIByParent(const hs::IControlView* control, std::uint32_t paragraphParent)
{
    // A missing parent gives 0, which matches none of the parents compared here, so the answer is
    // false.
    const std::uint32_t parent = GetParentWidgetId(control);
    if (parent == paragraphParent)
        return AnswerSuppUIRule(SuppR::kLacks56);
    if (IsSuppUICharacterParent(parent))
        return AnswerSuppUIRule(SuppR::kLacks55);
    return false;
}

hs::bool16 ToBool16(bool value)
{
    return value ? hs::kTrue : hs::kFalse;
}

} // namespace

SuppUISuppressedUI::SuppUISuppressedUI(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

SuppUISuppressedUI::~SuppUISuppressedUI() = default;

hs::bool16 SuppUISuppressedUI::CheckControl(const hs::IControlView* control)
{
    const std::uint32_t widget = GetControlWidgetId(control);
    const std::optional<SuppUIRule> rule = FindSuppUIRule(kSuppUISortedControlRows, widget);
    if (!rule)
        return hs::kFalse;
    // 0x4096 is the paragraph parent for this question and 0x4014 the one for CheckControlAlt, so
    // the same widget under the same parent can get different answers from the two.
    if (*rule == SuppR::kByParentWidget)
        return ToBool16(AnswerSuppUIByParent(control, 0x4096));
    return ToBool16(AnswerSuppUIRule(*rule));
}

hs::bool16 SuppUISuppressedUI::CheckControlAlt(const hs::IControlView* control)
{
    const std::uint32_t widget = GetControlWidgetId(control);
    if (widget != 0x602 && widget != 0x604)
        return hs::kFalse;
    return ToBool16(AnswerSuppUIByParent(control, 0x4014));
}

hs::bool16 SuppUISuppressedUI::CheckDragDropControl(const hs::IControlView* control, hs::int32)
{
    const std::uint32_t widget = GetControlWidgetId(control);
    // Tested before the table, so a child of 0x1835 follows kDocOut even if its own ID has a row
    // there.
    if (widget == kSuppUIDragDropDocWidget || GetParentWidgetId(control) == kSuppUIDragDropDocWidget)
        return ToBool16(AnswerSuppUIRule(SuppR::kDocOut));
    return ToBool16(AnswerSuppUIRow(kSuppUISortedDragDropRows, widget));
}

hs::bool16 SuppUISuppressedUI::CheckAction(hs::ActionID action)
{
    return ToBool16(AnswerSuppUIRow(kSuppUISortedActionRows, action.Get()));
}

hs::bool16 SuppUISuppressedUI::CheckActionAlt(hs::ActionID action)
{
    return ToBool16(AnswerSuppUIRow(kSuppUISortedActionAltRows, action.Get()));
}

hs::bool16 SuppUISuppressedUI::CheckMenuPath(const hs::PMString& path)
{
    // A path equal to one of these and a path that contains CharPanelPopup follow the same rule,
    // so the order of the tests does not change the answer.
    for (const char* fontPath : kSuppUIFontMenuPaths)
        if (path.IsEqual(hs::PMString(fontPath), hs::kTrue))
            return ToBool16(AnswerSuppUIRule(SuppR::kLacks54));
    if (path.Contains(hs::PMString("CharPanelPopup"), 0))
        return ToBool16(AnswerSuppUIRule(SuppR::kLacks54));
    return hs::kFalse;
}

hs::bool16 SuppUISuppressedUI::CheckOther()
{
    return hs::kFalse;
}

void SuppUISuppressedUI::OtherNotification() {}

HS_REGISTER_IMPLEMENTATION(SuppUISuppressedUI, kSuppUISuppressedUIImpl);
