#include "ui/toolkit/VyPDFEngine.h"

#include "common/VyFileUtils.h"
#include "common/VyMuPdfTry.h"
#include "common/VyScopedCLocale.h"
#include "common/VyTextUtils.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cassert>
#include <cstring>
#include <filesystem>
#include <optional>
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

// Draws the list into the pixels (the box's size, rows lineStride bytes apart) over opaque white;
// false when MuPDF fails. The memory order of JUCE's pixels on this platform is MuPDF's BGR: B, G,
// R for an RGB image, B, G, R, A premultiplied for an ARGB one, which is MuPDF's BGR pixmap with
// alpha. The page is drawn straight into those pixels.
bool DrawInto(fz_context* ctx, fz_display_list* list, const fz_matrix& transform, const fz_irect& box,
              unsigned char* pixels, int lineStride, bool alpha) noexcept
{
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    return VyMuPdfTry(
        ctx,
        [&](fz_context* c) {
            pixmap = fz_new_pixmap_with_data(c, fz_device_bgr(c), box.x1 - box.x0, box.y1 - box.y0, nullptr,
                                             alpha ? 1 : 0, lineStride, pixels);
            pixmap->x = box.x0;
            pixmap->y = box.y0;
            fz_clear_pixmap_with_value(c, pixmap, 255);
            device = fz_new_draw_device(c, fz_identity, pixmap);
            fz_cookie cookie = {};
            fz_run_display_list(c, list, device, transform, fz_infinite_rect, &cookie);
            fz_close_device(c, device);
        },
        [&](fz_context* c) {
            fz_drop_device(c, device);
            fz_drop_pixmap(c, pixmap);
        });
}

// Where a graphics context draws when it draws into an image in memory, unscaled and clipped to one
// rectangle: the image, the device position of the context's origin and the clip in device
// pixels. JUCE keeps this in the software renderer's current state, which it does not offer; it is
// read through the renderer's own class.
struct MemoryTarget {
    juce::Image image;
    juce::Point<int> origin;
    juce::Rectangle<int> clip;
};

class SoftwareRendererState : public juce::LowLevelGraphicsSoftwareRenderer {
public:
    // Nothing when the context is another kind, transformed beyond a translation, clipped to more
    // than one rectangle or to a shape, or its image is neither RGB nor ARGB.
    static std::optional<MemoryTarget> Find(juce::Graphics& graphics)
    {
        using State = juce::RenderingHelpers::SoftwareRendererSavedState;
        using Rectangles = juce::RenderingHelpers::ClipRegions<State>::RectangleListRegion;
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&graphics.getInternalContext());
        if (renderer == nullptr)
            return std::nullopt;
        const State* state = (renderer->*(&SoftwareRendererState::stack)).operator->();
        if (state == nullptr || !state->transform.isOnlyTranslated || !state->image.isValid())
            return std::nullopt;
        const juce::Image::PixelFormat format = state->image.getFormat();
        if (format != juce::Image::RGB && format != juce::Image::ARGB)
            return std::nullopt;
        MemoryTarget target{state->image, state->transform.offset, {}};
        if (state->clip == nullptr)
            return target; // Clipped to nothing: nothing is drawn.
        const auto* rectangles = dynamic_cast<const Rectangles*>(state->clip.get());
        if (rectangles == nullptr || rectangles->clip.getNumRectangles() > 1)
            return std::nullopt;
        target.clip = rectangles->clip.getBounds();
        return target;
    }
};

} // namespace} // namespace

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

    const char* file = path.c_str();
    const bool opened = VyMuPdfTry(context_, [&](fz_context* ctx) {
        document_ = pdf_open_document(ctx, file);
        open_ = true;
        pageCount_ = pdf_count_pages(ctx, document_);
    });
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
    canvas_ = {};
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
    const bool loaded = VyMuPdfTry(
        ctx,
        [&](fz_context* c) {
            page = pdf_load_page(c, document_, pageNumber - 1);
            const fz_rect bounds = pdf_bound_page(c, page);
            list = fz_new_display_list(c, bounds);
            device = fz_new_list_device(c, list);
            pdf_run_page(c, page, device, fz_identity, nullptr);
            fz_close_device(c, device);
        },
        [&](fz_context* c) { fz_drop_device(c, device); });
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
    fz_rect bounds = fz_empty_rect;
    if (!VyMuPdfTry(context_, [&](fz_context* ctx) { bounds = pdf_bound_page(ctx, page); }))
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
    fz_matrix transform = fz_identity;
    fz_irect box = fz_empty_irect;
    const bool measured = VyMuPdfTry(ctx, [&](fz_context* c) {
        const fz_rect bounds = pdf_bound_page(c, page);
        transform = fz_pre_scale(fz_pre_translate(fz_identity, 0, bounds.y0), zoomX, zoomY);
        box = fz_round_rect(fz_transform_rect(bounds, transform));
        box = fz_translate_irect(fz_intersect_irect(fz_translate_irect(box, x, y), clipBox), -x, -y);
    });
    if (!measured)
        return false;
    if (fz_is_empty_irect(box))
        return true;
    try {
        // Straight into the target's pixels where the context draws into an image in memory.
        if (const std::optional<MemoryTarget> target = SoftwareRendererState::Find(graphics)) {
            const juce::Point<int> pageOrigin = target->origin + juce::Point<int>(x, y);
            const juce::Rectangle<int> area =
                juce::Rectangle<int>(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0)
                    .translated(pageOrigin.x, pageOrigin.y)
                    .getIntersection(target->clip)
                    .getIntersection(target->image.getBounds());
            if (area.isEmpty())
                return true;
            juce::Image image = target->image;
            const juce::Image::BitmapData bitmap(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                                 juce::Image::BitmapData::writeOnly);
            const bool alpha = bitmap.pixelFormat == juce::Image::ARGB;
            assert(bitmap.pixelStride == (alpha ? 4 : 3) && "RGB pixels are three bytes, ARGB four");
            const fz_irect drawn = fz_make_irect(area.getX() - pageOrigin.x, area.getY() - pageOrigin.y,
                                                 area.getRight() - pageOrigin.x, area.getBottom() - pageOrigin.y);
            return DrawInto(ctx, list, transform, drawn, bitmap.data, bitmap.lineStride, alpha);
        }
        const int width = box.x1 - box.x0;
        const int height = box.y1 - box.y0;
        // Any other context gets an image of the page drawn in: the canvas of the last such render
        // is reused when the size matches and nobody else holds it.
        if (!canvas_.isValid() || canvas_.getWidth() != width || canvas_.getHeight() != height ||
            canvas_.getReferenceCount() > 1)
            canvas_ = juce::Image(juce::Image::RGB, width, height, false);
        {
            juce::Image::BitmapData bitmap(canvas_, juce::Image::BitmapData::writeOnly);
            assert(bitmap.pixelStride == 3 && "RGB images hold three bytes a pixel");
            if (!DrawInto(ctx, list, transform, box, bitmap.data, bitmap.lineStride, false))
                return false;
        }
        const juce::Graphics::ScopedSaveState savedState(graphics);
        graphics.setOpacity(1.0f);
        graphics.drawImageAt(canvas_, x + box.x0, y + box.y0, false);
        return true;
    } catch (...) {
        canvas_ = {};
        return false;
    }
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
