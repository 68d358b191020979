// Hyperlinks: a text source and its range, URL and text-anchor destinations, bookmarks, names and
// the named-target flag; sources and anchors following text edits; all of it through save and
// reopen.

#include "../layout/LayoutTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/hyperlinks/IAnchoredTextPosition.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkAnchorData.h"
#include "host/hyperlinks/IHyperlinkBookmark.h"
#include "host/hyperlinks/IHyperlinkDestination.h"
#include "host/hyperlinks/IHyperlinkSource.h"
#include "host/hyperlinks/IHyperlinkSourceRangeData.h"
#include "host/hyperlinks/IHyperlinkTable.h"
#include "host/hyperlinks/IHyperlinkUtils.h"
#include "host/hyperlinks/IPageItemHyperlinkSource.h"
#include "host/hyperlinks/ITextRange.h"
#include "host/hyperlinks/SBOSRefInstantiate.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModelCmds.h"

#include <gtest/gtest.h>

namespace hyperlinktest {
namespace {

using namespace hs;

// "story start length" of a text source, read as the plug-ins read it.
std::string SourceRange(IDataBase* db, UID source) {
  InterfacePtr<IHyperlinkSourceRangeData> data(UIDRef(db, source), IID_IHYPERLINKSOURCERANGEDATA);
  // The source data holds only a reference and its kind. The range object is made from them here,
  // and a null result is reported as text so that the comparison fails readably.
  InterfacePtr<ITextRange> range(static_cast<ITextRange*>(SBOSRefInstantiate::Instantiate(data->GetRangeRef(), data->GetRangeKind())));
  if (!range) return "no range";
  return std::to_string(data->GetStoryUID()) + " " + std::to_string(range->GetStart()) + " " + std::to_string(range->GetLength());
}

// Takes two steps: the destination names a separate position object by UID, and that object holds
// the text index.
int32 AnchorIndex(IDataBase* db, UID destination) {
  InterfacePtr<IHyperlinkAnchorData> anchor(UIDRef(db, destination), IID_IHYPERLINKANCHORDATA);
  return InterfacePtr<IAnchoredTextPosition>(UIDRef(db, anchor->GetPositionUID()), IID_IANCHOREDTEXTPOSITION)->GetTextIndex();
}

// Fixture with one story, a text source on "site", a URL and a text anchor destination, two
// hyperlinks and a bookmark. The tests edit or save the document and then check it against what
// was built here.
class Hyperlinks : public ::testing::Test {
protected:
  Hyperlinks() {
    TextBuilder text(doc_.builder);
    story_ = text.AddStory("Visit our site today");
    // "Visit " and "our " take ten characters, so "site" covers 10 to 13.
    source_ = doc_.builder.AddTextSource(story_, 10, 4);  // "site"
    url_ = doc_.builder.AddURLDestination("Site", "https://example.org/a?b=c");
    // Index 15 is the "t" of "today", after the space at 14.
    anchor_ = doc_.builder.AddTextDestination("Today", story_, 15);
    link_ = doc_.builder.AddHyperlink("Report 12", source_, url_, true);
    // The UID of this link is not kept; ExpectAsBuilt finds it as the second entry of the table.
    // It differs from the first in each respect: page item source, text anchor, no named target.
    doc_.builder.AddHyperlink("Plain", doc_.builder.AddPageItemSource(doc_.a), anchor_, false);
    bookmark_ = doc_.builder.AddBookmark("Mark", anchor_);
  }

  // Checks what the fixture set, with the source and anchor moved by shift.
  void ExpectAsBuilt(IDataBase* db, int32 shift) {
    // The hyperlink table is an interface of the document's root object, so the same lookup works
    // in the reopened file.
    InterfacePtr<IHyperlinkTable> table(UIDRef(db, db->GetRootUID()), IID_IHYPERLINKTABLE);
    ASSERT_EQ(table->GetHyperlinkCount(), 2);
    EXPECT_EQ(table->GetNthHyperlink(0), link_);
    // Destinations must come in the order in which they were added, the URL first.
    EXPECT_EQ(table->GetDestinations(), (std::vector<UID>{url_, anchor_}));
    ASSERT_EQ(table->GetBookmarkCount(), 1);
    InterfacePtr<IHyperlinkBookmark> bookmark(UIDRef(db, table->GetNthBookmark(0)), IID_IHYPERLINKBOOKMARK);
    EXPECT_EQ(bookmark->GetName().GetUTF8String(), "Mark");
    EXPECT_EQ(bookmark->GetDestinationUID(), anchor_);

    InterfacePtr<IHyperlink> link(UIDRef(db, link_), IID_IHYPERLINK);
    EXPECT_EQ(link->GetSourceUID(), source_);
    EXPECT_EQ(link->GetDestination(), UIDRef(db, url_));
    EXPECT_TRUE(link->IsNamedTarget());
    EXPECT_EQ(InterfacePtr<IHyperlinkUtils>(UtilsBoss::QueryUtils<IHyperlinkUtils>())->GetName(db, link_).GetUTF8String(), "Report 12");
    EXPECT_EQ(InterfacePtr<IHyperlinkSource>(UIDRef(db, source_), IID_IHYPERLINKSOURCE)->GetSourceKind(), IHyperlinkSource::kTextSource);
    // Only the start moves with shift; the length stays 4. After seven characters are inserted in
    // front, 10 becomes 17.
    EXPECT_EQ(SourceRange(db, source_), std::to_string(story_) + " " + std::to_string(10 + shift) + " 4");

    InterfacePtr<IHyperlinkDestination> url(UIDRef(db, url_), IID_IHYPERLINKDESTINATION);
    EXPECT_EQ(url->GetType(), kURLDestination);
    EXPECT_EQ(url->GetURL().GetUTF8String(), "https://example.org/a?b=c");
    InterfacePtr<IHyperlinkDestination> anchor(UIDRef(db, anchor_), IID_IHYPERLINKDESTINATION);
    EXPECT_EQ(anchor->GetType(), kTextAnchorDestination);
    EXPECT_EQ(anchor->GetName().GetUTF8String(), "Today");
    // The anchor moves by the same shift as the source, so this check suits only edits in front of
    // both. Other edits are checked directly in the test.
    EXPECT_EQ(AnchorIndex(db, anchor_), 15 + shift);

    InterfacePtr<IHyperlink> plain(UIDRef(db, table->GetNthHyperlink(1)), IID_IHYPERLINK);
    EXPECT_FALSE(plain->IsNamedTarget());
    EXPECT_EQ(InterfacePtr<IPageItemHyperlinkSource>(UIDRef(db, plain->GetSourceUID()), IID_IPAGEITEMHYPERLINKSOURCE)->GetSourceUID(),
              doc_.a);
  }

