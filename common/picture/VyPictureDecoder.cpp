#include "common/picture/VyPictureDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

// Every step that calls into libpng or libjpeg sets its jump point itself (setjmp), in a function
// of its own that holds no C++ object with a destructor and reads no local it changes after the
// jump point: the libraries' error handlers jump back there, over the libraries' frames.

struct VyPictureDecoder::PngReader
{
    PngReader(const std::uint8_t* bytes, std::size_t length) : data(bytes), size(length) {}
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }

    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    const std::atomic<bool>* cancelled = nullptr;
    char message[256] = {};
};

struct VyPictureDecoder::JpegReader
{
    JpegReader() = default;
    ~JpegReader()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // The error manager first, so that the library's pointer to it is a pointer to the reader.
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    jpeg_progress_mgr progress{};
    jpeg_decompress_struct info{};
    bool created = false;
    int maxScans = 0;
    std::uint64_t maxScanBlocks = 0;
    // The blocks the scans read so far passed over, counted at each scan's start.
    std::uint64_t scanBlocks = 0;
    int countedScan = 0;
    // Whether the picture comes in several scans (its coefficients are all held).
    bool multipleScans = false;
    const std::atomic<bool>* cancelled = nullptr;
    char message[JMSG_LENGTH_MAX + 64] = {};
};

namespace
{

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// What one chunk of a PNG (text, profile) may make libpng allocate.
constexpr png_alloc_size_t kPngChunkBytes = 8u << 20;

using PngReader = VyPictureDecoder::PngReader;
using JpegReader = VyPictureDecoder::JpegReader;

[[noreturn]] void PngFailed(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message != nullptr ? message : "error");
    png_longjmp(png, 1);
}

void PngWarned(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at)
        png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

[[gnu::noinline]] bool ReadPngInfo(PngReader& reader, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    png_set_read_fn(reader.png, &reader, &PngRead);
    png_set_chunk_malloc_max(reader.png, kPngChunkBytes);
    png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(reader.png, reader.info);
    width = png_get_image_width(reader.png, reader.info);
    height = png_get_image_height(reader.png, reader.info);
    return true;
}

[[gnu::noinline]] bool ReadPngRows(PngReader& reader, std::uint8_t* pixels, std::size_t lineStride,
                                   png_uint_32 width, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    // Everything becomes 8-bit B, G, R, A: palettes and low bit depths expanded, a transparency
    // chunk made alpha, grey made colour, an opaque picture given alpha 255.
    png_set_expand(reader.png);
    png_set_strip_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    png_set_bgr(reader.png);
    png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    if (png_get_rowbytes(reader.png, reader.info) != std::size_t{width} * 4)
        png_error(reader.png, "the rows do not expand to 4 bytes a pixel");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            if (reader.cancelled != nullptr && reader.cancelled->load(std::memory_order_relaxed))
                png_error(reader.png, "cancelled");
            png_read_row(reader.png, pixels + y * lineStride, nullptr);
        }
    return true;
}

[[noreturn]] void JpegFailed(j_common_ptr info)
{
    auto* reader = reinterpret_cast<JpegReader*>(info->err);
    (*info->err->format_message)(info, reader->message);
    std::longjmp(reader->jump, 1);
}

// Warnings are not written anywhere; data that end before the picture does are an error.
void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JpegFailed(info);
}

void JpegSilent(j_common_ptr) {}

// Leaves the library's step with the message, as its own errors do.
[[noreturn]] void JpegRefuse(JpegReader& reader, const char* message)
{
    std::snprintf(reader.message, sizeof reader.message, "%s", message);
    std::longjmp(reader.jump, 1);
}

// Called by the library as it reads (at every row of blocks of a scan, every few rows written): a
// cancelled decode stops, and a progressive picture is refused at the scan that passes the bound
// of its scans or of the blocks they pass over.
void JpegProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    auto* reader = reinterpret_cast<JpegReader*>(info->err);
    if (reader->cancelled != nullptr && reader->cancelled->load(std::memory_order_relaxed))
        JpegRefuse(*reader, "cancelled");
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > reader->maxScans) {
        std::snprintf(reader->message, sizeof reader->message, "the picture has more than %d scans", reader->maxScans);
        std::longjmp(reader->jump, 1);
    }
    if (decompress->input_scan_number <= reader->countedScan || decompress->comps_in_scan <= 0)
        return;
    reader->countedScan = decompress->input_scan_number;
    for (int c = 0; c < decompress->comps_in_scan && c < MAX_COMPS_IN_SCAN; ++c) {
        const jpeg_component_info* component = decompress->cur_comp_info[c];
        if (component != nullptr)
            reader->scanBlocks += std::uint64_t(component->width_in_blocks) * component->height_in_blocks;
    }
    if (reader->scanBlocks > reader->maxScanBlocks) {
        std::snprintf(reader->message, sizeof reader->message,
                      "the picture's scans pass over more than %llu blocks of its samples",
                      static_cast<unsigned long long>(reader->maxScanBlocks));
        std::longjmp(reader->jump, 1);
    }
}

