#include "ui/toolkit/VyPDFEngine.h"

#include "common/VyFileUtils.h"
#include "common/VyScopedCLocale.h"
#include "common/VyTextUtils.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cassert>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The resource store's limit: decoded images and fonts beyond it are evicted.
constexpr size_t kStoreLimit = 256u << 20;

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == L'/')
        return folder + name;
    return folder + L'/' + name;
}

// Copies a BGRA pixmap into an ARGB image (whose memory order is B, G, R, A on little-endian
// machines) row by row and draws it at (left, top). False when JUCE cannot allocate the image.
bool DrawPixmap(fz_context* ctx, const fz_pixmap* pixmap, juce::Graphics& graphics, int left, int top) noexcept
{
    try {
        const int width = fz_pixmap_width(ctx, pixmap);
        const int height = fz_pixmap_height(ctx, pixmap);
        const int components = fz_pixmap_components(ctx, pixmap);
        const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
        const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
        assert(components == 4 && "the page pixmap is BGR with alpha");

        juce::Image image(juce::Image::ARGB, width, height, true);
        {
            juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
            assert(bitmap.pixelStride == components && "ARGB images hold four bytes a pixel");
            const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
            for (int row = 0; row < height; ++row)
                std::memcpy(bitmap.getLinePointer(row), samples + row * stride, rowBytes);
        }
        const juce::Graphics::ScopedSaveState savedState(graphics);
        graphics.setOpacity(1.0f);
        graphics.drawImageAt(image, left, top, false);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

VyPDFEngine::VyPDFEngine() : context_(fz_new_context(nullptr, nullptr, kStoreLimit)) {}

VyPDFEngine::~VyPDFEngine()
{
    try {
        Close();
    } catch (...) {
        // A file that could not be tested for removal is left behind.
    }
    fz_drop_context(context_);
}

void VyPDFEngine::SetFolder(const std::wstring& folder)
{
    folder_ = folder;
}

void VyPDFEngine::SetZoom(double horizontal, double vertical)
{
    zoomX_ = horizontal;
    zoomY_ = vertical;
}

bool VyPDFEngine::Open(const std::wstring& fileName, bool deleteOnClose)
{
    Close();
    deleteOnClose_ = deleteOnClose;
    if (context_ == nullptr)
        return false;

    const VyScopedCLocale cLocale;
    fileName_ = fileName;
    const std::string path = GetFullPathUtf8(fileName);
    if (path.empty() || !PathExists(std::filesystem::path(path)))
        return false;

    fz_context* ctx = context_;
    bool opened = true;
    fz_try(ctx)
    {
        document_ = pdf_open_document(ctx, path.c_str());
        open_ = true;
        pageCount_ = pdf_count_pages(ctx, document_);
    }
    fz_catch(ctx)
    {
        opened = false;
    }
    if (!opened) {
        pageCount_ = 0;
        return false;
    }
    try {
        pages_.assign(static_cast<std::size_t>(pageCount_), nullptr);
        displayLists_.assign(static_cast<std::size_t>(pageCount_), nullptr);
    } catch (const std::bad_alloc&) {
        pages_.clear();
        displayLists_.clear();
        return false;
    }
    return true;
}

void VyPDFEngine::Close()
{
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        fz_drop_display_list(context_, displayLists_[i]);
        if (pages_[i] != nullptr)
            fz_drop_page(context_, &pages_[i]->super);
    }
    std::vector<pdf_page*>().swap(pages_);
    std::vector<fz_display_list*>().swap(displayLists_);
    pdf_drop_document(context_, document_);
    document_ = nullptr;
    pageCount_ = 0;

    const bool wasOpen = open_;
    open_ = false;
    if (!wasOpen || !deleteOnClose_)
        return;
    const std::string path = GetFullPathUtf8(fileName_);
    if (path.empty() || !PathExists(std::filesystem::path(path)))
        return;
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(path), ignored);
}

int VyPDFEngine::GetPageCount() const
{
    return open_ ? pageCount_ : 0;
}

