/*
 * Builds a document in the running host step by step and hands it to a store at the end. The
 * placing methods turn a page index and page-relative bounds into a spread and spread coordinates,
 * create the item with the host's builders, and most then stamp its record through MarkFrame. The
 * flag stored_ ties them together: Store sets it once, after which placing, tagging and ordering
 * are refused and the destructor leaves the document alone. MarkFrame also tracks the highest box
 * id given, which Store uses to raise the document's own counter before the file is written.
 */
#include "testing/docstore/SimDocFixture.h"

#include <algorithm>
#include <vector>

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/text/ITextModel.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/ITextFrameColumn.h"
#include "testing/docstore/SimDocStore.h"

namespace {

// The advert type of a frame's record, as PlaceAds writes it.
constexpr std::int32_t kFixtureAdvertType = 1;
// The server object type of an editorial item, as content tags name it.
constexpr std::int32_t kFixtureEiObjectType = 6;
// The text attribute that names a run's font family.
constexpr std::uint32_t kFontFamilyAttribute = 0x1B2B;

// The spread of page `page` (0-based) and `bounds` moved from the page's corner into the spread;
// false for a page that does not exist.
bool PlaceOnFixturePage(const hs::DocBuilder& builder, int page, const hs::PMRect& bounds, hs::UID& spread,
                        hs::PMRect& placed)
{
    const std::vector<hs::UID> pages = builder.GetPages();
    // The negative test must stay ahead of the cast to an unsigned index below, where -1 would
    // become a huge number.
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return false;
    const KelPage target(hs::UIDRef(builder.GetDataBase(), pages[static_cast<std::size_t>(page)]));
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    target.GetSpreadBounds(left, top, width, height);
    // Only the page's corner is used here, since the bounds bring their own size. For a page at
    // left 612 and top 0, bounds 36,36,500,100 become 648,36,1112,100 in the spread.
    placed = {left + bounds.Left(), top + bounds.Top(), left + bounds.Right(), top + bounds.Bottom()};
    spread = target.GetSpreadRef().GetUID();
    return true;
}

}  // namespace

SimDocFixture::SimDocFixture(const hs::DocumentSetup& setup) : builder_(std::make_unique<hs::DocBuilder>(setup)) {}

SimDocFixture::~SimDocFixture()
{
    // SimDocStore::AddDocument closes the document even when its write fails, so once Store has
    // run there is nothing left here to close.
    if (stored_)
        return;
    KelDocument document(builder_->GetDocument());
    if (document.IsValid())
        document.Close();
}

void SimDocFixture::AddSpread(int pageCount)
{
    builder_->AddSpread(pageCount);
}

int SimDocFixture::PageCount() const
{
    return static_cast<int>(builder_->GetPages().size());
}

bool SimDocFixture::SetPageOrder(int page, std::int32_t order)
{
    const std::vector<hs::UID> pages = builder_->GetPages();
    if (stored_ || page < 0 || page >= static_cast<int>(pages.size()))
        return false;
    // The value goes into the page's record inside the document. SimDocStore::AddDocument numbers
    // the store's own page rows by position and does not read it.
    KelPage(hs::UIDRef(builder_->GetDataBase(), pages[static_cast<std::size_t>(page)])).SetOrder(order);
    return true;
}

KelPageItem SimDocFixture::AddFrame(int page, const hs::PMRect& bounds, const SimFrameMarks& marks)
{
    hs::UID spread = hs::kInvalidUID;
    hs::PMRect placed;
    // The stored_ test comes first so that the builder is not asked about a document that is
    // already closed. The default-built item returned here is the invalid one callers test for.
    if (stored_ || !PlaceOnFixturePage(*builder_, page, bounds, spread, placed))
        return KelPageItem();
    KelPageItem item(hs::UIDRef(builder_->GetDataBase(), builder_->AddFrame(spread, placed)));
    MarkFrame(item, marks);
    return item;
}

