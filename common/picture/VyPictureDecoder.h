#pragma once
// Decodes a PNG or JPEG picture that comes from outside the program, within a bound on its pixels.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

/**
    One picture's bytes, decoded in two steps. ReadHeader reads the header alone and refuses a
    picture whose header claims more pixels than the bound before anything is allocated for them;
    Decode then writes the pixels into rows the caller has made for the size the header gave.

    PNG through libpng (every colour type and bit depth, interlaced or not) and JPEG through libjpeg
    (grey, colour, CMYK; baseline or progressive). An error of either library ends the step that
    called it with the library's message: the error handlers leave the library by a long jump to
    that step, as both libraries require, so that a damaged file is an error and never a crash. A
    file whose data end before the last row is an error too, and so is a progressive JPEG beyond
    the bounds of its scans: more scans than the limit, scans that together pass over more blocks
    of 8 x 8 samples than the limit (each scan is a pass over the blocks of its components, however
    few bits it holds), or more coefficients to hold (a progressive picture holds all of its
    blocks' coefficients, 128 bytes a block) than the limit; the last is refused by ReadHeader.

    A JPEG may be decoded scaled down (ScaleToFit), by libjpeg's scaled transform: a thumbnail costs
    the pixels it shows. A decode given a cancel flag stops soon after the flag is set, with the
    error "cancelled".

    The pixels are 4 bytes each in the order blue, green, red, alpha, colour premultiplied by alpha:
    a 32-bit 0xAARRGGBB value in this platform's memory order, as the toolkit's ARGB images keep
    them. Opaque pictures get alpha 255.

    Holds the bytes by pointer: they must outlive the decoder. Not copyable; one thread at a time.
*/
class VyPictureDecoder
{
public:
    enum class Format
    {
        kUnknown,
        kPng,
        kJpeg,
    };

    struct Limits
    {
        /// Most pixels (width times height) a picture may have.
        std::uint64_t maxPixels = 50'000'000;
        /// Most scans a progressive JPEG may have.
        int maxScans = 500;
        /// Most blocks of 8 x 8 samples the scans of a JPEG may pass over together.
        std::uint64_t maxScanBlocks = 100'000'000;
        /// Most bytes the coefficients of a progressive JPEG may take.
        std::uint64_t maxCoefficientBytes = std::uint64_t{128} << 20;
    };

    VyPictureDecoder(const std::uint8_t* data, std::size_t size, const Limits& limits);
    ~VyPictureDecoder();

    VyPictureDecoder(const VyPictureDecoder&) = delete;
    VyPictureDecoder& operator=(const VyPictureDecoder&) = delete;

    /// The format the bytes begin with; kUnknown when they are neither PNG nor JPEG.
    static Format FormatOf(const std::uint8_t* data, std::size_t size);

    /// Reads the header: false, with GetError set, for bytes that are no PNG or JPEG, a header
    /// the library refuses, or more pixels than the limits allow. Call once, before Decode.
    bool ReadHeader();
    /// After a successful ReadHeader: a JPEG is decoded at the smallest of libjpeg's scales (n/8)
    /// at which it still covers `side` x `side` pixels scaled to fit them (its proportions kept);
    /// GetWidth and GetHeight then give that size. Other pictures keep theirs.
    void ScaleToFit(int side);
    /// Decode stops, with the error "cancelled", once the flag is set (from any thread). The flag
    /// must outlive the decoder.
    void SetCancelFlag(const std::atomic<bool>* cancelled) { cancelled_ = cancelled; }

    /// Valid after a successful ReadHeader.
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    Format GetFormat() const { return format_; }

    /// Writes every row, 4 bytes a pixel (see above), `lineStride` bytes apart from `pixels` on;
    /// false, with GetError set, when the rest of the file cannot be decoded (the rows may then
    /// hold anything). Call once, after a successful ReadHeader.
    bool Decode(std::uint8_t* pixels, std::size_t lineStride);

    /// What went wrong, lower-case, e.g. "the picture is 16000 x 16000 pixels, more than the
    /// 50000000 allowed" or "PNG: PLTE: CRC error".
    const std::string& GetError() const { return error_; }
    /// Whether ReadHeader refused the picture for its size alone.
    bool IsTooLarge() const { return tooLarge_; }

    struct PngReader;
    struct JpegReader;

private:
    bool ReadPngHeader();
    bool DecodePng(std::uint8_t* pixels, std::size_t lineStride);
    bool ReadJpegHeader();
    bool DecodeJpeg(std::uint8_t* pixels, std::size_t lineStride);
    bool CheckSize(std::uint64_t width, std::uint64_t height);

    const std::uint8_t* data_;
    std::size_t size_;
    Limits limits_;
    Format format_ = Format::kUnknown;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
    bool tooLarge_ = false;
    const std::atomic<bool>* cancelled_ = nullptr;
    std::unique_ptr<PngReader> png_;
    std::unique_ptr<JpegReader> jpeg_;
};
