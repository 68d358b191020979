// Completing an EI's content before check-in: image maps from the frames that show them, and table
// previews written into the folder.

#include "commonZi/ContentManager/ZelContentProcess.h"

#include "../CheckInDocumentTest.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/KelPageItem.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableModel.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content_process_test
{

namespace fs = std::filesystem;

// Each test puts an XML content behind the fake content manager, runs the pass over a document
// with tagged frames, and then reads the same DOM back to see which attributes were written.
// SetContent must come before Process, and so must changes to the preview settings or the EI's
// state. Element and Calls are the two ways to look at the result: the first shows the changed
// elements, the second the requests made to the content manager. The image map tests check
// geometry and resolution; the table tests also check the files in the folder.
constexpr int kEi = 8;
constexpr int kOtherEi = 9;

// Attributes of an element by name (ASCII).
using Attributes = std::map<std::string, std::string>;

// Each wide character is cut down to one char, so the result is faithful for ASCII text only,
// which is what the names and values in these tests are.
std::string Narrow(const XMLCh* text)
{
    const std::wstring wide = VyXMLChConv(text).GetWideText();
    return std::string(wide.begin(), wide.end());
}

// EI 8 with its layout checked out, EI 9 known but not checked out. Frames of EI 8 at page
// positions: main image (100, 200) 300 x 150 as node 3, a rectangle (120, 210) 40 x 20 as node 4,
// a circle (150, 250) 30 x 50 as node 5.
class ContentProcessTest : public check_in_document_test::CheckInDocumentTest
{
protected:
    ContentProcessTest() : CheckInDocumentTest({600, 800, false, 1})
    {
        // Xerces has to be initialised before a document is parsed or its DOM strings are used,
        // and SetContent and Element do both.
        EnsureXercesInitialised();
        // The last two flags decide whether the pass takes up an EI: with false, true its content
        // is asked for, with true, false it is not.
        document_.SetEiInfo(kEi, 0, 0, false, true);
        document_.SetEiInfo(kOtherEi, 0, 0, true, false);
        main_ = Tagged(100, 200, 300, 150, 3);
        Tagged(120, 210, 40, 20, 4);
        Tagged(150, 250, 30, 50, 5);
    }
    ~ContentProcessTest() override
    {
        // Releases the fixture's own reference, which kept the content readable after the pass.
        // The pointer is null when a test set no content.
        if (content_ != nullptr)
            content_->Release();
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // Takes a position and a size, while AddFrame wants left, top, right and bottom: 100, 200,
    // 300, 150 becomes the rectangle 100, 200, 400, 350. The node number is what ties the frame to
    // the "nodeid" of an element.
    hs::UID Tagged(double left, double top, double width, double height, int node, int eiId = kEi)
    {
        const hs::UID uid = builder_.AddFrame(builder_.GetSpreads().front(), {left, top, left + width, top + height});
        KelPageItem frame(Ref(uid));
        frame.SetEiId(eiId);
        frame.SetTagObjectType(6);
        frame.SetTagObjectId(eiId);
        frame.SetTagIndex(node);
        return uid;
    }
    // The content the content manager answers for every EI, held by the fixture.
    void SetContent(const std::string& body)
    {
        const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><EI nodeid="1" lastid="99">)" + body + "</EI>";
        content_ = new KelXMLContent(6, kEi, 0);
        content_->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
        // A failed assertion leaves only this function, not the calling test. The answer is then
        // never installed, because that happens further down.
        ASSERT_NE(content_->GetDocument(), nullptr);
        // One reference for each content the pass may ask for.
        content_->AddRef();
        content_->AddRef();
        // The pass works on this very object and not on a copy, so its changes show up in
        // content_.
        contents_->getContentAnswer = content_;
    }
    void Process()
    {
        ZelContentProcess process(builder_.GetDocument(), folder_.Path().wstring());
        process.ProcessDocument();
    }
    // The attributes of the element whose "nodeid" (or else "preview") is the key.
    Attributes Element(const std::string& key) const
    {
        // The wildcard lists the elements in document order, so when two share a key the first one
        // is answered. In the image map, node 4 therefore means the rectangle and not the later
        // "other" element.
        XERCES_CPP_NAMESPACE::DOMNodeList* all = content_->GetDocument()->getElementsByTagName(u"*");
        for (XMLSize_t i = 0; i < all->getLength(); ++i) {
            auto* element = static_cast<XERCES_CPP_NAMESPACE::DOMElement*>(all->item(i));
            // An absent attribute reads as an empty string and matches no key used here. Checking
            // "id" as well lets the table tests find their element as "t".
            if (Narrow(element->getAttribute(u"nodeid")) != key && Narrow(element->getAttribute(u"id")) != key)
                continue;
            Attributes attributes;
            XERCES_CPP_NAMESPACE::DOMNamedNodeMap* map = element->getAttributes();
            for (XMLSize_t a = 0; a < map->getLength(); ++a)
                attributes[Narrow(map->item(a)->getNodeName())] = Narrow(map->item(a)->getNodeValue());
            return attributes;
        }
        // A missing element fails the test without ending it, and the empty map returned makes the
        // comparison that follows fail too.
        ADD_FAILURE() << "no element " << key;
        return {};
    }
    std::vector<std::string> Calls(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const RecordedCall& call : contents_->Calls()) {
            if (call.name != name)
                continue;
            // Joins the arguments with single spaces, so a whole call can be compared as one
            // string such as "6 8 t.png".
            std::string text;
            for (const std::string& argument : call.arguments)
                text += (text.empty() ? "" : " ") + argument;
            found.push_back(text);
        }
        return found;
    }

    KelXMLContent* content_ = nullptr;
    hs::UID main_ = 0;
};

