// The link responder on the host's link signals: which signals and frames refresh a content node.

#include "ui/dam/CusDtLnkLinkResponder.h"

#include "DamServerTestSupport.h"
#include "WorkspaceFake.h"
#include "TestTemporaryHome.h"
#include "common/VyException.h"
#include "common/VyLogger.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiPageItem.h"
#include "host/base/IDFile.h"
#include "host/database/IDataBase.h"
#include "host/framework/PlugIn.h"
#include "host/libraries/ILibraryUtils.h"
#include "host/links/ILinkUtils.h"
#include "host/links/ILinkedObject.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/plugins/PlugInResources.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/LinkSignals.h"
#include "host/testing/TestHost.h"
#include "testing/model/FakeZelTagUtils.h"
#include "ui/dam/CusDtLnkIDs.h"
#include "ui/dam/ZelDAMLinkResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cus_dt_lnk_link_responder_test
{

// Gathers the link responder's resources under a plug-in id of the test's own, so that the host
// can load the responder alone. The fixture keeps the result in `resources_` and builds `plugin_`
// on its address.
hs::PlugInResources LinkResponderTestResources()
{
    hs::PlugInResources resources;
    resources.id = hs::PluginID(0x7F1075F0);
    resources.name = "link responder test";
    AddLinkResponderResources(resources);
    return resources;
}

// A document with the link responder loaded and fake tag utilities on the workspace.
class CusDtLnkLinkResponderTest : public ::testing::Test
{
protected:
    // The member initialisers have run by now, so `host_`, `plugin_` and `folder_` exist. The PNG
    // is written last into `folder_`, and `TaggedImage` places that one file in every frame.
    CusDtLnkLinkResponderTest()
    {
        dam_test::DamImageLibrary::Use();
        host_.LoadPlugIn(&plugin_);
        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        png_ = WritePngFile("photo.png");
    }
    // The host unloads its plug-ins here, while the test plug-in still exists.
    ~CusDtLnkLinkResponderTest() override { host_->ShutDown(); }

    std::string WritePngFile(const std::string& name) const
    {
        // The stream writes out its buffer when it is destroyed at the return, so the caller gets
        // the path of a complete file. JUCE opens an existing file at its end: a second image
        // needs a new name, or its bytes would follow the first's.
        const std::filesystem::path file = folder_.Path() / name;
        juce::Image image(juce::Image::RGB, 8, 8, true);
        image.clear(image.getBounds(), juce::Colours::red);
        juce::FileOutputStream stream(juce::File(file.string()));
        juce::PNGImageFormat().writeImageToStream(image, stream);
        return file.string();
    }

    // A graphic frame with the image placed in it, tagged to (type, id, index) when index is not 0;
    // answers the frame's link.
    hs::UID TaggedImage(hs::DocBuilder& builder, int type, int id, int index)
    {
        // Every frame gets the same rectangle on the first spread; the tests tell frames apart by
        // tag and UID, not by position.
        const hs::UID frameUID = builder.AddFrame(builder.GetSpreads().front(), {0, 0, 40, 40});
        KelPageItem frame(hs::UIDRef(builder.GetDataBase(), frameUID));
        EXPECT_TRUE(frame.PlaceFile(std::filesystem::path(png_).wstring(), false, false));
        frame.SetTagObjectType(type);
        frame.SetTagObjectId(id);
        // An index of 0 leaves the frame untagged for the responder even with type and id set: (3,
        // 72, 0) causes no refresh, while (3, 71, 5) does.
        frame.SetTagIndex(index);
        // The frames are kept in order of creation because the caller only gets the link back, yet
        // some tests need the frame's own UID.
        frames_.push_back(frameUID);
        return LinkOf(hs::UIDRef(builder.GetDataBase(), frameUID));
    }

    static hs::UID LinkOf(const hs::UIDRef& frame)
    {
        const hs::InterfacePtr<hs::ILinkUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
        return utils ? utils->GetLink(frame) : hs::kInvalidUID;
    }

    // Flattens each call the fake recorded into its name and arguments, parted by spaces, as in
    // "UpdateContentNode 3 71 5". No call is filtered out, so comparing the whole list also shows
    // that nothing else was recorded.
    std::vector<std::string> Refreshes() const
    {
        std::vector<std::string> calls;
        for (const RecordedCall& call : tags_->Calls()) {
            std::string text = call.name;
            for (const std::string& argument : call.arguments)
                text += " " + argument;
            calls.push_back(text);
        }
        return calls;
    }

    // Declared first and so destroyed last, after `plugin_`; that is why the destructor shuts the
    // host down itself instead of leaving it to this member.
    hs::TestHost host_;
    // Must stay above `plugin_`, whose initialiser takes its address.
    hs::PlugInResources resources_ = LinkResponderTestResources();
    hs::PlugIn plugin_{&resources_};
    TestTemporaryHome folder_;
    FakeZelTagUtils* tags_ = nullptr;
    std::string png_;
    std::vector<hs::UID> frames_;
};

TEST_F(CusDtLnkLinkResponderTest, TheProviderAnswersTheSixteenLinkSignalsInOrder)
{
    hs::DocBuilder builder;
    const hs::InterfacePtr<hs::IK2ServiceProvider> provider(
        hs::CreateObject2<hs::IK2ServiceProvider>(kCusDtLnkRespBoss));
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->GetServiceID(), hs::ServiceID(0x8C0A));
    EXPECT_TRUE(provider->HasMultipleIDs());
    // The list starts with a 1 to show that the provider appends: the 1 must still be in front of
    // the sixteen ids, which makes 17 entries.
    hs::K2Vector<hs::ServiceID> ids{hs::ServiceID(1)};
    provider->GetServiceIDs(ids);
    const std::vector<hs::uint32> expected = {1,      0x8C0A, 0x8C0B, 0x8C10, 0x8C11, 0x8C13, 0x8C14, 0x8C1C, 0x8C1D,
                                              0x8C1F, 0x8C20, 0x8C22, 0x8C23, 0x8C25, 0x8C26, 0x8C28, 0x8C29};
    // Stops the test on a different length, as the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(ids.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ids[i].Get(), expected[i]) << i;
}

