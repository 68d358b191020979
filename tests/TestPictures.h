#pragma once
// PNG and JPEG files for tests of the picture decoder and the screens that show pictures from the
// server: valid ones written by libpng and libjpeg, and the damaged and oversized ones found by
// attacks on the client.

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace test_pictures {

inline void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

/** One PNG chunk; with `goodCrc` false its checksum is wrong. */
inline std::string PngChunk(const char* type, const std::string& data, bool goodCrc = true)
{
    std::string chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.append(type, 4);
    chunk += data;
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(data.size() + 4)));
    if (!goodCrc)
        crc ^= 0x5A5A5A5Au;
    PutBigEndian(chunk, crc);
    return chunk;
}

inline std::string PngSignature()
{
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

inline std::string PngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType)
{
    std::string data;
    PutBigEndian(data, width);
    PutBigEndian(data, height);
    data += static_cast<char>(bitDepth);
    data += static_cast<char>(colourType);
    data += std::string(3, '\0');
    return PngChunk("IHDR", data);
}

inline std::string Deflate(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), 9) != Z_OK)
        std::abort();
    out.resize(size);
    return out;
}

/** A 1 x 1 palette PNG of 83 bytes whose palette chunk has a wrong checksum. */
inline std::string PngWithBadPaletteChecksum()
{
    return PngSignature() + PngHeader(1, 1, 8, 3) + PngChunk("PLTE", std::string("\xff\x00\x00", 3), false) +
           PngChunk("IDAT", Deflate(std::string(2, '\0'))) + PngChunk("IEND", "");
}

/** A PNG whose header says width x height, with a few rows of real data (a small file). */
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height)
{
    return PngSignature() + PngHeader(width, height, 8, 2) +
           PngChunk("IDAT", Deflate(std::string(std::size_t{width} * 3 + 1, '\0'))) + PngChunk("IEND", "");
}


inline void PngWriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

inline void PngFlush(png_structp) {}

/**
    A PNG written by libpng: `rows` holds each row's samples in the colour type and bit depth (16-bit
    samples big-endian); `palette` the RGB triples of a palette picture, `transparency` its alpha
    values.
*/
inline std::string WritePng(int width, int height, int colourType, int bitDepth, bool interlaced,
                            const std::vector<std::string>& rows, const std::string& palette = {},
                            const std::string& transparency = {})
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        std::abort();
    png_set_write_fn(png, &out, &PngWriteBytes, &PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()), static_cast<int>(palette.size() / 3));
    if (!transparency.empty())
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(transparency.data()),
                     static_cast<int>(transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (const std::string& row : rows)
        pointers.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(row.data())));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/**
    A JPEG written by libjpeg from the samples (`components` bytes a pixel in `space`), at the
    quality, baseline or progressive.
*/
inline std::string WriteJpeg(int width, int height, J_COLOR_SPACE space, int components, const std::string& samples,
                             bool progressive, int quality = 100)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<char*>(samples.data()) + std::size_t(info.next_scanline) * std::size_t(width) * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

/** A w x h picture of one RGB colour as a JPEG. */
inline std::string FlatJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b,
                            bool progressive = false)
{
    std::string samples;
    for (int i = 0; i < width * height; ++i) {
        samples += static_cast<char>(r);
        samples += static_cast<char>(g);
        samples += static_cast<char>(b);
    }
    return WriteJpeg(width, height, JCS_RGB, 3, samples, progressive);
}

/**
    The progressive JPEG with its first scan (its segment from the start-of-scan marker to the next
    marker) repeated `copies` more times after it: each copy is one more scan of the file.
*/
inline std::string JpegWithFirstScanRepeated(const std::string& jpeg, int copies)
{
    const std::size_t first = jpeg.find("\xff\xda");
    if (first == std::string::npos)
        std::abort();
    std::size_t end = first + 2;
    while (end + 1 < jpeg.size() && !(jpeg[end] == '\xff' && jpeg[end + 1] != '\0' &&
                                      (static_cast<unsigned char>(jpeg[end + 1]) < 0xD0 ||
                                       static_cast<unsigned char>(jpeg[end + 1]) > 0xD7)))
        ++end;
    const std::string scan = jpeg.substr(first, end - first);
    std::string out = jpeg.substr(0, end);
    for (int i = 0; i < copies; ++i)
        out += scan;
    return out + jpeg.substr(end);
}

/** A small grey JPEG (some 300 bytes, every header complete) whose frame header says width x height. */
inline std::string JpegHeaderClaiming(std::uint16_t width, std::uint16_t height)
{
    std::string jpeg = WriteJpeg(8, 8, JCS_GRAYSCALE, 1, std::string(64, '\x80'), false, 50);
    const std::size_t frame = jpeg.find("\xff\xc0");
    if (frame == std::string::npos)
        std::abort();
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xff);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xff);
    return jpeg;
}

/** A w x h picture of one RGB colour as an 8-bit RGB PNG. */
inline std::string FlatPng(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    std::string row;
    for (int x = 0; x < width; ++x) {
        row += static_cast<char>(r);
        row += static_cast<char>(g);
        row += static_cast<char>(b);
    }
    return WritePng(width, height, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::string>(height, row));
}

} // namespace test_pictures
