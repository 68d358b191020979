#include "ui/toolkit/VyPDFEngine.h"

#include "common/VyFileUtils.h"
#include "common/VyMuPdfTry.h"
#include "common/VyScopedCLocale.h"
#include "common/VyTextUtils.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

// What MuPDF holds for one engine, and the bounds of the step under way. A step ends early through
// its cookie, which MuPDF reads as it goes (at every operator of a content stream, every node of a
// display list it replays), whether it allocates or not: a watchdog thread aborts the cookie once
// the step's time is up, and Abort aborts it at once. MuPDF also allocates through the engine's
// context, whose allocator counts here: once the cookie is aborted every further allocation of the
// step fails, so that MuPDF unwinds with an error wherever it does not read the cookie; past the
// memory bound an allocation is refused (MuPDF then empties its store and tries again before it
// gives up). Used on the engine's thread, but for the cookie's abort, `aborted` and `timeUp`.
struct VyPDFEngine::Budget {
    std::size_t memoryLimit = 0;
    std::size_t used = 0;
    std::chrono::milliseconds stepTime{0};
    bool memoryRefused = false;
    fz_cookie cookie{};
    std::atomic<bool> aborted{false};
    std::atomic<bool> timeUp{false};
    Overrun overrun = Overrun::kNone;

    // The watchdog's: the step under way (counted, so that a late wake-up ends no later step) and
    // its deadline. The cookie's abort is set under the lock by every thread but MuPDF's.
    std::mutex lock;
    std::condition_variable wake;
    std::thread watchdog;
    bool stopping = false;
    bool inStep = false;
    unsigned step = 0;
    std::chrono::steady_clock::time_point deadline{};

    ~Budget()
    {
        {
            const std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        if (watchdog.joinable())
            watchdog.join();
    }

    // Whether MuPDF may have `extra` more bytes now.
    bool Allows(std::size_t extra)
    {
        if (aborted.load(std::memory_order_relaxed) || timeUp.load(std::memory_order_relaxed))
            return false;
        if (memoryLimit != 0 && (extra > memoryLimit || used > memoryLimit - extra)) {
            memoryRefused = true;
            return false;
        }
        return true;
    }

    // Ends the step under way from another thread. Under the lock.
    void AbortCookie() { std::atomic_ref<int>(cookie.abort).store(1, std::memory_order_relaxed); }
    // Whether the step's cookie was aborted (by MuPDF or another thread).
    bool CookieAborted() { return std::atomic_ref<int>(cookie.abort).load(std::memory_order_relaxed) != 0; }

    // A new step: a fresh cookie, under the time bound from now. False when the engine has been
    // aborted.
    bool Begin()
    {
        {
            const std::lock_guard guard(lock);
            cookie = fz_cookie{};
            memoryRefused = false;
            timeUp.store(false);
            inStep = true;
            ++step;
            deadline = std::chrono::steady_clock::now() + stepTime;
            if (stepTime.count() > 0 && !watchdog.joinable())
                watchdog = std::thread([this] { Watch(); });
        }
        wake.notify_all();
        return !aborted.load();
    }

    // The step is over: the clock no longer counts until the next one.
    void End()
    {
        {
            const std::lock_guard guard(lock);
            inStep = false;
            timeUp.store(false);
        }
        wake.notify_all();
    }

    // The watchdog's loop: waits for the deadline of each step with a time bound and aborts the
    // step's cookie when it passes.
    void Watch()
    {
        std::unique_lock guard(lock);
        while (!stopping) {
            if (!inStep || stepTime.count() <= 0) {
                wake.wait(guard);
                continue;
            }
            const unsigned current = step;
            if (wake.wait_until(guard, deadline, [&] { return stopping || !inStep || step != current; }))
                continue;
            timeUp.store(true);
            AbortCookie();
            wake.wait(guard, [&] { return stopping || !inStep || step != current; });
        }
    }
};

namespace {

// The resource store's limit: decoded images and fonts beyond it are evicted.
constexpr size_t kStoreLimit = 256u << 20;
// Every block MuPDF gets carries its size in front, in a header that keeps the block's alignment.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);
// The page tree walked at Open: how deep and how many nodes at most.
constexpr int kMaxTreeDepth = 64;
constexpr int kMaxTreeNodes = 100000;

void* BudgetMalloc(void* user, size_t size)
{
    auto* budget = static_cast<VyPDFEngine::Budget*>(user);
    if (size > SIZE_MAX - kBlockHeader || !budget->Allows(size))
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    budget->used += size;
    return block + kBlockHeader;
}

void BudgetFree(void* user, void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* budget = static_cast<VyPDFEngine::Budget*>(user);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    budget->used -= size;
    std::free(block);
}

void* BudgetRealloc(void* user, void* pointer, size_t size)
{
    if (pointer == nullptr)
        return BudgetMalloc(user, size);
    auto* budget = static_cast<VyPDFEngine::Budget*>(user);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > SIZE_MAX - kBlockHeader || (size > old && !budget->Allows(size - old)))
        return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kBlockHeader));
    if (grown == nullptr)
        return nullptr;
    std::memcpy(grown, &size, sizeof size);
    budget->used = budget->used - old + size;
    return grown + kBlockHeader;
}

