// What a frame shows: placing, relinking, link state, copying content, threading, snapshots and
// exporting the placed image.

#include "commonZi/ZiPageItem.h"

#include "common/ScopedTempFolder.h"
#include "common/gsloader.h"
#include "GmCommand.h"
#include "host/base/IDFile.h"
#include "host/base/URI.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IItemLockData.h"
#include "host/links/IImageAttributes.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkResource.h"
#include "host/links/IPlacedImage.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using zitest::RunGm;

// Gives each test a document of its own with a temporary folder, writes real image files into it
// and places them in frames, then drives the page-item wrapper over them. Results are read back
// from the host's hierarchy, links, transforms and journal, or from written files through the
// external identify tool. Relinking can replace the placed object, so the tests fetch the content
// UID again after it. Tests of stale links rewrite a file and push its time forward.
class ContentDocument {
public:
    ContentDocument()
        : text(builder)
    {
        // A function-local static runs its initializer once per process, so the image library is
        // set up by the first document and left alone by later ones.
        static const bool initialized = [] {
            InitializeImageLibrary(nullptr);
            return true;
        }();
        (void)initialized;
    }

    hs::IDataBase* Db() const { return builder.GetDataBase(); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(Db(), uid); }
    ZiPageItem Item(hs::UID uid) const { return ZiPageItem(Ref(uid)); }
    hs::UID Spread() const { return builder.GetSpreads().front(); }
    // Each call adds another frame to the first spread; the default is a 100 by 100 square.
    hs::UID Frame(const hs::PMRect& bounds = {0, 0, 100, 100}) { return builder.AddFrame(Spread(), bounds); }
    std::filesystem::path Folder() const { return folder_.Path(); }

    // A 20 x 10 raster image file in the coder's format, red, at the resolution.
    std::filesystem::path WriteRaster(const std::filesystem::path& file, const std::string& coder, bool alpha = false,
                                      bool cmyk = false, unsigned dpi = 72, const char* color = "red") const
    {
        // The size in pixels is fixed at 20 by 10; the export and copy tests rely on these
        // numbers.
        Magick::Image image(Magick::Geometry(20, 10), Magick::Color(color));
        if (alpha) {
            // The corner pixel gets full opacity value, which in GraphicsMagick means transparent,
            // so the alpha channel carries something other than plain opaque.
            image.matte(true);
            image.pixelColor(0, 0, Magick::Color(0, 0, MaxRGB, MaxRGB));
        }
        // Density is a bare number, so the unit is set too; otherwise 300 could be read as
        // something other than per inch.
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(dpi, dpi));
        // Converts the finished RGB pixels. The callers ask for alpha or CMYK, not both.
        if (cmyk)
            image.colorSpace(Magick::CMYKColorspace);
        // The prefix picks the coder whatever the extension is, so "PNG32" can force an alpha
        // channel into a file named .png.
        image.write(coder + ":" + file.string());
        return file;
    }
    std::filesystem::path WriteEps(const std::filesystem::path& file) const
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\nshowpage\n";
        return file;
    }
    // A frame holding the placed file; its content's UID in content.
    hs::UID PlacedFrame(const std::filesystem::path& file, hs::UID* content = nullptr,
                        const hs::PMRect& bounds = {0, 0, 100, 100})
    {
        const hs::UID frame = Frame(bounds);
        const hs::UID placed = builder.AddPlacedFile(frame, hs::IDFile(file));
        // Not fatal: the frame is returned even when placing failed, and the file name shows up in
        // the failure.
        EXPECT_NE(placed, hs::kInvalidUID) << file;
        if (content != nullptr)
            *content = placed;
        return frame;
    }

    // The link manager is reached through the root object of the database.
    hs::InterfacePtr<hs::ILinkManager> Links() const
    {
        return hs::InterfacePtr<hs::ILinkManager>(Ref(Db()->GetRootUID()), hs::IID_ILINKMANAGER);
    }
    std::vector<hs::UID> LinksOf(hs::UID object) const
    {
        hs::UIDList links(Db());
        Links()->GetLinksOfObject(object, links);
        return links.GetUIDs();
    }
    // The file URI the single link of the content leads to.
    std::string LinkURI(hs::UID content) const
    {
        // With no link or several, the count is returned as text, such as "links: 2", so a
        // comparison shows the problem instead of reading a missing element.
        const std::vector<hs::UID> links = LinksOf(content);
        if (links.size() != 1)
            return "links: " + std::to_string(links.size());
        // Goes from the link to its resource and from there to the URI, since a link itself holds
        // no path.
        return Links()->GetResourceURI(hs::InterfacePtr<hs::ILink>(Ref(links[0]), hs::IID_ILINK)->GetResource()).GetURI();
    }
    // Lists direct children, which for a graphic frame is the placed content, or nothing when it
    // is empty.
    std::vector<hs::UID> Children(hs::UID item) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(item), hs::IID_IHIERARCHY)->GetChildren();
    }
    hs::PMMatrix InnerToParent(hs::UID item) const
    {
        return hs::InterfacePtr<hs::ITransform>(Ref(item), hs::IID_ITRANSFORM)->GetInnerToParentMatrix();
    }
    // Reads the total length, so the result includes what the story holds after the typed text.
    // Comparisons have to allow for that tail.
    std::string StoryText(hs::UID frame) const
    {
        hs::InterfacePtr<hs::ITextModel> model = text.Model(text.StoryOf(frame));
        return model->GetText(0, model->TotalLength()).GetUTF8String();
    }
    void Fill(hs::UID item, const std::vector<hs::PMReal>& rgb)
    {
        // The counter makes each swatch name unique within the document: S1, S2 and so on.
        const hs::UID swatch = builder.AddSwatch("S" + std::to_string(++swatches_), hs::kColorSpaceRGB, rgb);
        // Sets the fill through the host interface, so the snapshot test does not depend on the
        // wrapper's own fill method.
        hs::InterfacePtr<hs::IFillData>(Ref(item), hs::IID_IFILLDATA)->SetFillSwatch(swatch);
    }
    hs::Journal& Journal() { return host_.GetJournal(); }
    // Switches that make the host misbehave on demand, such as a clipboard that stays busy.
    hs::Faults& Faults() { return host_->GetFaults(); }

