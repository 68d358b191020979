// The EI content manager brings an EI's frames in a stand-in document up to date with new content
// XML; the old and new contents come from the simulated content server.

#include "EIContentManagerFixture.h"
#include "host/tables/GridAddress.h"

namespace zel_ei_content_manager_test
{

// Runs whole updates of an EI and checks the resulting story text, tag runs, frames, cached XML
// and server requests. A test puts the old content in contents_, builds matching frames and tags,
// then passes new XML through UpdateFromContent or lets UpdateEis fetch the source EI's. Old and
// new nodes pair up by node id, so ids in the XML, the tags and the frames must agree. Tests about
// the order of steps use a RecordingUpdater, which logs to calls_ and writes no text. The last
// tests copy content between EIs and measure overflowing text.
TEST_F(EIContentManagerTest, AnUnmatchedTaggedGraphicFrameIsDeletedOnlyByUpdateEis)
{
    const auto [story, graphic] = AddImageAndParagraph(R"(<P nodeid="2">new</P>)");

    ASSERT_TRUE(UpdateFromContent(contents_[kSourceEi]));
    EXPECT_TRUE(Exists(graphic)) << "UpdateEiFromContent keeps unmatched frames";
    EXPECT_EQ(StoryText(story), "new");
    // TagRuns prints the node id and a half-open character range for a run, so "2[0,3)" means that
    // the three characters of "new" carry node 2.
    EXPECT_EQ(TagRuns(story), "2[0,3)");

    // The old content is set to match the document as the first update left it, with "new" in node
    // 2 and image 5 still present. The source content has no node 5, so the graphic frame is
    // unmatched again.
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="6"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
                           R"(<P nodeid="2">new</P></ROOT>)";
    manager_->InvalidateAll();
    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
    EXPECT_FALSE(Exists(graphic)) << "UpdateEis deletes them";
    EXPECT_EQ(StoryText(story), "new");
    // GetEiContent hands the caller a reference of its own, hence the Release at the end. The null
    // assertion has to stop the test before the pointer is used.
    KelXMLContent* cached = eiManager_->GetEiContent(kTargetEi);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->IsModified());
    EXPECT_EQ(cached->FindNodeById(5), nullptr) << "the cache holds the source's content";
    cached->Release();
}

// A node whose text stood in a table cell is written back into that cell, not at the story's end;
// a node that writes nothing keeps its place (one zero-width no-break space under its tag), and its
// next version is written there.
TEST_F(EIContentManagerTest, NodesGoBackIntoTheirCellsAndAnEmptyNodeKeepsItsPlace)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="4"><P nodeid="2" nodeType="text">one</P>)"
                           R"(<C nodeid="3" nodeType="text">a</C><C nodeid="4" nodeType="text">b</C></ROOT>)";
    // The trailing return puts the table anchor in a paragraph of its own, at index 4, just after
    // "one" and the return.
    const hs::UID story = AddStoryFrame(kTargetEi, "one\r");
    Tag(story, 0, 3, L"P", 2);
    const hs::UID table = text_->AddTable(story, 4, 1, 2);
    text_->SetCellText(table, hs::GridAddress{0, 0}, "a");
    text_->SetCellText(table, hs::GridAddress{0, 1}, "b");
    // "one\r", the anchor, the story's final return, then the cells' threads "a\r" and "b\r".
    ASSERT_EQ(StoryText(story), "one\r\x16\ra\rb");
    // Counting from the anchor at 4: the story's final return is 5, "a" is 6, its cell's return is
    // 7 and "b" is 8. These indexes must be worked out again if the cell texts above change.
    Tag(story, 6, 1, L"C", 3);
    Tag(story, 8, 1, L"C", 4);

    // Node 2 gets a longer text in a cell's node, and node 4 is empty, so one update covers both
    // writing into a cell and keeping the place of a node without text.
    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="4"><P nodeid="2" nodeType="text">uno</P>)"
                                  R"(<C nodeid="3" nodeType="text">primero</C><C nodeid="4" nodeType="text"/></ROOT>)"));
    // The story's own node goes at the end of its own text, each cell's into its cell.
    EXPECT_EQ(StoryText(story), "\r\x16uno\rprimero\r\xEF\xBB\xBF");
    // Ranges count characters, not bytes: the three bytes EF BB BF are one character at index 14,
    // so the empty node 4 still owns [14,15). Without that character its tag would have nothing to
    // cover and its cell could not be found again.
    EXPECT_EQ(TagRuns(story), "2[2,5)3[6,13)4[14,15)");

    // Node 4 has text again. The old content is now what the previous update left in the cache, so
    // this also checks that the placeholder can serve as a starting point.
    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="4"><P nodeid="2" nodeType="text">uno</P>)"
                                  R"(<C nodeid="3" nodeType="text">primero</C><C nodeid="4" nodeType="text">segundo</C>)"
                                  R"(</ROOT>)"));
    EXPECT_EQ(StoryText(story), "\r\x16uno\rprimero\rsegundo");
    // "segundo" replaces the placeholder instead of standing beside it: the run still starts at 14
    // and now ends at 14 + 7 = 21.
    EXPECT_EQ(TagRuns(story), "2[2,5)3[6,13)4[14,21)");
}