void IgnoreMessage(void*, const char*) {}

// The engine's context: its allocations counted in the budget, MuPDF's messages not written to the
// standard error (its errors come back as failures, a refused allocation as one of them).
fz_context* NewContext(VyPDFEngine::Budget& budget)
{
    const fz_alloc_context allocator{&budget, &BudgetMalloc, &BudgetRealloc, &BudgetFree};
    fz_context* context = fz_new_context(&allocator, nullptr, kStoreLimit);
    if (context != nullptr) {
        fz_set_error_callback(context, &IgnoreMessage, nullptr);
        fz_set_warning_callback(context, &IgnoreMessage, nullptr);
    }
    return context;
}

// Whether a node of the page tree holds further nodes rather than being a page: its type says
// Pages, or, without a type, it has kids and no media box (as MuPDF's own lookup decides).
bool IsPageTreeNode(fz_context* ctx, pdf_obj* node)
{
    pdf_obj* type = pdf_dict_get(ctx, node, PDF_NAME(Type));
    if (type != nullptr)
        return pdf_name_eq(ctx, type, PDF_NAME(Pages)) != 0;
    return pdf_dict_get(ctx, node, PDF_NAME(Kids)) != nullptr && pdf_dict_get(ctx, node, PDF_NAME(MediaBox)) == nullptr;
}

// The page objects of the document's page tree, in order, each held: the tree is walked from the
// catalogue's Pages through the nodes' Kids, whatever counts the nodes claim, at most as many pages
// as `pages` has room for, kMaxTreeNodes nodes and kMaxTreeDepth levels; a node met again on its own
// path (a cycle) is skipped. False on a MuPDF error (the pages found until then stay held).
bool CollectPageObjects(fz_context* ctx, pdf_document* document, std::vector<pdf_obj*>& pages)
{
    struct Level {
        pdf_obj* node;
        int next;
        int count;
    };
    Level stack[kMaxTreeDepth];
    int depth = 0;
    int visited = 0;
    return VyMuPdfTry(
        ctx,
        [&](fz_context* c) {
            pdf_obj* root = pdf_dict_getp(c, pdf_trailer(c, document), "Root/Pages");
            if (!pdf_is_dict(c, root))
                return;
            pdf_mark_obj(c, root);
            stack[depth++] = {root, 0, pdf_array_len(c, pdf_dict_get(c, root, PDF_NAME(Kids)))};
            while (depth > 0 && pages.size() < pages.capacity() && visited < kMaxTreeNodes) {
                Level& level = stack[depth - 1];
                if (level.next >= level.count) {
                    pdf_unmark_obj(c, level.node);
                    --depth;
                    continue;
                }
                pdf_obj* kid = pdf_array_get(c, pdf_dict_get(c, level.node, PDF_NAME(Kids)), level.next++);
                ++visited;
                if (!pdf_is_dict(c, kid))
                    continue;
                if (!IsPageTreeNode(c, kid)) {
                    pages.push_back(pdf_keep_obj(c, kid));
                    continue;
                }
                if (depth == kMaxTreeDepth || pdf_mark_obj(c, kid))
                    continue;
                stack[depth++] = {kid, 0, pdf_array_len(c, pdf_dict_get(c, kid, PDF_NAME(Kids)))};
            }
        },
        [&](fz_context* c) {
            while (depth > 0)
                pdf_unmark_obj(c, stack[--depth].node);
        });
}

