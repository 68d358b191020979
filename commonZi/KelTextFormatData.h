#pragma once
// The state of reading the server's text XML (text and processing instructions) into a story.

#include "commonZi/TextAttributes/VyTextStyle.h"

#include <cstdint>
#include <set>
#include <string>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMProcessingInstruction;
XERCES_CPP_NAMESPACE_END

namespace hs {
class IDocument;
class ITextModel;
}  // namespace hs

/**
    One reading of a content node's text XML for one host document. Instructions accumulate: an
    attribute key goes to the text style, an instruction character waits in the pending text, a break,
    label, table, text-in-box or insertion-point instruction is recorded here (nothing reads those
    records back but the holder). InsertText puts the pending characters and the next text into a
    story and applies the style to them; the caller then calls Reset, so what came in front of a
    text applies to that text only.

    A number that does not read (text-in-box id, label and insertion-point numbers) throws
    std::bad_cast out of HandleInstruction and the Parse operations; what was read before stays.
    Server text reaches here, so every entry point that reads it catches that.

    Main thread only; changes the document only through host commands. Not copyable.
*/
class KelTextFormatData
{
public:
    static constexpr std::uint64_t kFlagBreak = std::uint64_t{1} << 30;
    static constexpr std::uint64_t kFlagLabelStartText = std::uint64_t{1} << 31;
    static constexpr std::uint64_t kFlagLabelFinishText = std::uint64_t{1} << 32;
    static constexpr std::uint64_t kFlagTableCellInfo = std::uint64_t{1} << 37;
    static constexpr std::uint64_t kFlagTable = std::uint64_t{1} << 38;
    static constexpr std::uint64_t kFlagInsertionPoint = (std::uint64_t{1} << 39) | (std::uint64_t{1} << 40);

    /** The style is bound to the document (not owned; null: the session's current one). */
    explicit KelTextFormatData(hs::IDocument* document);
    ~KelTextFormatData();

    KelTextFormatData(const KelTextFormatData&) = delete;
    KelTextFormatData& operator=(const KelTextFormatData&) = delete;

    /** Clears flags, text-in-box id and its new flag, pending text, table text, last target and
        the style. Keeps the break character, the text-in-box ids seen, the label values and text,
        the last data and the insertion-point numbers. */
    void Reset();
    /** Records target and data as the last ones, then offers the pair to the style; a pair no
        attribute takes is looked up by its target (case-sensitive, whole name) among the instruction
        characters and run records. Unknown targets do nothing. */
    void HandleInstruction(const XERCES_CPP_NAMESPACE::DOMProcessingInstruction* instruction);
    /** A known id leaves the new-text-in-box flag as it is. */
    void SetTextInBox(std::int32_t id);
    void ParseLabelStart(const std::wstring& data);
    void ParseLabelFinish(const std::wstring& data);
    /** Sets both insertion-point flag bits in every case, also for data without parts. */
    void ParseInsPoint(const std::wstring& data);

    /** Inserts the reader's pending characters and the text at the position. 1 when the story has
        no text-model commands (the pending text stays) or the insert cannot be made or fails (the
        pending text is gone). After a successful insert, unless skipAttributes, the style goes
        over (position, extraLength + inserted units); a failure there still answers 0. */
    static int InsertText(hs::ITextModel* model, std::int32_t position, const std::wstring& text,
                          KelTextFormatData& reader, bool skipAttributes, std::int32_t extraLength);
    /** Paragraph attributes, then (when they succeeded) character attributes; a character success
        clears the flags and resets the style. 0 on success, otherwise a host error code or 1. */
    static int ApplyAttributes(hs::ITextModel* model, KelTextFormatData& reader, std::int32_t start,
                               std::int32_t length);
    /** An empty attribute list runs no command and answers 0. */
    static int ApplyParaAttributes(hs::ITextModel* model, KelTextFormatData& reader, std::int32_t start,
                                   std::int32_t length);
    static int ApplyCharAttributes(hs::ITextModel* model, KelTextFormatData& reader, std::int32_t start,
                                   std::int32_t length);

    std::uint64_t GetFlags() const { return flags_; }
    std::int32_t GetTextInBoxId() const { return textInBoxId_; }
    const std::set<std::int32_t>& GetTextInBoxIds() const { return textInBoxIds_; }
    bool IsNewTextInBox() const { return newTextInBox_; }
    char16_t GetBreakChar() const { return breakChar_; }
    std::int32_t GetLabelValue1() const { return labelValue1_; }
    std::int32_t GetLabelValue2() const { return labelValue2_; }
    std::int32_t GetLabelValue3() const { return labelValue3_; }
    std::int32_t GetLabelValue4() const { return labelValue4_; }
    const std::wstring& GetLabelText() const { return labelText_; }
    const std::wstring& GetPendingText() const { return pendingText_; }
    const std::wstring& GetTableText() const { return tableText_; }
    const std::wstring& GetLastTarget() const { return lastTarget_; }
    const std::wstring& GetLastData() const { return lastData_; }
    std::int32_t GetInsPointKind() const { return insPointKind_; }
    std::int32_t GetInsPointId() const { return insPointId_; }
    VyTextStyle& GetStyle() { return style_; }

private:
    void ParseLabel(const std::wstring& data, std::uint64_t textFlag);
    /** The paragraph (kParaAttrStrandBoss) or character part of the style over the range. */
    int ApplyStyleRange(hs::ITextModel* model, std::int32_t start, std::int32_t length, hs::ClassID strand);

    std::uint64_t flags_ = 0;
    std::int32_t textInBoxId_ = 0;
    std::set<std::int32_t> textInBoxIds_;
    bool newTextInBox_ = false;
    char16_t breakChar_ = 0;
    std::int32_t labelValue2_ = 0;
    std::int32_t labelValue1_ = 0;
    std::int32_t labelValue3_ = 0;
    std::int32_t labelValue4_ = 0;
    std::wstring labelText_;
    std::wstring pendingText_;
    std::wstring tableText_;
    std::wstring lastTarget_;
    std::wstring lastData_;
    std::int32_t insPointKind_ = 0;
    std::int32_t insPointId_ = 0;
    VyTextStyle style_;
};