// The bytes the coefficients of a progressive picture take: every block of every component, as
// libjpeg holds them (rows of blocks rounded up to whole rows of its MCUs).
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& info)
{
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const std::uint64_t h = std::max(component.h_samp_factor, 1);
        const std::uint64_t v = std::max(component.v_samp_factor, 1);
        const std::uint64_t width = (component.width_in_blocks + h - 1) / h * h;
        const std::uint64_t height = (component.height_in_blocks + v - 1) / v * v;
        bytes += width * height * sizeof(JBLOCK);
    }
    return bytes;
}

[[gnu::noinline]] bool ReadJpegInfo(JpegReader& reader, const std::uint8_t* data, std::size_t size)
{
    reader.info.err = jpeg_std_error(&reader.errors);
    reader.errors.error_exit = &JpegFailed;
    reader.errors.emit_message = &JpegMessage;
    reader.errors.output_message = &JpegSilent;
    reader.progress.progress_monitor = &JpegProgress;
    if (setjmp(reader.jump))
        return false;
    jpeg_create_decompress(&reader.info);
    reader.created = true;
    reader.info.progress = &reader.progress;
    jpeg_mem_src(&reader.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&reader.info, TRUE);
    reader.multipleScans = jpeg_has_multiple_scans(&reader.info);
    return true;
}

// The output size at a scale of eighths/8.
[[gnu::noinline]] bool ScaleJpeg(JpegReader& reader, unsigned eighths)
{
    if (setjmp(reader.jump))
        return false;
    reader.info.scale_num = eighths;
    reader.info.scale_denom = 8;
    jpeg_calc_output_dimensions(&reader.info);
    return true;
}

bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// A row of CMYK samples as B, G, R, A. Files with an Adobe marker (almost all CMYK JPEGs) store the
// samples inverted.
void CmykToBgra(const std::uint8_t* cmyk, std::uint8_t* bgra, std::size_t width, bool inverted)
{
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgra[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgra[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgra[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        bgra[3] = 0xFF;
    }
}

// The rows at the size the header and the scale gave (width x height), which the pixels are made
// for.
[[gnu::noinline]] bool ReadJpegRows(JpegReader& reader, std::uint8_t* pixels, std::size_t lineStride,
                                    std::uint8_t* cmykRow, JDIMENSION width, JDIMENSION height)
{
    if (setjmp(reader.jump))
        return false;
    reader.info.out_color_space = cmykRow != nullptr ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&reader.info);
    if (reader.info.output_width != width || reader.info.output_height != height)
        JpegRefuse(reader, "the picture's output size differs from its header");
    while (reader.info.output_scanline < reader.info.output_height) {
        std::uint8_t* row = pixels + reader.info.output_scanline * lineStride;
        JSAMPROW target = cmykRow != nullptr ? cmykRow : row;
        if (jpeg_read_scanlines(&reader.info, &target, 1) != 1)
            JpegRefuse(reader, "a row could not be read");
        if (cmykRow != nullptr)
            CmykToBgra(cmykRow, row, reader.info.output_width, reader.info.saw_Adobe_marker);
    }
    return true;
}

// Colour multiplied by alpha, as the toolkit's ARGB pixels hold it.
void Premultiply(std::uint8_t* pixels, std::size_t lineStride, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = pixels + y * lineStride;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            if (alpha == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>((pixel[c] * alpha + 127) / 255);
        }
    }
}

} // namespace

VyPictureDecoder::VyPictureDecoder(const std::uint8_t* data, std::size_t size, const Limits& limits)
    : data_(data), size_(data != nullptr ? size : 0), limits_(limits)
{
}

VyPictureDecoder::~VyPictureDecoder() = default;

VyPictureDecoder::Format VyPictureDecoder::FormatOf(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return Format::kUnknown;
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return Format::kPng;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::kJpeg;
    return Format::kUnknown;
}

bool VyPictureDecoder::ReadHeader()
{
    format_ = FormatOf(data_, size_);
    switch (format_) {
    case Format::kPng: return ReadPngHeader();
    case Format::kJpeg: return ReadJpegHeader();
    case Format::kUnknown: break;
    }
    error_ = size_ == 0 ? "the file is empty" : "the file is neither a PNG nor a JPEG picture";
    return false;
}

