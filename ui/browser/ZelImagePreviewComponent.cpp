/*
 * Shows the preview of one item, a PDF for a document and a picture for other kinds, with zooming
 * by bar, keys and menu. SetItem notes the item and marks it pending; LoadPending has
 * UpdatePreviewFile bring the file into the preview folder and then loads it. A successful load
 * ends the pending state, and until then changes and removals of items are ignored. Server calls
 * run on the calling thread, while loading into the image goes to the message thread. Zoom changes
 * and successful loads end in resized, which computes the fitted zoom and the layout.
 */
#include "ui/browser/ZelImagePreviewComponent.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyUserRepository.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDownloadPreview.h"
#include "soap/Commands/SCGetObjectPages.h"
#include "soap/Commands/SCGetObjectVersion.h"
#include "soap/Commands/SDObject.h"
#include "soap/Commands/SOPage.h"
#include "soapH.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItemDocument.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/toolkit/VyModalService.h"
#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace {

constexpr int kDocumentKind = 7;
constexpr float kZoomStep = 0.1f;

// Runs `body` on the message thread and waits for it (at once when already there).
void RunOnMessageThread(const std::function<void()>& body)
{
    auto* manager = juce::MessageManager::getInstance();
    if (manager->isThisTheMessageThread()) {
        body();
        return;
    }
    // This call blocks until the body has run, so the address of the caller's function object
    // stays valid, as do locals it captured by reference. The caller must not hold a lock the
    // message thread may be waiting for, or both would hang.
    manager->callFunctionOnMessageThread(
        [](void* data) -> void* {
            (*static_cast<const std::function<void()>*>(data))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&body));
}

// Whether a regular file is at the path: "not found" is no; any other status failure raises
// "exists" or "status".
bool IsRegularFileChecked(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::filesystem::path file(path);
    if (!PathExists(file))
        return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // A file that vanished since the check above is no error; its status then makes the last line
    // return false.
    if (error && error != std::errc::no_such_file_or_directory)
        ThrowFilesystemError("status", file, error);
    return std::filesystem::is_regular_file(status);
}

// The preview download with the raw names of its answer, for the warning about a refused one.
class PreviewDownload final : public SCDownloadPreview
{
public:
    // The name the attachment was saved under in the context's folder, as the server sent it.
    std::wstring GetSavedNameText() const
    {
        const vys__array* data = GetData();
        return data != nullptr ? data->GetAttachedFileName(0) : std::wstring();
    }
    // The name to keep the preview under, as the server sent it.
    std::wstring GetKeptNameText() const { return GetResultString(1); }
};

// One WARN line naming a server name that is not one plain component.
void WarnRefusedName(const std::wstring& name)
{
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Preview download refused the file name \"{}\"", name);
}

} // namespace

ZelImagePreviewComponent::ZelImagePreviewComponent(const juce::String& name)
    : juce::Component(name), ZelComponentStatus(this), image_(std::make_unique<ImageComponent>()),
      bar_(std::make_unique<PreviewBar>())
{
    setComponentID("ImagePreview");
    // A fitted zoom follows the size of what came.
    image_->onContentChanged = [this] { resized(); };
    addAndMakeVisible(*bar_);
    // Nothing is on display yet. FinishLoad enables the bar after a successful load, and
    // ClearPreview disables it again.
    bar_->setEnabled(false);
    addAndMakeVisible(*image_);
    setWantsKeyboardFocus(true);
}

ZelImagePreviewComponent::~ZelImagePreviewComponent()
{
    // Saved from this destructor because the manager calls the virtual GetStatusKey and
    // SaveStatus, which still resolve to this class here; in the mixin's destructor they no longer
    // would.
    if (statusKept_) {
        ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
        ZelDisplayStatusManager::GetInstance().Unregister(this);
    }
}

