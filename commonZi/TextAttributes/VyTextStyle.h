#pragma once
// All text formatting in one object: the paragraph, character, custom-PI, table and cell
// containers and the font-use records, as the story walker writes them and the text reader applies
// them.

#include "commonZi/TextAttributes/VyCPICharStyle.h"
#include "commonZi/TextAttributes/VyCharStyle.h"
#include "commonZi/TextAttributes/VyFontUsed.h"
#include "commonZi/TextAttributes/VyParaStyle.h"
#include "commonZi/TextAttributes/VyTableCellStyle.h"
#include "commonZi/TextAttributes/VyTableStyle.h"

#include <cstdint>
#include <string>
#include <vector>

/** Writing (one bundle per story, a fresh one per table cell's text): at a paragraph start
    WriteParagraph, WriteCharacter, WriteCustomPI; at every further run WriteCharacter and
    WriteCustomPI; a table and each of its cells write their full formatting followed by the
    instruction "TATTR" ("off:table", "off:cell").

    Reading: every instruction is offered to TakeFromText; per range SetSource, the paragraph
    style and attributes, then the character style, custom PI and attributes, then Reset. A value
    that does not read is logged and left out; nothing is thrown to the reader.

    Main thread only; not copyable. The context is not owned; null means the document of the
    session's current context. */
class VyTextStyle
{
public:
    explicit VyTextStyle(hs::IDocument* context = nullptr);
    virtual ~VyTextStyle();

    VyTextStyle(const VyTextStyle&) = delete;
    VyTextStyle& operator=(const VyTextStyle&) = delete;

    /** Character, custom PI, paragraph, table, cell. */
    virtual void SetContext(hs::IDocument* context);
    /** Paragraph, character, table, cell, custom PI; style names included. */
    virtual void Reset();
    /** The paragraph container writes; when it wrote the style name, the character container is
        reset so that the next WriteCharacter writes its style name and values again. True. */
    virtual bool WriteParagraph(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                                XERCES_CPP_NAMESPACE::DOMElement* parent);
    virtual bool WriteCharacter(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                                XERCES_CPP_NAMESPACE::DOMElement* parent);
    virtual bool WriteCustomPI(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                               XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** The table container starts over and writes the table's full formatting, then the
        instruction "TATTR" with "off:table" follows, also when the table wrote nothing. The
        container's result. */
    virtual bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                            XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** The cell container starts over and writes the cell's full formatting, then the instruction
        "TATTR" with "off:cell" follows, also when the cell wrote nothing. The container's result. */
    virtual bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell,
                           XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    /** Character, paragraph, custom PI, table, cell; each attribute keeps its own reference. */
    virtual void SetSource(const hs::InterfacePtr<hs::IPMUnknown>& source);
    /** Offered to paragraph, character, custom PI, table and cell in that order; true at the first
        that takes it. */
    virtual bool TakeFromText(const std::wstring& key, const std::wstring& value);
    virtual void ApplyParagraphStyle(hs::int32 start, hs::int32 length);
    virtual void ApplyCharacterStyle(hs::int32 start, hs::int32 length);
    /** Does nothing: the custom PI applies nothing to the host. */
    virtual void ApplyCustomPIStyle(hs::int32 start, hs::int32 length);
    virtual bool ApplyCharacterAttributes(const std::shared_ptr<hs::AttributeBossList>& list);
    virtual bool ApplyParagraphAttributes(const std::shared_ptr<hs::AttributeBossList>& list);
    virtual bool ApplyTableAttributes(const hs::InterfacePtr<hs::ITableModel>& table);
    virtual bool ApplyCellAttributes(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b);
    /** Appends a record; the character container's LookupFont answers the first that matches. */
    virtual void AddFontUsed(const std::wstring& family, const std::wstring& style, const std::wstring& font);

    VyParaStyle& GetParagraph() { return paragraph_; }
    VyCharStyle& GetCharacter() { return character_; }
    VyCPICharStyle& GetCustomPI() { return customPI_; }
    VyTableStyle& GetTable() { return table_; }
    VyTableCellStyle& GetCell() { return cell_; }

private:
    std::vector<VyFontUsed> fontsUsed_;
    VyParaStyle paragraph_;
    VyCharStyle character_;
    VyCPICharStyle customPI_;
    VyTableStyle table_;
    VyTableCellStyle cell_;
};

/** The decimal text of the value, written through a wide stream with the named locale ("C" for
    content XML). A locale that cannot be made or a stream failure raises std::bad_cast. */
std::wstring UIntToText(std::uint32_t value, const char* localeName);
