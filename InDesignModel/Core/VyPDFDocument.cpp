#include "InDesignModel/Core/VyPDFDocument.h"

#include "common/VyFileUtils.h"
#include "common/VyMuPdfTry.h"
#include "common/VyScopedCLocale.h"
#include "common/VyTextUtils.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <exception>
#include <filesystem>
#include <optional>

namespace {

// The page dictionary entries copied to an appended page, in this order.
pdf_obj* const kCopiedPageKeys[] = {PDF_NAME(Contents), PDF_NAME(Resources), PDF_NAME(MediaBox),
                                    PDF_NAME(CropBox),  PDF_NAME(BleedBox),  PDF_NAME(TrimBox),
                                    PDF_NAME(ArtBox),   PDF_NAME(Rotate),    PDF_NAME(UserUnit)};

// The UTF-8 path of an existing file; nothing when the path cannot be converted or nothing exists
// there.
std::optional<std::string> ExistingPath(const std::wstring& path)
{
    std::string utf8;
    try {
        utf8 = Utf16ToUtf8(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (utf8.empty() || !PathExists(std::filesystem::path(utf8)))
        return std::nullopt;
    return utf8;
}

// Appends a decimal label range { /S /D /St start } at the page number to the number array.
void PushDecimalLabel(fz_context* ctx, pdf_obj* nums, int page, int start)
{
    pdf_array_push_int(ctx, nums, page);
    pdf_obj* label = pdf_array_push_dict(ctx, nums, 2);
    pdf_dict_put(ctx, label, PDF_NAME(S), PDF_NAME(D));
    pdf_dict_puts_drop(ctx, label, "St", pdf_new_int(ctx, start));
}

// The label dictionary that covers the page index in a number array: the one after the last
// integer entry not above the index; null when none does.
pdf_obj* LabelFor(fz_context* ctx, pdf_obj* nums, int pageIndex)
{
    pdf_obj* candidate = nullptr;
    const int length = pdf_array_len(ctx, nums);
    for (int i = 0; i < length; ++i) {
        pdf_obj* entry = pdf_array_get(ctx, nums, i);
        if (!pdf_is_int(ctx, entry))
            continue;
        if (pdf_to_int(ctx, entry) > pageIndex)
            break;
        candidate = pdf_array_get(ctx, nums, i + 1);
    }
    return pdf_is_dict(ctx, candidate) ? candidate : nullptr;
}

// Shortens the number array back to the length it had; a failure to do so leaves it as it is.
void TruncateLabels(fz_context* ctx, pdf_obj* nums, int length) noexcept
{
    fz_try(ctx)
    {
        for (int last = pdf_array_len(ctx, nums) - 1; last >= length; --last)
            pdf_array_delete(ctx, nums, last);
    }
    fz_catch(ctx)
    {
    }
}

} // namespace

VyPDFDocument::VyPDFDocument() : context_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {}

VyPDFDocument::~VyPDFDocument()
{
    Close();
    fz_drop_context(context_);
}

void VyPDFDocument::Close()
{
    if (document_ != nullptr)
        pdf_drop_document(context_, document_);
    document_ = nullptr;
}

bool VyPDFDocument::Open(const std::wstring& path)
{
    Close();
    if (context_ == nullptr)
        return false;
    const VyScopedCLocale cLocale;
    const std::optional<std::string> utf8 = ExistingPath(path);
    if (!utf8)
        return false;
    const char* file = utf8->c_str();
    pdf_document* opened = nullptr;
    VyMuPdfTry(context_, [&](fz_context* ctx) { opened = pdf_open_document(ctx, file); });
    document_ = opened;
    return document_ != nullptr;
}

bool VyPDFDocument::AppendPage(const std::wstring& sourcePath, int pageIndex)
{
    if (document_ == nullptr)
        return false;
    const VyScopedCLocale cLocale;
    const std::optional<std::string> utf8 = ExistingPath(sourcePath);
    if (!utf8)
        return false;
    fz_context* ctx = context_;
    pdf_document* target = document_;
    const char* sourceFile = utf8->c_str();
    pdf_document* source = nullptr;
    pdf_graft_map* graft = nullptr;
    pdf_obj* page = nullptr;
    pdf_obj* pageRef = nullptr;
    pdf_obj* nums = nullptr;
    int labelEntries = 0;
    bool appended = false;
    fz_var(nums);
    fz_var(labelEntries);
    fz_var(source);
    fz_var(graft);
    fz_var(page);
    fz_var(pageRef);
    fz_var(appended);
    fz_try(ctx)
    {
        source = pdf_open_document(ctx, sourceFile);
        graft = pdf_new_graft_map(ctx, target);
        const int position = pdf_count_pages(ctx, target);

        // This document's label ranges; made, as one decimal range from 1, when it has none.
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, target), PDF_NAME(Root));
        pdf_obj* labels = pdf_dict_gets(ctx, root, "PageLabels");
        nums = pdf_dict_get(ctx, labels, PDF_NAME(Nums));
        if (nums == nullptr) {
            if (labels == nullptr) {
                labels = pdf_new_dict(ctx, target, 1);
                pdf_dict_puts_drop(ctx, root, "PageLabels", labels); // the root keeps it alive
            }
            nums = pdf_dict_put_array(ctx, labels, PDF_NAME(Nums), 2);
            PushDecimalLabel(ctx, nums, 0, 1);
        }
        // A failure from here on takes the new page's label back out: a label kept for a page that
        // never came would label the next appended page twice.
        labelEntries = pdf_array_len(ctx, nums);

        // The source's label of the page, or a decimal one when it has no labels at all.
        pdf_obj* sourceRoot = pdf_dict_get(ctx, pdf_trailer(ctx, source), PDF_NAME(Root));
        pdf_obj* sourceLabels = pdf_dict_gets(ctx, sourceRoot, "PageLabels");
        pdf_obj* sourceNums = pdf_dict_get(ctx, sourceLabels, PDF_NAME(Nums));
        if (sourceNums != nullptr) {
            if (pdf_obj* label = LabelFor(ctx, sourceNums, pageIndex)) {
                pdf_array_push_int(ctx, nums, position);
                pdf_array_push_drop(ctx, nums, pdf_graft_mapped_object(ctx, graft, label));
            }
        } else if (sourceLabels == nullptr) {
            PushDecimalLabel(ctx, nums, position, pageIndex + 1);
        }

        pdf_obj* sourcePage = pdf_lookup_page_obj(ctx, source, pageIndex);
        // A page tree entry the library had to repair away is no page: an empty one is not added.
        if (!pdf_is_dict(ctx, sourcePage))
            fz_throw(ctx, FZ_ERROR_GENERIC, "page %d of the source is missing", pageIndex);
        page = pdf_new_dict(ctx, target, 4);
        pdf_dict_put(ctx, page, PDF_NAME(Type), PDF_NAME(Page));
        for (pdf_obj* key : kCopiedPageKeys) {
            if (pdf_obj* value = pdf_dict_get(ctx, sourcePage, key))
                pdf_dict_put_drop(ctx, page, key, pdf_graft_mapped_object(ctx, graft, value));
        }
        pageRef = pdf_add_object(ctx, target, page);
        pdf_insert_page(ctx, target, position, pageRef);
        appended = true;
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, pageRef);
        pdf_drop_obj(ctx, page);
        pdf_drop_graft_map(ctx, graft);
        pdf_drop_document(ctx, source);
    }
    fz_catch(ctx)
    {
        appended = false;
        if (nums != nullptr)
            TruncateLabels(ctx, nums, labelEntries);
    }
    return appended;
}