void ZelImagePreviewComponent::SetItem(ZelItem* item, bool loadNow)
{
    if (item == nullptr) {
        kind_ = 0;
        id_ = 0;
        fileName_.clear();
        ClearPreview();
        return;
    }
    // Selecting the document already held keeps its state; a new version of it comes in through
    // ItemsChanged. Items of other kinds are set up afresh even when they are the same one.
    if (item->GetKind() == kDocumentKind && kind_ == kDocumentKind && item->GetId() == id_)
        return;
    // From here until a load succeeds, id and kind belong to the new item while the picture may
    // still be the old one.
    pending_ = true;
    id_ = item->GetId();
    kind_ = item->GetKind();
    const auto* document = dynamic_cast<const ZelItemDocument*>(item);
    if (document == nullptr) {
        // Another kind's preview is fetched afresh: nothing of an earlier document stays.
        fileName_.clear();
        // With an empty path UpdatePreviewFile finds no local file to compare versions for and
        // goes straight to the download.
        previewPath_.clear();
        version_ = 0;
        return;
    }
    fileName_ = document->GetData().fileName;
    version_ = document->GetData().version;
    // The name must be one plain component, because a folder part in it would lead out of the
    // preview folder once joined. For any other name the path stays empty.
    previewPath_ = IsPlainFileName(fileName_)
                       ? (std::filesystem::path(GetPreviewFolder()) / fileName_).wstring()
                       : std::wstring();
    // Applies to documents alone; other kinds have returned above and wait for LoadPending,
    // whatever the flag says.
    if (loadNow) {
        UpdatePreviewFile();
        LoadDocumentPreview(previewPath_, false, &pages_);
    }
}

void ZelImagePreviewComponent::LoadPending()
{
    // The flag is cleared by FinishLoad, not here, so a load that failed is tried again at the
    // next call.
    if (!pending_)
        return;
    if (kind_ != 0)
        UpdatePreviewFile();
    LoadHeldPreview();
}

void ZelImagePreviewComponent::Reload()
{
    if (kind_ == 0)
        return;
    UpdatePreviewFile();
    LoadHeldPreview();
}

bool ZelImagePreviewComponent::LoadHeldPreview()
{
    if (kind_ == kDocumentKind)
        return LoadDocumentPreview(previewPath_, false, &pages_);
    return LoadImagePreview(previewPath_);
}

std::wstring ZelImagePreviewComponent::GetPreviewFolder()
{
    return UserRepository().GetPreviewPath();
}

// Refreshes the page list, then compares versions, then downloads if needed. A failed server call
// is not reported to the caller, which goes on to load whatever previewPath_ names, so a copy
// already in the folder can still be shown.
void ZelImagePreviewComponent::UpdatePreviewFile()
{
    ZelServerCall call;
    // Cleared for each kind and before the query, so that no pages of an earlier document remain
    // when the query fails or the new item is no document.
    pages_.clear();
    if (kind_ == kDocumentKind) {
        SCGetObjectPages query;
        SDObject object;
        object.SetIntField0(id_);
        object.SetIntField1(kind_);
        query.AddRecordParam0(object);
        if (call.Execute(query)) {
            for (int i = 0; i < query.GetResultCount0(); ++i) {
                SOPage row(static_cast<struct soap*>(nullptr));
                if (!query.GetPage(i, row))
                    continue;
                // The item serves just to read the page number and column code out of the row; it
                // is released below whether or not it turned out to be a page.
                ZelItem* item = ZelItem::CreateFromServerObject(row, false);
                if (const auto* page = dynamic_cast<const ZelItemPage*>(item))
                    pages_.emplace_back(page->GetDocumentPageNumber(), page->GetData().columnCode);
                if (item != nullptr)
                    item->Release();
            }
        }
    }

    // The version matters only when a local file exists. With version_ 3, an answer of 3 keeps the
    // file and ends here, while an answer of 4 or a failed query leads on to the download.
    if (IsRegularFileChecked(previewPath_)) {
        SCGetObjectVersion versionQuery;
        versionQuery.SetIntParam0(id_);
        versionQuery.SetIntParam1(kind_);
        if (call.Execute(versionQuery, nullptr, false)) {
            if (versionQuery.GetResultInt0() == version_)
                return;
            version_ = versionQuery.GetResultInt0();
        }
    }

    const std::wstring tempFolder = UserRepository().GetTempPath();
    SoapUserContext context;
    // The attachment arrives in the temp folder and reaches the preview folder only after both
    // names have been checked.
    context.SetAttachmentFolder(tempFolder);
    PreviewDownload download;
    download.SetIntParam0(id_);
    download.SetIntParam1(kind_);
    download.SetStringParam2(fileName_);
    if (!call.Execute(download, &context, false))
        return;
    const std::wstring savedName = download.GetSavedNameText();
    const std::wstring keptName = download.GetKeptNameText();
    // Both names come from the server and become parts of paths, so each must be a single
    // component to stay inside its folder. One refused name ends the update before anything is
    // moved.
    for (const std::wstring& name : {savedName, keptName}) {
        if (!IsPlainFileName(name)) {
            WarnRefusedName(name);
            return;
        }
    }
    const std::wstring target = (std::filesystem::path(GetPreviewFolder()) / keptName).wstring();
    MoveFileIfExists((std::filesystem::path(tempFolder) / savedName).wstring(), target, true);
    // Set after the move, so a refused or failed download leaves the earlier path in place.
    previewPath_ = target;
}