TEST_F(CusDtLnkLinkResponderTest, OnlyTheLinksUpdatedSignalRefreshesEachTaggedFrameInListOrder)
{
    ASSERT_NE(tags_, nullptr);
    hs::DocBuilder builder;
    const hs::UID second = TaggedImage(builder, 3, 71, 5);
    const hs::UID untagged = TaggedImage(builder, 3, 72, 0);
    const hs::UID first = TaggedImage(builder, 4, 80, 9);
    const hs::UID sameNode = TaggedImage(builder, 3, 71, 5);
    hs::UIDList links(builder.GetDataBase());
    // The order differs from that of creation, so the refreshes can be seen to follow the list.
    // `sameNode` repeats the tag of `second`, which shows that two frames of one node are
    // refreshed twice.
    for (const hs::UID link : {first, untagged, second, sameNode}) {
        ASSERT_NE(link, hs::kInvalidUID);
        links.Append(link);
    }

    // Both ids are among the sixteen the provider answers, so the silence comes from how the
    // responder treats these signals and not from a missing registration.
    hs::RaiseLinkSignal(hs::ServiceID(0x8C1D), builder.GetDataBase(), &links);
    hs::RaiseLinkSignal(hs::ServiceID(0x8C0A), builder.GetDataBase(), &links);
    EXPECT_TRUE(Refreshes().empty()) << "signals other than 0x8C1C change nothing";

    hs::RaiseLinkSignal(hs::kLinksUpdatedSignal, builder.GetDataBase(), nullptr);
    EXPECT_TRUE(Refreshes().empty()) << "a signal without link data";

    hs::RaiseLinkSignal(hs::kLinksUpdatedSignal, builder.GetDataBase(), &links);
    EXPECT_EQ(Refreshes(), (std::vector<std::string>{"UpdateContentNode 4 80 9", "UpdateContentNode 3 71 5",
                                                     "UpdateContentNode 3 71 5"}));
}