private:
    // Declared first and therefore destroyed last, so the folder outlives the document whose links
    // point into it.
    ScopedTempFolder folder_;
    hs::TestHost host_;
    int swatches_ = 0;

public:
    // Has to come after host_ and before text, which is constructed from it.
    hs::DocBuilder builder;
    hs::TextBuilder text;
};

// Compared in full with the wrapper's last error, so the wording must match exactly.
constexpr const wchar_t* kChildCount = L"ZelDev: ZiPageItem::RelinkContent Invalid page item child count";
constexpr const wchar_t* kLinkList = L"ZelDev: ZiPageItem::RelinkContent Invalid page item link list";

// One relink case: the document is prepared, then RelinkContent(path, isFullPath) runs on the frame.
struct RelinkCase {
    const char* name;
    bool result;
    std::wstring error;  // "*text": the error holds the text
    // Whether the URI behind the content's link differs after the call.
    bool linkChanged;
};

class RelinkTest : public ::testing::Test {
protected:
    // Runs one row and checks the result, the error text, the pending host error and the link.
    // Pass kInvalidUID as content for an empty frame, which skips the link checks. The path is a
    // folder, or the file itself when isFullPath is true.
    void Expect(const RelinkCase& row, hs::UID frame, hs::UID content, const std::filesystem::path& path, bool isFullPath)
    {
        SCOPED_TRACE(row.name);
        const std::string before = content != hs::kInvalidUID ? doc.LinkURI(content) : std::string();
        ZiPageItem item = doc.Item(frame);
        // Plants an old error, so a success has to clear it and a failure has to replace it.
        item.SetLastError(L"an older error");
        EXPECT_EQ(item.RelinkContent(path.wstring(), isFullPath), row.result);
        const std::wstring error = item.GetLastError(false);
        // With the star only the rest is searched for, which suits system messages whose
        // surrounding text varies.
        if (!row.error.empty() && row.error[0] == L'*')
            EXPECT_NE(error.find(row.error.substr(1)), std::wstring::npos) << error;
        else
            EXPECT_EQ(error, row.error);
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << "no host error left pending";
        if (content != hs::kInvalidUID) {
            // Read again after the call, because the content may now be a different object from
            // the one passed in.
            const std::vector<hs::UID> children = doc.Children(frame);
            // A failure here leaves this helper only; the calling test goes on with its next row.
            ASSERT_EQ(children.size(), 1u);
            EXPECT_EQ(doc.LinkURI(children[0]) != before, row.linkChanged) << doc.LinkURI(children[0]);
        }
    }

    ContentDocument doc;
};