bool ZelImagePreviewComponent::LoadDocumentPreview(const std::wstring& path, bool deleteOnClose, const PageList* pages)
{
    bool loaded = false;
    // Loading and FinishLoad share one trip to the message thread, since both work on components.
    RunOnMessageThread([&] { loaded = FinishLoad(image_->LoadPdf(path, deleteOnClose, pages), path); });
    return loaded;
}

bool ZelImagePreviewComponent::LoadImagePreview(const std::wstring& path)
{
    bool loaded = false;
    RunOnMessageThread([&] { loaded = FinishLoad(image_->LoadPicture(path), path); });
    return loaded;
}

bool ZelImagePreviewComponent::FinishLoad(bool loaded, const std::wstring& path)
{
    bar_->setEnabled(loaded);
    if (!loaded)
        return false;
    pending_ = false;
    previewPath_ = path;
    resized();
    return true;
}

void ZelImagePreviewComponent::ClearPreview()
{
    RunOnMessageThread([this] {
        image_->Clear();
        bar_->setEnabled(false);
    });
}

void ZelImagePreviewComponent::Zoom(float step)
{
    const float next = zoom_ + step;
    // Only the limit in the step's direction counts, and a step that would reach it is refused,
    // not shortened: 4.95 + 0.1 = 5.05 changes nothing. A fitted zoom beyond the limits can still
    // step back, such as from 6.0 to 5.9. A step of 0 does nothing.
    const bool applies = step < 0.0f ? next > 0.1f : step > 0.0f && next < 5.0f;
    if (!applies)
        return;
    // Fit mode must end before resized runs, or that would compute the fitted zoom again and undo
    // the step.
    fitMode_ = false;
    zoom_ = next;
    image_->SetZoom(zoom_);
    bar_->UpdateButtons(zoom_, fitMode_);
    resized();
}

void ZelImagePreviewComponent::ZoomToFit()
{
    fitMode_ = true;
    bar_->UpdateButtons(zoom_, fitMode_);
    // The fitted zoom is computed in here; when the fit is not above 0, zoom_ keeps its value.
    resized();
}

void ZelImagePreviewComponent::ZoomToOriginal()
{
    fitMode_ = false;
    zoom_ = 1.0f;
    image_->SetZoom(zoom_);
    bar_->UpdateButtons(zoom_, fitMode_);
    resized();
}

void ZelImagePreviewComponent::ShowPopupMenu()
{
    juce::PopupMenu bar;
    const wchar_t* const positions[] = {L"None", L"Left", L"Top", L"Righ", L"Bottom"};
    // Menu IDs 5 to 9 stand for bar positions 0 to 4, clear of the zoom entries' 1 to 4. Choosing
    // "Bottom" gives 9, and 9 - 5 is position 4.
    for (int position = 0; position < 5; ++position)
        bar.addItem(5 + position, TranslatedText(positions[position]), true, barPosition_ == position);
    juce::PopupMenu menu;
    menu.addItem(1, TranslatedText(L"Zoom In"), zoom_ < 5.0f);
    menu.addItem(2, TranslatedText(L"Zoom Out"), zoom_ > 0.1f);
    menu.addItem(3, TranslatedText(L"Origin Size"), zoom_ != 1.0f);
    menu.addItem(4, TranslatedText(L"Fit to Width"), !fitMode_);
    menu.addSeparator();
    menu.addSubMenu(TranslatedText(L"Show Bar"), bar);
    switch (const int chosen = GetModalService().ShowMenu(menu)) {
    case 1: Zoom(kZoomStep); break;
    case 2: Zoom(-kZoomStep); break;
    case 3: ZoomToOriginal(); break;
    case 4: ZoomToFit(); break;
    default:
        if (chosen >= 5 && chosen <= 9)
            SetBarPosition(chosen - 5);
        break;
    }
}