// Two ways for a new node to find its place. Node 3 has a sibling P with a story, so it joins that
// story. Box 7 is marked duplicateGeom and has box 4 as its twin, so box 4's frames are copied for
// it.
TEST_F(EIContentManagerTest, ANewNodeFollowsItsSiblingOrGetsACopyOfTheFramesInADuplicationLevel)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="5"><P nodeid="2">one</P>)"
                           R"(<BOX nodeid="4" duplicateGeom="true"><P nodeid="5">a</P></BOX></ROOT>)";
    const hs::UID first = AddStoryFrame(kTargetEi, "one");
    Tag(first, 0, 3, L"P", 2);
    // The map frames_ leads from a story to its frame, which is how the box's own frame is told
    // from the copy further down.
    const hs::UID boxed = AddStoryFrame(kTargetEi, "a", 200);
    Tag(boxed, 0, 1, L"P", 5);

    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="9"><P nodeid="2">uno</P><P nodeid="3">dos</P>)"
                                  R"(<BOX nodeid="4" duplicateGeom="true"><P nodeid="5">a2</P></BOX>)"
                                  R"(<BOX nodeid="7" duplicateGeom="true"><P nodeid="8">b</P><P nodeid="9">c</P></BOX>)"
                                  R"(</ROOT>)"));

    EXPECT_EQ(StoryText(first), "unodos") << "the sibling's story gets the new node at its end";
    // "uno" fills [0,3) and "dos" follows at [3,6). Each keeps its own tag, though they share a
    // story.
    EXPECT_EQ(TagRuns(first), "2[0,3)3[3,6)");
    EXPECT_EQ(StoryText(boxed), "a2") << "the matched box stays in its own frames";
    std::vector<KelPageItem> frames;
    document_.GetEiFrames({kTargetEi}, frames, true, true);
    // The frames of "first" and "boxed" plus one copy make three. A copy made for each of nodes 8
    // and 9 would give four.
    ASSERT_EQ(frames.size(), 3u) << "one copy of the box's frames";
    const KelPageItem copy = frames.back();
    EXPECT_NE(copy.GetUIDRef().GetUID(), frames_[boxed]);
    const hs::UID copiedStory = text_->StoryOf(copy.GetUIDRef().GetUID());
    EXPECT_EQ(StoryText(copiedStory), "bc") << "both nodes of the new box write into the same copy";
    EXPECT_EQ(TagRuns(copiedStory), "8[0,1)9[1,2)");
    const hs::PMRect source = KelPageItem(Ref(frames_[boxed])).GetTransformedBounds();
    const hs::PMRect moved = copy.GetTransformedBounds();
    // The copy is shifted by 20 to the right and 20 down, so it doesn't cover its source exactly.
    EXPECT_DOUBLE_EQ(moved.Left() - source.Left(), 20.0);
    EXPECT_DOUBLE_EQ(moved.Top() - source.Top(), 20.0);
}

// The parameter says whether the new content names the inline graphic that already stands in the
// old text.
class InlineReuseTest : public EIContentManagerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(InlineReuseTest, AnInlineGraphicInATaggedRunIsKeptUntaggedAndDeletedUnlessReused)
{
    const bool reuse = GetParam();
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">abcd</P></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "abcd");
    const hs::UID inlineItem = text_->AddInline(story, 2, {0, 0, 10, 10});
    // The inline takes up one character at index 2, so "abcd" has become five characters and the
    // tag must span 5 to cover the whole run.
    Tag(story, 0, 5, L"P", 2);
    // The new GRAPHIC node refers to the existing inline by its UID in INDDinlineUID. Without the
    // node the new text is plain "xz" and nothing claims the inline.
    const std::string graphic = reuse ? R"(<GRAPHIC nodeid="3" inlineid="1" INDDinlineUID=")" +
                                            std::to_string(inlineItem) + R"("/>)"
                                      : std::string();

    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">x)" + graphic + "z</P></ROOT>"));

    const auto& inlines = Impl().GetStoryInlines();
    // The story has its entry in the map in both cases. Reuse takes the inline out of the entry's
    // kept set but leaves the entry, which makes the at() call below valid.
    ASSERT_EQ(inlines.count(story), 1u);
    EXPECT_EQ(inlines.at(story).kept.size(), reuse ? 0u : 1u) << "a reused inline leaves the kept set";
    // The bytes EF BF BC are the UTF-8 form of U+FFFC, the character that stands for an inline
    // object in the text. It must come back between "x" and "z", where the GRAPHIC node is.
    EXPECT_EQ(StoryText(story), reuse ? "x\xEF\xBF\xBCz" : "xz");
    EXPECT_EQ(Exists(inlineItem), reuse);
}

INSTANTIATE_TEST_SUITE_P(ReusedOrNot, InlineReuseTest, ::testing::Bool());