// Nodes 3, 4 and 5 have frames in the fixture and node 77 has none. The last child points at an
// existing frame but has a role that is not part of the image map.
constexpr const char* kImageMap = R"(<map vywidget="imagemap" nodeid="2">)"
                                  R"(<i vywidget="imagemap-mainimage" nodeid="3"/>)"
                                  R"(<r vywidget="imagemap-rect" nodeid="4"/>)"
                                  R"(<c vywidget="imagemap-circle" nodeid="5"/>)"
                                  R"(<r vywidget="imagemap-rect" nodeid="77"/>)"
                                  R"(<o vywidget="other" nodeid="4"/></map>)";

// The document's preview settings and the "res" and "scale" of main image, rectangle and circle.
struct SettingsRow {
    const char* name;
    int resolution;
    // In thousandths: 500 is expected as the scale 0.500000. Zero means not set and gives
    // 1.000000.
    int scale;
    // When above zero, it takes the place of both resolution and scale: each "res" becomes this
    // width divided by the width of the element's own frame, and the scale is 1.
    int fixedWidth;
    const char* mainRes;
    const char* rectRes;
    const char* circleRes;
    const char* scaleText;
};

class ContentProcessSettingsTest : public ContentProcessTest, public ::testing::WithParamInterface<SettingsRow>
{
};

