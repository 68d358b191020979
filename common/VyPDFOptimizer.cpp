#include "common/VyPDFOptimizer.h"

#include "common/VyFileUtils.h"
#include "common/VyMuPdfTry.h"
#include "common/VyScopedCLocale.h"
#include "common/VyTextUtils.h"

#include <Magick++.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <tuple>
#include <vector>

// Part of the library but missing from its public headers in the MuPDF release we build against.
extern "C" fz_pixmap* fz_scale_pixmap(fz_context* ctx, fz_pixmap* src, float x, float y, float w, float h,
                                      const fz_irect* clip);

namespace {

// The JPEG 2000 data of one image, in memory from malloc, or the reason it could not be made.
// Plain data: it lives across MuPDF's error handling.
struct EncodedImage {
    unsigned char* data;
    std::size_t size;
    char error[512];
};

// The output stream of the encoder: the JP2 writer seeks back to fill in box lengths.
struct MemoryStream {
    std::vector<unsigned char> bytes;
    std::size_t position = 0;

    bool Reserve(std::size_t end)
    {
        if (end > bytes.size())
            bytes.resize(end);
        return true;
    }
};

OPJ_SIZE_T WriteToMemory(void* buffer, OPJ_SIZE_T count, void* userData)
{
    auto* stream = static_cast<MemoryStream*>(userData);
    try {
        stream->Reserve(stream->position + count);
    } catch (...) {
        return static_cast<OPJ_SIZE_T>(-1);
    }
    std::memcpy(stream->bytes.data() + stream->position, buffer, count);
    stream->position += count;
    return count;
}

OPJ_OFF_T SkipInMemory(OPJ_OFF_T count, void* userData)
{
    auto* stream = static_cast<MemoryStream*>(userData);
    const auto target = static_cast<OPJ_OFF_T>(stream->position) + count;
    if (target < 0)
        return -1;
    stream->position = static_cast<std::size_t>(target);
    return count;
}

OPJ_BOOL SeekInMemory(OPJ_OFF_T position, void* userData)
{
    if (position < 0)
        return OPJ_FALSE;
    static_cast<MemoryStream*>(userData)->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

void KeepEncoderMessage(const char* message, void* clientData)
{
    auto* result = static_cast<EncodedImage*>(clientData);
    if (result->error[0] == '\0')
        std::snprintf(result->error, sizeof result->error, "JPEG 2000 encoder: %s", message);
}

void SetError(EncodedImage& result, const char* format, const char* text)
{
    std::snprintf(result.error, sizeof result.error, format, text);
}

// The number of wavelet resolutions the encoder can use on an image of this size (at most its
// default of 6): every resolution halves the smaller side.
int ResolutionsFor(int width, int height)
{
    int resolutions = 1;
    for (int side = std::min(width, height); side >= 2 && resolutions < 6; side /= 2)
        ++resolutions;
    return resolutions;
}

// Encodes interleaved 8-bit samples (components channels in the order of the map: "i", "ia", "rgb"
// or "rgba") as a JP2 file.
bool EncodeJp2(const unsigned char* samples, int width, int height, int components, bool alpha,
               int quality, MemoryStream& stream, EncodedImage& result)
{
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    if (quality >= 2 && quality <= 100) {
        parameters.tcp_numlayers = 1;
        parameters.tcp_rates[0] = 100.0f / static_cast<float>(quality);
        parameters.cp_disto_alloc = 1;
        parameters.irreversible = 1;
    }
    parameters.numresolution = ResolutionsFor(width, height);
    const int colours = alpha ? components - 1 : components;
    parameters.tcp_mct = colours == 3 ? 1 : 0;

    std::vector<opj_image_cmptparm_t> componentParameters(static_cast<std::size_t>(components));
    for (auto& component : componentParameters) {
        component = {};
        component.dx = 1;
        component.dy = 1;
        component.w = static_cast<OPJ_UINT32>(width);
        component.h = static_cast<OPJ_UINT32>(height);
        component.prec = 8;
        component.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components), componentParameters.data(),
                                          colours == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (image == nullptr) {
        SetError(result, "%s", "JPEG 2000 encoder: cannot create the image");
        return false;
    }
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    if (alpha)
        image->comps[components - 1].alpha = 1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (int c = 0; c < components; ++c) {
        OPJ_INT32* plane = image->comps[c].data;
        for (std::size_t i = 0; i < pixels; ++i)
            plane[i] = samples[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)];
    }

    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* output = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    bool encoded = codec != nullptr && output != nullptr;
    if (encoded) {
        opj_set_error_handler(codec, KeepEncoderMessage, &result);
        opj_stream_set_write_function(output, WriteToMemory);
        opj_stream_set_skip_function(output, SkipInMemory);
        opj_stream_set_seek_function(output, SeekInMemory);
        opj_stream_set_user_data(output, &stream, nullptr);
        encoded = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, output) &&
                  opj_encode(codec, output) && opj_end_compress(codec, output);
    }
    if (output != nullptr)
        opj_stream_destroy(output);
    if (codec != nullptr)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!encoded && result.error[0] == '\0')
        SetError(result, "%s", "JPEG 2000 encoder: encoding failed");
    return encoded;
}

