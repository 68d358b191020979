// Pasting the boxes of source pages onto consecutive pages of a document, with the new EIs
// registered on the simulated content server.

#include "PageCopyTestSupport.h"

#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/SCErrorTypes.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace paste_boxes_test {
namespace {

using doc_from_server_test::EiList;
using doc_from_server_test::EiRow;
using doc_from_server_test::SoapFailure;

constexpr int kRegisterBoxes = 294;

// One frame made on a source page: stored EI id, EI type, box id, template flag.
struct FrameSpec {
    int eiId;
    int type;
    int boxId;
    bool isTemplate = false;
};

// The target document 500: three one-page spreads with the server page ids 601, 602, 603 and the
// order values 3, 1, 2 (so in order: 602, 603, 601). The source document: two one-page spreads
// with page ids 701 (order 2) and 702 (order 1). On 702: A (EI 31, type 101, box 101), B (EI 32,
// type 100, box 102), a template frame (EI 35, box 107) and a frame without EI or box id; on 701:
// C (EI 33, type 101, box 103). The target's box ids count from 1.
class PasteBoxesTest : public page_copy_test::TwoDocumentsTest
{
protected:
    void SetUp() override
    {
        TwoDocumentsTest::SetUp();
        MakeDocuments(3, 2);
        for (const auto& [index, id, order] : {std::tuple{0, 601, 3}, {1, 602, 1}, {2, 603, 2}}) {
            KelPage page = TargetPage(static_cast<std::size_t>(index));
            page.SetPageId(id);
            page.SetOrder(order);
        }
        for (const auto& [index, id, order] : {std::tuple{0, 701, 2}, {1, 702, 1}}) {
            KelPage page = SourcePage(static_cast<std::size_t>(index));
            page.SetPageId(id);
            page.SetOrder(order);
            sourcePages_.push_back(page);
        }
        AddFrames(1, {{31, 101, 101}, {32, 100, 102}, {35, 101, 107, true}, {0, 101, 0}});
        AddFrames(0, {{33, 101, 103}});
    }

    std::vector<hs::UID> AddFrames(std::size_t spreadIndex, const std::vector<FrameSpec>& specs)
    {
        std::vector<hs::UID> made;
        const hs::UID spread = source_->GetSpreads()[spreadIndex];
        for (const FrameSpec& spec : specs) {
            const double left = 20.0 + 110.0 * static_cast<double>(made.size());
            made.push_back(source_->AddFrame(spread, {left, 20, left + 100, 120}));
            SetRecord(made.back(), spec);
        }
        return made;
    }

    void SetRecord(hs::UID item, const FrameSpec& spec)
    {
        KelPageItem frame(hs::UIDRef(source_->GetDataBase(), item));
        frame.SetEiId(spec.eiId);
        frame.SetEiType(spec.type);
        frame.SetBoxId(spec.boxId);
        frame.SetTemplate(spec.isTemplate);
        frame.SetPreviewName(L"old.png");
    }

    // On 702: a group (EI 34, type 101, box 106) of two frames of EI 34 (boxes 104 and 105).
    void AddGroup()
    {
        const std::vector<hs::UID> members = AddFrames(1, {{34, 101, 104}, {34, 101, 105}});
        const hs::UID group = source_->AddGroup(members);
        SetRecord(group, {34, 101, 106});
    }

    // The top-level items of each target page, by server page id.
    std::map<int, std::vector<KelPageItem>> TargetItems() const
    {
        std::map<int, std::vector<KelPageItem>> items;
        std::vector<KelPage> pages;
        document_.GetPages(pages);
        for (const KelPage& page : pages)
            page.GetItems(items[page.GetPageId()], false, false, true, false);
        return items;
    }

    // Every pasted item with its members, groups expanded.
    std::vector<KelPageItem> PastedFrames() const
    {
        std::vector<KelPageItem> frames;
        document_.GetPageItems(frames, true, false, false, false);
        return frames;
    }