TEST_F(RelinkTest, EveryCheckHasItsTextAndNoErrorIsLeftPending)
{
    const std::filesystem::path first = doc.Folder() / "first";
    const std::filesystem::path second = doc.Folder() / "second";
    const std::filesystem::path empty = doc.Folder() / "empty";
    const std::filesystem::path holdsFolder = doc.Folder() / "holdsfolder";
    // The last entry makes a folder named pic.png, so a check that something of that name exists
    // is not enough.
    for (const auto& folder : {first, second, empty, holdsFolder / "pic.png"})
        std::filesystem::create_directories(folder);
    doc.WriteRaster(first / "pic.png", "PNG");
    doc.WriteRaster(second / "pic.png", "PNG", false, false, 72, "blue");
    doc.WriteRaster(first / "other.png", "PNG");

    Expect({"empty frame", false, kChildCount, false}, doc.Frame(), hs::kInvalidUID, second, false);

    hs::UID content = hs::kInvalidUID;
    const hs::UID frame = doc.PlacedFrame(first / "pic.png", &content);
    // Given a folder, relinking looks in it for the file name of the current link, here pic.png.
    Expect({"folder without the file", false, L"File not found", false}, frame, content, empty, false);
    Expect({"folder holding a folder of that name", false, L"File not found", false}, frame, content, holdsFolder, false);
    Expect({"folder holding the file", true, L"", true}, frame, content, second, false);
    // The row before relinked the frame, so the old content UID may no longer be the frame's
    // child.
    content = doc.Children(frame).front();
    // A full path is taken as it stands, so the new file may have another name.
    Expect({"full path", true, L"", true}, frame, content, first / "other.png", true);

    // The same URI: no relink, but the resource's state is refreshed and its links updated.
    content = doc.Children(frame).front();
    doc.WriteRaster(first / "other.png", "PNG", false, false, 72, "green");
    // Moves the time forward by five seconds, because a rewrite within the clock's granularity
    // could leave it unchanged and the link would not look stale.
    std::filesystem::last_write_time(first / "other.png",
                                     std::filesystem::last_write_time(first / "other.png") + std::chrono::seconds(5));
    // Fatal, since the row below proves a refresh only if the link is stale beforehand.
    ASSERT_FALSE(doc.Item(frame).IsLinkUpToDate());
    Expect({"same file", true, L"", false}, frame, content, first / "other.png", true);
    EXPECT_TRUE(doc.Item(frame).IsLinkUpToDate());

    // A second link to the same content.
    const hs::UID extra = doc.builder.AddObject(hs::kLinkBoss);
    // The extra link gets the same resource and the same content as the first, and counts once it
    // has been added to the link manager below.
    hs::InterfacePtr<hs::ILink>(doc.Ref(extra), hs::IID_ILINK)
        ->Set(hs::InterfacePtr<hs::ILink>(doc.Ref(doc.LinksOf(content).front()), hs::IID_ILINK)->GetResource(), content);
    doc.Links()->AddLink(extra);
    // Of this row only the name is used, for the trace; the call and its checks are written out
    // below.
    const RelinkCase twoLinks{"two links", false, kLinkList, false};
    SCOPED_TRACE(twoLinks.name);
    ZiPageItem item = doc.Item(frame);
    EXPECT_FALSE(item.RelinkContent((first / "pic.png").wstring(), true));
    EXPECT_EQ(item.GetLastError(true), kLinkList);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
}

TEST_F(RelinkTest, AnUnsafeLinkNameIsNotFound)
{
    std::filesystem::create_directories(doc.Folder() / "a");
    hs::UID content = hs::kInvalidUID;
    const hs::UID frame = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "a" / "pic.png", "PNG"), &content);
    // A document made elsewhere whose link names the folder's parent.
    const hs::UID resource = hs::InterfacePtr<hs::ILink>(doc.Ref(doc.LinksOf(content).front()), hs::IID_ILINK)->GetResource();
    // The last part of this URI is "..", and joined to the folder "a" it would name an existing
    // directory. It must still be answered as not found.
    hs::InterfacePtr<hs::ILinkResource>(doc.Ref(resource), hs::IID_ILINKRESOURCE)
        ->SetURI(hs::URI("file://" + (doc.Folder() / "a" / "..").string()));
    Expect({"link named ..", false, L"File not found", false}, frame, content, doc.Folder() / "a", false);
}