TEST_F(CusDtLnkLinkResponderTest, AFailedRefreshIsLoggedAndTheNextLinkStillRefreshed)
{
    const std::filesystem::path logs = folder_.Path() / "logs";
    // The logger is a single shared instance, so it is pointed at the test's folder before the
    // signal that makes it write.
    VyLogger::GetInstance().SetFolder(logs);
    hs::DocBuilder builder;
    hs::UIDList links(builder.GetDataBase());
    links.Append(TaggedImage(builder, 3, 71, 5));
    links.Append(TaggedImage(builder, 4, 80, 9));
    int calls = 0;
    tags_->updateContentNodeHook = [&calls] {
        // Only the first refresh throws. Its call is still expected in the list below, next to the
        // second one that succeeds.
        if (++calls == 1)
            throw VyException("node 5 is not in the content");
    };

    hs::RaiseLinkSignal(hs::kLinksUpdatedSignal, builder.GetDataBase(), &links);
    EXPECT_EQ(Refreshes(), (std::vector<std::string>{"UpdateContentNode 3 71 5", "UpdateContentNode 4 80 9"}));
    std::string text;
    // Reads every file in the folder, so the test does not depend on how the logger names them.
    for (const auto& entry : std::filesystem::directory_iterator(logs)) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(text.find("[ERROR] link responder: refreshing a tagged frame's content failed: node 5 is not in the content"),
              std::string::npos)
        << text;
}

TEST_F(CusDtLnkLinkResponderTest, UpdateLinkedFrameAnswersWhetherItAskedForARefresh)
{
    hs::DocBuilder builder;
    const hs::UID tagged = TaggedImage(builder, 2, 10, 1);
    const hs::UID untagged = TaggedImage(builder, 2, 11, 0);
    hs::IDataBase* db = builder.GetDataBase();
    EXPECT_FALSE(CusDtLnkLinkResponder::UpdateLinkedFrame(hs::UIDRef()));
    // This is the frame of `tagged` itself: its tag is valid, but the UID is not that of a link,
    // so the answer is false.
    EXPECT_FALSE(CusDtLnkLinkResponder::UpdateLinkedFrame(hs::UIDRef(db, frames_.front()))) << "a frame is no link";
    EXPECT_FALSE(CusDtLnkLinkResponder::UpdateLinkedFrame(hs::UIDRef(db, untagged)));
    EXPECT_TRUE(CusDtLnkLinkResponder::UpdateLinkedFrame(hs::UIDRef(db, tagged)));
    // Of the four calls above only the last reached the tag utilities.
    EXPECT_EQ(Refreshes(), (std::vector<std::string>{"UpdateContentNode 2 10 1"}));
}

TEST_F(CusDtLnkLinkResponderTest, LinksOfALibraryRefreshNothing)
{
    hs::DocBuilder source;
    TaggedImage(source, 3, 71, 5);
    const std::filesystem::path file = folder_.Path() / "assets.hslib";
    ASSERT_TRUE(source.WriteLibraryFile(hs::IDFile(file), frames_));
    const hs::InterfacePtr<hs::ILibraryUtils> libraries(hs::UtilsBoss::QueryUtils<hs::ILibraryUtils>());
    ASSERT_TRUE(libraries);
    hs::UIDRef library;
    ASSERT_EQ(libraries->OpenLibrary(hs::IDFile(file), &library), hs::kSuccess);
    hs::IDataBase* db = library.GetDataBase();
    ASSERT_NE(db, nullptr);

    hs::UIDList links(db);
    // The link's UID inside the library is not known here, so UIDs 1 to 399 are tried and those
    // whose object offers `ILinkedObject` are kept.
    for (hs::UID uid = 1; uid < 400; ++uid)
        if (hs::InterfacePtr<hs::ILinkedObject>(hs::UIDRef(db, uid), hs::IID_ILINKEDOBJECT))
            links.Append(uid);
    ASSERT_GT(links.Length(), 0) << "the library holds the tagged image's link";
    // The direct call does refresh, which proves that the tag came along into the library. The
    // empty result below is then due to the signal's handling of a library, not to an untagged
    // frame.
    ASSERT_TRUE(CusDtLnkLinkResponder::UpdateLinkedFrame(links.GetRef(0))) << "its frame is tagged";
    // Drops the call just recorded, which would otherwise still be counted after the signal.
    tags_->Clear();

    hs::RaiseLinkSignal(hs::kLinksUpdatedSignal, db, &links);
    EXPECT_TRUE(Refreshes().empty());
}

} // namespace cus_dt_lnk_link_responder_test
