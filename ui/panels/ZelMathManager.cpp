/*
 * Links the layout selection to the formula panel through the host's HTML-panel events. A
 * selection change stores the formula frame and sends its MathML out; the panel's OK event comes
 * back through OnEvent to PlaceFormula, which writes to that stored frame and has DownloadImage
 * fetch the picture. Start must run before an OK can arrive, because it adds the listener and also
 * sets the referer that the download sends. Start, Stop, each placement and a failed download
 * discard the previous download through DropTask.
 */
#include "ui/panels/ZelMathManager.h"

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "commonZi/ZiDocument.h"
#include "host/base/UIDList.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/detail/SessionWorkspace.h"
#include "ui/panels/ZelFormulaDownload.h"
#include "ui/panels/ZelMathPanelNames.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>

namespace
{

// The panel events' scope 1, the application, as the host's event service names it.
constexpr const char* kMathEventScope = "APPLICATION";
// Zero means not registered; RegisterOrderHooks tests the start hook for it, and
// UnregisterOrderHooks sets both back so that a later load can register again.
int gMathStartHook = 0;
int gMathStopHook = 0;
constexpr const char* kMathEventAppId = "IDSN";
constexpr const char* kMathDownloadError = "Error downloading image.";

std::string MathPanelName(const char* suffix)
{
    // The suffix brings its own leading dot: ".wiris.init" becomes "com.zel.wiris.init".
    return std::string(kZelMathPanelPrefix) + suffix;
}

// Tells the model that a formula is being placed for the life of the object.
class PlacingMathScope
{
public:
    PlacingMathScope() { Set(true); }
    ~PlacingMathScope() { Set(false); }
    PlacingMathScope(const PlacingMathScope&) = delete;
    PlacingMathScope& operator=(const PlacingMathScope&) = delete;

private:
    static void Set(bool placing)
    {
        const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionWorkspaceInterface<IZelModelUtils>());
        if (utils)
            utils->SetPlacingMath(placing);
    }
};

// Only absolute http and https addresses reach the formula service.
bool IsFormulaServiceAddress(const juce::String& address)
{
    const juce::URL url(address);
    const juce::String scheme = url.getScheme().toLowerCase();
    return (scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty();
}

} // namespace

ZelMathManager& ZelMathManager::GetInstance()
{
    static ZelMathManager manager;
    return manager;
}

// The type is built once and kept, so Start and Stop add and remove the listener under the same
// string and OnEvent compares with it too.
ZelMathManager::ZelMathManager() : listenedType_(GetOkClickedEventType()) {}

ZelMathManager::~ZelMathManager()
{
    DropTask();
}

void ZelMathManager::RegisterOrderHooks()
{
    if (gMathStartHook != 0)
        return;
    gMathStartHook = OrderHooks::StartMathManager.Register([] { GetInstance().Start(); });
    gMathStopHook = OrderHooks::StopMathManager.Register([] { GetInstance().Stop(); });
}

void ZelMathManager::UnregisterOrderHooks()
{
    OrderHooks::StartMathManager.Unregister(gMathStartHook);
    OrderHooks::StopMathManager.Unregister(gMathStopHook);
    gMathStartHook = 0;
    gMathStopHook = 0;
}

std::string ZelMathManager::GetExtensionId()
{
    return MathPanelName(".zelwiris.panel");
}

std::string ZelMathManager::GetInitEventType()
{
    return MathPanelName(".wiris.init");
}

std::string ZelMathManager::GetMathSelectedEventType()
{
    return MathPanelName(".wiris.mathselected");
}

std::string ZelMathManager::GetReadOnlyMathSelectedEventType()
{
    return MathPanelName(".wiris.readonlymathselected");
}

std::string ZelMathManager::GetOkClickedEventType()
{
    return MathPanelName(".wiris.okclicked");
}

void ZelMathManager::Start()
{
    DropTask();
    const hs::InterfacePtr<hs::IHtmlExtensionEvents> events(hs::GetExecutionContextSession(),
                                                            hs::IID_IHTMLEXTENSIONEVENTS);
    // The flag keeps a second Start from adding the listener twice. Without the event service it
    // stays false, so a later Start tries again.
    if (events && !listening_) {
        events->AddEventListener(listenedType_, this);
        listening_ = true;
    }
    // The trip through juce::String yields UTF-8, which is how DownloadImage reads the referer
    // back.
    referer_ = juce::String(ZelLoginData::GetInstance().GetMathSetting2().c_str()).toStdString();
    SendEvent(GetInitEventType(), referer_);
}

void ZelMathManager::Stop()
{
    DropTask();
    if (!listening_)
        return;
    const hs::InterfacePtr<hs::IHtmlExtensionEvents> events(hs::GetExecutionContextSession(),
                                                            hs::IID_IHTMLEXTENSIONEVENTS);
    if (events)
        events->RemoveEventListener(listenedType_, this);
    listening_ = false;
}