    // The (EI id, page id) rows of the last registration request.
    std::vector<std::pair<int, int>> SentRows()
    {
        std::vector<std::pair<int, int>> rows;
        const SimRequest& request = LastRequest(kRegisterBoxes);
        if (request.params && !request.params->items.empty())
            for (const SimValue& row : request.params->items[0].items)
                rows.emplace_back(static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(5).number));
        return rows;
    }

    // The registration answer: created rows (sent id, field 1, server id, EI type) and the EI list.
    static SimAnswer Answer(const std::vector<std::tuple<int, int, int, int>>& created, const std::vector<EiRow>& eis)
    {
        std::vector<SimValue> rows;
        for (const auto& [sent, field1, serverId, type] : created)
            rows.push_back(SimValue::Array({SimValue::Int(sent), SimValue::Int(field1), SimValue::Int(serverId),
                                            SimValue::Empty(), SimValue::Int(type), SimValue::Empty()}));
        return SimAnswer::Data({SimValue::Array(std::move(rows)), EiList(eis)});
    }

    std::vector<KelPage> sourcePages_;
};

struct MappingRow {
    const char* name;
    int targetPageId;
    bool group;
    std::map<int, std::size_t> itemsPerPage;
    std::vector<std::pair<int, int>> sentRows;
};

void PrintTo(const MappingRow& row, std::ostream* out)
{
    *out << row.name;
}

class PasteBoxesMappingTest : public PasteBoxesTest, public ::testing::WithParamInterface<MappingRow>
{
};

// Which source page lands on which target page, what is pasted, and which new EIs are sent: only
// types above 100, once per EI, with the page of its first copy. Every copy has a new box id.
TEST_P(PasteBoxesMappingTest, PastesOntoTheMappedPagesAndSendsTheNewEis)
{
    const MappingRow& row = GetParam();
    if (row.group)
        AddGroup();
    server_.SetAnswer(kRegisterBoxes, Answer({}, {}));

    document_.PasteBoxes(sourcePages_, row.targetPageId);

    std::map<int, std::size_t> counts;
    for (const auto& [pageId, items] : TargetItems())
        counts[pageId] = items.size();
    EXPECT_EQ(counts, row.itemsPerPage);
    EXPECT_EQ(server_.Journal().CountForCode(kRegisterBoxes), 1);
    EXPECT_EQ(SentRows(), row.sentRows);

    std::set<int> boxIds;
    std::size_t pasted = 0;
    for (const KelPageItem& frame : PastedFrames()) {
        if (frame.GetStoredEiId() == 0)
            continue;
        ++pasted;
        EXPECT_LT(frame.GetBoxId(), 100) << "a new box id for the copy of EI " << frame.GetStoredEiId();
        EXPECT_GT(frame.GetBoxId(), 0);
        boxIds.insert(frame.GetBoxId());
        // A group keeps its preview name; its members and other frames of new EIs lose theirs.
        if (frame.IsGroup())
            continue;
        if (frame.GetEiType() > 100)
            EXPECT_EQ(frame.GetPreviewName(), L"") << "EI " << frame.GetStoredEiId();
        else
            EXPECT_EQ(frame.GetPreviewName(), L"old.png") << "EI " << frame.GetStoredEiId();
    }
    EXPECT_EQ(boxIds.size(), pasted) << "box ids are unique";
    EXPECT_FALSE(utils_->IsMerging());
    EXPECT_TRUE(reporter_.Reports().empty()) << "the registration shows no errors";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PasteBoxesMappingTest,
    ::testing::Values(
        MappingRow{"TargetAbsentCopiesNothing", 999, false, {{601, 0}, {602, 0}, {603, 0}}, {}},
        MappingRow{"OneTargetLeftTakesTheFirstSourcePage", 601, false, {{601, 2}, {602, 0}, {603, 0}}, {{31, 601}}},
        MappingRow{"EveryPageMapped", 602, false, {{601, 0}, {602, 2}, {603, 1}}, {{31, 602}, {33, 603}}},
        MappingRow{"GroupPastedOnce", 602, true, {{601, 0}, {602, 3}, {603, 1}}, {{31, 602}, {33, 603}, {34, 602}}}),
    [](const ::testing::TestParamInfo<MappingRow>& info) { return std::string(info.param.name); });

