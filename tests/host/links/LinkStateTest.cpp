// The state of a placed file's link through touching, updating, deleting, relinking and embedding
// the file, and a relink that fails.

#include "LinksTestPlugIn.h"

#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/journal/Faults.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkUpdateUtils.h"
#include "host/links/ILinkUtils.h"
#include "host/links/ILinkedObject.h"
#include "host/links/IResourceFileType.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/LinkSignals.h"

#include <gtest/gtest.h>

namespace linkstest {
namespace {

// Each test starts with a PNG placed in frame a. The helpers look the link up again on every call,
// because a relink replaces the link object and an old UID would no longer be valid.
class LinkState : public ::testing::Test {
protected:
  // placed_ is the content inside the frame, not the frame itself. It stays kInvalidUID when
  // placing fails.
  LinkState() {
    png_ = fixture_.WriteRaster("photo.png", "PNG", 8, 4, 300);
    placed_ = fixture_.Place(doc_.db, png_, doc_.a).uid;
  }

  InterfacePtr<ILinkManager> Manager() { return InterfacePtr<ILinkManager>(UIDRef(doc_.db, doc_.db->GetRootUID()), IID_ILINKMANAGER); }
  // Gives kInvalidUID both when the content has no link and when it has more than one, so a relink
  // that left the old link beside the new one would be noticed.
  UID LinkOfContent() {
    UIDList links;
    Manager()->GetLinksOfObject(placed_, links);
    return links.Length() == 1 ? links.At(0) : kInvalidUID;
  }
  // "state <resource state> status <link status>" of the content's one link.
  std::string State() {
    // Puts two separate answers in one string. In these tests resource state 0 goes with a file
    // that is there and 1 with one that is gone, while link status 1 means up to date and 2 means
    // the file has changed since.
    InterfacePtr<ILink> link(UIDRef(doc_.db, LinkOfContent()), IID_ILINK);
    if (!link) return "no link";
    return "state " + std::to_string(Manager()->GetResourceState(link->GetResource())) + " status " +
           std::to_string(link->GetStatus());
  }
  // Moves the write time 5 seconds on from its present value and does not use the current time, so
  // the change is visible even where the file system keeps coarse times. The bytes of the file
  // stay the same.
  void Touch() {
    std::filesystem::last_write_time(png_, std::filesystem::last_write_time(png_) + std::chrono::seconds(5));
  }

  // Member order matters: the fixture brings up the host that the document and the two utility
  // pointers need, and as they are destroyed in reverse order, those are released before the host
  // shuts down.
  LinksFixture fixture_;
  LayoutDocument doc_;
  std::filesystem::path png_;
  UID placed_ = kInvalidUID;
  InterfacePtr<ILinkUtils> utils_{UtilsBoss::QueryUtils<ILinkUtils>()};
  InterfacePtr<ILinkUpdateUtils> update_{UtilsBoss::QueryUtils<ILinkUpdateUtils>()};
};

// The steps build on each other: each one starts from the file and link that the step before left
// behind.
TEST_F(LinkState, FollowsTheFileStepByStep) {
  ASSERT_NE(placed_, kInvalidUID);
  const UID link = LinkOfContent();
  ASSERT_NE(link, kInvalidUID);
  EXPECT_EQ(utils_->GetLink(UIDRef(doc_.db, doc_.a)), link) << "the frame's link is its content's";
  EXPECT_EQ(InterfacePtr<ILinkedObject>(UIDRef(doc_.db, link), IID_ILINKEDOBJECT)->GetLinkedObjectUID(), placed_);
  EXPECT_EQ(utils_->GetFileOfContent(UIDRef(doc_.db, doc_.a)).GetPath(), png_);
  EXPECT_EQ(State(), "state 0 status 1") << "placed";

  Touch();
  // Nothing is refreshed explicitly between touching the file and asking, so asking for the state
  // is enough to notice the new write time.
  EXPECT_EQ(State(), "state 0 status 2") << "touched";

  ASSERT_TRUE(update_->CanUpdateLink(UIDRef(doc_.db, link)));
  fixture_.ClearJournal();
  UIDList links(doc_.db);
  links.Append(link);
  EXPECT_EQ(update_->UpdateLinks(links, kTrue, 0), kSuccess);
  EXPECT_EQ(State(), "state 0 status 1") << "updated";
  // The signal carries the same UID as before: an update keeps the link object, unlike the relink
  // further down.
  EXPECT_EQ(fixture_.Texts("test"), (std::vector<std::string>{"link-signal 0x8C1C links [" + std::to_string(link) + "]"}));
  EXPECT_EQ(fixture_.Host().GetJournal().Texts("command").front(),
            "begin 0x8C56 \"Update Link\" items [" + std::to_string(link) + "] depth 1");

  // The file is renamed, not removed, because its bytes are needed later as the source of the copy
  // and for the final comparison. The link status stays 1: a missing file changes the resource
  // state only.
  std::filesystem::rename(png_, fixture_.Path("moved.png"));
  EXPECT_EQ(State(), "state 1 status 1") << "deleted";
  EXPECT_FALSE(update_->CanUpdateLink(UIDRef(doc_.db, link)));
  EXPECT_NE(update_->UpdateLinks(links, kTrue, 0), kSuccess) << "a missing file cannot be updated";
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);

