/*
 * Collects formatting from processing instructions met while reading text and applies it when that
 * text is inserted. Each instruction is offered to the style object first; what it declines
 * becomes a pending character, a break, or a flag with parsed values. InsertText puts the pending
 * characters in front of the text, then applies paragraph and character formatting over the new
 * range. Only when both succeed are the flags and the style cleared, so instructions must be
 * handled before the insertion they belong to.
 */
#include "commonZi/KelTextFormatData.h"

#include "common/VyConversions.h"
#include "common/VyXMLChConv.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

// The characters an instruction stands for, waiting in front of the next text.
struct InstructionCharacter {
    std::wstring_view target;
    wchar_t character;
};

// Targets are compared whole and with case. Two entries stand for the null character, which a
// std::wstring holds like any other, so the pending text must be handled by its length and not as
// a null-terminated string.
constexpr std::array<InstructionCharacter, 18> kInstructionCharacters{{
    {L"INDENTTOHERE", 0x0007},   {L"DISCHYPHEN", 0x00AD},   {L"EMSPACE", 0x2003},
    {L"ENSPACE", 0x2002},        {L"FIGURESPACE", 0x2007},  {L"HAIRSPACE", 0x200A},
    {L"FLURSPACE", 0x2001},      {L"THINSPACE", 0x2009},    {L"PUNCTUATIONSPACE", 0x2008},
    {L"QUARTERSPACE", 0x2005},   {L"SIXTHSPACE", 0x2006},   {L"RIGHTALIGNEDTAB", 0x0008},
    {L"FOOTNOTEMARKER", 0x0004}, {L"TEXTCHARNULL", 0x0000}, {L"PAGENUMBER", 0x0018},
    {L"SECTIONNAME", 0x0019},    {L"NONROMANSPECIALGLYPH", 0x001A}, {L"UNKNOWNCHAR", 0x0000},
}};

struct BreakInstruction {
    std::wstring_view target;
    char16_t character;
};

// The odd-page break has no instruction of its own: the writer sends "BREAKFRAME" for it too.
constexpr std::array<BreakInstruction, 4> kBreaks{{
    {L"BREAKCOLUMN", 0xE00B},
    {L"BREAKFRAME", 0xE00D},
    {L"BREAKPAGE", 0xE00C},
    {L"BREAKEVENPAGE", 0xE00F},
}};

// The fixed "C" locale keeps the numbers independent of the user's regional settings.
std::int32_t ReadNumber(const std::wstring& text)
{
    return ParseIntForLocale(text, "C");
}

std::vector<std::wstring> Parts(const std::wstring& data)
{
    return SplitString(data, L":", true);
}

hs::InterfacePtr<hs::IPMUnknown> SourceOf(hs::ITextModel* model)
{
    return hs::InterfacePtr<hs::IPMUnknown>(model, hs::IID_ITEXTMODEL);
}

// Creates and processes the apply command for a non-empty list; an empty list is a success.
int ApplyList(hs::ITextModelCmds& commands, std::int32_t start, std::int32_t length,
              const std::shared_ptr<hs::AttributeBossList>& list, hs::ClassID strand)
{
    // Results here are 0 for success, 1 when no command could be made, and otherwise the host's
    // own error code.
    if (list->CountBosses() < 1)
        return 0;
    const hs::InterfacePtr<hs::ICommand> command(commands.ApplyCmd(start, length, list, strand));
    if (!command)
        return 1;
    return static_cast<int>(hs::CmdUtils::ProcessCommand(command));
}

}  // namespace

KelTextFormatData::KelTextFormatData(hs::IDocument* document) : style_(document)
{
    Reset();
}

KelTextFormatData::~KelTextFormatData() = default;

// The set of box ids already seen is kept, so an id met before a reset does not count as new after
// it. The break character and the label and insertion point values also stay; only their flags are
// cleared.
void KelTextFormatData::Reset()
{
    flags_ = 0;
    textInBoxId_ = 0;
    newTextInBox_ = false;
    pendingText_.clear();
    tableText_.clear();
    lastTarget_.clear();
    style_.Reset();
}

void KelTextFormatData::HandleInstruction(const XERCES_CPP_NAMESPACE::DOMProcessingInstruction* instruction)
{
    if (instruction == nullptr)
        return;
    const std::wstring target = VyXMLChConv(instruction->getTarget()).GetWideText();
    const std::wstring data = VyXMLChConv(instruction->getData()).GetWideText();
    // Noted before any handling, so the last instruction is remembered even if the style takes it
    // or nothing recognises it.
    lastTarget_ = target;
    lastData_ = data;
    // The style has first choice: a target it accepts never reaches the tables below.
    if (style_.TakeFromText(target, data))
        return;

    if (target == L"TEXTINBOX")
        return SetTextInBox(ReadNumber(data));
    for (const BreakInstruction& item : kBreaks) {
        if (target == item.target) {
            // There is room for one break only, so a second one replaces the first.
            breakChar_ = item.character;
            flags_ |= kFlagBreak;
            return;
        }
    }
    for (const InstructionCharacter& item : kInstructionCharacters) {
        if (target == item.target) {
            // Characters add up in the order of their instructions: EMSPACE, ENSPACE and then the
            // text "ab" make four inserted characters.
            pendingText_.push_back(item.character);
            return;
        }
    }
    if (target == L"TABLE") {
        tableText_ = data;
        flags_ |= kFlagTable;
    } else if (target == L"LABELSTART") {
        ParseLabelStart(data);
    } else if (target == L"LABELFINISH") {
        ParseLabelFinish(data);
    } else if (target == L"TCINFO") {
        flags_ |= kFlagTableCellInfo;
    } else if (target == L"ZelINSPOINT") {
        ParseInsPoint(data);
    }
}

