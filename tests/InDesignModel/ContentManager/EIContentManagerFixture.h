#pragma once
// A stand-in page document beside the model's workspace whose content requests the simulated
// content server answers per EI, for the tests of the EI content manager and of tag contents.

#include "InDesignModel/ContentManager/ZelEIContentManager.h"

#include "ContentManagerTestSupport.h"
#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyException.h"
#include "common/VySoapException.h"
#include "common/VyXMLChConv.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelContentUpdater.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiPageItem.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/Dump.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/text/TextIDs.h"
#include "host/session/ISession.h"
#include "host/styles/StyleIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IFrameList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>


namespace zel_ei_content_manager_test
{

using namespace content_manager_test;

constexpr int kCreateEi = 75;
constexpr int kSourceEi = 12;
constexpr int kTargetEi = 40;
constexpr int kDocumentId = 500;

// Records what the manager asks of an updater; writes nothing. Before recording a story it runs the
// hook, when there is one.
class RecordingUpdater final : public ZelBaseContentUpdater
{
public:
    RecordingUpdater(std::vector<std::string>& calls, std::function<void()> storyHook = {})
        : ZelBaseContentUpdater(nullptr), calls_(calls), storyHook_(std::move(storyHook))
    {
    }

    void UpdateStory(const XERCES_CPP_NAMESPACE::DOMNode*, const hs::UIDRef& story, const StoryContext& context) override
    {
        if (storyHook_)
            storyHook_();
        calls_.push_back("story " + std::to_string(context.nodeId) + " into " + std::to_string(story.GetUID()) +
                         " inlines " + std::to_string(context.inlineSet != nullptr ? context.inlineSet->size() : 0));
    }
    void UpdateManualNode(const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t nodeId, SObjectType objectType,
                          std::int32_t objectId) override
    {
        calls_.push_back("manual " + std::to_string(nodeId) + " " + std::to_string(objectType) + " " +
                         std::to_string(objectId));
    }
    void PlaceImage(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t nodeId, SObjectType,
                    std::int32_t) override
    {
        calls_.push_back("image " + std::to_string(nodeId) + " into " + std::to_string(frame.GetUID()));
    }
    /** The frame itself stands for its copy. */
    hs::UIDRef DuplicateFrame(const hs::UIDRef& frame) override
    {
        calls_.push_back("copy " + std::to_string(frame.GetUID()));
        return frame;
    }
    hs::UIDRef DuplicateStory(const hs::UIDRef&) override { return {}; }
    void AddListener(Listener*) override { calls_.push_back("listen"); }
    void RemoveListener(Listener*) override { calls_.push_back("unlisten"); }

private:
    std::vector<std::string>& calls_;
    std::function<void()> storyHook_;
};

/**
    A page document (server id 500) with one spread; the server answers each content request with
    the content the test set for the EI (an empty answer without one) and each EI creation with EI
    90 (stored id 91, type 7). The workspace's EI content manager is queried as the callers do.
*/
class EIContentManagerTest : public ContentManagerTest
{
protected:
    void SetUp() override
    {
        ContentManagerTest::SetUp();
        loginData_->SetUserId(41);
        loginData_->SetClientType(3);
        builder_ = std::make_unique<hs::DocBuilder>(hs::DocumentSetup{612, 792, false, 1});
        text_ = std::make_unique<hs::TextBuilder>(*builder_);
        document_ = KelDocument(builder_->GetDocument());
        document_.SetDocumentId(kDocumentId);
        document_.SetDocType(1);
        server_.SetScript(kGetSchemaAndContent, [this](const SimRequest& request) {
            ContentAnswer answer;
            const auto found = contents_.find(request.IntParam(0));
            answer.content = found != contents_.end() ? found->second : std::string();
            return answer.ToAnswer();
        });
        server_.SetScript(kCreateEi, [](const SimRequest&) {
            return SimAnswer::Data({SimValue::Int(90), SimValue::Int(0), SimValue::Int(7), SimValue::Int(91)});
        });
        eiManager_ = host_.Query<IZelEIContentManager>();
        ASSERT_TRUE(eiManager_);
    }

    void TearDown() override
    {
        Impl().SetUpdaterFactory({});
        eiManager_ = {};
        document_ = KelDocument();
        text_.reset();
        builder_.reset();
        ContentManagerTest::TearDown();
    }