// Builds the image with Magick++ from the pixmap's samples (quiet, pixels per inch, density
// target x target), takes its pixels back in the map's channel order and encodes them as JP2 into
// result.data (malloc). Never throws: failures are described in result.error.
bool EncodeJpeg2000(const unsigned char* samples, int width, int height, int components, std::ptrdiff_t stride,
                    const char* map, int target, int quality, EncodedImage& result) noexcept
{
    static std::once_flag magickReady;
    try {
        std::call_once(magickReady, [] { Magick::InitializeMagick(nullptr); });

        const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
        std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
        for (int row = 0; row < height; ++row)
            std::memcpy(pixels.data() + row * rowBytes, samples + row * stride, rowBytes);

        try {
            Magick::Image image(static_cast<unsigned int>(width), static_cast<unsigned int>(height), map,
                                Magick::CharPixel, pixels.data());
            image.quiet(true);
            image.resolutionUnits(Magick::PixelsPerInchResolution);
            image.density(Magick::Geometry(static_cast<unsigned int>(target), static_cast<unsigned int>(target)));
            image.write(0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height), map,
                        Magick::CharPixel, pixels.data());
        } catch (const Magick::Exception& error) {
            SetError(result, "Magick error: %s", error.what());
            return false;
        }

        const bool alpha = std::strchr(map, 'a') != nullptr;
        MemoryStream stream;
        if (!EncodeJp2(pixels.data(), width, height, components, alpha, quality, stream, result))
            return false;
        result.data = static_cast<unsigned char*>(std::malloc(std::max<std::size_t>(stream.bytes.size(), 1)));
        if (result.data == nullptr) {
            SetError(result, "%s", "JPEG 2000 encoder: out of memory");
            return false;
        }
        std::memcpy(result.data, stream.bytes.data(), stream.bytes.size());
        result.size = stream.bytes.size();
        return true;
    } catch (const std::exception& error) {
        SetError(result, "JPEG 2000 encoder: %s", error.what());
        return false;
    } catch (...) {
        SetError(result, "%s", "JPEG 2000 encoder: unknown failure");
        return false;
    }
}

// Resolution in dots per inch of `pixels` samples drawn over a length of `scale` points; -1 when the
// drawing is degenerate (nothing shown) or the value does not fit an int.
int ResolutionOf(int pixels, float scale)
{
    const float resolution = static_cast<float>(pixels) * 72.0f / scale;
    if (!std::isfinite(resolution) || resolution < 0.0f ||
        resolution >= static_cast<float>(std::numeric_limits<int>::max()))
        return -1;
    return static_cast<int>(resolution);
}

// Records one use of an image with the transform it is drawn with; false when that fails.
using RecordFunction = bool (*)(void* owner, fz_image* image, fz_matrix ctm);

// The image walker: a content-stream processor that follows only the transform (q, Q, cm) and the
// image operators (Do of an image, inline images) into forms, tiling patterns, soft-mask groups and
// annotation appearances, and records each image's use with the transform in force, as the image
// callbacks of a device under pdf_run_page see it. Text operators are left out: without a text-font
// callback the interpreter loads no font (loading a page's fonts and their ToUnicode maps was most
// of a run into a device).
constexpr int kMaxFormDepth = 64;

// One walk of a pattern's cells: its contents and the linear part of the matrix they are drawn with
// (what a resolution depends on).
using PatternWalk = std::tuple<int, float, float, float, float>;

struct ImageWalker {
    pdf_processor super;
    pdf_document* document;
    void* owner;
    RecordFunction record;
    fz_matrix ctm;
    // The space a pattern's matrix maps into: the page's, or that of the form being walked.
    fz_matrix patternBase;
    std::vector<fz_matrix> saved;
    std::set<PatternWalk> patternsWalked;
    int formDepth;
};

