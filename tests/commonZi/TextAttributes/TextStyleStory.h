#pragma once
// A fixture story for content XML of formatted text, a writer that drives VyTextStyle along it as
// the story walker does, and a reader that applies content XML to an unformatted copy as the text
// XML reader does.
//
// The story: a "Head" paragraph, two "Body" paragraphs (the second with a left-indent override and
// a 14-point run), a paragraph holding a 2×2 table whose top row is one merged cell and whose cell
// (1, 0) has two runs, and a last "Body" paragraph. Paragraph styles stand in the group "News";
// character style "Strong" in the group "Print" (its custom instruction "Print/Strong" is served by
// the simulated server as definition 5), "Plain" outside groups. Every run carries a character
// style, since content XML writes no instruction for a run without one.

#include "commonZi/TextAttributes/InstructionCollector.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "common/SerialisedXml.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/IDocument.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/textattrs/ITextAttrValue.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace text_style_story {

inline constexpr int kStrongInstruction = 5;

using Instructions = InstructionCollector::Instructions;

/** The fixture story in a document. Unformatted, it has the same text, table, styles and swatches
    but nothing applied. */
class StoryFixture {
public:
    StoryFixture(hs::DocBuilder& doc, bool formatted) : doc_(doc), styles_(doc), text_(doc)
    {
        using namespace hs;
        const UID news = styles_.AddGroup(false, kInvalidUID, "News");
        head_ = styles_.AddStyle(false, news, "Head");
        body_ = styles_.AddStyle(false, news, "Body");
        styles_.SetAttribute(head_, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 12).get());
        styles_.SetAttribute(head_, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 18).get());
        const UID print = styles_.AddGroup(true, kInvalidUID, "Print");
        strong_ = styles_.AddStyle(true, print, "Strong");
        plain_ = styles_.AddStyle(true, kInvalidUID, "Plain");
        styles_.SetAttribute(strong_, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B0B, 0.05).get());

        // 0 "Title\r" 6 "Body one two\r" 19 "Body with 14 pt\r" 35 anchor "\r" 37 "End\r"
        story_ = text_.AddStory("Title\rBody one two\rBody with 14 pt\r\rEnd\r");
        tablePosition_ = 35;
        table_ = text_.AddTable(story_, tablePosition_, 2, 2);
        const InterfacePtr<ITableCommands> commands(Table(), IID_ITABLECOMMANDS);
        commands->MergeCells(GridArea{0, 0, 1, 2});
        text_.SetCellText(table_, GridAddress{1, 1}, "x");
        text_.SetCellText(table_, GridAddress{1, 0}, "ab cd");
        text_.SetCellText(table_, GridAddress{0, 0}, "Top");
        if (!formatted)
            return;

        const int32 end = Model()->GetPrimaryStoryThreadSpan();
        text_.ApplyStyle(story_, 0, 6, head_);
        text_.ApplyStyle(story_, 6, end - 6, body_);
        text_.ApplyStyle(story_, 0, end, plain_, kCharAttrStrandBoss);
        text_.ApplyStyle(story_, 11, 3, strong_, kCharAttrStrandBoss);  // "one"
        text_.ApplyAttribute(story_, 19, 16, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 3).get());
        text_.ApplyAttribute(story_, 29, 5, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 14).get(), kCharAttrStrandBoss);

        int32 start = 0, length = 0;
        CellRange(GridAddress{1, 0}, &start, &length);
        text_.ApplyStyle(story_, start, length, body_);
        text_.ApplyStyle(story_, start, 3, plain_, kCharAttrStrandBoss);
        text_.ApplyStyle(story_, start + 3, length - 3, strong_, kCharAttrStrandBoss);
        for (const GridAddress cell : {GridAddress{0, 0}, GridAddress{1, 1}}) {
            CellRange(cell, &start, &length);
            text_.ApplyStyle(story_, start, length, body_);
            text_.ApplyStyle(story_, start, length, plain_, kCharAttrStrandBoss);
        }

        AttributeBossList insets;
        insets.ApplyAttribute(StyleBuilder::Attribute<ITableAttrRealNumber>(0xB62B, 4.5).get());
        commands->ApplyCellOverrides(&insets, GridArea{1, 1, 2, 2});
        AttributeBossList rows;
        rows.ApplyAttribute(StyleBuilder::Attribute<ITableAttrRealNumber>(0xB60C, 20).get());
        commands->ApplyRowOverrides(&rows, 1, 1);
    }

    hs::UIDRef Story() const { return hs::UIDRef(doc_.GetDataBase(), story_); }
    hs::UIDRef Table() const { return hs::UIDRef(doc_.GetDataBase(), table_); }
    hs::InterfacePtr<hs::ITextModel> Model() const { return text_.Model(story_); }
    hs::int32 TablePosition() const { return tablePosition_; }
    bool CellRange(const hs::GridAddress& cell, hs::int32* start, hs::int32* length) const
    {
        const hs::InterfacePtr<hs::ITableModel> model(Table(), hs::IID_ITABLEMODEL);
        const hs::InterfacePtr<hs::ITableCellThreads> threads(Table(), hs::IID_ITABLECELLTHREADS);
        return model && threads && threads->GetCellTextRange(model->GetGridID(cell), start, length);
    }
    /** The cells in row order, a merged cell once (by its anchor). */
    std::vector<hs::GridAddress> Cells() const
    {
        const hs::InterfacePtr<hs::ITableModel> model(Table(), hs::IID_ITABLEMODEL);
        std::vector<hs::GridAddress> cells;
        for (const hs::GridAddress& cell : model->GetCells())
            if (model->GetCellArea(cell).TopLeft() == cell)
                cells.push_back(cell);
        return cells;
    }