// Looks at the story between the two halves of an update, after the old text is removed and before
// new text is written. That is the only moment when the kept inline can be seen without its tag.
TEST_F(EIContentManagerTest, EmptyingKeepsTheInlineUntaggedBeforeTheUpdaterWrites)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">abcd</P></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "abcd");
    const hs::UID inlineItem = text_->AddInline(story, 2, {0, 0, 10, 10});
    Tag(story, 0, 5, L"P", 2);
    std::string seen;
    Impl().SetUpdaterFactory([&](std::int32_t, hs::IDocument*) {
        // The callback runs inside the update, as the updater is asked to write, and joins text
        // and tag runs with a bar. It captures locals by reference, so the update has to run
        // within this test.
        return std::make_unique<RecordingUpdater>(calls_, [&] { seen = StoryText(story) + "|" + TagRuns(story); });
    });

    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">new</P></ROOT>)"));
    // Nothing follows the bar because no tag run is left. The deleted characters took their part
    // of the tag with them, and the inline was untagged separately.
    EXPECT_EQ(seen, "\xEF\xBF\xBC|") << "the run emptied to its inline, which lost its tag";
    // The call for the story is framed by "listen" and "unlisten", and "inlines 1" shows that the
    // kept inline is offered to the updater for reuse.
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "story 2 into " + std::to_string(story) + " inlines 1",
                                                "unlisten"}));
    EXPECT_FALSE(Exists(inlineItem)) << "the updater did not reuse it";
    // The recording updater writes no text, so once the unclaimed inline is deleted the story
    // stays empty.
    EXPECT_EQ(StoryText(story), "");
}

TEST_F(EIContentManagerTest, AStoryWhollyTaggedIsEmptiedAndLosesItsFramesOnlyInUpdateEis)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">all</P></ROOT>)";
    // Q 3 shares neither id nor name with P 2, so the old text has no successor and the new node
    // has no sibling whose story it could join.
    contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="3"><Q nodeid="3">other</Q></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "all");
    Tag(story, 0, 3, L"P", 2);

    ASSERT_TRUE(UpdateFromContent(contents_[kSourceEi]));
    EXPECT_EQ(StoryText(story), "");
    EXPECT_TRUE(Exists(frames_[story])) << "UpdateEiFromContent keeps the emptied frames";

    // The first update left the story empty and untagged. Text and tag are put back so that
    // UpdateEis starts from the same state, and the difference in result comes from the call
    // alone.
    text_->Insert(story, 0, "all");
    Tag(story, 0, 3, L"P", 2);
    manager_->InvalidateAll();
    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
    EXPECT_FALSE(Exists(frames_[story])) << "nothing was written into the emptied story";
}

// The node type decides who reaches the manual call: types "manual" and "external" do, "other"
// does not. A node must also be in the old content, which node 5 is not.
TEST_F(EIContentManagerTest, MatchedManualAndExternalNodesReachTheUpdater)
{
    const std::string xml = R"(<ROOT nodeid="1" lastid="4"><M nodeid="2" nodeType="manual">m</M>)"
                            R"(<E nodeid="3" nodeType="external">e</E><E nodeid="4" nodeType="other">o</E></ROOT>)";
    contents_[kTargetEi] = xml;
    UseRecordingUpdater();
    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="5"><M nodeid="2" nodeType="manual">m2</M>)"
                                  R"(<E nodeid="3" nodeType="external">e2</E><E nodeid="4" nodeType="other">o2</E>)"
                                  R"(<M nodeid="5" nodeType="manual">unmatched</M></ROOT>)"));
    // External node 3 is reported through the same call as manual node 2. The last number, 40, is
    // the target EI's id.
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "manual 2 6 40", "manual 3 6 40", "unlisten"}));

    // The real updater copies the node text into the cached content.
    Impl().SetUpdaterFactory({});
    // This update works without any frame for the nodes: the new texts only have to arrive in the
    // cached XML, which is read back below.
    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="4"><M nodeid="2" nodeType="manual">m3</M>)"
                                  R"(<E nodeid="3" nodeType="external">e3</E></ROOT>)"));
    KelXMLContent* cached = eiManager_->GetEiContent(kTargetEi);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(VyXMLChConv(cached->FindNodeById(3)->getTextContent()).GetWideText(), L"e3");
    EXPECT_EQ(VyXMLChConv(cached->FindNodeById(2)->getTextContent()).GetWideText(), L"m3");
    cached->Release();
}