void ZelMathManager::SendEvent(const std::string& type, const std::string& data)
{
    const hs::InterfacePtr<hs::IHtmlExtensionEvents> events(hs::GetExecutionContextSession(),
                                                            hs::IID_IHTMLEXTENSIONEVENTS);
    if (!events)
        return;
    hs::HtmlExtensionEvent event;
    event.type = type;
    event.scope = kMathEventScope;
    event.appId = kMathEventAppId;
    // Outgoing events carry the panel's own extension id, the same id that OnEvent demands of
    // incoming ones.
    event.extensionId = GetExtensionId();
    event.data = data;
    events->DispatchEvent(event);
}

void ZelMathManager::OnSelectionChanged(hs::IPMUnknown* selection)
{
    // Cleared first, so that any selection other than a single graphic frame leaves an invalid
    // frame. PlaceFormula then returns at once instead of writing to the frame selected before.
    formulaFrame_ = KelPageItem();
    if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID);
        items && items->IsSelectionEmpty() == hs::kSuccess) {
        hs::UIDList selected;
        items->GetSelectedItems(selected);
        if (selected.Length() == 1 && ZiPageItem(selected.GetRef(0)).IsGraphicFrame())
            formulaFrame_ = KelPageItem(selected.GetRef(0));
    }
    const bool hasFrame = formulaFrame_.IsValid();
    const std::string data = hasFrame ? formulaFrame_.GetMathML() : std::string();
    // An invalid frame is never asked for its lock, because the test stops at the missing frame.
    const bool readOnly = !hasFrame || formulaFrame_.IsEditLocked();
    SendEvent(readOnly ? GetReadOnlyMathSelectedEventType() : GetMathSelectedEventType(), data);
}

void ZelMathManager::OnEvent(const hs::HtmlExtensionEvent& event)
{
    // Both must match: the id excludes other extensions, the type excludes the panel's other
    // events.
    if (event.extensionId != GetExtensionId() || event.type != listenedType_)
        return;
    PlaceFormula(event.data);
}

void ZelMathManager::PlaceFormula(const std::string& mathML)
{
    ZiDocument front;
    if (!front.UseActiveDocument() || !formulaFrame_.IsValid())
        return;
    // Lives to the end of the method, so the model's flag is reset on every return below, after a
    // failure as well as after a success.
    const PlacingMathScope placing;
    // Stored before the steps that can fail: in an unsaved document or after a failed download the
    // frame still holds the new MathML, only without a new image.
    formulaFrame_.SetMathML(mathML);
    formulaFrame_.SetIsMath(true);
    DropTask();

    std::wstring documentPath;
    // The image is written next to the document, so a document without a path has no folder for
    // it.
    if (!front.GetFilePath(documentPath)) {
        ShowMessageBox(3, "Zel", juce::String(Translate(L"You must save the document before placing formula.").c_str()));
        return;
    }
    // A new GUID for each placement avoids a clash with other files there: for "C:/Jobs/Page.indd"
    // the image is a GUID-named .eps in "C:/Jobs".
    const std::filesystem::path target =
        std::filesystem::path(documentPath).parent_path() / (CreateGuidString() + L".eps");
    const juce::File file(juce::String(target.wstring().c_str()));
    if (!DownloadImage(mathML, file)) {
        ShowMessageBox(3, "Zel", kMathDownloadError);
        return;
    }
    const bool placed = formulaFrame_.PlaceFile(target.wstring(), false, true);
    // The EPS is only needed while it is being placed, so it is deleted before the result is
    // looked at, whether placing worked or not.
    file.deleteFile();
    if (!placed)
        ShowMessageBox(3, "Zel", "Error placing image.");
}

bool ZelMathManager::DownloadImage(const std::string& mathML, const juce::File& target)
{
    const juce::String address(ZelLoginData::GetInstance().GetMathSetting1().c_str());
    // Refused before a download is created, so there is nothing to drop or delete on this path.
    if (!IsFormulaServiceAddress(address))
        return false;
    const juce::URL url =
        juce::URL(address)
            .withParameter("format", "eps")
            .withParameter("mml", juce::String::fromUTF8(mathML.data(), static_cast<int>(mathML.size())));
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    const std::chrono::seconds timeout(config.GetIOTimeout());
    // The limit is taken before the download starts, so starting it counts against the waiting
    // time.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::int64_t timeoutMs = std::chrono::milliseconds(timeout).count();
    // The same limit in milliseconds, capped because the parameter is an int: 30 s gives 30000,
    // while anything above 2147483647 ms becomes that value.
    download_ = std::make_shared<ZelFormulaDownload>(config.GetMaxResponseBytes(),
                                                     static_cast<int>(std::min<std::int64_t>(timeoutMs, INT_MAX)));
    ZelFormulaDownload::Start(download_, url, target,
                              juce::String("referer: ") + juce::String::fromUTF8(referer_.c_str()));
    if (download_->Wait(deadline))
        return true;
    // Abandoned before the file is deleted; in the other order a download still running could
    // write the file again.
    DropTask();
    target.deleteFile();
    return false;
}

void ZelMathManager::DropTask()
{
    if (download_ == nullptr)
        return;
    // Must come before the reset, which gives up this object's only pointer to the download.
    download_->Abandon();
    download_.reset();
}