// Two frames of one new EI without box ids: both are pasted, each copy gets a box id of its own and
// loses its preview name, and the EI is sent once.
TEST_F(PasteBoxesTest, TwoFramesWithoutBoxIdsEachGetANewOne)
{
    AddFrames(1, {{36, 101, 0}, {36, 101, 0}});
    server_.SetAnswer(kRegisterBoxes, Answer({}, {}));

    document_.PasteBoxes(sourcePages_, 602);

    std::set<int> boxIds;
    for (const KelPageItem& frame : PastedFrames()) {
        if (frame.GetStoredEiId() != 36)
            continue;
        EXPECT_GT(frame.GetBoxId(), 0);
        EXPECT_EQ(frame.GetPreviewName(), L"");
        boxIds.insert(frame.GetBoxId());
    }
    EXPECT_EQ(boxIds.size(), 2u) << "two copies, a box id each";
    const std::vector<std::pair<int, int>> sent = SentRows();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::pair<int, int>{36, 602}), 1);
}

// The group's copy and both its members join EI 34's group and get new box ids.
TEST_F(PasteBoxesTest, TheGroupsMembersJoinItsEi)
{
    AddGroup();
    server_.SetAnswer(kRegisterBoxes, Answer({{34, 3400, 9034, 106}}, {}));

    document_.PasteBoxes(sourcePages_, 602);

    std::vector<int> eis;
    for (const KelPageItem& frame : PastedFrames())
        if (frame.GetStoredEiId() > 9000)
            eis.push_back(frame.GetStoredEiId());
    EXPECT_EQ(eis, (std::vector<int>{9034, 9034, 9034})) << "the group and both its members";
    const std::vector<KelPageItem> onPage = TargetItems()[602];
    ASSERT_EQ(onPage.size(), 3u);
    EXPECT_TRUE(onPage[2].IsGroup());
    EXPECT_EQ(onPage[2].GetStoredEiId(), 9034);
    EXPECT_EQ(onPage[2].GetEiType(), 106);
}