// EI 31's content refers to EI 40 and EI 30's refers twice to EI 12. The first reference to 12
// takes over the place of 40. The second finds no free place, so 40's frames are duplicated as EI
// 90. A later pass then fills 90 with EI 12's content.
TEST_F(EIContentManagerTest, InsertionPointsAreRewrittenAndASecondOneDuplicatesTheTargetOfItsType)
{
    constexpr int kSource = 30;
    constexpr int kTarget = 31;
    contents_[kTarget] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">t<?ZelINSPOINT 1:40?></P></ROOT>)";
    contents_[kSource] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">s<?ZelINSPOINT 1:12?>)"
                         R"(<?ZelINSPOINT 1:12?></P></ROOT>)";
    contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">twelve</P></ROOT>)";
    // EI 90 is the id given to the duplicate. Its content starts out the same as EI 40's, so node
    // 2 is present for "twelve" to replace.
    contents_[90] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">forty</P></ROOT>)";
    for (const int ei : {kSourceEi, kTargetEi}) {
        document_.SetEiInfo(ei, 0, 0, true, true);
        // EIs 12 and 40 get the same type, which is what lets an insertion point for 12 claim the
        // one that holds 40.
        document_.SetEiType(ei, 7);
    }
    const hs::UID forty = AddStoryFrame(kTargetEi, "forty");
    Tag(forty, 0, 5, L"P", 2);

    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSource, 10, kTarget));

    const std::string target = CachedXml(kTarget);
    // Both references to 12 are rewritten to ids of the target side, in source order: the existing
    // 40 first, then the new 90. The match also requires them to be adjacent.
    EXPECT_NE(target.find("<?ZelINSPOINT 1:40?><?ZelINSPOINT 1:90?>"), std::string::npos) << target;
    EXPECT_EQ(Requests(kCreateEi), 1) << "EI 40's frames duplicated once";
    EXPECT_EQ(RequestsFor(kGetSchemaAndContent, kSourceEi), 1) << "the next pass fetched EI 12's content";
    EXPECT_NE(CachedXml(90).find("twelve"), std::string::npos);
    EXPECT_EQ(StoryText(forty), "forty") << "EI 40 itself is not updated";
    std::vector<KelPageItem> copies;
    document_.GetEiFrames({90}, copies, true, true);
    ASSERT_EQ(copies.size(), 1u);
    // The new text must be in the copied frame as well as in the cached XML, since content and
    // layout are updated separately.
    EXPECT_EQ(StoryText(text_->StoryOf(copies.front().GetUIDRef().GetUID())), "twelve");
}

// The counterpart of the test above: the new content has no insertion point at all, so nothing
// takes over EI 40. Its frames go, and no duplicate is requested from the server.
TEST_F(EIContentManagerTest, AnUnclaimedInsertionPointLosesItsFrames)
{
    constexpr int kSource = 30;
    constexpr int kTarget = 31;
    contents_[kTarget] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">t<?ZelINSPOINT 1:40?></P></ROOT>)";
    contents_[kSource] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">s</P></ROOT>)";
    document_.SetEiInfo(kTargetEi, 0, 0, true, true);
    document_.SetEiType(kTargetEi, 7);
    const hs::UID forty = AddStoryFrame(kTargetEi, "forty");

    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSource, 10, kTarget));
    EXPECT_FALSE(Exists(frames_[forty]));
    EXPECT_EQ(Requests(kCreateEi), 0);
}

// The lock must be noticed before the first change. After both kinds of update have thrown, the
// cached XML, the graphic frame and the story text are all compared with their earlier state.
TEST_F(EIContentManagerTest, AnEditLockedFrameRaisesContentLockedAndChangesNothing)
{
    const auto [story, graphic] = AddImageAndParagraph(R"(<P nodeid="2">new</P>)");
    KelPageItem(Ref(frames_[story])).SetEditLocked(true);
    // Taken after the lock is set and before any update, so it is the state that both refused
    // calls must leave behind.
    const std::string before = CachedXml(kTargetEi);

    EXPECT_THROW(
        {
            try {
                // EXPECT_THROW checks only the exception's type. The inner try reads the message
                // first and then throws the same exception on, so that the outer check still sees
                // it.
                UpdateFromContent(contents_[kSourceEi]);
            } catch (const VyException& exception) {
                EXPECT_STREQ(exception.what(), "Content locked");
                throw;
            }
        },
        VyException);
    EXPECT_THROW(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi), VyException);
    EXPECT_EQ(CachedXml(kTargetEi), before);
    EXPECT_TRUE(Exists(graphic));
    EXPECT_EQ(StoryText(story), "old");
}

// These refusals are answered with false and not with an exception, unlike a locked frame.
TEST_F(EIContentManagerTest, NoOpenPageDocumentOrNoContentAnswersFalse)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">old</P></ROOT>)";
    EXPECT_FALSE(eiManager_->UpdateEiFromContent(kDocumentId + 1, Parse(contents_[kTargetEi]), 10, kTargetEi, 0));
    EXPECT_FALSE(eiManager_->UpdateEis(kDocumentId + 1, kSourceEi, 10, kTargetEi));
    // The count of 0 shows that an unknown document ends both calls before any content is
    // requested.
    EXPECT_EQ(Requests(kGetSchemaAndContent), 0) << "the cache untouched";

    document_.SetDocType(2);
    EXPECT_FALSE(UpdateFromContent(contents_[kTargetEi])) << "not a page document";
    // The page document type is set back, so the next refusals can come only from the missing
    // content.
    document_.SetDocType(1);

    contents_.clear();
    EXPECT_FALSE(UpdateFromContent(R"(<ROOT nodeid="1"/>)")) << "the server has no content for the EI";
    EXPECT_FALSE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
}