ImageWalker* Walker(pdf_processor* processor)
{
    return reinterpret_cast<ImageWalker*>(processor);
}

void WalkerSave(fz_context* ctx, pdf_processor* processor)
{
    ImageWalker* walker = Walker(processor);
    try {
        walker->saved.push_back(walker->ctm);
    } catch (const std::bad_alloc&) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while walking a page");
    }
}

void WalkerRestore(fz_context*, pdf_processor* processor)
{
    ImageWalker* walker = Walker(processor);
    if (walker->saved.empty())
        return;
    walker->ctm = walker->saved.back();
    walker->saved.pop_back();
}

void WalkerTransform(fz_context*, pdf_processor* processor, float a, float b, float c, float d, float e, float f)
{
    ImageWalker* walker = Walker(processor);
    walker->ctm = fz_concat(fz_make_matrix(a, b, c, d, e, f), walker->ctm);
}

void WalkerImage(fz_context* ctx, pdf_processor* processor, const char*, fz_image* image)
{
    ImageWalker* walker = Walker(processor);
    if (image == nullptr)
        return;
    // An image with a mask image is drawn through that mask, clipped with the same transform.
    if ((image->mask != nullptr && !walker->record(walker->owner, image->mask, walker->ctm)) ||
        !walker->record(walker->owner, image, walker->ctm))
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while recording image uses");
}

void WalkerInlineImage(fz_context* ctx, pdf_processor* processor, fz_image* image, const char*)
{
    WalkerImage(ctx, processor, nullptr, image);
}