TEST_F(RelinkTest, AnUnreadableFolderGivesTheFileSystemErrorWithoutThrowing)
{
    // Root bypasses permission bits, so the folder would open and the expected error would not
    // occur.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const std::filesystem::path locked = doc.Folder() / "locked";
    std::filesystem::create_directories(locked / "inner");
    hs::UID content = hs::kInvalidUID;
    const hs::UID frame = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "pic.png", "PNG"), &content);
    // Taking the rights from the parent makes even looking up "inner" fail, which is an error of
    // its own and not the same as a missing file.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    Expect({"unreadable folder", false, L"*Permission denied", false}, frame, content, locked / "inner", false);
    // Gives the rights back so that the temporary folder can be cleaned up. This line is reached
    // even when a check inside Expect fails.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(ZiPageItemContentTest, LinkStateFollowsTheFileAndUpdates)
{
    ContentDocument doc;
    const std::filesystem::path file = doc.WriteRaster(doc.Folder() / "pic.png", "PNG");
    const hs::UID frame = doc.PlacedFrame(file);
    // The control: its file is never rewritten, so its link must stay current while the other goes
    // stale.
    const hs::UID fresh = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "fresh.png", "PNG"));
    const hs::UID empty = doc.Frame();
    // A frame without content has no link that could be out of date, so it answers true.
    EXPECT_TRUE(doc.Item(empty).IsLinkUpToDate());
    EXPECT_TRUE(doc.Item(frame).IsLinkUpToDate());
    EXPECT_FALSE(doc.Item(frame).HasLinkedFileType());

    doc.WriteRaster(file, "PNG", false, false, 72, "blue");
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    // The state follows the file on disk; nothing was told to the document about the change.
    EXPECT_FALSE(doc.Item(frame).IsLinkUpToDate());
    // The group has no link itself, so its answer has to come from its members.
    const hs::UID group = doc.builder.AddGroup({frame, fresh});
    EXPECT_FALSE(doc.Item(group).AreLinksUpToDate()) << "one stale member";
    EXPECT_TRUE(doc.Item(fresh).AreLinksUpToDate());

    EXPECT_TRUE(doc.Item(frame).UpdateLink());
    EXPECT_TRUE(doc.Item(frame).IsLinkUpToDate());
    EXPECT_TRUE(doc.Item(group).AreLinksUpToDate());
    // With no link there is nothing to update, which counts as failure, although the same frame
    // reports itself up to date.
    EXPECT_FALSE(doc.Item(empty).UpdateLink());

    const hs::UID eps = doc.PlacedFrame(doc.WriteEps(doc.Folder() / "art.eps"));
    // The EPS counts as a linked file type, while the PNG above does not.
    EXPECT_TRUE(doc.Item(eps).HasLinkedFileType());
    EXPECT_FALSE(doc.Item(empty).HasLinkedFileType());
    EXPECT_FALSE(doc.Item(frame).IsImageEmbedded());
    // The image is linked, not embedded, so there is no embedded content to write out.
    EXPECT_FALSE(doc.Item(frame).ExportEmbeddedContent((doc.Folder() / "out.png").wstring()));
}

TEST(ZiPageItemContentTest, PlacingHonoursTheEditLockAndUpdatesTheLink)
{
    ContentDocument doc;
    const std::filesystem::path file = doc.WriteRaster(doc.Folder() / "pic.png", "PNG");
    const hs::UID frame = doc.Frame();
    // The lock is set directly on the frame, since a graphic frame has no story to carry it.
    hs::InterfacePtr<hs::IItemLockData>(doc.Ref(frame), hs::IID_IITEMLOCKDATA)->SetInsertLock(hs::kTrue);
    EXPECT_FALSE(doc.Item(frame).PlaceFile(file.wstring(), false, true));
    EXPECT_TRUE(doc.Children(frame).empty());
    hs::InterfacePtr<hs::IItemLockData>(doc.Ref(frame), hs::IID_IITEMLOCKDATA)->SetInsertLock(hs::kFalse);
    // The same call as before now succeeds, which shows that the lock alone had stopped it.
    EXPECT_TRUE(doc.Item(frame).PlaceFile(file.wstring(), false, true));
    EXPECT_EQ(doc.Children(frame).size(), 1u);
    EXPECT_TRUE(doc.Item(frame).IsLinkUpToDate());
    EXPECT_FALSE(doc.Item(doc.Frame()).PlaceFile((doc.Folder() / "missing.png").wstring(), false, false));

    // A text frame's edit lock is its story's.
    const hs::UID textFrame = doc.text.AddTextFrame(doc.Spread(), {0, 200, 100, 300}, doc.text.AddStory("Words"));
    // Locks the story and leaves the frame's own lock data alone, so the refusal below can come
    // only from the story.
    hs::InterfacePtr<hs::IItemLockData> storyLock(doc.Ref(doc.text.StoryOf(textFrame)), hs::IID_IITEMLOCKDATA);
    storyLock->SetInsertLock(hs::kTrue);
    EXPECT_FALSE(doc.Item(textFrame).PlaceFile(file.wstring(), true, false));
    storyLock->SetInsertLock(hs::kFalse);
    EXPECT_TRUE(doc.Item(textFrame).PlaceFile(file.wstring(), true, false));
}