// The mode argument picks the updater class, and the pick is made anew for an update, as one
// manager serves both modes here.
TEST_F(EIContentManagerTest, ModeTenRunsTheModelsUpdaterWithTheContextAndOtherModesTheDocumentLayers)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">old</P></ROOT>)";
    // The context has to be set before the update, as the updater made for mode 10 is expected to
    // hold these three values afterwards.
    eiManager_->SetContext(true, L"/archive.zip", L"/previews");
    ASSERT_TRUE(UpdateFromContent(contents_[kTargetEi], 10));
    const auto* model = dynamic_cast<const ZelContentUpdater*>(Impl().GetUpdater());
    // The cast gives null when the updater is of another class, so this checks the class and also
    // guards the calls below.
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetPlacePreviews());
    EXPECT_EQ(model->GetArchivePath(), L"/archive.zip");
    EXPECT_EQ(model->GetPreviewFolder(), L"/previews");

    ASSERT_TRUE(UpdateFromContent(contents_[kTargetEi], 3));
    EXPECT_NE(dynamic_cast<const KelContentUpdater*>(Impl().GetUpdater()), nullptr);
}

// The engine's placement asks for mode 0: the document layer's updater writes the text. What it
// writes must stay inside its node's tag, or the EI's next editor document carries the node empty.
TEST_F(EIContentManagerTest, TextPlacedByTheDocumentLayersUpdaterKeepsItsNodesTag)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">old</P><P nodeid="3">tail</P></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "oldtail");
    // "oldtail" is split without a gap: node 2 has [0,3) and node 3 has [3,7). Text written at the
    // shared border at 3 could easily end up under the wrong tag.
    Tag(story, 0, 3, L"P", 2);
    Tag(story, 3, 4, L"P", 3);
    // The instruction between "end" and "s" splits node 3's text into two pieces. It adds no
    // characters, so "ends" must come out as one run of four.
    contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">new</P><P nodeid="3">end<?CFONTSIZE 14?>s</P></ROOT>)";
    // The second pass places the same text over itself.
    for (int pass = 1; pass <= 2; ++pass) {
        // Drops what the previous pass cached, so that both passes start from the XML in
        // contents_.
        manager_->InvalidateAll();
        ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 0, kTargetEi)) << "pass " << pass;
        ASSERT_NE(dynamic_cast<const KelContentUpdater*>(Impl().GetUpdater()), nullptr);
        EXPECT_EQ(StoryText(story), "newends") << "pass " << pass;
        // "new" covers [0,3) and "ends" [3,7). A second pass that wrote beside the old text, or
        // outside its tag, would change these ranges.
        EXPECT_EQ(TagRuns(story), "2[0,3)3[3,7)") << "pass " << pass;
    }
    const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
    CVyKelTagIterator runs(hs::TextRange(Ref(story), 0, model->TotalLength()));
    // Next moves to the first run. The getters below describe the run the iterator stands on, so
    // it has to succeed first.
    ASSERT_TRUE(runs.Next());
    EXPECT_EQ(runs.GetContentType(), 6);
    EXPECT_EQ(runs.GetContentId(), kTargetEi);
    EXPECT_EQ(runs.GetName().GetUTF8String(), "P");
}

// RemoveEiNodes changes the cached object itself, so a pointer obtained earlier sees the removal
// and the modified mark.
TEST_F(EIContentManagerTest, RemoveEiNodesAndGetEiContent)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">a</P><P nodeid="3">b</P></ROOT>)";
    KelXMLContent* content = eiManager_->GetEiContent(kTargetEi);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetRefCount(), 2) << "the cache's and the caller's";
    EXPECT_FALSE(content->IsModified());

    eiManager_->RemoveEiNodes(kTargetEi, {3});
    EXPECT_EQ(content->FindNodeById(3), nullptr);
    EXPECT_NE(content->FindNodeById(2), nullptr);
    EXPECT_TRUE(content->IsModified());
    // Still the two owners from before: RemoveEiNodes gives back any reference it takes while
    // working.
    EXPECT_EQ(content->GetRefCount(), 2);
    content->Release();
    EXPECT_EQ(eiManager_->GetEiContent(99), nullptr);
    // An EI without content has nothing to remove from, and the call simply has to return.
    eiManager_->RemoveEiNodes(99, {1});
}