// Walks a nested content stream (a form, a pattern's cell, a soft mask's group) drawn with `ctm`,
// which is also the space of the patterns it sets; the walker's state is as before afterwards. A
// stream met again on its own path, or beyond kMaxFormDepth, is not walked.
void WalkNested(fz_context* ctx, ImageWalker* walker, pdf_obj* contents, pdf_obj* resources, fz_matrix ctm)
{
    if (walker->formDepth >= kMaxFormDepth || pdf_mark_obj(ctx, contents))
        return;
    const fz_matrix outer = walker->ctm;
    const fz_matrix outerBase = walker->patternBase;
    const std::size_t depth = walker->saved.size();
    ++walker->formDepth;
    fz_try(ctx)
    {
        walker->ctm = ctm;
        walker->patternBase = ctm;
        pdf_process_contents(ctx, &walker->super, walker->document, resources, contents, nullptr);
    }
    fz_always(ctx)
    {
        --walker->formDepth;
        walker->saved.resize(std::min(depth, walker->saved.size()));
        walker->ctm = outer;
        walker->patternBase = outerBase;
        pdf_unmark_obj(ctx, contents);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

void WalkerForm(fz_context* ctx, pdf_processor* processor, const char*, pdf_obj* form, pdf_obj* pageResources)
{
    ImageWalker* walker = Walker(processor);
    if (form == nullptr)
        return;
    pdf_obj* resources = pdf_dict_get(ctx, form, PDF_NAME(Resources));
    WalkNested(ctx, walker, form, resources != nullptr ? resources : pageResources,
               fz_concat(pdf_dict_get_matrix(ctx, form, PDF_NAME(Matrix)), walker->ctm));
}

// A soft mask's group is drawn with the transform in force when the graphics state sets it.
void WalkerSoftMask(fz_context* ctx, pdf_processor* processor, pdf_obj* group, pdf_obj* pageResources, float*, int)
{
    WalkerForm(ctx, processor, nullptr, group, pageResources);
}

// The cells of a tiling pattern are drawn with the pattern's matrix in the pattern space of the
// stream that sets it, whatever transform is in force. Each cell is walked once per scale.
void WalkerPattern(fz_context* ctx, pdf_processor* processor, const char*, pdf_pattern* pattern, int, float*)
{
    ImageWalker* walker = Walker(processor);
    if (pattern == nullptr || pattern->contents == nullptr)
        return;
    const fz_matrix cell = fz_concat(pattern->matrix, walker->patternBase);
    bool firstWalk = false;
    try {
        firstWalk = walker->patternsWalked
                        .emplace(pdf_to_num(ctx, pattern->contents), cell.a, cell.b, cell.c, cell.d)
                        .second;
    } catch (const std::bad_alloc&) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while walking a page");
    }
    if (firstWalk)
        WalkNested(ctx, walker, pattern->contents, pattern->resources, cell);
}

// Records the image uses of one page (its contents, then its annotations' and widgets' appearances)
// in points.
void WalkPageImages(fz_context* ctx, pdf_document* document, pdf_page* page, void* owner, RecordFunction record)
{
    auto* walker = static_cast<ImageWalker*>(pdf_new_processor(ctx, sizeof(ImageWalker)));
    new (&walker->saved) std::vector<fz_matrix>();
    new (&walker->patternsWalked) std::set<PatternWalk>();
    walker->super.drop_processor = [](fz_context*, pdf_processor* processor) {
        Walker(processor)->saved.~vector();
        Walker(processor)->patternsWalked.~set();
    };
    walker->super.op_q = WalkerSave;
    walker->super.op_Q = WalkerRestore;
    walker->super.op_cm = WalkerTransform;
    walker->super.op_Do_image = WalkerImage;
    walker->super.op_BI = WalkerInlineImage;
    walker->super.op_Do_form = WalkerForm;
    walker->super.op_gs_SMask = WalkerSoftMask;
    walker->super.op_sc_pattern = WalkerPattern;
    walker->super.op_SC_pattern = WalkerPattern;
    walker->super.usage = "View";
    walker->document = document;
    walker->owner = owner;
    walker->record = record;
    walker->formDepth = 0;
    fz_try(ctx)
    {
        fz_matrix pageTransform = fz_identity;
        pdf_page_transform(ctx, page, nullptr, &pageTransform);
        walker->ctm = pageTransform;
        walker->patternBase = pageTransform;
        pdf_process_contents(ctx, &walker->super, document, pdf_page_resources(ctx, page), pdf_page_contents(ctx, page),
                             nullptr);
        for (pdf_annot* annot = pdf_first_annot(ctx, page); annot != nullptr; annot = pdf_next_annot(ctx, annot)) {
            walker->saved.clear();
            walker->ctm = pageTransform;
            walker->patternBase = pageTransform;
            pdf_process_annot(ctx, &walker->super, annot, nullptr);
        }
        for (pdf_annot* widget = pdf_first_widget(ctx, page); widget != nullptr; widget = pdf_next_widget(ctx, widget)) {
            walker->saved.clear();
            walker->ctm = pageTransform;
            walker->patternBase = pageTransform;
            pdf_process_annot(ctx, &walker->super, widget, nullptr);
        }
        pdf_close_processor(ctx, &walker->super);
    }
    fz_always(ctx)
    {
        pdf_drop_processor(ctx, &walker->super);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

// Decodes the image, scales it from the shown resolution to the target, encodes it as JPEG 2000 and
// makes that the stream's data, with the dictionary describing it. Raises MuPDF errors.
void ReplaceImageStream(fz_context* ctx, pdf_document* document, pdf_obj* reference, pdf_obj* dictionary,
                        fz_image* image, int shown, int target, int quality)
{
    fz_pixmap* pixmap = nullptr;
    fz_pixmap* converted = nullptr;
    fz_pixmap* scaled = nullptr;
    fz_buffer* buffer = nullptr;
    EncodedImage encoded = {nullptr, 0, {}};
    fz_var(pixmap);
    fz_var(converted);
    fz_var(scaled);
    fz_var(buffer);
    fz_var(encoded);
    fz_try(ctx)
    {
        pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        fz_colorspace* colourSpace = fz_pixmap_colorspace(ctx, pixmap);
        const bool grey =
            colourSpace != nullptr && std::strcmp(fz_colorspace_name(ctx, colourSpace), "DeviceGray") == 0;
        const bool alpha = fz_pixmap_alpha(ctx, pixmap) != 0;
        const char* map = grey ? (alpha ? "ia" : "i") : (alpha ? "rgba" : "rgb");
        fz_colorspace* chosen = grey ? fz_device_gray(ctx) : fz_device_rgb(ctx);
        fz_pixmap* source = pixmap;
        if (colourSpace != chosen) {
            converted = fz_convert_pixmap(ctx, pixmap, chosen, nullptr, nullptr, fz_default_color_params, 1);
            source = converted;
        }

        // At least one pixel: an image shown far above the target must not lose its data.
        const long long width = std::max(1LL, static_cast<long long>(target) * fz_pixmap_width(ctx, source) / shown);
        const long long height = std::max(1LL, static_cast<long long>(target) * fz_pixmap_height(ctx, source) / shown);
        scaled = fz_scale_pixmap(ctx, source, static_cast<float>(fz_pixmap_x(ctx, source)),
                                 static_cast<float>(fz_pixmap_y(ctx, source)), static_cast<float>(width),
                                 static_cast<float>(height), nullptr);
        if (scaled == nullptr)
            fz_throw(ctx, FZ_ERROR_GENERIC, "cannot scale an image to %lld x %lld", width, height);
        const int newWidth = fz_pixmap_width(ctx, scaled);
        const int newHeight = fz_pixmap_height(ctx, scaled);

        if (!EncodeJpeg2000(fz_pixmap_samples(ctx, scaled), newWidth, newHeight, fz_pixmap_components(ctx, scaled),
                            fz_pixmap_stride(ctx, scaled), map, target, quality, encoded))
            fz_throw(ctx, FZ_ERROR_GENERIC, "%s", encoded.error);
        buffer = fz_new_buffer_from_copied_data(ctx, encoded.data, encoded.size);

        pdf_dict_del(ctx, dictionary, PDF_NAME(Decode));
        pdf_dict_put_int(ctx, dictionary, PDF_NAME(Width), newWidth);
        pdf_dict_put_int(ctx, dictionary, PDF_NAME(Height), newHeight);
        pdf_dict_put(ctx, dictionary, PDF_NAME(ColorSpace), grey ? PDF_NAME(DeviceGray) : PDF_NAME(DeviceRGB));
        pdf_dict_put(ctx, dictionary, PDF_NAME(Filter), PDF_NAME(JPXDecode));
        pdf_dict_put_int(ctx, dictionary, PDF_NAME(BitsPerComponent), 8);
        pdf_update_stream(ctx, document, reference, buffer, 1);
        pdf_dict_put_int(ctx, dictionary, PDF_NAME(Length), static_cast<int64_t>(encoded.size));
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, buffer);
        fz_drop_pixmap(ctx, scaled);
        fz_drop_pixmap(ctx, converted);
        fz_drop_pixmap(ctx, pixmap);
        std::free(encoded.data);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

} // namespace

VyPDFOptimizer::VyPDFOptimizer(int targetResolution, int quality)
    : context_(fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED))
    , targetResolution_(targetResolution)
    , quality_(quality)
{
}

VyPDFOptimizer::~VyPDFOptimizer()
{
    Close();
    fz_drop_context(context_);
}

void VyPDFOptimizer::SetQuality(int quality)
{
    quality_ = quality;
}

bool VyPDFOptimizer::Open(const std::wstring& path)
{
    Close();
    if (context_ == nullptr)
        return false;
    const VyScopedCLocale cLocale;
    path_ = path;
    std::string utf8Path;
    try {
        utf8Path = Utf16ToUtf8(path);
    } catch (const std::exception&) {
        return false;
    }
    if (utf8Path.empty() || !PathExists(std::filesystem::path(utf8Path)))
        return false;

    const char* file = utf8Path.c_str();
    if (!VyMuPdfTry(context_, [&](fz_context* ctx) { document_ = pdf_open_document(ctx, file); }))
        document_ = nullptr;
    return document_ != nullptr;
}

void VyPDFOptimizer::Close()
{
    ClearImageTable();
    pdf_drop_document(context_, document_);
    document_ = nullptr;
}

bool VyPDFOptimizer::Optimize(const std::wstring& outputPath)
{
    errorText_.clear();
    if (context_ == nullptr || document_ == nullptr) {
        errorText_ = "no PDF to optimise";
        return false;
    }
    std::string utf8Output;
    try {
        utf8Output = Utf16ToUtf8(outputPath);
    } catch (const std::exception&) {
        return false;
    }
    const VyScopedCLocale cLocale;
    ClearImageTable();

    const RecordFunction record = [](void* owner, fz_image* image, fz_matrix ctm) -> bool {
        try {
            static_cast<VyPDFOptimizer*>(owner)->RecordImageUse(image, ctm.a, ctm.b, ctm.c, ctm.d);
            return true;
        } catch (...) {
            return false;
        }
    };
    fz_context* ctx = context_;
    pdf_document* document = document_;
    const char* output = utf8Output.c_str();
    pdf_page* page = nullptr;
    pdf_obj* object = nullptr;
    bool optimised = true;
    fz_var(optimised);
    fz_var(page);
    fz_var(object);
    fz_try(ctx)
    {
        const int pageCount = pdf_count_pages(ctx, document);
        for (int i = 0; i < pageCount; ++i) {
            page = pdf_load_page(ctx, document, i);
            WalkPageImages(ctx, document, page, this, record);
            fz_drop_page(ctx, &page->super);
            page = nullptr;
        }

        const int objectCount = pdf_xref_len(ctx, document);
        for (int number = 1; number < objectCount; ++number) {
            object = pdf_load_object(ctx, document, number);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Subtype)), PDF_NAME(Image)))
                ProcessImage(number);
            pdf_drop_obj(ctx, object);
            object = nullptr;
        }

        pdf_write_options options = pdf_default_write_options;
        options.do_garbage = 3;
        options.do_compress = 1;
        options.do_compress_images = 1;
        options.do_compress_fonts = 1;
        pdf_save_document(ctx, document, output, &options);
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, object);
        if (page != nullptr)
            fz_drop_page(ctx, &page->super);
    }
    fz_catch(ctx)
    {
        optimised = false;
        errorText_ = fz_caught_message(ctx);
    }
    ClearImageTable();
    return optimised;
}

