// ZelDocFromServer's page preview PDFs of a check-in and the merged preview PDF of a document.

#include "commonZi/ContentManager/ZelDocFromServer.h"

#include "InDesignModel/Core/VyPDFDocument.h"
#include "common/SCErrorTypes.h"
#include "common/VyFile.h"
#include "common/VyLogger.h"
#include "common/VyPDFOptimizer.h"
#include "common/VySoapException.h"
#include "common/VyTextUtils.h"
#include "common/VyUserRepository.h"
#include "commonZi/ContentManager/ThrowFailedCommand.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonclient/Presets/VyPresetSync.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPagePrintPreset.h"
#include "soap/Commands/SCPutDocument.h"
#include "soap/Commands/SCUploadDocumentPreview.h"
#include "soap/Commands/SDPagePreviewInfo.h"
#include "soapH.h"

#include <filesystem>
#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// Sent in field 5 of the low-resolution record, where the record of the page PDF carries the
// caller's kind.
constexpr int kLowResolutionKind = 3;
constexpr const char* kPreviewAttachmentType = "PrevioPDF";
constexpr const char* kPreviewFileType = "PDF";
constexpr int kPreviewReadBinary = VyFile::kRead | VyFile::kBinary;

std::filesystem::path PreviewPdfFolder()
{
    const KelRepositorioLocal repository = UserRepository();
    return std::filesystem::path(repository.GetPDFPath());
}

// The last component of the caller's base path without its extension.
std::wstring PreviewBaseName(const std::wstring& basePath)
{
    // "/work/Issue.indd" gives "Issue". A path ending in a separator, "/data/pdf/", has no file
    // name, so its parent "/data/pdf" is used and gives "pdf"; MakeDocumentPreviewToUser passes
    // such a folder as its base.
    std::filesystem::path base(basePath);
    if (!base.has_filename())
        base = base.parent_path();
    return base.stem().wstring();
}

// The name in the PDF folder, any extension of the assembled name replaced by ".pdf".
std::wstring PreviewPdfPath(const std::wstring& name)
{
    std::filesystem::path path = PreviewPdfFolder() / name;
    path.replace_extension(L".pdf");
    return path.wstring();
}

// The cause a PDF library or the host gave, or `otherwise` when it gave none.
std::wstring FailureCause(const std::wstring& cause, const wchar_t* otherwise)
{
    return cause.empty() ? std::wstring(otherwise) : cause;
}

std::wstring FailureCause(const std::string& cause, const wchar_t* otherwise)
{
    // This runs while an error message is being built. Text that cannot be converted must not
    // replace the failure being reported, so the fallback wording is used.
    try {
        return FailureCause(Utf8ToUtf16(cause), otherwise);
    } catch (const std::exception&) {
        return otherwise;
    }
}

// A PDF that was not made whole: nothing of it stays behind.
void RemovePartialFile(const std::filesystem::path& path)
{
    // The error_code overload reports a failed removal without throwing, so the caller goes on to
    // raise the failure that matters. A file that was not there counts as no error.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::unique_ptr<VyFile> PreviewFile(const std::wstring& path)
{
    // The caller owns the returned file: AddPagePreview releases it to a record,
    // MakeDocumentPreviewToUser moves it into the upload command.
    auto file = std::make_unique<VyFile>(path, kPreviewReadBinary, false);
    file->SetFileType(kPreviewFileType);
    return file;
}

}  // namespace

std::wstring ZelDocFromServer::MakePagePreviewPdf(const std::wstring& basePath, const KelPage& page,
                                                  const std::wstring& presetName, const std::wstring& text,
                                                  double& width, double& height, int presetId, bool extraPreset,
                                                  std::wstring* failure) const
{
    const int userId = ZelLoginData::GetInstance().GetUserId();
    // User 7 and page 31 under base "Issue" give "Issue_7_31.pdf"; as an extra preset with id 4
    // the name becomes "Issue_7_31OP_(P4).pdf". The preset id enters the name only in the extra
    // case, which keeps that PDF from overwriting the page's ordinary one.
    std::wstring name = PreviewBaseName(basePath) + fmt::format(L"_{:d}_{:d}", userId, page.GetPageId());
    if (extraPreset)
        name += fmt::format(L"OP_(P{:d})", presetId);
    const std::wstring path = PreviewPdfPath(name);
    const std::wstring preset = presetName.empty() ? VyPresetSync::GetDefaultPresetName() : presetName;
    // An empty path is the sign of failure, with the cause left in the caller's string. Both
    // callers test for it before they use the path.
    if (!page.ExportPdf(path, preset, width, height, nullptr, text, failure))
        return {};
    return path;
}