  std::filesystem::create_directory(fixture_.Path("copies"));
  // The copy has the old file name in another folder, so the relink has to tell the two files
  // apart by their full path.
  const std::filesystem::path copy = fixture_.Path("copies") / "photo.png";
  std::filesystem::copy_file(fixture_.Path("moved.png"), copy);
  URI uri;
  ASSERT_TRUE(utils_->IDFileToURI(IDFile(copy), uri));
  ASSERT_TRUE(update_->CanRelinkLink(UIDRef(doc_.db, link)));
  UID relinked = kInvalidUID;
  fixture_.ClearJournal();
  EXPECT_EQ(update_->RelinkLink(UIDRef(doc_.db, link), uri, &relinked), kSuccess);
  EXPECT_NE(relinked, kInvalidUID);
  EXPECT_NE(relinked, link) << "a relink makes a new link";
  EXPECT_FALSE(doc_.db->IsValidUID(link));
  EXPECT_EQ(LinkOfContent(), relinked);
  EXPECT_EQ(State(), "state 0 status 1") << "relinked";
  EXPECT_EQ(utils_->GetFileOfContent(UIDRef(doc_.db, placed_)).GetPath(), copy);
  EXPECT_EQ(fixture_.Texts("test"), (std::vector<std::string>{"link-signal 0x8C1C links [" + std::to_string(relinked) + "]"}));

  EXPECT_FALSE(utils_->IsEmbedded(UIDRef(doc_.db, doc_.a)));
  EXPECT_EQ(update_->EmbedLink(UIDRef(doc_.db, relinked)), kSuccess);
  EXPECT_TRUE(utils_->IsEmbedded(UIDRef(doc_.db, doc_.a)));
  // With the linked file gone, the bytes written out can only come from the document. They are
  // compared with moved.png, from which the removed copy was made.
  std::filesystem::remove(copy);
  const IDFile out(fixture_.Path("out.png"));
  EXPECT_EQ(utils_->WriteEmbeddedContent(UIDRef(doc_.db, doc_.a), out), kSuccess);
  EXPECT_EQ(ReadBytes(out.GetPath()), ReadBytes(fixture_.Path("moved.png")));
}

TEST_F(LinkState, AFaultedRelinkReturnsItsErrorAndChangesNothing) {
  const UID link = LinkOfContent();
  // The dump covers the whole database, so a resource or link that the failed relink created and
  // left behind would also fail the test.
  const std::string before = layouttest::ObjectsOf(*doc_.db);
  URI uri;
  utils_->IDFileToURI(IDFile(fixture_.WriteRaster("other.png", "PNG", 2, 2)), uri);
  fixture_.Host()->GetFaults().FailRelink(true);
  fixture_.ClearJournal();
  // Starts at a value that is not kInvalidUID, so the check below shows that a failed relink
  // overwrites the output.
  UID relinked = 99;
  EXPECT_NE(update_->RelinkLink(UIDRef(doc_.db, link), uri, &relinked), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_EQ(relinked, kInvalidUID);
  EXPECT_EQ(LinkOfContent(), link);
  EXPECT_EQ(layouttest::ObjectsOf(*doc_.db), before);
  EXPECT_TRUE(fixture_.Texts("test").empty()) << "no link signal";
}

// The file is touched first, so the link would report status 2. Relinking to the same URI has to
// bring it back to 1 and must not add a second resource for that URI.
TEST_F(LinkState, RelinkingToTheSameFileStillRefreshesAndUpdates) {
  const UID link = LinkOfContent();
  Touch();
  URI uri;
  utils_->IDFileToURI(IDFile(png_), uri);
  UID relinked = kInvalidUID;
  EXPECT_EQ(update_->RelinkLink(UIDRef(doc_.db, link), uri, &relinked), kSuccess);
  EXPECT_NE(relinked, kInvalidUID);
  EXPECT_EQ(State(), "state 0 status 1");
  EXPECT_EQ(Manager()->GetResources().size(), 1u) << "the resource of the URI is reused";
}

TEST_F(LinkState, TheResourceOfAnEpsAnswersItsFileType) {
  // The EPS goes into a frame of its own, so the PNG from the constructor keeps its link and can
  // serve as the counterexample at the end.
  const UID frame = doc_.builder.AddFrame(doc_.spread1, {0, 0, 100, 100});
  const UID eps = fixture_.Place(doc_.db, fixture_.WriteEps("art.eps", 100, 50), frame).uid;
  ASSERT_NE(eps, kInvalidUID);
  UIDList links;
  Manager()->GetLinksOfObject(eps, links);
  ASSERT_EQ(links.Length(), 1);
  const UID resource = InterfacePtr<ILink>(links.GetRef(0), IID_ILINK)->GetResource();
  EXPECT_EQ(InterfacePtr<IResourceFileType>(UIDRef(doc_.db, resource), IID_IRESOURCEFILETYPE)->GetFileTypeID(), kEPSFileTypeID);
  const UID pngResource = InterfacePtr<ILink>(UIDRef(doc_.db, LinkOfContent()), IID_ILINK)->GetResource();
  EXPECT_NE(InterfacePtr<IResourceFileType>(UIDRef(doc_.db, pngResource), IID_IRESOURCEFILETYPE)->GetFileTypeID(), kEPSFileTypeID);
}

// The signals are raised directly, without a change to a link. A null list must still reach the
// responder, which then journals "links none" and no brackets.
TEST_F(LinkState, TestsRaiseAnyLinkSignalWithOrWithoutData) {
  fixture_.ClearJournal();
  UIDList links(doc_.db);
  links.Append(LinkOfContent());
  RaiseLinkSignal(ServiceID(0x8C0A), doc_.db, &links);
  RaiseLinkSignal(ServiceID(0x8C29), doc_.db, nullptr);
  EXPECT_EQ(fixture_.Texts("test"), (std::vector<std::string>{"link-signal 0x8C0A links [" + std::to_string(links.At(0)) + "]",
                                                              "link-signal 0x8C29 links none"}));
}

}  // namespace
}  // namespace linkstest
