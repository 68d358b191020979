#include "ui/dam/VyDAMImageProcess.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckBinaryExist.h"
#include "ui/dam/InsertImagesDialogComp.h"
#include "ui/dam/ZelBinaryImport.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyProgressManager.h"

namespace
{

void ShowNoImagesToInsert(bool showMessages)
{
    if (showMessages)
        ShowMessageBox(3, "Zel", juce::String(Translate(L"There are no images to insert.").c_str()));
}

bool IsExistingFile(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(path), error);
}

} // namespace

VyDAMImageProcess::VyDAMImageProcess(const KelDocument& document) : document_(document) {}

bool VyDAMImageProcess::Process(bool showMessages)
{
    framesWithIds_.clear();
    recordsByLinkKey_.clear();
    imagesOffered_.clear();
    std::set<int> checkedOutEis;
    document_.GetContentCheckedOutEis(checkedOutEis);

    std::vector<KelPageItem> items;
    document_.GetPageItems(items, true, false, true, true);
    std::vector<KelPageItem> candidates;
    std::vector<int> assetIds;
    std::set<int> seenAssetIds;
    for (const KelPageItem& item : items) {
        if (!item.IsGraphicFrame() || item.IsImageEmbedded())
            continue;
        const int assetId = item.GetBinaryId();
        if (assetId > 0) {
            if (seenAssetIds.insert(assetId).second)
                assetIds.push_back(assetId);
            framesWithIds_.push_back(item);
        }
        const int eiId = item.GetEiId();
        if ((eiId != 0 && checkedOutEis.count(eiId) == 0) || assetId != 0)
            continue;
        candidates.push_back(item);
    }
    if (candidates.empty())
        return true;

    std::map<std::wstring, int> assetsByLinkKey;
    if (!assetIds.empty())
        ConfirmAssets(assetIds, assetsByLinkKey);
    for (const KelPageItem& frame : framesWithIds_)
        if (checkedOutEis.count(frame.GetEiId()) > 0)
            candidates.push_back(frame);

    std::vector<KelPageItem> uploads;
    for (KelPageItem& candidate : candidates) {
        const std::wstring key = ZelBinariesToDAM::LinkKeyOf(candidate);
        const auto asset = key.empty() ? assetsByLinkKey.end() : assetsByLinkKey.find(key);
        if (asset != assetsByLinkKey.end())
            candidate.SetBinaryId(asset->second);
        else
            uploads.push_back(candidate);
    }
    if (uploads.empty()) {
        ShowNoImagesToInsert(showMessages);
        return true;
    }

    CollectRecords(uploads);
    if (recordsByLinkKey_.empty()) {
        ShowNoImagesToInsert(showMessages);
        return true;
    }

    InsertImagesDialogComp dialog(imagesOffered_);
    if (RunModalDialog(dialog, std::wstring(), false) != 1)
        return false;
    imagesOffered_ = dialog.GetRecords();
    ImportImages();
    return true;
}

void VyDAMImageProcess::ConfirmAssets(const std::vector<int>& assetIds, std::map<std::wstring, int>& assetsByLinkKey)
{
    SCCheckBinaryExist command;
    for (const int assetId : assetIds)
        command.AddIntParam0(assetId);
    ZelServerCall call;
    if (!call.Execute(command))
        return;
    std::map<int, std::vector<std::size_t>> framesByAssetId;
    for (std::size_t frame = 0; frame < framesWithIds_.size(); ++frame)
        framesByAssetId[framesWithIds_[frame].GetBinaryId()].push_back(frame);
    std::set<int> confirmedIds;
    for (int index = 0; index < command.GetBinaryCount(); ++index) {
        const int existing = command.GetBinaryId(index);
        if (existing == 0)
            continue;
        const auto frames = framesByAssetId.find(existing);
        if (frames == framesByAssetId.end())
            continue;
        for (const std::size_t frame : frames->second)
            if (const std::wstring key = ZelBinariesToDAM::LinkKeyOf(framesWithIds_[frame]); !key.empty())
                assetsByLinkKey[key] = existing;
        confirmedIds.insert(existing);
        framesByAssetId.erase(frames);
    }
    std::erase_if(framesWithIds_,
                  [&confirmedIds](const KelPageItem& frame) { return confirmedIds.count(frame.GetBinaryId()) > 0; });
}

void VyDAMImageProcess::CollectRecords(const std::vector<KelPageItem>& uploads)
{
    for (const KelPageItem& frame : uploads) {
        ZelBinariesToDAM record;
        record.Fill(document_, frame);
        if (!IsExistingFile(record.filePath))
            continue;
        if (recordsByLinkKey_.count(record.linkKey) == 0)
            imagesOffered_.push_back(record);
        recordsByLinkKey_.emplace(record.linkKey, record);
    }
}

void VyDAMImageProcess::ImportImages()
{
    VyProgressManager::StartTask(Translate(L"DAM import"), static_cast<int>(imagesOffered_.size()), true, false);
    for (std::size_t index = 0; index < imagesOffered_.size(); ++index) {
        ZelBinariesToDAM& record = imagesOffered_[index];
        VyProgressManager::SetTaskPosition(static_cast<int>(index));
        VyProgressManager::SetTaskStatus(L"Importing file " + record.fileName);
        int assetId = record.choice;
        if (record.choice == 1)
            assetId = ImportFileAsBinary(record.fileName, record.filePath, record.binaryType, 0, true, 0, 0, 0);
        else if (record.choice != -1)
            assetId = 0;
        const auto [first, last] = recordsByLinkKey_.equal_range(record.linkKey);
        for (auto same = first; same != last; ++same)
            same->second.frame.SetBinaryId(assetId);
        // A failed import leaves 0: the image is offered again at the next upload.
        if (record.mandatory && assetId <= 0)
            VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"mandatory image not imported: \"{}\"",
                                                 record.fileName);
    }
    VyProgressManager::EndAll();
}
