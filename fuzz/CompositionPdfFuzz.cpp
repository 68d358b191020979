// Text the server's content puts in a document, composed and exported as a page PDF: the text of a
// frame's story, of a table cell in it and of a footnote, in a frame of any width and height, in a
// font family of any name, at any size, with hyphenation, alignment and ligatures as the input
// says. Composition must end in proportion to the text and the PDF must be written (or refused with
// a reason) whatever the text holds: control characters, private-use and break characters, object
// anchors without their objects, lone surrogates, one word as long as the input.
//
// Input: 5 header bytes (frame width and height in 2-point steps, flags, point size, the font
// name's length L), L bytes of the font family's name, then the text as UTF-16 units (little
// endian); the unit 0xFFFE separates the story's text, the cell's and the footnote's.

#include "FuzzProcess.h"
#include "host/base/Utf16.h"
#include "host/export/detail/RenderOutput.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/GridAddress.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/StoryData.h"
#include "host/textattrs/ITextAttrValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace hs;

constexpr uint32 kPointSize = 0x1B03;
constexpr uint32 kLigatures = 0x1B08;
constexpr uint32 kHyphenate = 0x1B1F;
constexpr uint32 kFontFamily = 0x1B2B;
constexpr uint32 kAlignment = 0x1B7E;
// The most text composed: as much as libFuzzer's inputs hold by default.
constexpr std::size_t kMaxUnits = 4096;
constexpr char16_t kSeparator = 0xFFFE;

struct Input
{
    double width = 0;
    double height = 0;
    unsigned flags = 0;
    double size = 12;
    std::string family;
    std::u16string parts[3];
};

Input Read(const std::uint8_t* data, std::size_t size)
{
    Input input;
    if (size < 5)
        return input;
    input.width = data[0] * 2.0;
    input.height = data[1] * 2.0;
    input.flags = data[2];
    input.size = 0.5 + data[3] / 4.0;
    std::size_t at = 5;
    const std::size_t nameLength = std::min<std::size_t>(data[4], size - at);
    input.family.assign(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    int part = 0;
    std::size_t units = 0;
    for (; at + 1 < size && units < kMaxUnits; at += 2, ++units) {
        const char16_t unit = static_cast<char16_t>(data[at] | data[at + 1] << 8);
        if (unit == kSeparator && part < 2)
            ++part;
        else
            input.parts[part] += unit;
    }
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& home = zel_fuzz::PrepareProcess();
    // The host lives as long as the process: it is not shut down at exit, after the libraries' own
    // statics are gone.
    static TestHost& host = *new TestHost;
    const Input input = Read(data, size);
    {
        DocBuilder doc;
        TextBuilder text(doc);
        StyleBuilder styles(doc);
        IDataBase* db = doc.GetDataBase();
        const UID story = text.AddStory();
        text.AddTextFrame(doc.GetSpreads().at(0), {36, 36, 36 + input.width, 36 + input.height}, story);
        if (input.flags & 0x08)
            text.AddTextFrame(doc.GetSpreads().at(0), {36, 400, 36 + input.height, 400 + input.width}, story);
        InterfacePtr<ITextModel> model = text.Model(story);
        model->EditData().Insert(0, input.parts[0]);
        if ((input.flags & 0x02) && !input.parts[1].empty()) {
            const UID table = text.AddTable(story, 0, 1, 2);
            text.SetCellText(table, GridAddress{0, 0}, U16ToUtf8(input.parts[1]));
        }
        if ((input.flags & 0x04) && !input.parts[2].empty())
            text.AddFootnote(story, 0, U16ToUtf8(input.parts[2]));
        const int32 all = model->TotalLength();
        if (all > 0) {
            text.ApplyAttribute(story, 0, all, StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, input.size).get());
            text.ApplyAttribute(story, 0, all,
                                StyleBuilder::Attribute<ITextAttrUID>(kFontFamily, styles.FontFamily(input.family)).get());
            text.ApplyAttribute(story, 0, all,
                                StyleBuilder::Attribute<ITextAttrBoolean>(kLigatures, (input.flags & 0x80) ? kTrue : kFalse).get());
            text.ApplyAttribute(story, 0, all, StyleBuilder::Attribute<ITextAttrHyphenMode>(kHyphenate, input.flags & 0x01).get(),
                                kParaAttrStrandBoss);
            text.ApplyAttribute(story, 0, all,
                                StyleBuilder::Attribute<ITextAttrAlignment>(kAlignment, static_cast<int32>(input.flags >> 4 & 7)).get(),
                                kParaAttrStrandBoss);
        }
        const text::Composition composition = text::ComposeStory(db, story);
        if (composition.shownEnd > composition.textEnd)
            std::abort();  // no frame shows more than the text
        const UID page = doc.GetPages().at(0);
        const exporting::Scene scene{db, layout::SpreadOf(db, page), kInvalidUID, layout::BoundsInSpread(db, page)};
        std::string error;
        if (!exporting::WritePdf(home / "page.pdf", {scene}, {}, error) && error.empty())
            std::abort();  // a PDF not written says why
    }
    host.GetJournal().Clear();
    return 0;
}