void ZelImagePreviewComponent::SetBarPosition(int position)
{
    barPosition_ = position;
    bar_->setVisible(position != 0);
    // The image's area depends on the bar position, and in fit mode so does the zoom; at position
    // 0 the image takes the whole pane.
    resized();
}

void ZelImagePreviewComponent::SetStatusKept(bool kept)
{
    // Turning this on loads the stored layout at once, so the component IDs that make up the
    // status key must be in place before. Turning it off also keeps the destructor from saving.
    statusKept_ = kept;
    if (kept) {
        ZelDisplayStatusManager::GetInstance().Register(this);
        ZelDisplayStatusManager::GetInstance().LoadStatus(*this);
    } else {
        ZelDisplayStatusManager::GetInstance().Unregister(this);
    }
}

std::wstring ZelImagePreviewComponent::GetStatusKey() const
{
    // A statusParent_ that is set replaces the real parent as the start of the walk, so the key
    // need not depend on where the pane sits.
    return BuildStatusKey(*this, statusParent_);
}

std::wstring ZelImagePreviewComponent::SaveStatus()
{
    juce::XmlElement layout("PREVIEWLAYOUT");
    // The bar position is the whole of the saved state; zoom and fit mode are not kept.
    layout.setAttribute("BarLayout", barPosition_);
    return layout.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toWideCharPointer();
}

void ZelImagePreviewComponent::RestoreStatus(const std::wstring& text)
{
    const std::unique_ptr<juce::XmlElement> layout = juce::parseXML(juce::String(text.c_str()));
    if (layout == nullptr || !layout->hasTagName("PREVIEWLAYOUT"))
        return;
    if (layout->hasAttribute("BarLayout")) {
        barPosition_ = layout->getIntAttribute("BarLayout");
        bar_->setVisible(barPosition_ != 0);
    }
    resized();
}

void ZelImagePreviewComponent::ItemsChanged(const std::vector<ZelItem*>& items)
{
    if (pending_)
        return;
    for (ZelItem* item : items) {
        if (item->GetKind() != kind_ || item->GetId() != id_ || kind_ == 0)
            continue;
        if (const auto* document = dynamic_cast<const ZelItemDocument*>(item)) {
            // A document is reloaded only when its version number differs, not for a change in its
            // other data. Other kinds go to UpdatePreviewFile on each change.
            if (document->GetData().version == version_)
                continue;
            UpdatePreviewFile();
            LoadDocumentPreview(previewPath_, false, &pages_);
            // Set last on purpose: if version_ already held the new number, UpdatePreviewFile
            // would find the server's answer equal to it and keep the old file. Going from 3 to 4,
            // it must still be 3 during that call.
            version_ = document->GetData().version;
        } else {
            UpdatePreviewFile();
            LoadImagePreview(previewPath_);
        }
    }
}

void ZelImagePreviewComponent::ItemsAdded(const std::vector<ZelItem*>&) {}

void ZelImagePreviewComponent::ItemsRemoved(const std::vector<ZelItem*>& items)
{
    if (pending_)
        return;
    for (ZelItem* item : items) {
        if (kind_ != 0 && item->GetKind() == kind_ && item->GetId() == id_) {
            // Kind 0 means that no item is held: Reload then returns at once, and a repeat of the
            // same item in this list no longer matches.
            kind_ = 0;
            ClearPreview();
        }
    }
}

void ZelImagePreviewComponent::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        ShowPopupMenu();
}

void ZelImagePreviewComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(ZelLookAndFeel::WidgetBackgroundColourId));
}

bool ZelImagePreviewComponent::keyPressed(const juce::KeyPress& key)
{
    // An unused key is reported as not handled, so JUCE can offer it to the parent components.
    if (!image_->IsShowingSomething())
        return false;
    const juce::juce_wchar character = key.getTextCharacter();
    if (character == '+') {
        Zoom(kZoomStep);
        return true;
    }
    if (character == '-') {
        Zoom(-kZoomStep);
        return true;
    }
    return false;
}

void ZelImagePreviewComponent::resized()
{
    // In fit mode each layout pass derives the zoom from the present area and content, so it
    // follows a resized pane, a moved bar and newly loaded content.
    if (fitMode_) {
        const float fit = ComputeFitZoom(GetImageBounds(), image_->GetContentSize());
        if (fit > 0.0f) {
            zoom_ = fit;
            image_->SetZoom(fit);
        }
    }
    image_->setBounds(GetImageBounds());
    bar_->setBounds(GetBarBounds());
    // JUCE calls resized from setBounds only when the size changes; this call makes the bar place
    // its buttons by the current position in any case.
    bar_->resized();
}