void KelTextFormatData::SetTextInBox(std::int32_t id)
{
    textInBoxId_ = id;
    // The insertion succeeds only for an id not seen before. For the ids 5, 5, 7 the first and
    // third raise the flag, and the second leaves it as it was.
    if (textInBoxIds_.insert(id).second)
        newTextInBox_ = true;
}

void KelTextFormatData::ParseLabelStart(const std::wstring& data)
{
    ParseLabel(data, kFlagLabelStartText);
}

void KelTextFormatData::ParseLabelFinish(const std::wstring& data)
{
    ParseLabel(data, kFlagLabelFinishText);
}

// "1:2:3:4:Title" sets the four values, the text "Title" and the flag. "1:2" sets the first two
// values, leaves the others as they were and raises no flag. Start and finish labels share these
// fields, so only the flag tells them apart.
void KelTextFormatData::ParseLabel(const std::wstring& data, std::uint64_t textFlag)
{
    const std::vector<std::wstring> parts = Parts(data);
    std::int32_t* const values[] = {&labelValue1_, &labelValue2_, &labelValue3_, &labelValue4_};
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i)
        *values[i] = ReadNumber(parts[i]);
    if (parts.size() >= 5) {
        labelText_ = parts[4];
        flags_ |= textFlag;
    }
}

// The flag is raised even for empty data. "1:25" gives kind 1 and id 25, while "2:25" gives kind 2
// and leaves the id unchanged, because an id is read for kind 1 only.
void KelTextFormatData::ParseInsPoint(const std::wstring& data)
{
    flags_ |= kFlagInsertionPoint;
    const std::vector<std::wstring> parts = Parts(data);
    if (parts.empty())
        return;
    insPointKind_ = ReadNumber(parts[0]);
    if (insPointKind_ == 1 && parts.size() >= 2)
        insPointId_ = ReadNumber(parts[1]);
}

int KelTextFormatData::InsertText(hs::ITextModel* model, std::int32_t position, const std::wstring& text,
                                  KelTextFormatData& reader, bool skipAttributes, std::int32_t extraLength)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    if (!commands)
        return 1;
    const auto combined = std::make_shared<hs::WideString>(reader.pendingText_ + text);
    // Emptied at once, so that the same characters are not put in front of the next text as well.
    reader.pendingText_.clear();
    // Counted on the combined string, so that the formatting range covers the pending characters
    // too.
    const std::int32_t inserted = combined->CharCount();
    const hs::InterfacePtr<hs::ICommand> insert(commands->InsertCmd(position, combined, 0));
    if (!insert || hs::CmdUtils::ProcessCommand(insert) != hs::kSuccess)
        return 1;
    reader.style_.SetSource(SourceOf(model));
    // Skipping leaves flags and style waiting for a later ApplyAttributes call. Otherwise, at
    // position 10 with one pending character, five of text and an extra length of 3, the range
    // starts at 10 and is 9 long.
    if (!skipAttributes)
        ApplyAttributes(model, reader, position, extraLength + inserted);
    return 0;
}

int KelTextFormatData::ApplyAttributes(hs::ITextModel* model, KelTextFormatData& reader, std::int32_t start,
                                       std::int32_t length)
{
    // Paragraph formatting goes first, and a failure there ends the call before any character
    // formatting.
    const int paragraph = ApplyParaAttributes(model, reader, start, length);
    if (paragraph != 0)
        return paragraph;
    const int character = ApplyCharAttributes(model, reader, start, length);
    if (character == 0) {
        reader.flags_ = 0;
        reader.style_.Reset();
    }
    return character;
}

int KelTextFormatData::ApplyParaAttributes(hs::ITextModel* model, KelTextFormatData& reader, std::int32_t start,
                                           std::int32_t length)
{
    return reader.ApplyStyleRange(model, start, length, hs::kParaAttrStrandBoss);
}

int KelTextFormatData::ApplyCharAttributes(hs::ITextModel* model, KelTextFormatData& reader, std::int32_t start,
                                           std::int32_t length)
{
    return reader.ApplyStyleRange(model, start, length, hs::kCharAttrStrandBoss);
}

int KelTextFormatData::ApplyStyleRange(hs::ITextModel* model, std::int32_t start, std::int32_t length, hs::ClassID strand)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    if (!commands)
        return 1;
    // Set here as well because ApplyAttributes can be called without an insertion before it.
    style_.SetSource(SourceOf(model));
    const auto list = std::make_shared<hs::AttributeBossList>();
    if (strand == hs::kParaAttrStrandBoss) {
        // The named style is applied before the single attributes collected in the list, which
        // ApplyList applies last, so that these can override the style.
        style_.ApplyParagraphStyle(start, length);
        style_.ApplyParagraphAttributes(list);
    } else {
        // Any strand other than the paragraph one is treated as character formatting.
        style_.ApplyCharacterStyle(start, length);
        style_.ApplyCustomPIStyle(start, length);
        style_.ApplyCharacterAttributes(list);
    }
    return ApplyList(*commands, start, length, list, strand);
}