private:
    hs::DocBuilder& doc_;
    hs::StyleBuilder styles_;
    hs::TextBuilder text_;
    hs::UID story_ = hs::kInvalidUID, table_ = hs::kInvalidUID;
    hs::UID head_ = hs::kInvalidUID, body_ = hs::kInvalidUID, strong_ = hs::kInvalidUID, plain_ = hs::kInvalidUID;
    hs::int32 tablePosition_ = 0;
};

/** The run starts of [start, end): every paragraph start and every change of character style or
    character overrides. */
inline std::vector<std::pair<hs::int32, bool>> RunStarts(const hs::ITextModel& model, hs::int32 start, hs::int32 end)
{
    using namespace hs;
    const InterfacePtr<IAttributeStrand> characters(static_cast<IAttributeStrand*>(model.QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    std::vector<std::pair<int32, bool>> runs;
    for (int32 position = start; position < end;) {
        const bool paragraphStart = position == start || model.GetUnit(position - 1) == u'\r';
        runs.emplace_back(position, paragraphStart);
        int32 styleLength = 0, overrideLength = 0;
        characters->GetStyleUID(position, &styleLength);
        characters->GetLocalOverrides(position, &overrideLength);
        int32 next = position + std::max(1, std::min(styleLength, overrideLength));
        for (int32 i = position; i < next; ++i)
            if (model.GetUnit(i) == u'\r' || model.GetUnit(i) == kTextChar_TableAnchor) {
                next = i + 1;
                break;
            }
        position = std::min(next, end);
    }
    return runs;
}

/** Writes the story's formatting and text into content XML in the story walker's order. The
    terminators of the story and of the cells are not content and are left out. The fixture gives
    the story's Model(), its Table() (null without one), the table's Cells() and each CellRange(). */
template <class Fixture>
class StoryWriter {
public:
    explicit StoryWriter(const Fixture& story, hs::IDocument* context) : story_(story), context_(context) {}

    /** The serialised XML (UTF-8, no declaration). */
    std::string Write()
    {
        using namespace XERCES_CPP_NAMESPACE;
        EnsureXercesInitialised();
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
        const std::unique_ptr<DOMDocument> document(implementation->createDocument(nullptr, u"Story", nullptr));
        const hs::InterfacePtr<hs::ITextModel> model = story_.Model();
        VyTextStyle style(context_);
        WriteRange(style, *model, 0, model->GetPrimaryStoryThreadSpan() - 1, document.get(), document->getDocumentElement());

        return SerialisedXml(*document) + "\n";
    }

private:
    void WriteRange(VyTextStyle& style, const hs::ITextModel& model, hs::int32 start, hs::int32 end,
                    XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
    {
        style.SetSource(hs::InterfacePtr<hs::IPMUnknown>(&model, hs::IID_ITEXTMODEL));
        const auto runs = RunStarts(model, start, end);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto [position, paragraphStart] = runs[i];
            const hs::int32 runEnd = i + 1 < runs.size() ? runs[i + 1].first : end;
            if (paragraphStart)
                style.WriteParagraph(position, document, parent);
            style.WriteCharacter(position, document, parent);
            style.WriteCustomPI(position, document, parent);
            if (model.GetUnit(position) == hs::kTextChar_TableAnchor) {
                WriteTable(style, document, parent);
                continue;
            }
            const std::wstring text = model.GetText(position, runEnd - position).GetWString();
            parent->appendChild(document->createTextNode(VyXMLChConv(text).GetXMLCh()));
        }
    }

    void WriteTable(VyTextStyle& style, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
    {
        const hs::InterfacePtr<hs::ITableModel> table(story_.Table(), hs::IID_ITABLEMODEL);
        parent->appendChild(document->createProcessingInstruction(
            u"TABLE", VyXMLChConv(std::to_wstring(table->GetTotalRows()) + L":" + std::to_wstring(table->GetTotalCols())).GetXMLCh()));
        style.WriteTable(table, document, parent);
        const hs::InterfacePtr<hs::ITextModel> model = story_.Model();
        for (const hs::GridAddress& cell : story_.Cells()) {
            XERCES_CPP_NAMESPACE::DOMElement* element = document->createElement(u"Cell");
            parent->appendChild(element);
            element->setAttribute(u"row", VyXMLChConv(std::to_wstring(cell.row)).GetXMLCh());
            element->setAttribute(u"col", VyXMLChConv(std::to_wstring(cell.col)).GetXMLCh());
            style.WriteCell(table, cell, document, element);
            hs::int32 start = 0, length = 0;
            if (!story_.CellRange(cell, &start, &length))
                continue;
            VyTextStyle cellStyle(context_);
            WriteRange(cellStyle, *model, start, start + length - 1, document, element);
        }
    }

    const Fixture& story_;
    hs::IDocument* context_;
};

/** Applies content XML to the fixture's story in the text XML reader's order: every instruction is
    offered to the bundle first; per text range the paragraph style and attributes (kind 0x236),
    then the character style, custom PI and attributes (kind 0x235), then a reset; per table and
    cell, once its end mark is read, the table and cell attributes. The text is already there:
    each range's formatting is applied from its start to the end of its block (the story's main
    text, or the cell's text, the terminator left out), as text inserted after formatted text takes
    that formatting. The fixture as for StoryWriter. */
template <class Fixture>
class StoryReader {
public:
    StoryReader(const Fixture& story, hs::IDocument* context) : story_(story), context_(context) {}

    void Read(const std::string& xml)
    {
        using namespace XERCES_CPP_NAMESPACE;
        EnsureXercesInitialised();
        XercesDOMParser parser;
        MemBufInputSource input(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "story");
        parser.parse(input);
        DOMDocument* document = parser.getDocument();
        if (document == nullptr || document->getDocumentElement() == nullptr)
            return;
        const hs::InterfacePtr<hs::ITextModel> model = story_.Model();
        VyTextStyle style(context_);
        ReadBlock(style, document->getDocumentElement(), 0, model->GetPrimaryStoryThreadSpan() - 1);
    }

private:
    void ReadBlock(VyTextStyle& style, XERCES_CPP_NAMESPACE::DOMNode* parent, hs::int32 position, hs::int32 end)
    {
        using namespace XERCES_CPP_NAMESPACE;
        const hs::InterfacePtr<hs::ITableModel> table(story_.Table(), hs::IID_ITABLEMODEL);
        for (DOMNode* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
            if (node->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE) {
                const auto* pi = static_cast<DOMProcessingInstruction*>(node);
                const std::wstring target = VyXMLChConv(pi->getTarget()).GetWideText();
                const std::wstring data = VyXMLChConv(pi->getData()).GetWideText();
                if (style.TakeFromText(target, data))
                    continue;
                if (target == L"TABLE")
                    ++position;  // the anchor
                else if (target == L"TATTR" && data == L"off:table") {
                    style.ApplyTableAttributes(table);
                    style.GetTable().Reset();
                } else if (target == L"TATTR" && data == L"off:cell") {
                    style.ApplyCellAttributes(table, cell_.row, cell_.col);
                    style.GetCell().Reset();
                }
            } else if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
                auto* element = static_cast<DOMElement*>(node);
                cell_ = hs::GridAddress{std::stoi(VyXMLChConv(element->getAttribute(u"row")).GetWideText()),
                                        std::stoi(VyXMLChConv(element->getAttribute(u"col")).GetWideText())};
                hs::int32 start = 0, length = 0;
                story_.CellRange(cell_, &start, &length);
                VyTextStyle cellStyle(context_);
                ReadBlock(cellStyle, element, start, start + length - 1);
            } else if (node->getNodeType() == DOMNode::TEXT_NODE) {
                const hs::int32 length = static_cast<hs::int32>(VyXMLChConv(node->getNodeValue()).GetLength());
                ApplyRange(style, position, end);
                position += length;
            }
        }
    }

    void ApplyRange(VyTextStyle& style, hs::int32 start, hs::int32 end)
    {
        if (start >= end)
            return style.Reset();
        const hs::InterfacePtr<hs::ITextModel> model = story_.Model();
        const hs::InterfacePtr<hs::IPMUnknown> source(model.get(), hs::IID_ITEXTMODEL);
        const hs::InterfacePtr<hs::ITextModelCmds> commands(model.get(), hs::IID_ITEXTMODELCMDS);
        const auto applyList = [&](const std::shared_ptr<hs::AttributeBossList>& list, hs::ClassID kind) {
            if (list->IsEmpty())
                return;
            const hs::InterfacePtr<hs::ICommand> command(commands->ApplyCmd(start, end - start, list, kind));
            if (command)
                hs::CmdUtils::ProcessCommand(command);
        };
        style.SetSource(source);
        style.ApplyParagraphStyle(start, end - start);
        auto paragraph = std::make_shared<hs::AttributeBossList>();
        style.ApplyParagraphAttributes(paragraph);
        applyList(paragraph, hs::kParaAttrStrandBoss);
        style.SetSource(source);
        style.ApplyCharacterStyle(start, end - start);
        style.ApplyCustomPIStyle(start, end - start);
        auto character = std::make_shared<hs::AttributeBossList>();
        style.ApplyCharacterAttributes(character);
        applyList(character, hs::kCharAttrStrandBoss);
        style.Reset();
    }

    const Fixture& story_;
    hs::IDocument* context_;
    hs::GridAddress cell_;
};

}  // namespace text_style_story