TEST(ZiPageItemContentTest, CopyingContentBetweenFrames)
{
    ContentDocument doc;
    const hs::UID source = doc.text.AddTextFrame(doc.Spread(), {0, 0, 100, 100}, doc.text.AddStory("Hello"));
    const hs::UID target = doc.text.AddTextFrame(doc.Spread(), {200, 0, 300, 100}, doc.text.AddStory("Old text"));
    const hs::UID image = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "pic.png", "PNG"));
    // Keeps whatever follows the typed text in the story, so the comparisons below need not know
    // what it is.
    const std::string end = doc.StoryText(target).substr(std::string("Old text").size());

    // Text to text, with the target edit-locked: locked again afterwards.
    hs::InterfacePtr<hs::IItemLockData>(doc.Ref(doc.text.StoryOf(target)), hs::IID_IITEMLOCKDATA)->SetInsertLock(hs::kTrue);
    EXPECT_TRUE(doc.Item(target).CopyContentFrom(doc.Item(source), false));
    EXPECT_EQ(doc.StoryText(target), "Hello" + end);
    // The copy has to lift the lock to change the text, so it must also restore it.
    EXPECT_TRUE(hs::InterfacePtr<hs::IItemLockData>(doc.Ref(doc.text.StoryOf(target)), hs::IID_IITEMLOCKDATA)->GetInsertLock());

    // Text into an image frame: both unchanged, true.
    const std::vector<hs::UID> imageBefore = doc.Children(image);
    // Content of an unsuitable kind is skipped and not treated as an error.
    EXPECT_TRUE(doc.Item(image).CopyContentFrom(doc.Item(source), false));
    EXPECT_EQ(doc.Children(image), imageBefore);

    // A source story of length 1: the target is cleared, false.
    const hs::UID blank = doc.text.AddTextFrame(doc.Spread(), {0, 200, 100, 300}, doc.text.AddStory(""));
    EXPECT_FALSE(doc.Item(target).CopyContentFrom(doc.Item(blank), false));
    // The old text is gone even though the call answered false, so a false result does not mean an
    // unchanged target.
    EXPECT_EQ(doc.StoryText(target), end);
    // Clearing an already empty story counts as success, unlike clearing a frame without text
    // further down.
    EXPECT_TRUE(doc.Item(target).ClearText(false)) << "nothing left to clear";

    // Text carriers copy between their own stories; the stand-in's carriers hold plain text and
    // no story, so no command runs and the copy answers false.
    const hs::UID layer = doc.builder.GetSpreadLayer(doc.Spread());
    const hs::UID carrier = doc.builder.AddItem(hs::kTextPathItemBoss, layer, {0, 400, 100, 420});
    const hs::UID otherCarrier = doc.builder.AddItem(hs::kTextPathItemBoss, layer, {0, 500, 100, 520});
    EXPECT_FALSE(doc.Item(carrier).CopyContentFrom(doc.Item(otherCarrier), false));
    EXPECT_FALSE(doc.Item(image).ClearText(false));
}