bool VyPictureDecoder::Decode(std::uint8_t* pixels, std::size_t lineStride)
{
    if (width_ == 0 || pixels == nullptr || lineStride < std::size_t(width_) * 4) {
        error_ = "the picture's header was not read";
        return false;
    }
    if (format_ == Format::kPng)
        return DecodePng(pixels, lineStride);
    return DecodeJpeg(pixels, lineStride);
}

bool VyPictureDecoder::CheckSize(std::uint64_t width, std::uint64_t height)
{
    const std::uint64_t most = std::min<std::uint64_t>(limits_.maxPixels, std::numeric_limits<int>::max() / 4);
    if (width == 0 || height == 0 || width > most || height > most || width * height > limits_.maxPixels) {
        error_ = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the "
                 + std::to_string(limits_.maxPixels) + " allowed";
        tooLarge_ = width != 0 && height != 0;
        return false;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    return true;
}

bool VyPictureDecoder::ReadPngHeader()
{
    png_ = std::make_unique<PngReader>(data_, size_);
    png_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, png_.get(), &PngFailed, &PngWarned);
    if (png_->png != nullptr)
        png_->info = png_create_info_struct(png_->png);
    if (png_->info == nullptr) {
        error_ = "no memory to read the picture";
        return false;
    }
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadPngInfo(*png_, width, height)) {
        error_ = std::string("PNG: ") + png_->message;
        return false;
    }
    return CheckSize(width, height);
}

bool VyPictureDecoder::DecodePng(std::uint8_t* pixels, std::size_t lineStride)
{
    png_->cancelled = cancelled_;
    if (!ReadPngRows(*png_, pixels, lineStride, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_))) {
        error_ = std::string("PNG: ") + png_->message;
        return false;
    }
    Premultiply(pixels, lineStride, width_, height_);
    return true;
}

bool VyPictureDecoder::ReadJpegHeader()
{
    jpeg_ = std::make_unique<JpegReader>();
    jpeg_->maxScans = limits_.maxScans;
    jpeg_->maxScanBlocks = limits_.maxScanBlocks;
    if (!ReadJpegInfo(*jpeg_, data_, size_)) {
        error_ = std::string("JPEG: ") + jpeg_->message;
        return false;
    }
    if (!CheckSize(jpeg_->info.image_width, jpeg_->info.image_height))
        return false;
    // The header has been read up to the first scan: the components' blocks are known.
    const std::uint64_t coefficients = jpeg_->multipleScans ? CoefficientBytes(jpeg_->info) : 0;
    if (coefficients > limits_.maxCoefficientBytes) {
        error_ = "JPEG: the picture's coefficients take " + std::to_string(coefficients) + " bytes, more than the "
                 + std::to_string(limits_.maxCoefficientBytes) + " allowed";
        return false;
    }
    // What the library may allocate: the coefficients of a progressive picture and its working
    // rows (a few rows of blocks of each component, whatever the scale).
    jpeg_->info.mem->max_memory_to_use = static_cast<long>(coefficients + std::uint64_t(width_) * 4 * 64 + (16u << 20));
    return true;
}

void VyPictureDecoder::ScaleToFit(int side)
{
    if (format_ != Format::kJpeg || !jpeg_ || side <= 0 || width_ == 0)
        return;
    jpeg_decompress_struct& info = jpeg_->info;
    const unsigned width = info.image_width;
    const unsigned height = info.image_height;
    // The picture scaled to fit the side is as large as its longer side allows; the smallest
    // n/8 still at least that large.
    const double fit = std::min(1.0, double(side) / std::max(width, height));
    unsigned eighths = 8;
    while (eighths > 1 && double(eighths - 1) / 8 >= fit)
        --eighths;
    // A scale the library refuses leaves the picture whole.
    if (!ScaleJpeg(*jpeg_, eighths) && !ScaleJpeg(*jpeg_, 8))
        return;
    width_ = static_cast<int>(info.output_width);
    height_ = static_cast<int>(info.output_height);
}

bool VyPictureDecoder::DecodeJpeg(std::uint8_t* pixels, std::size_t lineStride)
{
    jpeg_->cancelled = cancelled_;
    std::vector<std::uint8_t> cmykRow;
    if (IsCmyk(jpeg_->info))
        cmykRow.resize(std::size_t(width_) * 4);
    if (!ReadJpegRows(*jpeg_, pixels, lineStride, cmykRow.empty() ? nullptr : cmykRow.data(), JDIMENSION(width_),
                      JDIMENSION(height_))) {
        error_ = std::string("JPEG: ") + jpeg_->message;
        return false;
    }
    return true;
}