  // Takes over the command: the local pointer releases it after processing, so callers can pass a
  // new command straight in and must not use it afterwards.
  ErrorCode Edit(ICommand* command) {
    InterfacePtr<ICommand> owned(command);
    return CmdUtils::ProcessCommand(owned);
  }
  InterfacePtr<ITextModelCmds> Commands() { return InterfacePtr<ITextModelCmds>(UIDRef(doc_.db, story_), IID_ITEXTMODELCMDS); }

  layouttest::LayoutFixture fixture_;
  layouttest::LayoutDocument doc_;
  // These UIDs serve for the reopened database too, since ExpectAsBuilt looks the objects up under
  // the same numbers there.
  UID story_ = kInvalidUID, source_ = kInvalidUID, url_ = kInvalidUID, anchor_ = kInvalidUID, link_ = kInvalidUID,
      bookmark_ = kInvalidUID;
};

TEST_F(Hyperlinks, ReadBackAsBuiltAndThroughSaveAndReopen) {
  ExpectAsBuilt(doc_.db, 0);
  const IDFile file = fixture_.File("links.hsdoc");
  ASSERT_TRUE(doc_.builder.WriteFile(file));
  UIDRef reopened;
  ASSERT_EQ(fixture_.Documents().Open(file, false, &reopened), kSuccess);
  // Shift 0 against the reopened database: positions, names and UIDs must all have survived the
  // file.
  ExpectAsBuilt(reopened.GetDataBase(), 0);
}

TEST_F(Hyperlinks, SourcesAndAnchorsFollowEdits) {
  // "Please " is seven characters long. The source now covers 17 to 20, its end is 21 and the
  // anchor is at 22.
  ASSERT_EQ(Edit(Commands()->InsertCmd(0, std::make_shared<WideString>(std::wstring(L"Please ")))), kSuccess);
  ExpectAsBuilt(doc_.db, 7);
  // Text inserted at the source's end stays outside it; text inserted at its start moves it.
  ASSERT_EQ(Edit(Commands()->InsertCmd(21, std::make_shared<WideString>(std::wstring(L"s")))), kSuccess);
  // The insertion at 21 was at the source's end, so the source stays 17 4, while the anchor behind
  // it moves from 22 to 23.
  EXPECT_EQ(SourceRange(doc_.db, source_), std::to_string(story_) + " 17 4");
  EXPECT_EQ(AnchorIndex(doc_.db, anchor_), 23);
  // Deleting text around the anchor moves it to the deletion's start; a deletion inside the
  // source shrinks it.
  ASSERT_EQ(Edit(Commands()->DeleteCmd(19, 6)), kSuccess);
  // The deletion takes 19 to 24. Of the source's 17 to 20 it removes the last two characters,
  // which leaves 17 2.
  EXPECT_EQ(SourceRange(doc_.db, source_), std::to_string(story_) + " 17 2");
  // The anchor at 23 was inside the deleted text and falls back to 19, where the deletion began.
  EXPECT_EQ(AnchorIndex(doc_.db, anchor_), 19);
  // Undo brings the positions back with the text.
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  // Two undos take back the deletion and the added "s" but not "Please ", so the positions are 17
  // and 22, not the original 10 and 15.
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  EXPECT_EQ(SourceRange(doc_.db, source_), std::to_string(story_) + " 17 4");
  EXPECT_EQ(AnchorIndex(doc_.db, anchor_), 22);
}

}  // namespace
}  // namespace hyperlinktest