bool SimDocFixture::AddNote(int page, const hs::PMRect& bounds, std::int32_t authorId, const std::wstring& author,
                            const std::wstring& text)
{
    hs::UID spread = hs::kInvalidUID;
    hs::PMRect placed;
    if (stored_ || !PlaceOnFixturePage(*builder_, page, bounds, spread, placed))
        return false;
    // The annotation data belongs to the spread and not to the page, which is why the note is
    // placed in spread coordinates.
    const hs::InterfacePtr<IVyAnnotDataPersist> data(hs::UIDRef(builder_->GetDataBase(), spread),
                                                     IVyAnnotDataPersist::kDefaultIID);
    VyAnnotLayer* layer = data ? data->GetAnnotLayer() : nullptr;
    if (layer == nullptr)
        return false;
    // The shape takes a corner and a size while the rectangle holds four edges, so edges 648 and
    // 1112 give a width of 464.
    auto note = std::make_unique<VyAnnotTextShape>(placed.Left(), placed.Top(), placed.Right() - placed.Left(),
                                                   placed.Bottom() - placed.Top());
    note->SetAuthor(authorId, author, L"");
    note->SetText(text);
    // The layer owns the note from here on, so author and text have to be set before this line.
    // The data is marked dirty once the shape is in, so that the changed layer counts as modified.
    layer->AddShape(std::move(note));
    data->MarkDirty();
    return true;
}

KelPageItem SimDocFixture::AddTextFrame(int page, const hs::PMRect& bounds, const std::string& text,
                                        const SimFrameMarks& marks, const std::string& fontFamily)
{
    hs::UID spread = hs::kInvalidUID;
    hs::PMRect placed;
    if (stored_ || !PlaceOnFixturePage(*builder_, page, bounds, spread, placed))
        return KelPageItem();
    hs::TextBuilder texts(*builder_);
    // The story is made before its frame, so the font is already on the text when AddTextFrame
    // shows it.
    const hs::UID story = texts.AddStory(text);
    if (!fontFamily.empty()) {
        const hs::UID family = hs::StyleBuilder(*builder_).FontFamily(fontFamily);
        const hs::InterfacePtr<hs::IPMUnknown> attribute =
            hs::StyleBuilder::Attribute<hs::ITextAttrUID>(kFontFamilyAttribute, family);
        // A font family that could not be made fails the call before any frame is placed, so the
        // caller does not get a frame in the default font.
        if (family == hs::kInvalidUID || !attribute)
            return KelPageItem();
        // The story counts one closing character beyond the text given, and the range stops short
        // of it: 8 letters make a total length of 9, and 8 are formatted.
        texts.ApplyAttribute(story, 0, texts.Model(story)->TotalLength() - 1, attribute.get());
    }
    KelPageItem item(hs::UIDRef(builder_->GetDataBase(), texts.AddTextFrame(spread, placed, story)));
    MarkFrame(item, marks);
    return item;
}

KelPageItem SimDocFixture::AddAdvert(int page, const hs::PMRect& bounds, std::int32_t advertId,
                                     std::int32_t virtualPathId, const std::wstring& registration,
                                     const SimFrameMarks& marks)
{
    // Going through AddFrame gives an advert the same page check, stored_ check and marks as a
    // plain frame. An invalid item is passed on without touching a record.
    KelPageItem item = AddFrame(page, bounds, marks);
    if (!item.IsValid())
        return item;
    item.SetType(kFixtureAdvertType);
    item.SetId(advertId);
    item.SetVirtualPathId(virtualPathId);
    if (!registration.empty())
        item.SetTagRegistration(registration);
    return item;
}

bool SimDocFixture::AddMasterFrame(const hs::PMRect& bounds, const std::string& text, const std::vector<double>& fillRgb)
{
    const std::vector<hs::UID> masters = builder_->GetMasterSpreads();
    if (stored_ || masters.empty())
        return false;
    hs::IDataBase* db = builder_->GetDataBase();
    // One swatch is made before the loop and shared by the frames of this call. The counter moves
    // only when a colour is given, so the names run Master 1, Master 2 and so on without a clash.
    // A list that does not hold exactly three values means no fill.
    const hs::UID swatch = fillRgb.size() == 3
                               ? builder_->AddSwatch("Master " + std::to_string(++masterSwatches_), hs::kColorSpaceRGB,
                                                     {fillRgb[0], fillRgb[1], fillRgb[2]})
                               : hs::kInvalidUID;
    hs::TextBuilder texts(*builder_);
    // A master spread of two pages gets two frames at the same place on each page. With text, each
    // frame gets a story of its own, because AddStory runs inside the loop and the frames are not
    // threaded.
    for (hs::UID page : builder_->GetPagesOf(masters.front())) {
        const hs::PMRect corner = hs::layout::BoundsInSpread(db, page);
        const hs::PMRect placed{corner.left + bounds.Left(), corner.top + bounds.Top(), corner.left + bounds.Right(),
                                corner.top + bounds.Bottom()};
        const hs::UID frame = text.empty() ? builder_->AddFrame(masters.front(), placed)
                                           : texts.AddTextFrame(masters.front(), placed, texts.AddStory(text));
        if (swatch != hs::kInvalidUID)
            hs::InterfacePtr<hs::IFillData>(hs::UIDRef(db, frame), hs::IID_IFILLDATA)->SetFillSwatch(swatch);
    }
    return true;
}