void ZelDocFromServer::AddPagePreview(SCPutDocument& put, const std::wstring& basePath, int documentId, int kind,
                                      const KelPage& page, int presetId, const std::wstring& presetName,
                                      const std::wstring& text, bool extraPreset)
{
    double width = 0;
    double height = 0;
    std::wstring failure;
    const std::wstring path =
        MakePagePreviewPdf(basePath, page, presetName, text, width, height, presetId, extraPreset, &failure);
    if (path.empty()) {
        // A check-in without one of its page PDFs would read as a success to the server: the
        // check-in ends here, before the put request, with the cause the export gave.
        const std::wstring reason = FailureCause(failure, L"the export failed");
        // Everything below needs the path, so the code counts on this call not returning.
        ThrowSoapException(VySoapException(
            ERR_INDESIGN, fmt::format(L"Page preview PDF not made: page {:d}, preset {:d} \"{}\": {}", page.GetPageId(),
                                      presetId, presetName, reason)));
    }
    // The sizes travel as whole hundredths and the cast cuts off the rest: 595.276 becomes 59527.
    const int scaledWidth = static_cast<int>(width * 100);
    const int scaledHeight = static_cast<int>(height * 100);
    SDPagePreviewInfo record;
    record.SetIntField1(documentId);
    record.SetIntField0(page.GetPageId());
    record.SetIntField5(kind);
    record.SetIntField6(presetId);
    // The raw pointer passes ownership to the record; nothing here deletes the file object
    // afterwards.
    record.SetAttachedFileField2(PreviewFile(path).release(), kPreviewAttachmentType);
    record.SetIntField3(scaledWidth);
    record.SetIntField4(scaledHeight);
    put.AddPagePreview(record);
    // Noted before the optimizer runs, so that DeletePreviewFiles still finds the page PDF when
    // the low-resolution copy fails and the method ends by exception.
    previewFiles_.push_back(path);

    const int setting = ZelLoginData::GetInstance().GetPdfOptimizerSetting();
    // Setting 0 means no low-resolution copy is wanted, and an extra preset gets none whatever the
    // setting.
    if (extraPreset || setting == 0)
        return;
    std::filesystem::path copy(path);
    // The copy lies beside its source: "Issue_7_31.pdf" leads to "Issue_7_31LR.pdf".
    copy.replace_filename(copy.stem().wstring() + L"LR" + copy.extension().wstring());
    VyPDFOptimizer optimizer(setting, setting);
    optimizer.SetQuality(setting);
    const bool opened = optimizer.Open(path);
    // Optimize is called only on a PDF that opened; the kept result tells the two causes apart in
    // the message.
    if (!opened || !optimizer.Optimize(copy.wstring())) {
        // The server asked for the copy: a check-in without it would read as a success. Nothing of
        // a copy cut short (a full disk) stays.
        const std::wstring reason =
            opened ? FailureCause(optimizer.GetErrorText(), L"it could not be written") : L"its page PDF cannot be read";
        // The error text has been read by now, so the optimizer can be closed. Closing comes
        // before the removal because Windows can refuse to delete a file that is still open. The
        // copy is not yet in previewFiles_, so it has to be removed here.
        optimizer.Close();
        RemovePartialFile(copy);
        ThrowSoapException(VySoapException(
            ERR_INDESIGN, fmt::format(L"Low-resolution preview PDF not made: page {:d}, preset {:d} \"{}\": {}",
                                      page.GetPageId(), presetId, presetName, reason)));
    }
    optimizer.Close();
    // The same fields as in the page record, with the page PDF's size reused since the copy shows
    // the same page; only the kind and the attached file differ.
    SDPagePreviewInfo lowResolution;
    lowResolution.SetIntField0(page.GetPageId());
    lowResolution.SetIntField1(documentId);
    lowResolution.SetIntField3(scaledWidth);
    lowResolution.SetIntField4(scaledHeight);
    lowResolution.SetIntField5(kLowResolutionKind);
    lowResolution.SetIntField6(presetId);
    lowResolution.SetAttachedFileField2(PreviewFile(copy.wstring()).release(), kPreviewAttachmentType);
    put.AddPagePreview(lowResolution);
    previewFiles_.push_back(copy.wstring());
}

void ZelDocFromServer::DeletePreviewFiles()
{
    for (const std::wstring& file : previewFiles_) {
        // A file that cannot be deleted does not stop the others. The list is cleared in any case,
        // so such a file is not tried again and a second call does nothing.
        std::error_code error;
        std::filesystem::remove(file, error);
    }
    previewFiles_.clear();
}