// The most objects a page may reach (its resources, their resources, its annotations...) for a
// preview to draw it.
constexpr std::size_t kMaxPageObjects = 100000;

bool CookieAborted(fz_cookie& cookie)
{
    return std::atomic_ref<int>(cookie.abort).load(std::memory_order_relaxed) != 0;
}

// The stream decoded a piece at a time, the cookie read between the pieces, and put back into the
// document decoded (its filters gone). A stream damaged part of the way keeps what was decoded
// (as the interpreter would read it); an abort or a refused allocation ends the step.
void DecodeStream(fz_context* ctx, pdf_document* document, pdf_obj* stream, fz_cookie& cookie)
{
    fz_stream* input = nullptr;
    fz_buffer* decoded = nullptr;
    fz_var(input);
    fz_var(decoded);
    fz_try(ctx)
    {
        decoded = fz_new_buffer(ctx, 4096);
        fz_try(ctx)
        {
            input = pdf_open_stream(ctx, stream);
            for (;;) {
                if (CookieAborted(cookie))
                    fz_throw(ctx, FZ_ERROR_ABORT, "aborted");
                const std::size_t available = fz_available(ctx, input, 65536);
                if (available == 0)
                    break;
                fz_append_data(ctx, decoded, input->rp, available);
                input->rp += available;
            }
        }
        fz_catch(ctx)
        {
            const int caught = fz_caught(ctx);
            if (caught == FZ_ERROR_ABORT || caught == FZ_ERROR_MEMORY || CookieAborted(cookie))
                fz_rethrow(ctx);
        }
        pdf_update_stream(ctx, document, stream, decoded, 0);
    }
    fz_always(ctx)
    {
        fz_drop_stream(ctx, input);
        fz_drop_buffer(ctx, decoded);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

// MuPDF's interpreter reads the cookie between the operators of a content stream, never inside
// one: white space or a comment inflated through filters nested in each other (each multiplies
// what a few bytes give) would hold a step far beyond its bounds without one allocation. So every
// filtered stream the page reaches (its contents, its resources' forms, patterns and glyph
// procedures, its annotations' appearances; not its pictures, decoded only as far as their pixels
// go) is decoded here first, as the step's work (DecodeStream): the interpreter then reads memory
// the budget holds. A page reaching more than kMaxPageObjects objects fails. `stack` and `marked`
// have room for kMaxPageObjects objects each.
bool DecodeReachableStreams(fz_context* ctx, pdf_document* document, pdf_obj* page, fz_cookie& cookie,
                            std::vector<pdf_obj*>& stack, std::vector<pdf_obj*>& marked)
{
    std::size_t depth = 0;
    std::size_t markedCount = 0;
    return VyMuPdfTry(
        ctx,
        [&](fz_context* c) {
            stack[depth++] = page;
            stack[depth++] = pdf_dict_get_inheritable(c, page, PDF_NAME(Resources));
            while (depth > 0) {
                pdf_obj* object = stack[--depth];
                if (CookieAborted(cookie))
                    fz_throw(c, FZ_ERROR_ABORT, "aborted");
                if ((!pdf_is_dict(c, object) && !pdf_is_array(c, object)) || pdf_obj_marked(c, object))
                    continue;
                if (markedCount == marked.size())
                    fz_throw(c, FZ_ERROR_GENERIC, "the page reaches too many objects");
                pdf_mark_obj(c, object);
                marked[markedCount++] = pdf_keep_obj(c, object);
                if (pdf_is_stream(c, object) && pdf_dict_get(c, object, PDF_NAME(Filter)) != nullptr &&
                    !pdf_name_eq(c, pdf_dict_get(c, object, PDF_NAME(Subtype)), PDF_NAME(Image)))
                    DecodeStream(c, document, object, cookie);
                const bool dict = pdf_is_dict(c, object);
                const int count = dict ? pdf_dict_len(c, object) : pdf_array_len(c, object);
                for (int i = 0; i < count; ++i) {
                    // The page tree above the page is not the page's.
                    if (dict && pdf_name_eq(c, pdf_dict_get_key(c, object, i), PDF_NAME(Parent)))
                        continue;
                    pdf_obj* child = dict ? pdf_dict_get_val(c, object, i) : pdf_array_get(c, object, i);
                    if (!pdf_is_dict(c, child) && !pdf_is_array(c, child))
                        continue;
                    if (depth == stack.size())
                        fz_throw(c, FZ_ERROR_GENERIC, "the page reaches too many objects");
                    stack[depth++] = child;
                }
            }
        },
        [&](fz_context* c) {
            for (std::size_t i = 0; i < markedCount; ++i) {
                pdf_unmark_obj(c, marked[i]);
                pdf_drop_obj(c, marked[i]);
            }
        });
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == L'/')
        return folder + name;
    return folder + L'/' + name;
}

// Draws the list into the pixels (the box's size, rows lineStride bytes apart) over opaque white;
// false when MuPDF fails or the cookie was aborted. The memory order of JUCE's pixels on this platform is MuPDF's BGR: B, G,
// R for an RGB image, B, G, R, A premultiplied for an ARGB one, which is MuPDF's BGR pixmap with
// alpha. The page is drawn straight into those pixels.
bool DrawInto(fz_context* ctx, fz_display_list* list, const fz_matrix& transform, const fz_irect& box,
              unsigned char* pixels, int lineStride, bool alpha, fz_cookie& cookie) noexcept
{
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const bool drawn = VyMuPdfTry(
        ctx,
        [&](fz_context* c) {
            pixmap = fz_new_pixmap_with_data(c, fz_device_bgr(c), box.x1 - box.x0, box.y1 - box.y0, nullptr,
                                             alpha ? 1 : 0, lineStride, pixels);
            pixmap->x = box.x0;
            pixmap->y = box.y0;
            fz_clear_pixmap_with_value(c, pixmap, 255);
            device = fz_new_draw_device(c, fz_identity, pixmap);
            fz_run_display_list(c, list, device, transform, fz_infinite_rect, &cookie);
            fz_close_device(c, device);
        },
        [&](fz_context* c) {
            fz_drop_device(c, device);
            fz_drop_pixmap(c, pixmap);
        });
    return drawn && !CookieAborted(cookie);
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

} // namespace

VyPDFEngine::VyPDFEngine() : budget_(std::make_unique<Budget>()), context_(NewContext(*budget_)) {}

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

void VyPDFEngine::SetBounds(std::chrono::milliseconds stepTime, std::size_t memoryBytes)
{
    budget_->stepTime = stepTime;
    budget_->memoryLimit = memoryBytes;
}

VyPDFEngine::Overrun VyPDFEngine::RanOver() const
{
    return budget_->overrun;
}

void VyPDFEngine::Abort()
{
    Budget& budget = *budget_;
    const std::lock_guard guard(budget.lock);
    budget.aborted.store(true);
    budget.AbortCookie();
}

int VyPDFEngine::StepProgress() const
{
    return std::atomic_ref<int>(budget_->cookie.progress).load(std::memory_order_relaxed);
}

bool VyPDFEngine::BeginStep()
{
    Budget& budget = *budget_;
    budget.overrun = Overrun::kNone;
    if (!budget.Begin())
        budget.overrun = Overrun::kAborted;
    return budget.overrun == Overrun::kNone;
}

bool VyPDFEngine::EndStep(bool succeeded)
{
    Budget& budget = *budget_;
    budget.overrun = Overrun::kNone;
    // What made a failed step fail: a refused allocation that MuPDF could not make up for by
    // emptying its store, the clock, or an abort.
    if (!succeeded) {
        if (budget.aborted.load())
            budget.overrun = Overrun::kAborted;
        else if (budget.timeUp.load())
            budget.overrun = Overrun::kTime;
        else if (budget.memoryRefused)
            budget.overrun = Overrun::kMemory;
    }
    budget.End();
    return succeeded;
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

    budget_->aborted.store(false);
    try {
        pageObjects_.reserve(kMaxPages);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BeginStep();
    const char* file = path.c_str();
    const bool opened = EndStep(VyMuPdfTry(context_, [&](fz_context* ctx) {
        document_ = pdf_open_document(ctx, file);
        open_ = true;
    }) && CollectPageObjects(context_, document_, pageObjects_) && !budget_->CookieAborted());
    if (!opened) {
        for (pdf_obj* page : pageObjects_)
            pdf_drop_obj(context_, page);
        pageObjects_.clear();
        pageCount_ = 0;
        return false;
    }
    pageCount_ = static_cast<int>(pageObjects_.size());
    try {
        pages_.assign(static_cast<std::size_t>(pageCount_), nullptr);
        displayLists_.assign(static_cast<std::size_t>(pageCount_), nullptr);
    } catch (const std::bad_alloc&) {
        pages_.clear();
        displayLists_.clear();
        pageCount_ = 0;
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
    for (pdf_obj* page : pageObjects_)
        pdf_drop_obj(context_, page);
    std::vector<pdf_obj*>().swap(pageObjects_);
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
    fz_cookie& cookie = budget_->cookie;
    std::vector<pdf_obj*> stack;
    std::vector<pdf_obj*> marked;
    try {
        stack.resize(kMaxPageObjects);
        marked.resize(kMaxPageObjects);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const bool started = BeginStep();
    const bool loaded = EndStep(started && VyMuPdfTry(
        ctx,
        [&](fz_context* c) {
            page = pdf_load_page(c, document_, pageNumber - 1);
            if (!DecodeReachableStreams(c, document_, page->obj, cookie, stack, marked))
                fz_throw(c, FZ_ERROR_GENERIC, "cannot decode the page's streams");
            const fz_rect bounds = pdf_bound_page(c, page);
            list = fz_new_display_list(c, bounds);
            device = fz_new_list_device(c, list);
            pdf_run_page(c, page, device, fz_identity, &cookie);
            fz_close_device(c, device);
        },
        [&](fz_context* c) { fz_drop_device(c, device); }) && !budget_->CookieAborted());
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
    if (!open_ || pageNumber < 1 || pageNumber > pageCount_)
        return;
    pdf_obj* page = pageObjects_[static_cast<std::size_t>(pageNumber - 1)];
    fz_rect bounds = fz_empty_rect;
    const VyScopedCLocale cLocale;
    if (!VyMuPdfTry(context_, [&](fz_context* ctx) {
            fz_rect mediaBox = fz_empty_rect;
            fz_matrix transform = fz_identity;
            pdf_page_obj_transform(ctx, page, &mediaBox, &transform);
            bounds = fz_transform_rect(mediaBox, transform);
        }))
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
            const bool started = BeginStep();
            return EndStep(started && DrawInto(ctx, list, transform, drawn, bitmap.data, bitmap.lineStride, alpha,
                                               budget_->cookie));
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
            const bool started = BeginStep();
            if (!EndStep(started &&
                         DrawInto(ctx, list, transform, box, bitmap.data, bitmap.lineStride, false, budget_->cookie)))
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
