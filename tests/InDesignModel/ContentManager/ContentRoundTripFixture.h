#pragma once
// An open page document of the system whose editorial item's content comes and goes the ways the
// client moves it: merged from an editor file, written into an editor file, refreshed from the
// layout before a check-in and loaded back. The simulated content server serves the item.

#include "CommandOutput.h"
#include "ContentMasking.h"
#include "ContentManagerTestSupport.h"
#include "TagTextFixture.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "common/SerialisedXml.h"
#include "common/VyXMLChConv.h"
#include "common/ZelCompression.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/ZelMergeDoc.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/StyleBuilder.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace content_round_trip
{

namespace fs = std::filesystem;

/** The item's EI, the id the document stores for it and the document's server id. */
constexpr int kEi = 12;
constexpr int kStoredEi = 3;
constexpr int kDocumentId = 7;

/**
    The document: styles the items use, the item's frames (a story threaded through text frames,
    holding one tagged placeholder per text or table node, and a tagged graphic frame per image or
    math node), registered as the open page document 7 whose EI 12 is stored as 3; the simulated
    server serves the item's content; the login "ana".
*/
class ContentRoundTripFixture : public TagTextFixture
{
protected:
    void SetUp() override
    {
        TagTextFixture::SetUp();
        content_manager_test::InitialiseXmlOnce();
        home_.UseAsHome();
        ZelErrorReporter::Register(&reporter_);
        ASSERT_NO_FATAL_FAILURE(server_call_test::StartSimulatedServer(server_, home_.Path()));
        ZelLoginData::GetInstance().Attach();
        const hs::InterfacePtr<IZelLoginData> login(Host()->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
        ASSERT_TRUE(login);
        login->SetLoginName(L"ana");
        server_.SetScript(content_manager_test::kGetSchemaAndContent, [this](const SimRequest&) {
            content_manager_test::ContentAnswer answer;
            answer.content = served_;
            answer.record = content_manager_test::ObjectRecord(6, 102);
            return answer.ToAnswer();
        });
        png_ = kel_png_answer::PngBytes();
        document_ = KelDocument(Builder().GetDocument());
        AddStyles();
    }
    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        ZelErrorReporter::Register(nullptr);
        server_.Stop();
        TagTextFixture::TearDown();
    }

    /** The styles the items name: paragraph styles at the root and in a group, character styles
        at the root and in a group, a font family with its faces. */
    void AddStyles()
    {
        hs::StyleBuilder styles(Builder());
        const hs::UID arial = styles.FontFamily("Arial");
        const hs::UID body = styles.AddStyle(false, hs::kInvalidUID, "Body");
        styles.SetAttribute(body, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(0x1B2B, arial).get());
        styles.SetDefaultParagraphStyle(body);
        styles.AddStyle(false, hs::kInvalidUID, "Headline", body);
        const hs::UID news = styles.AddGroup(false, hs::kInvalidUID, "News");
        styles.AddStyle(false, news, "Caption", body);
        styles.AddStyle(true, hs::kInvalidUID, "Emphasis");
        const hs::UID print = styles.AddGroup(true, hs::kInvalidUID, "Print");
        styles.AddStyle(true, print, "Strong");
    }

    /** The frames of the item's content: the story (its text frames spaced down the spreads'
        pages, all threaded) with a tagged placeholder paragraph per text or table node, and a
        tagged graphic frame per image or math node, holding the math element's MathML; a node
        whose "x-layout" is "none" gets neither, a text node whose "x-layout" is "cell" is shown in
        the next cell of a table of three cells that stands in a paragraph of its own. */
    void BuildLayout(const std::string& content, int textFrames)
    {
        document_.SetEiInfo(kEi, kStoredEi, 0, false, false);
        document_.SetDocumentId(kDocumentId);
        document_.SetDocType(1);
        document_.SaveDocData();
        const hs::UID spread = Builder().GetSpreads().front();
        story_ = Text().AddStory();
        for (int i = 0; i < textFrames; ++i) {
            const double top = 20.0 + 40.0 * (i % 15);
            KelPageItem(Ref(Text().AddTextFrame(spread, {20.0 + 10 * (i / 15), top, 300, top + 30}, story_)))
                .SetEiId(kStoredEi);
        }
        XERCES_CPP_NAMESPACE::XercesDOMParser parser;
        XERCES_CPP_NAMESPACE::MemBufInputSource input(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                                                      "item");
        parser.parse(input);
        ASSERT_NE(parser.getDocument(), nullptr);
        const XERCES_CPP_NAMESPACE::DOMNodeList* all = parser.getDocument()->getElementsByTagName(u"*");
        double frameTop = 20;
        hs::UID cellTable = hs::kInvalidUID;
        std::int32_t cellColumn = 0;
        for (XMLSize_t i = 0; i < all->getLength(); ++i) {
            const auto* element = static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(all->item(i));
            const std::wstring kind = VyXMLChConv(element->getAttribute(u"nodeType")).GetWideText();
            const std::wstring name = VyXMLChConv(element->getTagName()).GetWideText();
            // A node "x-layout" "none" is one no frame or run shows.
            if (kind.empty() || VyXMLChConv(element->getAttribute(u"x-layout")).GetWideText() == L"none")
                continue;
            const int node = XERCES_CPP_NAMESPACE::XMLString::parseInt(element->getAttribute(u"nodeid"));
            if ((kind == L"text" || kind == L"table") &&
                VyXMLChConv(element->getAttribute(u"x-layout")).GetWideText() == L"cell") {
                // Shown in the next cell of a table of three cells in a paragraph of its own.
                if (cellTable == hs::kInvalidUID || cellColumn == 3) {
                    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
                    const hs::int32 at = model->GetPrimaryStoryThreadSpan() - 1;
                    Text().Insert(story_, at, "\r");
                    cellTable = Text().AddTable(story_, at, 1, 3);
                    cellColumn = 0;
                }
                const hs::GridAddress cell{0, cellColumn++};
                Text().SetCellText(cellTable, cell, "x");
                const hs::InterfacePtr<hs::ITableModel> grid(Ref(cellTable), hs::IID_ITABLEMODEL);
                const hs::InterfacePtr<hs::ITableCellThreads> threads(Ref(cellTable), hs::IID_ITABLECELLTHREADS);
                hs::int32 start = 0;
                ASSERT_TRUE(grid && threads && threads->GetCellTextRange(grid->GetGridID(cell), &start, nullptr));
                TagRange(story_, start, 1, name, node, kStoredEi);
            } else if (kind == L"text" || kind == L"table") {
                const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
                const hs::int32 at = model->GetPrimaryStoryThreadSpan() - 1;
                Text().Insert(story_, at, "x\r");
                TagRange(story_, at, 2, name, node, kStoredEi);
            } else if (kind == L"image" || kind == L"math") {
                KelPageItem frame(Ref(Builder().AddFrame(spread, {400, frameTop, 500, frameTop + 50})));
                frameTop += 60;
                frame.SetEiId(kStoredEi);
                frame.SetTagObjectType(6);
                frame.SetTagObjectId(kStoredEi);
                frame.SetTagIndex(node);
                frame.SetTagName(name);
                const XERCES_CPP_NAMESPACE::DOMNodeList* math = element->getElementsByTagName(u"math");
                if (math->getLength() > 0) {
                    frame.SetIsMath(true);
                    frame.SetMathML(SerialisedXml(*math->item(0)));
                }
            }
        }
    }

    /** Deletes every frame of the document's spreads, with their stories' text: a new item is laid
        out afresh. */
    void ClearLayout()
    {
        std::vector<KelPageItem> frames;
        document_.GetPageItems(frames, false, false, false, false);
        std::vector<ZiPageItem> items(frames.begin(), frames.end());
        if (!items.empty())
            EXPECT_TRUE(document_.DeleteItems(items));
    }

    /** The archive of an editor file holding the content as the item's content file, with a
        preview for every preview name the content holds and every embedded image it names. */
    fs::path ItemArchive(const std::string& content)
    {
        const fs::path path = home_.Path() / "item.zele";
        ZelCompression archive(path.wstring());
        EXPECT_TRUE(archive.OpenForWrite());
        const std::string index = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><ZelEiDoc><EIFILES>"
                                  "<EIFILE CONTENT=\"EI-3.xml\" LAYOUT=\"LAY-3.xml\" contentid=\"0\" idei=\"3\" "
                                  "pageid=\"0\" type=\"102\"/></EIFILES></ZelEiDoc>";
        archive.AddEntry(L"document.xml", index.data(), index.size());
        std::set<std::string> added;
        for (const auto& [attribute, folder] : {std::pair{"preview", "previews/"}, {"embedded-name", "embedded/"}}) {
            const std::regex named(std::string(" ") + attribute + "=\"([^\"]+)\"");
            for (auto it = std::sregex_iterator(content.begin(), content.end(), named); it != std::sregex_iterator();
                 ++it) {
                const std::string entry = folder + (*it)[1].str();
                if (added.insert(entry).second)
                    archive.AddEntry(std::wstring(entry.begin(), entry.end()), png_.data(), png_.size());
            }
        }
        archive.AddEntry(L"EI-3.xml", content.data(), content.size());
        archive.Close();
        return path;
    }

    /** Merges the editor file into the document as the check-in order does: its archived
        previews placed beside the document. */
    void Merge(const fs::path& archive)
    {
        ZelMergeDoc merge;
        merge.PlaceArchivedPreviews();
        EXPECT_TRUE(merge.MergeEditorFile(archive.wstring(), document_));
    }

    /** The content the server serves and the document shows: the layout built, then the item
        merged into it. */
    void LoadItem(const std::string& content, int textFrames = 1)
    {
        served_ = content;
        ASSERT_NO_FATAL_FAILURE(BuildLayout(content, textFrames));
        laidOut_ = NodePlaces();
        Merge(ItemArchive(content));
    }

    /** Where the story shows each text node: its first tagged run lies in the story's own text
        ("story") or in a table cell ("cell" with the table and the cell's grid id), by node id. */
    std::string NodePlaces()
    {
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
        if (!model)
            return std::string();
        std::map<int, std::string> places;
        CVyKelTagIterator runs(hs::TextRange(Ref(story_), 0, model->TotalLength()));
        while (runs.Next()) {
            if (places.contains(runs.GetNode()))
                continue;
            hs::int32 start = 0;
            hs::int32 length = 0;
            hs::int32 key = 0;
            hs::UID owner = hs::kInvalidUID;
            model->GetThreadAt(runs.GetRange().Start(), &start, &length, &owner, nullptr, &key);
            places[runs.GetNode()] =
                owner == hs::kInvalidUID ? "story" : "cell " + std::to_string(owner) + ":" + std::to_string(key);
        }
        std::string text;
        for (const auto& [node, place] : places)
            text += std::to_string(node) + " " + place + "\n";
        return text;
    }

    /** A new editor file of the document: its path, and every XML entry by name. */
    fs::path WriteEditorFile(std::map<std::string, std::string>& entries)
    {
        ZelContentManagerUtil util(document_, 77);
        EXPECT_TRUE(util.GenerateEditorFileDocument());
        const fs::path archive = home_.Path() / ("written-" + std::to_string(++written_) + ".zele");
        fs::rename(util.GetArchivePath(), archive);
        const std::string quoted = "'" + archive.string() + "'";
        std::istringstream names(CommandOutput("tar -tzf " + quoted));
        for (std::string name; std::getline(names, name);) {
            if (name.ends_with(".xml"))
                entries[name] = CommandOutput("tar -xzOf " + quoted + " '" + name + "'");
        }
        return archive;
    }

    /** The item's content as the session holds it. */
    std::string SessionContent()
    {
        const hs::InterfacePtr<IZelContentManager> contents(Host()->GetWorkspaceRef(), IZelContentManager::kDefaultIID);
        KelXMLContent* content = contents ? contents->GetContent(6, kEi, true, false) : nullptr;
        EXPECT_NE(content, nullptr);
        if (content == nullptr)
            return {};
        std::string text = content->GetDocument() != nullptr ? SerialisedXml(*content->GetDocument()) : std::string();
        content->Release();
        return text;
    }

    /** The check-in refresh: every tagged frame and run written back into the session's content. */
    std::string Refresh()
    {
        EXPECT_EQ(ZelDocContentUpdater(document_.GetUIDRef()).Update(), 0);
        return SessionContent();
    }

    /** Loads the content into the document through the model's content manager, its pictures
        from the editor file's archived previews; the update mode chooses the updater (10 the
        editor file's, any other the document layer's). */
    void Load(const std::string& content, const fs::path& archive, int mode = 10)
    {
        const hs::InterfacePtr<IZelEIContentManager> manager(Host()->GetWorkspaceRef(),
                                                             IZelEIContentManager::kDefaultIID);
        ASSERT_TRUE(manager);
        XERCES_CPP_NAMESPACE::XercesDOMParser parser;
        XERCES_CPP_NAMESPACE::MemBufInputSource input(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                                                      "refreshed");
        parser.parse(input);
        ASSERT_NE(parser.getDocument(), nullptr);
        manager->SetContext(true, archive.wstring(), (home_.Path() / "loaded-previews").wstring());
        // As a merge does: the frames the check-out locked against the user's edits are written.
        document_.UnlockAllFrames();
        EXPECT_TRUE(manager->UpdateEiFromContent(kDocumentId, parser.adoptDocument(), mode, kEi, 0));
        document_.ApplyCheckoutLocks();
    }

    /** Compares the text with the golden file of the name (written anew under ZEL_UPDATE_GOLDEN). */
    static void ExpectGolden(const fs::path& golden, const std::string& text)
    {
        if (std::getenv("ZEL_UPDATE_GOLDEN") != nullptr) {
            fs::create_directories(golden.parent_path());
            std::ofstream(golden, std::ios::binary) << text;
        }
        EXPECT_EQ(Lined(text), Lined(ReadText(golden))) << golden;
    }

    TestTemporaryHome home_;
    SimulatedServer server_;
    server_call_test::RecordingReporter reporter_;
    KelDocument document_;
    std::string png_;
    std::string served_;
    /** NodePlaces of the layout before the item was first merged. */
    std::string laidOut_;
    hs::UID story_ = hs::kInvalidUID;
    int written_ = 0;
};

} // namespace content_round_trip