int VyPDFDocument::CountSourcePages(const std::string& utf8Path) const
{
    const char* file = utf8Path.c_str();
    pdf_document* source = nullptr;
    int count = -1;
    const bool counted = VyMuPdfTry(
        context_,
        [&](fz_context* ctx) {
            source = pdf_open_document(ctx, file);
            count = pdf_count_pages(ctx, source);
        },
        [&](fz_context* ctx) { pdf_drop_document(ctx, source); });
    return counted ? count : -1;
}

bool VyPDFDocument::AppendPages(const std::wstring& sourcePath, bool)
{
    if (document_ == nullptr)
        return false;
    int count = -1;
    {
        const VyScopedCLocale cLocale;
        const std::optional<std::string> utf8 = ExistingPath(sourcePath);
        if (!utf8)
            return false;
        count = CountSourcePages(*utf8);
    }
    if (count < 0)
        return false;
    for (int index = 0; index < count; ++index) {
        if (!AppendPage(sourcePath, index))
            return false;
    }
    return true;
}

bool VyPDFDocument::Save(const std::wstring& path)
{
    errorText_.clear();
    if (document_ == nullptr)
        return false;
    const VyScopedCLocale cLocale;
    std::string utf8;
    try {
        utf8 = Utf16ToUtf8(path);
    } catch (const std::exception&) {
        return false;
    }
    fz_context* ctx = context_;
    pdf_document* document = document_;
    const char* file = utf8.c_str();
    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 3;
    if (VyMuPdfTry(ctx, [&](fz_context* c) { pdf_save_document(c, document, file, &options); }))
        return true;
    errorText_ = fz_caught_message(ctx);
    return false;
}

int VyPDFDocument::GetPageCount() const
{
    if (document_ == nullptr)
        return 0;
    pdf_document* document = document_;
    int count = 0;
    return VyMuPdfTry(context_, [&](fz_context* ctx) { count = pdf_count_pages(ctx, document); }) ? count : 0;
}