TEST_F(EIContentManagerTest, AWholeUpdateEisUndoesToTheOriginalDocument)
{
    const auto [story, graphic] = AddImageAndParagraph(R"(<P nodeid="2">new</P><P nodeid="3">more</P>)");
    // The character style manager is made at its first use, outside commands: made before the dump.
    const hs::InterfacePtr<hs::IDocument> host(builder_->GetDocument(), hs::IID_IDOCUMENT);
    const hs::InterfacePtr<hs::IPMUnknown> styles(host->GetDocWorkSpace(), hs::IID_ICHARSTYLEGROUPMANAGER);
    ASSERT_TRUE(styles);
    const std::string before = hs::Dump(*builder_->GetDataBase());

    // The sequence joins the update's many commands into one undo step. It must be closed before
    // the history is read.
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
    hs::CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(StoryText(story), "newmore");
    EXPECT_FALSE(Exists(graphic));

    const hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
    const hs::InterfacePtr<hs::ICommandHistory> history(processor.get(), hs::IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history);
    // One step for the whole database means that a single Undo must bring everything back, the
    // deleted frame included.
    EXPECT_EQ(history->GetUndoStepCount(builder_->GetDataBase()), 1);
    history->Undo(builder_->GetDataBase());
    // Comparing full dumps also catches leftovers that text and frame checks would miss, such as a
    // stray tag or an orphaned object.
    EXPECT_EQ(hs::Dump(*builder_->GetDataBase()), before);
}

TEST_F(EIContentManagerTest, AnUpdaterExceptionLeavesAndNothingLeaks)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">old</P></ROOT>)";
    Impl().SetUpdaterFactory([&](std::int32_t, hs::IDocument*) {
        // The callback throws before the recorder logs the story call, which is why the expected
        // list holds just the listener's two entries.
        return std::make_unique<RecordingUpdater>(calls_, [] { throw VyException(std::string("placing failed")); });
    });
    const hs::UID story = AddStoryFrame(kTargetEi, "old");
    Tag(story, 0, 3, L"P", 2);
    EXPECT_THROW(UpdateFromContent(R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">new</P></ROOT>)"), VyException);
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "unlisten"})) << "the listener is removed on the way out";

    Impl().SetUpdaterFactory({});
    // The id "x2" can't be read as a number, so the old paragraph gets no entry and the new node 2
    // counts as unmatched.
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="x2">old</P></ROOT>)";
    EXPECT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">new</P></ROOT>)"))
        << "an old node id that is no number maps nothing, and the update goes on";
}

// A graphic frame is tagged with the id of the node above GRAPHIC: 5 and not 6. Node 11 is new and
// has the same name as node 5, so it gets a copy of that frame. The assembly graphic under 13 gets
// none, and neither does 16, whose twin 8 is inline.
TEST_F(EIContentManagerTest, GraphicNodesGoToTheirFramesAndNewOnesToCopiesOfTheirTwins)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="9"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
                           R"(<FIG nodeid="8"><GRAPHIC nodeid="9"/></FIG><CAP nodeid="2"/></ROOT>)";
    const hs::UID frame = AddGraphicFrame(kTargetEi, 5);
    const hs::UID story = AddStoryFrame(kTargetEi, "");
    // AddInline returns the inline item. The frame that carries the EI id and tag index is its
    // first child.
    const hs::UID inlineFrame = ZiPageItem(Ref(text_->AddInline(story, 0, {0, 0, 10, 10}))).GetFirstChildRef().GetUID();
    KelPageItem inlineItem(Ref(inlineFrame));
    inlineItem.SetEiId(kTargetEi);
    inlineItem.SetTagIndex(8);
    const hs::UID captionFrame = AddGraphicFrame(kTargetEi, 2);
    UseRecordingUpdater();

    ASSERT_TRUE(UpdateFromContent(
        R"(<ROOT nodeid="1" lastid="20"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
        R"(<FIG nodeid="8"><GRAPHIC nodeid="9"/></FIG><CAP nodeid="2"/>)"
        R"(<IMG nodeid="11"><GRAPHIC nodeid="12"/></IMG><IMG nodeid="13"><GRAPHIC nodeid="14" isassembly="true"/></IMG>)"
        R"(<FIG nodeid="16"><GRAPHIC nodeid="17"/></FIG><math nodeid="15">x</math></ROOT>)"));

    const std::string image = "image 5 into " + std::to_string(frame);
    // The recorder logs the copy request without making a new frame, so "image 11" names the same
    // UID as its source.
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", image, "copy " + std::to_string(frame),
                                                "image 11 into " + std::to_string(frame), "unlisten"}))
        << "an inline graphic's node goes to no frame, and a new sibling of it gets no copy";
    const auto& placements = Impl().GetPlacements();
    ASSERT_EQ(placements.count(5), 1u);
    EXPECT_EQ(placements.at(5).target.GetUID(), frame);
    EXPECT_FALSE(placements.at(5).text);
    ASSERT_EQ(placements.count(8), 1u);
    // Node 8 has an entry, but with a null target. Code that reads the placements must test for
    // null as well as for a missing key.
    EXPECT_TRUE(placements.at(8).target.IsNull()) << "the inline graphic's node";
    EXPECT_EQ(placements.count(2), 0u) << "a node without a GRAPHIC child gets no frame placement";
    EXPECT_TRUE(Exists(captionFrame));

    // Node 8 exists and gets a real target in place of the null one. Id 0 stands for no node and
    // must not create an entry.
    Impl().NodePlaced(Ref(captionFrame), 8);
    Impl().NodePlaced(Ref(captionFrame), 0);
    EXPECT_EQ(placements.at(8).target.GetUID(), captionFrame) << "a frame the updater set up replaces the entry";
    EXPECT_EQ(placements.count(0), 0u);
}