// The answer: EI 31 made as 9031 (field 1 3100), a row for EI 77 that was not sent, and an EI list
// whose row of this document records EI 9031 under the extra id 31.
TEST_F(PasteBoxesTest, TheAnswerTagsTheSentEisRenumbersAndRecordsUnderTheExtraId)
{
    hs::TextBuilder text(*target_);
    const hs::UID story = text.StoryOf(text.AddTextFrame(target_->GetSpreads().front(), {20, 400, 300, 500}));
    text.Insert(story, 0, "\xEF\xBB\xBF" "a" "\xEF\xBB\xBF");
    const hs::InterfacePtr<IZelTagUtils> tags = host_.Query<IZelTagUtils>();
    ASSERT_TRUE(tags);
    for (const auto& [at, id] : {std::pair{0, 31}, {2, 77}}) {
        const hs::InterfacePtr<IZelInsPointDataAttr> marker(tags->CreateInsPointAttribute(id));
        text.ApplyAttribute(story, at, 1, marker.get());
    }
    server_.SetAnswer(kRegisterBoxes,
                      Answer({{31, 3100, 9031, 105}, {77, 7700, 9077, 105}},
                             {{9031, true, true, false, 602, kTargetDocument, 105, 31},
                              {9099, true, true, true, 602, 501, 105, 99}}));

    document_.PasteBoxes(sourcePages_, 602);

    std::vector<std::pair<int, int>> eis;
    for (const KelPageItem& frame : PastedFrames())
        if (frame.GetStoredEiId() != 0)
            eis.emplace_back(frame.GetStoredEiId(), frame.GetEiType());
    EXPECT_EQ(eis, (std::vector<std::pair<int, int>>{{9031, 105}, {32, 100}, {33, 101}}))
        << "only the frames of a sent EI with a row change";

    const hs::InterfacePtr<hs::ITextModel> model = text.Model(story);
    const hs::InterfacePtr<hs::IAttributeStrand> strand(static_cast<hs::IAttributeStrand*>(
        model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
    std::vector<int> markers;
    for (const hs::int32 at : {0, 2}) {
        const auto overrides = strand->GetLocalOverrides(at);
        ASSERT_TRUE(overrides);
        const hs::InterfacePtr<IZelInsPointDataAttr> marker(static_cast<IZelInsPointDataAttr*>(
            overrides->QueryByClassID(hs::ClassID(0xC1A5B), IZelInsPointDataAttr::kDefaultIID)));
        ASSERT_TRUE(marker);
        markers.push_back(marker->GetId());
    }
    EXPECT_EQ(markers, (std::vector<int>{3100, 77})) << "the sent EI's insertion point takes field 1";

    EXPECT_TRUE(document_.HasEiInfo(9031));
    EXPECT_EQ(document_.GetExtraEiId(9031), 31);
    EXPECT_EQ(document_.GetEiPageId(9031), 602);
    bool layout = false;
    EXPECT_TRUE(document_.IsEiLayoutCheckedOut(31, layout)) << "the marks go under the extra id";
    EXPECT_TRUE(layout);
    bool content = true;
    EXPECT_TRUE(document_.IsEiContentCheckedOut(31, content));
    EXPECT_FALSE(content);
    EXPECT_EQ(document_.GetEiType(31), 105);
    EXPECT_FALSE(document_.HasEiInfo(9099)) << "a row of another document";
    EXPECT_FALSE(document_.HasEiInfo(99));

    const SimRequest& request = LastRequest(kRegisterBoxes);
    EXPECT_EQ(request.IntParam(1), ZelLoginData::GetInstance().GetClientType());
    EXPECT_EQ(request.IntParam(2), kTargetDocument);
    EXPECT_EQ(request.transaction, 0);
    EXPECT_EQ(request.transactionId, 0);
    EXPECT_FALSE(request.nonOwnedTransaction) << "no transaction stamping";
    EXPECT_FALSE(utils_->IsMerging());
}

// A refused or unanswered registration throws the internal error (never code 0) with the server's
// text; the merging flag has its former value back and the copies stay with their old EIs.
TEST_F(PasteBoxesTest, AFailedRegistrationThrowsTheInternalError)
{
    struct Row {
        const char* name;
        bool reachable;
        bool mergingBefore;
        std::string text;
    };
    for (const Row& row : {Row{"error list", true, false, "Boxes refused"}, Row{"error list while merging", true, true, "Boxes refused"},
                           Row{"unreachable", false, false, ""}}) {
        SCOPED_TRACE(row.name);
        if (row.reachable)
            server_.SetAnswer(kRegisterBoxes, SimAnswer::Error(12, L"Boxes refused"));
        else
            server_.Stop();
        utils_->SetMerging(row.mergingBefore);

        const auto [code, text] = SoapFailure([&] { document_.PasteBoxes(sourcePages_, 602); });

        EXPECT_EQ(code, ERR_ERROR_INTERNO);
        if (row.reachable)
            EXPECT_EQ(text, row.text);
        EXPECT_EQ(utils_->IsMerging(), row.mergingBefore);
        EXPECT_TRUE(reporter_.Reports().empty());
    }
    std::vector<int> eis;
    for (const KelPageItem& frame : PastedFrames())
        eis.push_back(frame.GetStoredEiId());
    EXPECT_EQ(eis.size(), 9u) << "three pastes of A, B and C";
    EXPECT_EQ(std::set<int>(eis.begin(), eis.end()), (std::set<int>{31, 32, 33}));
}

}  // namespace
}  // namespace paste_boxes_test