TEST(ZiPageItemContentTest, AnImageCopyKeepsItsTransformAndPlaceInTheFrame)
{
    ContentDocument doc;
    hs::UID content = hs::kInvalidUID;
    const hs::UID source = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "pic.png", "PNG"), &content, {10, 20, 110, 90});
    const double angle = 30.0 * 3.14159265358979323846 / 180.0;
    // A turn by 30 degrees plus a shift of 7 and 3. The turn alone takes the point (20, 10) to
    // about (12.32, 18.66).
    const hs::PMMatrix rotated(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 7, 3);
    // Combined with the matrix from placing, so the original placement stays part of what must be
    // copied.
    doc.builder.SetInnerToParent(content, doc.InnerToParent(content) * rotated);
    // The target is 80 by 120 while the source is 100 by 70, so copying coordinates unchanged
    // would put the image in the wrong place.
    const hs::UID target = doc.Frame({300, 300, 380, 420});
    // The target already shows an image; the copy has to replace it, which the single child below
    // confirms.
    doc.builder.AddPlacedFile(target, hs::IDFile(doc.WriteRaster(doc.Folder() / "old.png", "PNG")));

    EXPECT_TRUE(doc.Item(target).CopyContentFrom(doc.Item(source), false));
    const std::vector<hs::UID> copied = doc.Children(target);
    ASSERT_EQ(copied.size(), 1u);
    const hs::PMMatrix expected = doc.InnerToParent(content);
    const hs::PMMatrix actual = doc.InnerToParent(copied[0]);
    // Measures in spread coordinates, because the two images lie in different frames and their
    // parent coordinates cannot be compared.
    const auto center = [&](hs::UID item) {
        hs::InterfacePtr<hs::IGeometry> geometry(doc.Ref(item), hs::IID_IGEOMETRY);
        return geometry->GetBBox(hs::InterfacePtr<hs::ITransform>(doc.Ref(item), hs::IID_ITRANSFORM)->GetInnerToSpreadMatrix())
            .GetCenter();
    };
    for (const hs::PMPoint corner : {hs::PMPoint{0, 0}, hs::PMPoint{20, 10}}) {
        // Same rotation and scale: the matrices map two points alike up to the frame's offset.
        const hs::PMPoint a = expected.Transform(corner);
        const hs::PMPoint b = actual.Transform(corner);
        // Subtracting the image of the origin removes the shift, which may differ between the
        // frames, and leaves rotation and scale.
        const hs::PMPoint a0 = expected.Transform(hs::PMPoint{0, 0});
        const hs::PMPoint b0 = actual.Transform(hs::PMPoint{0, 0});
        EXPECT_NEAR(a.X() - a0.X(), b.X() - b0.X(), 1e-9);
        EXPECT_NEAR(a.Y() - a0.Y(), b.Y() - b0.Y(), 1e-9);
    }
    // The distance from the frame's centre to the image's centre must be the same in both frames,
    // whatever their sizes.
    const hs::PMPoint sourceOffset{center(content).X() - center(source).X(), center(content).Y() - center(source).Y()};
    const hs::PMPoint copyOffset{center(copied[0]).X() - center(target).X(), center(copied[0]).Y() - center(target).Y()};
    EXPECT_NEAR(sourceOffset.X(), copyOffset.X(), 1e-6);
    EXPECT_NEAR(sourceOffset.Y(), copyOffset.Y(), 1e-6);

    // A busy scrap: nothing pasted (the graphic copy still answers true).
    const hs::UID other = doc.Frame({500, 0, 600, 100});
    // The copy goes through the clipboard, so keeping that busy stops the paste.
    doc.Faults().KeepClipboardBusy(true);
    EXPECT_TRUE(doc.Item(other).CopyContentFrom(doc.Item(source), false));
    EXPECT_TRUE(doc.Children(other).empty());
    doc.Faults().KeepClipboardBusy(false);
}

TEST(ZiPageItemContentTest, ThreadingUsesTheCommandTheOtherStoryNeeds)
{
    ContentDocument doc;
    const hs::UID first = doc.text.AddTextFrame(doc.Spread(), {0, 0, 100, 100}, doc.text.AddStory("One"));
    const hs::UID empty = doc.text.AddTextFrame(doc.Spread(), {0, 200, 100, 300}, doc.text.AddStory(""));
    const hs::UID full = doc.text.AddTextFrame(doc.Spread(), {200, 0, 300, 100}, doc.text.AddStory("Two"));
    // Lists the ids of the commands begun since the last clear. From "begin 0x213 x" it skips six
    // characters and takes the five up to the next space, giving "0x213".
    const auto commands = [&] {
        std::vector<std::string> begun;
        for (const std::string& entry : doc.Journal().Texts("command"))
            if (entry.rfind("begin ", 0) == 0)
                begun.push_back(entry.substr(6, entry.find(' ', 6) - 6));
        return begun;
    };

    // Drops the entries from building the document, so that the first command listed belongs to
    // the linking call.
    doc.Journal().Clear();
    EXPECT_TRUE(doc.Item(first).LinkTextFrame(doc.Item(empty)));
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(commands().empty());
    // The other story is empty here; compare the id expected below, where it has text.
    EXPECT_EQ(commands().front(), "0x213");
    EXPECT_EQ(doc.text.StoryOf(empty), doc.text.StoryOf(first));

    doc.Journal().Clear();
    EXPECT_TRUE(doc.Item(first).LinkTextFrame(doc.Item(full)));
    ASSERT_FALSE(commands().empty());
    // A story with text needs a different command, which joins the texts instead of dropping one.
    EXPECT_EQ(commands().front(), "0x7F000D11");
    // Six characters cover both words, so the end of the story stays out of the comparison.
    EXPECT_EQ(doc.StoryText(first).substr(0, 6), "OneTwo");

    // The check belongs to the text frame object inside the page item, not to the page item
    // itself.
    hs::InterfacePtr<hs::ITextFrameColumn> column(doc.Ref(doc.text.TextFrameOf(full)), hs::IID_ITEXTFRAMECOLUMN);
    column->SetHostCheck(hs::kTrue);
    EXPECT_FALSE(doc.Item(full).UnlinkTextFrame()) << "the host check blocks it";
    // A blocked unlink must leave the thread as it was.
    EXPECT_EQ(doc.text.StoryOf(full), doc.text.StoryOf(first));
    column->SetHostCheck(hs::kFalse);
    EXPECT_TRUE(doc.Item(full).UnlinkTextFrame());
    EXPECT_NE(doc.text.StoryOf(full), doc.text.StoryOf(first));
    EXPECT_FALSE(doc.Item(doc.Frame()).LinkTextFrame(doc.Item(first))) << "not a text frame";
}