// Two stories are used to show that the failure in the first doesn't end the update: both are
// still passed to the updater, though their old text remains.
TEST_F(EIContentManagerTest, AFailingDeleteStopsTheEmptyingButTheWalkStillRuns)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">one</P><Q nodeid="3">two</Q></ROOT>)";
    const hs::UID first = AddStoryFrame(kTargetEi, "one");
    Tag(first, 0, 3, L"P", 2);
    const hs::UID second = AddStoryFrame(kTargetEi, "two", 200);
    Tag(second, 0, 3, L"Q", 3);
    UseRecordingUpdater();
    const hs::InterfacePtr<IZelModelUtils> utils = host_.Query<IZelModelUtils>();
    ASSERT_TRUE(utils);
    // Set after the frames and tags are built, so that it strikes the update's own text edits and
    // not the preparation.
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kTextEditCmdBoss);

    ASSERT_TRUE(UpdateFromContent(contents_[kTargetEi]));
    EXPECT_EQ(StoryText(first), "one");
    EXPECT_EQ(StoryText(second), "two");
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "story 2 into " + std::to_string(first) + " inlines 0",
                                                "story 3 into " + std::to_string(second) + " inlines 0", "unlisten"}));
    EXPECT_FALSE(utils->IsMerging()) << "the merging flag is given back";
}

// --- Duplication and overflow ----------------------------------------------------------------

namespace
{

// The "nodeid" values of the XML in document order, then "lastid=" and the root's last id.
std::string NodeIdsOf(const std::string& xml)
{
    std::string ids;
    // The opening quote is part of the key, and "lastid" doesn't match it. For example, a root
    // with nodeid 1 and lastid 6 and one child with nodeid 3 give "1 3 lastid=6".
    const std::string key = "nodeid=\"";
    for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1))
        ids += xml.substr(at + key.size(), xml.find('"', at + key.size()) - at - key.size()) + " ";
    // The first "lastid" is the root's, as the root comes first in the text, and it must be
    // present. Adding 8 skips the name, the equals sign and the opening quote.
    const std::size_t last = xml.find("lastid=\"");
    return ids + "lastid=" + xml.substr(last + 8, xml.find('"', last + 8) - last - 8);
}

}  // namespace

// The source's BODY matches the target's, so its children are added there and no second BODY
// appears. The copied nodes take ids after the target's last id, 6: P 4 becomes 7, B 5 becomes 8,
// S 7 becomes 9, X 8 becomes 10 and IMG 9 becomes 11.
TEST_F(EIContentManagerTest, DuplicatingMergesSameNamedLevelsCopiesWithFreshIdsAndRetagsTheFrames)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="6"><BODY nodeid="2"><P nodeid="3">t</P></BODY></ROOT>)";
    contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="9"><BODY nodeid="2"><P nodeid="4">a<B nodeid="5">b</B></P>)"
                           R"(<S duplicateNode="true" nodeid="7"><X nodeid="8"/></S><E nodeid="x"/></BODY>)"
                           R"(<IMG nodeid="9" nodeType="image">i</IMG></ROOT>)";
    document_.SetEiInfo(kTargetEi, 41, 0, true, true);
    const hs::UID graphic = AddGraphicFrame(kSourceEi, 9);
    std::set<hs::int32> copied;

    eiManager_->DuplicateEiContent(kSourceEi, kTargetEi, hs::UIDList(Ref(graphic)), copied);

    const std::string xml = CachedXml(kTargetEi);
    // The id "x" is no number and is copied as it stands without using up an id, so IMG follows
    // with 11 and not 12.
    EXPECT_EQ(NodeIdsOf(xml), "1 2 3 7 8 9 10 x 11 lastid=11") << xml;
    EXPECT_NE(xml.find("<BODY nodeid=\"2\"><P nodeid=\"3\">t</P><P nodeid=\"7\">a<B nodeid=\"8\">b</B></P>"),
              std::string::npos)
        << xml;
    // The set names the top of a copied branch only: 8 and 10 lie below 7 and 9 and are left out.
    EXPECT_EQ(copied, (std::set<hs::int32>{7, 9, 11}));
    const KelPageItem frame(Ref(graphic));
    EXPECT_EQ(frame.GetStoredEiId(), 41);
    EXPECT_EQ(frame.GetTagObjectId(), 41);
    // The frame's tag goes from the old id 9 to 11, the new id of the same IMG node. The new node
    // 9 is S, so the lookup must go by source ids.
    EXPECT_EQ(frame.GetTagIndex(), 11);
    KelXMLContent* target = eiManager_->GetEiContent(kTargetEi);
    EXPECT_TRUE(target->IsModified());
    EXPECT_TRUE(target->HasDocumentId(kDocumentId));
    target->Release();
}