// Gives each page a slot, counted row by row. Code 2 needs an even slot (left column) and code 3
// an odd one (right column); a page that does not fit skips one slot. Codes 3, 2, 3 take slots 1,
// 2 and 3: the first page sits alone at the right of row 0, the other two share row 1.
std::vector<ZelImagePreviewComponent::PagePlace> ZelImagePreviewComponent::PlacePages(int pageCount,
                                                                                      const PageList& pages)
{
    std::vector<PagePlace> places;
    int slot = 0;
    int columns = 2;
    for (int n = 1; n <= pageCount; ++n) {
        // Should a page number occur twice in the list, its first entry counts.
        const auto found = std::find_if(pages.begin(), pages.end(), [n](const auto& page) { return page.first == n; });
        if (found == pages.end() || found->second == 1) {
            // Stays 1 for the pages that follow, while places already given are kept. An empty
            // page list therefore puts all pages in one column, in rows 0, 1, 2 and so on.
            columns = 1;
        } else {
            int code = found->second;
            // Code 0 goes by the page number: odd pages count as 2 (left), even pages as 3
            // (right).
            if (code == 0)
                code = n % 2 == 1 ? 2 : 3;
            if ((code == 2 && slot % 2 == 1) || (code == 3 && slot % 2 == 0))
                ++slot;
        }
        places.push_back({slot, slot / columns, slot % columns});
        ++slot;
    }
    return places;
}

juce::Point<int> ZelImagePreviewComponent::ComputeContentSize(const std::vector<PagePlace>& places,
                                                             const std::vector<juce::Point<double>>& sizes)
{
    // Without places, or with a size missing for one of them, just a small blank area is reported.
    if (places.empty() || sizes.size() < places.size())
        return {40, 40};
    double largestLeft = 0.0;
    double largestTop = 0.0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        largestLeft = std::max(largestLeft, 40.0 + places[i].column * sizes[i].x);
        largestTop = std::max(largestTop, 40.0 + places[i].row * (sizes[i].y + 40.0));
    }
    const juce::Point<double> last = sizes[places.size() - 1];
    // Two pages of 100 by 200 side by side give a largest left of 40 + 100 = 140 and a largest top
    // of 40, so the result is 100 + 140 + 40 = 280 wide and 200 + 40 + 40 = 280 high.
    return {static_cast<int>(last.x + largestLeft + 40.0), static_cast<int>(last.y + largestTop + 40.0)};
}

juce::Rectangle<int> ZelImagePreviewComponent::ComputeBarBounds(int barPosition, int width, int height)
{
    // The 75 and 25 must match those in ComputeImageBounds, or bar and image would overlap or
    // leave a gap. At position 3 in a 400 by 300 pane the bar starts at x = 325, and the image is
    // 325 wide.
    switch (barPosition) {
    case 1: return {0, 0, 75, height};
    case 2: return {0, 0, width, 25};
    case 3: return {width - 75, 0, 75, height};
    case 4: return {0, height - 25, width, 25};
    default: return {};
    }
}

juce::Rectangle<int> ZelImagePreviewComponent::ComputeImageBounds(int barPosition, int width, int height)
{
    switch (barPosition) {
    case 1: return {75, 0, width - 75, height};
    case 2: return {0, 25, width, height - 25};
    case 3: return {0, 0, width - 75, height};
    case 4: return {0, 0, width, height - 25};
    default: return {0, 0, width, height};
    }
}

float ZelImagePreviewComponent::ComputeFitZoom(juce::Rectangle<int> area, juce::Point<int> content)
{
    // Prevents a division by zero; resized takes the 0 as a sign to leave the zoom alone.
    if (content.x <= 0 || content.y <= 0)
        return 0.0f;
    // The smaller ratio lets the whole content fit: 800 by 400 in an area of 400 by 300 gives
    // min(0.5, 0.75) = 0.5.
    return std::min(static_cast<float>(area.getWidth()) / static_cast<float>(content.x),
                    static_cast<float>(area.getHeight()) / static_cast<float>(content.y));
}