TEST(ZiPageItemContentTest, SnapshotsFollowTheFrameAndItsSizes)
{
    ContentDocument doc;
    hs::UID content = hs::kInvalidUID;
    // The width of 100.5 pt is a fraction on purpose of the size checks: it shows how a partial
    // pixel is rounded.
    const hs::UID frame = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "pic.png", "PNG"), &content, {0, 0, 100.5, 40});
    doc.Fill(frame, {0, 0, 1});
    const ZiPageItem item = doc.Item(frame);
    const std::string first = item.GetSnapshotBytes();
    ASSERT_FALSE(first.empty());
    // Two snapshots of an unchanged frame must match byte for byte, or a difference would say
    // nothing about a change.
    EXPECT_EQ(item.GetSnapshotBytes(), first);
    hs::PMMatrix moved = doc.InnerToParent(content);
    // One point is enough to show in the picture, although the frame itself has not moved.
    moved.Translate(1, 0);
    doc.builder.SetInnerToParent(content, moved);
    const std::string afterMove = item.GetSnapshotBytes();
    EXPECT_NE(afterMove, first) << "content moved by 1 pt";
    doc.Fill(frame, {0, 1, 0});
    EXPECT_NE(item.GetSnapshotBytes(), afterMove) << "another fill";

    // Scale and resolution multiply: 100.5 by 40 at scale 2 and 144 dpi grows by 2 * 144 / 72 = 4
    // to 402 by 160. At scale 1 and 72 dpi the width of 100.5 becomes 101.
    const struct {
        double scale;
        double resolution;
        const char* expected;
    } sizes[] = {{1, 72, "101 40 PNG"}, {2, 144, "402 160 PNG"}};
    for (const auto& size : sizes) {
        // For this frame both settings must give the same size.
        for (const bool useBounds : {false, true}) {
            const std::filesystem::path out = doc.Folder() / "snapshot.png";
            EXPECT_TRUE(item.WriteSnapshotFile(out.wstring(), size.scale, size.scale, size.resolution, size.resolution, useBounds));
            EXPECT_EQ(RunGm("identify -format '%w %h %m' '" + out.string() + "'"), size.expected) << useBounds;
        }
    }
    // Drawing fails (far beyond the renderer's size): no file is left.
    const std::filesystem::path failed = doc.Folder() / "failed.png";
    // At this scale the picture would be 10,050,000 pixels wide.
    EXPECT_FALSE(item.WriteSnapshotFile(failed.wstring(), 100000, 100000, 72, 72, false));
    EXPECT_FALSE(std::filesystem::exists(failed));
    EXPECT_TRUE(ZiPageItem().GetSnapshotBytes().empty());
}

struct ExportCase {
    const char* name;
    const char* file;
    const char* coder;
    bool alpha;
    bool cmyk;
    // Sets a tag on the image data after placing; the file on disk stays ordinary RGB.
    bool forceGrey;
    bool rgba;  // written with an alpha channel
};

class ExportImageTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportImageTest, WritesThePlacedImageAtItsOwnSizeAndResolution)
{
    const ExportCase& row = GetParam();
    ContentDocument doc;
    hs::UID content = hs::kInvalidUID;
    const hs::UID frame = doc.PlacedFrame(
        doc.WriteRaster(doc.Folder() / row.file, row.coder, row.alpha, row.cmyk, 300), &content);
    // The attributes belong to a separate image data object that the placed image refers to, not
    // to the frame's child.
    const hs::UID data = hs::InterfacePtr<hs::IPlacedImage>(doc.Ref(content), hs::IID_IPLACEDIMAGE)->GetImageDataUID();
    hs::InterfacePtr<hs::IImageAttributes> attributes(doc.Ref(data), hs::IID_IIMAGEATTRIBUTES);
    hs::uint32 space = 0;
    hs::uint32 channels = 0;
    attributes->GetTag(hs::kImageTagColorSpace, &space);
    attributes->GetTag(hs::kImageTagChannels, &channels);
    EXPECT_EQ(space, row.cmyk ? 4u : 2u);
    // Four channels come from CMYK or from RGB plus alpha, so the channel count has to be read
    // together with the colour space above.
    EXPECT_EQ(channels, row.cmyk || row.alpha ? 4u : 3u);
    // One forced component: the three channels of an RGB image count as more, so it goes out with alpha.
    if (row.forceGrey)
        attributes->SetTag(hs::kImageTagForceOneComponent, 1);
    // The name ends in .png for each case; the CMYK JPEG is exported as PNG too.
    const std::filesystem::path out = doc.Folder() / "exported.png";
    int width = 0;
    int height = 0;
    double xResolution = 0;
    double yResolution = 0;
    ASSERT_TRUE(doc.Item(frame).ExportImage(out.wstring(), &width, &height, &xResolution, &yResolution));
    // The size is the image's own in pixels and does not depend on the frame, which is 100 by 100.
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    EXPECT_DOUBLE_EQ(xResolution, 300);
    EXPECT_DOUBLE_EQ(yResolution, 300);
    EXPECT_EQ(RunGm("identify -format '%w %h %m' '" + out.string() + "'"), "20 10 PNG");
    const std::string verbose = RunGm("identify -verbose '" + out.string() + "'");
    // PNG keeps its density per metre: 300 per inch reads as 118.11 per centimetre.
    EXPECT_NE(verbose.find("Resolution: 118.11x118.11 pixels/centimeter"), std::string::npos) << verbose;
    // The verbose listing has an opacity section when the image has an alpha channel. The forced
    // grey case must show one although its source file was written without alpha.
    EXPECT_EQ(verbose.find("Opacity:") != std::string::npos, row.rgba) << verbose;
    // The four outputs are optional; the export must succeed without them.
    EXPECT_TRUE(doc.Item(frame).ExportImage((doc.Folder() / "no-outputs.png").wstring(), nullptr, nullptr, nullptr, nullptr));
}

// The lambda turns each row's name into the test's suffix, so the names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExportImageTest,
    ::testing::Values(ExportCase{"RgbWithAlpha", "alpha.png", "PNG32", true, false, false, true},
                      ExportCase{"Cmyk", "cmyk.jpg", "JPEG", false, true, false, false},
                      ExportCase{"ForcedGrey", "grey.png", "PNG", false, false, true, true}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST(ZiPageItemContentTest, ExportImageFailsWithoutAnImageOrAWritablePath)
{
    ContentDocument doc;
    // Starts at -1, which no export produces, so an output written on failure would show.
    int width = -1;
    double resolution = -1;
    const std::filesystem::path out = doc.Folder() / "exported.png";
    EXPECT_FALSE(doc.Item(doc.Frame()).ExportImage(out.wstring(), &width, &width, &resolution, &resolution));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(resolution, -1);
    EXPECT_FALSE(std::filesystem::exists(out));
    const hs::UID eps = doc.PlacedFrame(doc.WriteEps(doc.Folder() / "art.eps"));
    // The EPS is placed content, but it has no image data to export, so having a child in the
    // frame is not enough.
    EXPECT_FALSE(doc.Item(eps).ExportImage(out.wstring(), &width, nullptr, nullptr, nullptr)) << "no image data";

    const hs::UID frame = doc.PlacedFrame(doc.WriteRaster(doc.Folder() / "pic.png", "PNG"));
    // The folder "missing" is never created, so the image is found and the failure comes from
    // writing.
    const std::filesystem::path unwritable = doc.Folder() / "missing" / "exported.png";
    EXPECT_FALSE(doc.Item(frame).ExportImage(unwritable.wstring(), &width, nullptr, nullptr, nullptr));
    // The width stays untouched even though the image was available, so outputs can be relied on
    // only after a true result.
    EXPECT_EQ(width, -1);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

}  // namespace