TEST_P(ContentProcessSettingsTest, ImageMapTakesSizesAndOffsetsOfItsFrames)
{
    const SettingsRow& row = GetParam();
    Transient().getPreviewResolutionAnswer = row.resolution;
    Transient().getPreviewScaleAnswer = row.scale;
    Transient().getPreviewFixedWidthAnswer = row.fixedWidth;
    SetContent(kImageMap);

    Process();

    // The whole attribute map is compared, so an unexpected extra attribute fails as well. The
    // main image gets a size but no x or y, since it is the origin for the others.
    EXPECT_EQ(Element("3"), (Attributes{{"vywidget", "imagemap-mainimage"}, {"nodeid", "3"}, {"width", "300.000000"},
                                        {"height", "150.000000"}, {"res", row.mainRes}, {"scale", row.scaleText}}));
    // Offsets count from the main image's top left corner: 120 - 100 = 20 and 210 - 200 = 10.
    EXPECT_EQ(Element("4"), (Attributes{{"vywidget", "imagemap-rect"}, {"nodeid", "4"}, {"width", "40.000000"},
                                        {"height", "20.000000"}, {"x", "20.000000"}, {"y", "10.000000"},
                                        {"res", row.rectRes}, {"scale", row.scaleText}}));
    // A circle is placed by its centre: 150 + 15 - 100 = 65 and 250 + 25 - 200 = 75. The radius is
    // 15, half of the 30 points of width, although the frame is 50 high.
    EXPECT_EQ(Element("5"), (Attributes{{"vywidget", "imagemap-circle"}, {"nodeid", "5"}, {"x", "65.000000"},
                                        {"y", "75.000000"}, {"radius", "15.000000"}, {"res", row.circleRes},
                                        {"scale", row.scaleText}}));
    // A role element whose frame is not there, and a child of another role, stay as they were.
    EXPECT_EQ(Element("77"), (Attributes{{"vywidget", "imagemap-rect"}, {"nodeid", "77"}}));
    // One request for EI 8 is enough for the whole map, and EI 9 is never asked for.
    EXPECT_EQ(Calls("GetContent"), (std::vector<std::string>{"6 8 true false"}));
}

// With the fixed width 600, the main image gives 600 / 300 = 2, the rectangle 600 / 40 = 15 and
// the circle 600 / 30 = 20. The 150 and 500 in that row show that the other two settings are then
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Rows, ContentProcessSettingsTest,
    ::testing::Values(SettingsRow{"Defaults", 0, 0, 0, "72.000000", "72.000000", "72.000000", "1.000000"},
                      SettingsRow{"DocumentSettings", 150, 500, 0, "150.000000", "150.000000", "150.000000", "0.500000"},
                      SettingsRow{"FixedWidth", 150, 500, 600, "2.000000", "15.000000", "20.000000", "1.000000"}),
    [](const ::testing::TestParamInfo<SettingsRow>& info) { return std::string(info.param.name); });

TEST_F(ContentProcessTest, ImageMapWithoutFoundMainImageGetsNothing)
{
    // No frame carries node 40. The rectangle's frame does exist, but without the main image there
    // is no origin to measure it from, so it gets nothing either.
    SetContent(R"(<map vywidget="imagemap"><i vywidget="imagemap-mainimage" nodeid="40"/>)"
               R"(<r vywidget="imagemap-rect" nodeid="4"/></map>)");

    Process();

    EXPECT_EQ(Element("40"), (Attributes{{"vywidget", "imagemap-mainimage"}, {"nodeid", "40"}}));
    EXPECT_EQ(Element("4"), (Attributes{{"vywidget", "imagemap-rect"}, {"nodeid", "4"}}));
}

TEST_F(ContentProcessTest, EiWithoutLayoutCheckOutIsNotTouched)
{
    // Overrides the state set by the fixture's constructor, so EI 8 now looks like EI 9.
    document_.SetEiInfo(kEi, 0, 0, true, false);
    SetContent(kImageMap);

    Process();

    // The pass stops before fetching the content, so the unchanged element below follows from
    // that.
    EXPECT_TRUE(Calls("GetContent").empty());
    EXPECT_EQ(Element("3"), (Attributes{{"vywidget", "imagemap-mainimage"}, {"nodeid", "3"}}));
}

// "TABLEGRAPHIC" elements that get no preview: what stays of them.
struct TableRow {
    const char* name;
    // Raw XML attributes, pasted into the element. The frame's UID is known only once the fixture
    // has built its document, so rows write "{uid}" and the test fills it in.
    const char* attributes;
    Attributes expected;
};

class ContentProcessTableTest : public ContentProcessTest, public ::testing::WithParamInterface<TableRow>
{
};