// Exports each wanted page as a PDF under the preset the server names for it, joins these in page
// order, then saves and uploads the result. A failure at any page ends the whole method, so no
// partial document is uploaded.
std::wstring ZelDocFromServer::MakeDocumentPreviewToUser(int documentId, int value)
{
    KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (!document.IsValid())
        ThrowSoapException(VySoapException(ERR_FICHERO_NO_EXISTE, fmt::format(L"Doc Id: {:d}", documentId)));
    // Earlier page PDFs and editor files go; the documents the command fetched stay known, so that
    // a failure after this still gives them back.
    DeleteKeptFiles();

    // The folder also serves as the base path of the page PDFs, so they take its last component as
    // their name: "/data/pdf" leads to "pdf_7_31.pdf".
    const std::wstring pdfFolder = PreviewPdfFolder().wstring();
    VyPDFDocument merged;
    std::vector<KelPage> pages;
    document.GetPages(pages);
    for (const KelPage& page : pages) {
        ZelServerCall call;
        SCGetPagePrintPreset preset;
        preset.SetIntParam0(page.GetPageId());
        preset.SetIntParam1(1);
        preset.SetIntParam2(0);
        preset.SetNonOwnedTransaction(nonOwnedTransaction_);
        // An id of 0 means no transaction was given, and the request's own field is then left
        // alone. The upload below follows the same rule, so both commands carry the same
        // transaction.
        if (transactionId_ != 0)
            preset.GetRequest()->mTransactionId = transactionId_;
        if (!call.Execute(preset, nullptr, false))
            ThrowFailedCommand(preset);
        const int presetId = preset.GetPresetId();
        // An empty filter lets every page through. With a filter of 4, a page whose preset is 6 is
        // skipped before anything is installed or exported for it.
        if (!presetFilter_.empty() && !presetFilter_.contains(presetId))
            continue;
        const std::wstring presetName = preset.GetPresetName();
        VyPresetSync sync;
        // The export is given only the preset's name, so the preset must be installed before the
        // page PDF is made.
        if (!sync.InstallPreset(presetId, presetName, preset.GetResultInt2()))
            ThrowSoapException(VySoapException(ERR_INDESIGN, sync.GetErrorText()));
        double width = 0;
        double height = 0;
        std::wstring failure;
        const std::wstring path = MakePagePreviewPdf(pdfFolder, page, presetName, preset.GetResultString5(), width,
                                                     height, presetId, false, &failure);
        if (path.empty())
            ThrowSoapException(VySoapException(
                ERR_ERROR_INTERNO, fmt::format(L"Document preview PDF not made: page {:d}, preset {:d} \"{}\": {}",
                                               page.GetPageId(), presetId, presetName,
                                               FailureCause(failure, L"the export failed"))));
        // Called before the join, so that a PDF that cannot be joined has been handed over too.
        AddMadeFile(path);
        // The first page that passes the filter opens the merged document and later ones are
        // appended. If page 31 is skipped, 32 opens it and 33 is appended.
        if (!(merged.IsOpen() ? merged.AppendPages(path, false) : merged.Open(path)))
            ThrowSoapException(VySoapException(
                ERR_ERROR_INTERNO,
                fmt::format(L"Document preview PDF not made: the PDF of page {:d} could not be joined", page.GetPageId())));
    }
    // No page passed the filter: there is nothing to upload.
    if (!merged.IsOpen())
        ThrowSoapException(VySoapException(
            ERR_ERROR_INTERNO, fmt::format(L"Document preview PDF not made: no page of document {:d} has a preset of "
                                           L"the command",
                                           documentId)));

    // The letters keep this name apart from those of the page PDFs: user 7 and document 120 give
    // "pdf_U7_D120.pdf", where a page has "pdf_7_31.pdf".
    const std::wstring previewPath =
        PreviewPdfPath(PreviewBaseName(pdfFolder) + fmt::format(L"_U{:d}_D{:d}", ZelLoginData::GetInstance().GetUserId(), documentId));
    if (!merged.Save(previewPath)) {
        // The cause is read first; then the partial file is removed, and only then is the failure
        // raised.
        const std::wstring reason = FailureCause(merged.GetErrorText(), L"it could not be written");
        RemovePartialFile(previewPath);
        ThrowSoapException(VySoapException(
            ERR_ERROR_INTERNO, fmt::format(L"Document preview PDF of document {:d} not saved: {}", documentId, reason)));
    }
    // The merged document lets go of its files before the saved one is taken up for the upload.
    merged.Close();

    ZelServerCall call;
    SCUploadDocumentPreview upload;
    std::unique_ptr<VyFile> file = PreviewFile(previewPath);
    // The merged PDF is not passed to AddMadeFile as the page PDFs are; its removal is tied to the
    // closing of this file object.
    file->SetDeleteOnClose(true);
    upload.SetPreviewFile(std::move(file), "DocumentPreview");
    upload.SetIntParam1(value);
    upload.SetNonOwnedTransaction(nonOwnedTransaction_);
    if (transactionId_ != 0)
        upload.GetRequest()->mTransactionId = transactionId_;
    if (!call.Execute(upload, nullptr, false))
        ThrowFailedCommand(upload);
    // Only the file name is returned, without the folder: "pdf_U7_D120.pdf".
    return std::filesystem::path(previewPath).filename().wstring();
}