// The source EI has a frame but no content. Target XML, the set of copied ids and the frame's tag
// must all stay as they were, so frames are not retagged for nodes that were never copied.
TEST_F(EIContentManagerTest, DuplicatingWithoutTheSourceContentChangesNothing)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="6"><P nodeid="3">t</P></ROOT>)";
    const hs::UID graphic = AddGraphicFrame(kSourceEi, 9);
    std::set<hs::int32> copied;

    eiManager_->DuplicateEiContent(kSourceEi, kTargetEi, hs::UIDList(Ref(graphic)), copied);

    EXPECT_EQ(NodeIdsOf(CachedXml(kTargetEi)), "1 3 lastid=6");
    EXPECT_TRUE(copied.empty());
    EXPECT_EQ(KelPageItem(Ref(graphic)).GetTagObjectId(), kSourceEi);
}

// A story of the target EI threaded through three one-line frames, far too long for them, and a
// story of the EI that fits its frame.
class OverflowTest : public EIContentManagerTest
{
protected:
    void SetUp() override
    {
        EIContentManagerTest::SetUp();
        contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="1"/>)";
        // Forty plus two hundred characters make a story of 240, the upper limit that the tag
        // positions in the tests must respect.
        story_ = AddStoryFrame(kTargetEi, std::string(40, 'a') + std::string(200, 'b'), 10);
        for (const double top : {60.0, 110.0}) {
            const hs::UID frame = text_->AddTextFrame(Spread(), {10, top, 60, top + 20}, story_);
            KelPageItem(Ref(frame)).SetEiId(kTargetEi);
            // After the loop this is the third frame, the end of the thread, where overflow is
            // measured.
            last_ = frame;
        }
        fits_ = AddStoryFrame(kTargetEi, "short", 400);
        // Node 20 lies in a story that fits, so it must not turn up in a report.
        Tag(fits_, 0, 5, L"F", 20);
    }

    // The index of the last character the last frame shows.
    hs::int32 LastShown()
    {
        const hs::InterfacePtr<hs::ITextFrameColumn> column(Ref(text_->TextFrameOf(last_)), hs::IID_ITEXTFRAMECOLUMN);
        const hs::InterfacePtr<hs::IFrameList> frames(column->QueryFrameList());
        // Composing the text comes first, because the column's start and span describe composed
        // text.
        frames->GetComposition();
        // The span is a length, so the last index is one less than the sum: a start of 30 and a
        // span of 12 give 41.
        return column->TextStart() + column->TextSpan() - 1;
    }
    // Turns an entry into "id/id:length", so that a failed comparison prints readable values and
    // both id fields are checked.
    std::vector<std::string> Report(int documentId = kDocumentId)
    {
        std::vector<IZelEIContentManager::overflow> out;
        eiManager_->GetBoxOverflowInfo(documentId, kTargetEi, out);
        std::vector<std::string> entries;
        for (const auto& entry : out)
            entries.push_back(std::to_string(entry.nodeId) + "/" + std::to_string(entry.nodeIdAgain) + ":" +
                              std::to_string(entry.overflowLength));
        return entries;
    }

    hs::UID story_ = hs::kInvalidUID;
    hs::UID fits_ = hs::kInvalidUID;
    hs::UID last_ = hs::kInvalidUID;
};

TEST_F(OverflowTest, RunsPastTheLastShownCharacterReportTheirOverflowOncePerStory)
{
    const hs::int32 last = LastShown();
    // These bounds keep the tags below valid for any line breaking: A's [0,3) ends before B starts
    // at last - 2, and C ends at last + 25, inside the 240 characters.
    ASSERT_GT(last, 5);
    ASSERT_LT(last + 30, 240);
    Tag(story_, 0, 3, L"A", 2);
    Tag(story_, last - 2, 14, L"B", 3);
    Tag(story_, last + 20, 5, L"C", 4);

    // The overflow is the run's exclusive end minus the last shown index. B ends at last - 2 + 14,
    // which gives 12, and C at last + 20 + 5, which gives 25, so the hidden text before C counts
    // too. A is fully shown and is left out.
    EXPECT_EQ(Report(), (std::vector<std::string>{"3/3:12", "4/4:25"}));
}

TEST_F(OverflowTest, AClosedDocumentThrowsCodeTwoAndAnEiWithoutContentReportsNothing)
{
    Tag(story_, LastShown() + 1, 3, L"B", 3);
    try {
        Report(999);
        // Reached only when Report returns normally. Without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const VySoapException& exception) {
        EXPECT_EQ(exception.GetCode(), std::optional<int>(2));
        EXPECT_EQ(exception.GetMessage(), "Doc Id: 999");
    }
    contents_.erase(kTargetEi);
    // The same closed document no longer throws: an EI without content ends the call before the
    // document matters.
    EXPECT_TRUE(Report(999).empty());
}

}  // namespace zel_ei_content_manager_test