    ZelEIContentManager& Impl() { return *dynamic_cast<ZelEIContentManager*>(eiManager_.get()); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_->GetDataBase(), uid); }
    hs::UID Spread() const { return builder_->GetSpreads().front(); }
    bool Exists(hs::UID uid) const { return builder_->GetDataBase()->IsValidUID(uid); }

    // A text frame of the EI showing a new story with the text; the story.
    hs::UID AddStoryFrame(int eiId, const std::string& text, double top = 10)
    {
        const hs::UID story = text_->AddStory(text);
        const hs::UID frame = text_->AddTextFrame(Spread(), {10, top, 200, top + 100}, story);
        KelPageItem(Ref(frame)).SetEiId(eiId);
        frames_[story] = frame;
        return story;
    }
    // A graphic frame of the EI tagged with the node.
    hs::UID AddGraphicFrame(int eiId, int node)
    {
        const hs::UID frame = builder_->AddFrame(Spread(), {300, 10, 400, 110});
        KelPageItem item(Ref(frame));
        item.SetEiId(eiId);
        item.SetTagObjectType(6);
        item.SetTagObjectId(eiId);
        item.SetTagIndex(node);
        return frame;
    }
    // The target's content: an image node 5 and a paragraph node 2 "old", shown in a graphic frame
    // tagged 5 and a story tagged 2 (story and frame answered); the source's content: the nodes given
    // under its root.
    std::pair<hs::UID, hs::UID> AddImageAndParagraph(const std::string& sourceNodes)
    {
        contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="6"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
                               R"(<P nodeid="2">old</P></ROOT>)";
        contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="3">)" + sourceNodes + "</ROOT>";
        const hs::UID story = AddStoryFrame(kTargetEi, "old");
        Tag(story, 0, 3, L"P", 2);
        return {story, AddGraphicFrame(kTargetEi, 5)};
    }
    void Tag(hs::UID story, int start, int length, const std::wstring& name, int node)
    {
        const hs::InterfacePtr<IZelTagUtils> utils = host_.Query<IZelTagUtils>();
        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(utils->CreateTagAttribute(name, node, 6, kTargetEi));
        text_->ApplyAttribute(story, start, length, tag.get());
    }

    // The story's text without its final character.
    std::string StoryText(hs::UID story) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
        return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
    }
    // The story's tag runs as "node[start,end)" in text order.
    std::string TagRuns(hs::UID story) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
        CVyKelTagIterator runs(hs::TextRange(Ref(story), 0, model->TotalLength()));
        std::string text;
        while (runs.Next())
            text += std::to_string(runs.GetNode()) + "[" + std::to_string(runs.GetRange().Start()) + "," +
                    std::to_string(runs.GetRange().End()) + ")";
        return text;
    }

    // The cached content of the EI as XML text; "<none>" without one.
    std::string CachedXml(int eiId)
    {
        KelXMLContent* content = eiManager_->GetEiContent(eiId);
        if (content == nullptr)
            return "<none>";
        unsigned char* buffer = nullptr;
        std::int32_t length = 0;
        std::string xml;
        if (content->DOMDocumentToBuffer(&buffer, &length, nullptr))
            xml.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
        std::free(buffer);
        content->Release();
        return xml;
    }

    // A parsed DOM document of the XML, the caller's.
    static XERCES_CPP_NAMESPACE::DOMDocument* Parse(const std::string& xml)
    {
        KelXMLContent parser(6, 0, 0);
        return parser.ParseBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    }

    bool UpdateFromContent(const std::string& xml, int mode = 10)
    {
        return eiManager_->UpdateEiFromContent(kDocumentId, Parse(xml), mode, kTargetEi, 0);
    }

    int RequestsFor(int code, int firstParam)
    {
        int count = 0;
        for (const SimRequest& request : server_.Journal().Requests())
            count += request.commandType == code && request.IntParam(0) == firstParam ? 1 : 0;
        return count;
    }

    void UseRecordingUpdater()
    {
        Impl().SetUpdaterFactory(
            [this](std::int32_t, hs::IDocument*) { return std::make_unique<RecordingUpdater>(calls_); });
    }

    std::unique_ptr<hs::DocBuilder> builder_;
    std::unique_ptr<hs::TextBuilder> text_;
    KelDocument document_;
    std::map<int, std::string> contents_;
    std::map<hs::UID, hs::UID> frames_;
    std::vector<std::string> calls_;
    hs::InterfacePtr<IZelEIContentManager> eiManager_;
};

}  // namespace zel_ei_content_manager_test