void VyPDFOptimizer::RecordImageUse(fz_image* image, float a, float b, float c, float d)
{
    const int xResolution = ResolutionOf(image->w, std::sqrt(a * a + b * b));
    const int yResolution = ResolutionOf(image->h, std::sqrt(c * c + d * d));
    if (xResolution < 0 || yResolution < 0)
        return;
    const auto found = images_.find(image);
    if (found != images_.end()) {
        ImageUse& use = found->second;
        if (use.xResolution <= xResolution && use.yResolution <= yResolution)
            return;
        use.xResolution = xResolution;
        use.yResolution = yResolution;
        return;
    }
    images_.emplace(image, ImageUse{image, xResolution, yResolution});
    fz_keep_image(context_, image);
}

void VyPDFOptimizer::ProcessImage(int objectNumber)
{
    fz_context* ctx = context_;
    pdf_obj* reference = nullptr;
    fz_image* image = nullptr;
    fz_image* maskWithoutColours = nullptr;
    fz_var(reference);
    fz_var(image);
    fz_var(maskWithoutColours);
    fz_try(ctx)
    {
        reference = pdf_new_indirect(ctx, document_, objectNumber, 0);
        pdf_obj* dictionary = pdf_resolve_indirect(ctx, reference);
        image = pdf_load_image(ctx, document_, reference);
        if (image->mask != nullptr) {
            fz_image* mask = image->mask;
            if (mask->colorspace == nullptr) {
                mask->colorspace = fz_device_gray(ctx);
                maskWithoutColours = mask;
            }
            pdf_obj* maskReference = pdf_dict_get(ctx, dictionary, PDF_NAME(SMask));
            if (maskReference == nullptr)
                maskReference = pdf_dict_get(ctx, dictionary, PDF_NAME(Mask));
            // A stencil mask (/ImageMask true) must stay 1-bit without a colour space.
            pdf_obj* maskDictionary = pdf_resolve_indirect(ctx, maskReference);
            if (pdf_is_indirect(ctx, maskReference) && !pdf_dict_get_bool(ctx, maskDictionary, PDF_NAME(ImageMask)))
                ReencodeImage(maskReference, maskDictionary, mask);
            if (maskWithoutColours != nullptr)
                maskWithoutColours->colorspace = nullptr;
            maskWithoutColours = nullptr;
        }
        if (image->bpc == 8)
            ReencodeImage(reference, dictionary, image);
    }
    fz_always(ctx)
    {
        if (maskWithoutColours != nullptr)
            maskWithoutColours->colorspace = nullptr;
        fz_drop_image(ctx, image);
        pdf_drop_obj(ctx, reference);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

void VyPDFOptimizer::ReencodeImage(pdf_obj* reference, pdf_obj* dictionary, fz_image* image)
{
    const auto found = images_.find(image);
    if (found == images_.end())
        return;
    const int shown = std::min(found->second.xResolution, found->second.yResolution);
    if (targetResolution_ == 0 || shown == 0 || targetResolution_ >= shown)
        return;
    ReplaceImageStream(context_, document_, reference, dictionary, image, shown, targetResolution_, quality_);
}

void VyPDFOptimizer::ClearImageTable()
{
    for (auto& [key, use] : images_)
        fz_drop_image(context_, use.image);
    images_.clear();
}