TEST_P(ContentProcessTableTest, TableGraphicWithoutPreviewKeepsItsSize)
{
    const TableRow& row = GetParam();
    // "{uid}" names the main image frame, which is no table frame.
    const std::string frame = std::to_string(main_);
    std::string attributes = row.attributes;
    // Rows without the placeholder pass through unchanged. The 5 is the length of "{uid}".
    if (const std::size_t at = attributes.find("{uid}"); at != std::string::npos)
        attributes.replace(at, 5, frame);
    SetContent(R"(<TABLEGRAPHIC id="t" )" + attributes + "/>");

    Process();

    Attributes expected = row.expected;
    // Bound by reference so that the assignment changes the map itself; the expected side needs
    // the same UID as the XML.
    for (auto& [name, value] : expected)
        if (value == "{uid}")
            value = frame;
    EXPECT_EQ(Element("t"), expected);
    EXPECT_TRUE(Calls("QueueContentFile").empty());
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
    // For the row with "../t.png" a file would land beside the folder, where the emptiness check
    // above cannot see it.
    EXPECT_FALSE(fs::exists(folder_.Path().parent_path() / "t.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContentProcessTableTest,
    ::testing::Values(
        TableRow{"UidNamingNoTableFrameIsLeftAlone",
                 R"(dopreview="true" preview="t.png" uid="{uid}")",
                 {{"id", "t"}, {"preview", "t.png"}, {"dopreview", "true"}, {"uid", "{uid}"}}},
        TableRow{"NameOutsideTheFolderIsLeftAlone",
                 R"(dopreview="true" preview="../t.png" uid="{uid}")",
                 {{"id", "t"}, {"preview", "../t.png"}, {"dopreview", "true"}, {"uid", "{uid}"}}},
        TableRow{"NoPreviewNameKeepsTheRequest",
                 R"(dopreview="true" uid="{uid}")",
                 {{"id", "t"}, {"dopreview", "true"}, {"uid", "{uid}"}}},
        TableRow{"UidZeroUntouched",
                 R"(dopreview="true" preview="t.png" uid="0")",
                 {{"id", "t"}, {"dopreview", "true"}, {"preview", "t.png"}, {"uid", "0"}}},
        TableRow{"NoRequestUntouched", R"(preview="t.png" uid="3")", {{"id", "t"}, {"preview", "t.png"}, {"uid", "3"}}}),
    [](const ::testing::TestParamInfo<TableRow>& info) { return std::string(info.param.name); });

TEST_F(ContentProcessTest, TableGraphicGetsItsPreviewQueuedAndSized)
{
    hs::TextBuilder text(builder_);
    const hs::UID story = text.AddStory("T");
    text.AddTextFrame(builder_.GetSpreads().front(), {50, 400, 450, 700}, story);
    // The table goes in at index 1, right after the "T", with two rows and two columns.
    const hs::UID table = text.AddTable(story, 1, 2, 2);
    text.SetCellText(table, {0, 0}, "a");
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    ASSERT_TRUE(model);
    // The element must name the table's frame, which the table model knows, and not the UID of the
    // table itself.
    const std::string uid = std::to_string(model->GetTableFrameUID());
    SetContent(R"(<TABLEGRAPHIC id="t" dopreview="true" preview="t.png" uid=")" + uid + R"("/>)");

    Process();

    const Attributes element = Element("t");
    // The request is used up once the preview is written. In the rows above, where no preview came
    // about, it stays.
    EXPECT_FALSE(element.contains("dopreview"));
    EXPECT_TRUE(fs::is_regular_file(folder_.Path() / "t.png"));
    // Queued under its plain name: the check-in uploads a plain name from the Temp folder, and no
    // local path goes on the wire.
    EXPECT_EQ(Calls("QueueContentFile"), (std::vector<std::string>{"6 8 t.png"}));
    // Only the presence of the size is checked, as its value depends on how the table is laid out.
    EXPECT_TRUE(element.contains("width"));
    EXPECT_TRUE(element.contains("height"));
    // The fixture sets no preview settings, so the defaults of 72 and 1 apply.
    EXPECT_EQ(element.at("res"), "72.000000");
    EXPECT_EQ(element.at("scale"), "1.000000");
}

}  // namespace content_process_test