pdf_page* VyPDFEngine::GetPage(int pageNumber, fz_display_list*& displayList)
{
    displayList = nullptr;
    if (!open_ || pageNumber < 1 || pageNumber > pageCount_ || pages_.empty())
        return nullptr;
    const auto index = static_cast<std::size_t>(pageNumber - 1);
    if (pages_[index] != nullptr) {
        displayList = displayLists_[index];
        return pages_[index];
    }

    const VyScopedCLocale cLocale;
    fz_context* ctx = context_;
    pdf_page* page = nullptr;
    fz_display_list* list = nullptr;
    fz_device* device = nullptr;
    bool loaded = true;
    fz_var(page);
    fz_var(list);
    fz_var(device);
    fz_try(ctx)
    {
        page = pdf_load_page(ctx, document_, pageNumber - 1);
        const fz_rect bounds = pdf_bound_page(ctx, page);
        list = fz_new_display_list(ctx, bounds);
        device = fz_new_list_device(ctx, list);
        pdf_run_page(ctx, page, device, fz_identity, nullptr);
        fz_close_device(ctx, device);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, device);
    }
    fz_catch(ctx)
    {
        loaded = false;
    }
    if (!loaded) {
        fz_drop_display_list(ctx, list);
        if (page != nullptr)
            fz_drop_page(ctx, &page->super);
        return nullptr;
    }
    pages_[index] = page;
    displayLists_[index] = list;
    displayList = list;
    return page;
}

void VyPDFEngine::GetPageSize(int pageNumber, double& width, double& height)
{
    width = 0;
    height = 0;
    fz_display_list* list = nullptr;
    pdf_page* page = GetPage(pageNumber, list);
    if (page == nullptr)
        return;
    fz_context* ctx = context_;
    fz_rect bounds = fz_empty_rect;
    bool measured = true;
    fz_try(ctx)
    {
        bounds = pdf_bound_page(ctx, page);
    }
    fz_catch(ctx)
    {
        measured = false;
    }
    if (!measured)
        return;
    width = std::abs(static_cast<double>(bounds.x1) - bounds.x0);
    height = std::abs(static_cast<double>(bounds.y1) - bounds.y0);
}

void VyPDFEngine::GetScaledPageSize(int pageNumber, double& width, double& height)
{
    GetPageSize(pageNumber, width, height);
    width *= zoomX_;
    height *= zoomY_;
}

bool VyPDFEngine::Render(juce::Graphics& graphics, int x, int y, const juce::Rectangle<int>& clip, int pageNumber)
{
    fz_display_list* list = nullptr;
    pdf_page* page = GetPage(pageNumber, list);
    if (page == nullptr || list == nullptr)
        return false;

    fz_context* ctx = context_;
    const fz_irect clipBox = fz_make_irect(clip.getX(), clip.getY(), clip.getRight(), clip.getBottom());
    const float zoomX = static_cast<float>(zoomX_);
    const float zoomY = static_cast<float>(zoomY_);
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    fz_irect box = fz_empty_irect;
    bool rendered = true;
    fz_var(pixmap);
    fz_var(device);
    fz_var(box);
    fz_try(ctx)
    {
        const fz_rect bounds = pdf_bound_page(ctx, page);
        const fz_matrix transform = fz_pre_scale(fz_pre_translate(fz_identity, 0, bounds.y0), zoomX, zoomY);
        box = fz_round_rect(fz_transform_rect(bounds, transform));
        box = fz_translate_irect(fz_intersect_irect(fz_translate_irect(box, x, y), clipBox), -x, -y);
        if (!fz_is_empty_irect(box)) {
            pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), box, nullptr, 1);
            fz_clear_pixmap_with_value(ctx, pixmap, 255);
            device = fz_new_draw_device(ctx, fz_identity, pixmap);
            fz_cookie cookie = {};
            fz_run_display_list(ctx, list, device, transform, fz_infinite_rect, &cookie);
            fz_close_device(ctx, device);
        }
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, device);
    }
    fz_catch(ctx)
    {
        rendered = false;
    }
    if (!rendered) {
        fz_drop_pixmap(ctx, pixmap);
        return false;
    }
    if (pixmap == nullptr)
        return true;
    const bool drawn = DrawPixmap(ctx, pixmap, graphics, x + box.x0, y + box.y0);
    fz_drop_pixmap(ctx, pixmap);
    return drawn;
}

std::wstring VyPDFEngine::GetFullPath() const
{
    return JoinPath(folder_, fileName_);
}

std::string VyPDFEngine::GetFullPathUtf8(const std::wstring& fileName) const
{
    try {
        return Utf16ToUtf8(JoinPath(folder_, fileName));
    } catch (const std::exception&) {
        return {};
    }
}