void SimDocFixture::MarkFrame(KelPageItem& item, const SimFrameMarks& marks)
{
    // Zero stands for "not given" in both ids and leaves the record as the host made it. The two
    // flags are likewise only switched on here, never off.
    if (marks.boxId != 0) {
        item.SetBoxId(marks.boxId);
        // Kept as a maximum because ids may come in any order: 21, 34, 30 leaves 34 for Store to
        // reach.
        highestBoxId_ = std::max(highestBoxId_, marks.boxId);
    }
    if (marks.templateBox)
        item.SetTemplate(true);
    if (marks.replaceTags)
        item.SetReplaceTags(true);
    if (marks.eiId != 0)
        item.SetEiId(marks.eiId);
}

int SimDocFixture::OversetCharacters(const KelPageItem& textFrame, int textLength)
{
    const hs::InterfacePtr<hs::IGraphicFrameData> graphic(textFrame.GetUIDRef(), hs::IID_IGRAPHICFRAMEDATA);
    if (!graphic)
        return -1;
    // The text content of a graphic frame is reached by its UID in the same database. A frame
    // without text ends here with -1.
    const hs::InterfacePtr<hs::ITextFrameColumn> column(
        hs::UIDRef(textFrame.GetUIDRef().GetDataBase(), graphic->GetTextContentUID()), hs::IID_ITEXTFRAMECOLUMN);
    if (!column)
        return -1;
    const hs::InterfacePtr<hs::IFrameList> frames(column->QueryFrameList());
    // The column's span is read after composing, because before that it need not cover the text
    // the frame can really hold.
    if (const hs::InterfacePtr<hs::IFrameListComposer> composer(frames.get(), hs::IID_IFRAMELISTCOMPOSER); composer)
        composer->RecomposeThruLastFrame();
    // The span counts the story's closing character when everything fits, hence the -1. A text of
    // 100 characters that fits from start 0 spans 101, and 100 - (0 + 101 - 1) gives 0.
    return textLength - (column->TextStart() + column->TextSpan() - 1);
}

bool SimDocFixture::TagText(const KelPageItem& textFrame, int start, int length, const std::wstring& name, int nodeId,
                            int eiId)
{
    if (stored_ || !textFrame.IsValid())
        return false;
    // The tag's class comes with the model plug-in, or with SimDocStoreHost.
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
        hs::CreateObject2<IVyKelDataTagTextAttr>(kVyKelDataTagTextAttrBoss));
    // The tag is filled before it is applied to the text. A host without the class gives no tag,
    // which is refused below together with a frame that has no story.
    if (tag)
        tag->Set(hs::PMString(name), nodeId, kFixtureEiObjectType, eiId);
    hs::TextBuilder texts(*builder_);
    const hs::UID story = texts.StoryOf(textFrame.GetUIDRef().GetUID());
    if (!tag || story == hs::kInvalidUID)
        return false;
    texts.ApplyAttribute(story, start, length, tag.get());
    return true;
}

bool SimDocFixture::Store(SimDocStore& store, const SimStoredDocument& header)
{
    if (stored_)
        return false;
    // Set before the hand-over, so a failed write spends the fixture too and a second call cannot
    // work on a closed document.
    stored_ = true;
    {
        KelDocument document(builder_->GetDocument());
        // Taking ids one after the other lifts the document's counter to the highest box id given
        // by hand, so ids handed out after reopening come above it. The validity test keeps the
        // loop from running on a document that cannot count.
        while (document.IsValid() && document.GetLastBoxId() < highestBoxId_)
            document.NextBoxId();
    }
    return store.AddDocument(*builder_, header);
}
