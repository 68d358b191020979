// The command data of a frame arriving with an editorial item of elsewhere.

#include "commonclient/Content/NewEiFromLibraryCmdData.h"

#include "common/XercesTestEnvironment.h"
#include "commonclient/Content/KelXMLContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks that the command data starts with its creation values, keeps what its setters store, and
// carries XML content as bytes it owns. The second test starts Xerces first, stores a document
// with SetContent and reads it back into another content object with LoadContent. A content
// without a document removes the stored bytes, and loading from that state empties the target as
// well.
TEST(NewEiFromLibraryCmdDataTest, FieldsStartAsCreatedAndKeepWhatIsSet)
{
    // The database pointer is a made-up address, so it may be compared and passed on but must not
    // be dereferenced.
    const hs::UIDRef document(reinterpret_cast<hs::IDataBase*>(0x10), 77);
    auto data = std::make_unique<NewEiFromLibraryCmdData>(document, 12, 6);
    EXPECT_EQ(data->GetState(), 0);
    EXPECT_EQ(data->GetEiId(), 12);
    EXPECT_EQ(data->GetEiType(), 6);
    EXPECT_EQ(data->GetResultEiId(), 0);
    EXPECT_FALSE(data->IsJoinedExisting());
    EXPECT_FALSE(data->IsHandled());
    EXPECT_TRUE(data->GetItems().IsEmpty());
    EXPECT_EQ(data->GetContentBytes(), nullptr);
    EXPECT_EQ(data->GetDocument(), document);

    hs::UIDList items(document.GetDataBase());
    items.Append(5);
    items.Append(9);
    data->SetItems(items);
    data->SetResultEiId(40);
    data->SetJoinedExisting(true);
    data->SetHandled(true);
    // The repeated 3 collapses because the ids are kept as a set: {3, 1, 3} reads back as {1, 3}.
    data->SetNodeIds({3, 1, 3});
    data->SetState(2);
    EXPECT_EQ(data->GetItems(), items);
    EXPECT_EQ(data->GetResultEiId(), 40);
    EXPECT_TRUE(data->IsJoinedExisting());
    EXPECT_TRUE(data->IsHandled());
    EXPECT_EQ(data->GetNodeIds(), (std::set<std::int32_t>{1, 3}));
    EXPECT_EQ(data->GetState(), 2);
}

TEST(NewEiFromLibraryCmdDataTest, ContentBytesRoundTripAndAreReplaced)
{
    EnsureXercesInitialised();
    const std::string xml = "<ROOT nodeid=\"1\" lastid=\"9\"><P nodeid=\"2\">x&#xA;y</P></ROOT>";
    KelXMLContent source(6, 1, 0);
    source.SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());

    // Owned through the base, as the command-data manager holds it: the sanitizer build checks
    // that bytes, set and list are freed.
    std::unique_ptr<ZelIDCommandData> owned = std::make_unique<NewEiFromLibraryCmdData>(hs::UIDRef(), 1, 6);
    auto& data = static_cast<NewEiFromLibraryCmdData&>(*owned);
    data.SetNodeIds({1, 2});
    data.SetContent(source);
    data.SetContent(source); // the first bytes are freed
    ASSERT_NE(data.GetContentBytes(), nullptr);
    const std::string kept(reinterpret_cast<const char*>(data.GetContentBytes()),
                           static_cast<std::size_t>(data.GetContentLength()));
    // The line feed must stay a character reference in the stored bytes, not turn into a raw line
    // break.
    EXPECT_NE(kept.find("x&#xA;y"), std::string::npos) << kept;

    KelXMLContent target(6, 2, 0);
    data.LoadContent(target);
    ASSERT_NE(target.GetDocument(), nullptr);
    // The 9 comes from the root's lastid attribute; the highest nodeid in this document is 2.
    EXPECT_EQ(target.GetLastId(), 9);
    ASSERT_NE(target.GetNodeById(2), nullptr);

    KelXMLContent empty(6, 3, 0);
    data.SetContent(empty);
    EXPECT_EQ(data.GetContentBytes(), nullptr) << "a content without a document leaves no bytes";
    EXPECT_EQ(data.GetContentLength(), 0);
    // The target still holds the document loaded above, so this shows that loading without bytes
    // clears it.
    data.LoadContent(target);
    EXPECT_EQ(target.GetDocument(), nullptr);
}

} // namespace
