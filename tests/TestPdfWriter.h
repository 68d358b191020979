#pragma once
// Builds small PDF files for tests with MuPDF's writing API, and reads image and page entries back.

#include <array>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One image XObject: samples follow a fixed pattern unless rawData gives the stream as it is.
struct TestPdfImage {
    int width = 1;
    int height = 1;
    int components = 3;       // 1 grey, 3 RGB
    int bitsPerComponent = 8; // 1, 8 or 16
    int softMask = 0;         // object number of the /SMask image, 0 for none
    int stencilMask = 0;      // object number of a /Mask stencil image, 0 for none
    bool imageMask = false;   // a stencil mask itself: /ImageMask true, 1 bit, no colour space
    bool colourKey = false;   // a /Mask colour-key array that masks black
    bool decode = false;      // an explicit /Decode array (the identity mapping)
    std::string rawFilter;    // with rawData: the /Filter name of the stream
    std::string rawData;
};

// A grey soft mask of the given size (8-bit samples, no colour space of its own in the sense of a
// mask: /ColorSpace /DeviceGray as masks must have).
inline TestPdfImage TestSoftMask(int width, int height)
{
    TestPdfImage mask;
    mask.width = width;
    mask.height = height;
    mask.components = 1;
    return mask;
}

// Placing an image named `name` at (x, y) with a size of width x height points.
inline std::string DrawImage(const std::string& name, double x, double y, double width, double height)
{
    char text[200];
    std::snprintf(text, sizeof text, "q %g 0 0 %g %g %g cm /%s Do Q\n", width, height, x, y, name.c_str());
    return text;
}

// A filled rectangle in RGB (0..1 components), in PDF coordinates (origin bottom left).
inline std::string FillRectangle(double r, double g, double b, double x, double y, double width, double height)
{
    char text[200];
    std::snprintf(text, sizeof text, "%g %g %g rg %g %g %g %g re f\n", r, g, b, x, y, width, height);
    return text;
}

// Runs body() under MuPDF's error handling; false when MuPDF raised an error. The body must not
// construct objects with destructors around MuPDF calls (an error leaves it by longjmp).
template <typename Body>
bool TryMuPdf(fz_context* ctx, Body&& body)
{
    bool failed = false;
    fz_var(failed);
    fz_try(ctx) { body(); }
    fz_catch(ctx) { failed = true; }
    return !failed;
}

// Owns a MuPDF context and a new document; throws std::runtime_error when MuPDF fails.
class TestPdfWriter {
public:
    TestPdfWriter()
    {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (ctx_ == nullptr)
            throw std::runtime_error("cannot create a MuPDF context");
        if (!TryMuPdf(ctx_, [&] { doc_ = pdf_create_document(ctx_); })) {
            fz_drop_context(ctx_);
            throw std::runtime_error("cannot create a PDF document");
        }
    }

    ~TestPdfWriter()
    {
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }

    TestPdfWriter(const TestPdfWriter&) = delete;
    TestPdfWriter& operator=(const TestPdfWriter&) = delete;

    // Adds the image as a stream object and returns its object number.
    int AddImage(const TestPdfImage& image)
    {
        const std::string samples = image.rawData.empty() ? PatternSamples(image) : image.rawData;
        const bool compressed = !image.rawFilter.empty();
        return AddStream(samples, compressed, "cannot add an image", [&](fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Image));
            pdf_dict_put_int(ctx, dict, PDF_NAME(Width), image.width);
            pdf_dict_put_int(ctx, dict, PDF_NAME(Height), image.height);
            pdf_dict_put_int(ctx, dict, PDF_NAME(BitsPerComponent), image.bitsPerComponent);
            if (image.imageMask)
                pdf_dict_put_bool(ctx, dict, PDF_NAME(ImageMask), 1);
            else
                pdf_dict_put(ctx, dict, PDF_NAME(ColorSpace),
                             image.components == 1 ? PDF_NAME(DeviceGray) : PDF_NAME(DeviceRGB));
            if (compressed)
                pdf_dict_put_name(ctx, dict, PDF_NAME(Filter), image.rawFilter.c_str());
            if (image.softMask != 0)
                pdf_dict_put_drop(ctx, dict, PDF_NAME(SMask), pdf_new_indirect(ctx, doc, image.softMask, 0));
            if (image.stencilMask != 0)
                pdf_dict_put_drop(ctx, dict, PDF_NAME(Mask), pdf_new_indirect(ctx, doc, image.stencilMask, 0));
            if (image.colourKey) {
                pdf_obj* key = pdf_dict_put_array(ctx, dict, PDF_NAME(Mask), 2 * image.components);
                for (int i = 0; i < 2 * image.components; ++i)
                    pdf_array_push_int(ctx, key, 0);
            }
            if (image.decode) {
                pdf_obj* decode = pdf_dict_put_array(ctx, dict, PDF_NAME(Decode), 2 * image.components);
                for (int i = 0; i < image.components; ++i) {
                    pdf_array_push_int(ctx, decode, 0);
                    pdf_array_push_int(ctx, decode, 1);
                }
            }
        });
    }

    // Adds a form XObject with the content stream, the form matrix (a b c d e f) and the named
    // images (resource name, object number) as its own XObjects; returns its object number.
    int AddForm(const std::string& contents, const std::array<float, 6>& matrix,
                const std::vector<std::pair<std::string, int>>& images)
    {
        return AddStream(contents, false, "cannot add a form", [&](fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
            pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, 10000, 10000));
            PutMatrixAndImages(ctx, doc, dict, matrix, images);
        });
    }

    // Adds a coloured tiling pattern whose cell (step x step units of pattern space) draws the
    // content stream, with the pattern matrix (a b c d e f) and the named images as its XObjects;
    // returns its object number.
    int AddTilingPattern(const std::string& contents, const std::array<float, 6>& matrix, float step,
                         const std::vector<std::pair<std::string, int>>& images)
    {
        return AddStream(contents, false, "cannot add a pattern", [&](fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Pattern));
            pdf_dict_put_int(ctx, dict, PDF_NAME(PatternType), 1);
            pdf_dict_put_int(ctx, dict, PDF_NAME(PaintType), 1);
            pdf_dict_put_int(ctx, dict, PDF_NAME(TilingType), 1);
            pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), fz_make_rect(0, 0, step, step));
            pdf_dict_put_real(ctx, dict, PDF_NAME(XStep), step);
            pdf_dict_put_real(ctx, dict, PDF_NAME(YStep), step);
            PutMatrixAndImages(ctx, doc, dict, matrix, images);
        });
    }

    // Adds a graphics state whose luminosity soft mask is the form `group` (which gets a grey
    // transparency group entry); returns its object number.
    int AddSoftMaskState(int group)
    {
        fz_context* ctx = ctx_;
        pdf_document* doc = doc_;
        pdf_obj* form = nullptr;
        pdf_obj* state = nullptr;
        pdf_obj* ref = nullptr;
        const bool added = TryMuPdf(ctx, [&] {
            form = pdf_load_object(ctx, doc, group);
            pdf_obj* transparency = pdf_dict_put_dict(ctx, form, PDF_NAME(Group), 2);
            pdf_dict_put(ctx, transparency, PDF_NAME(S), PDF_NAME(Transparency));
            pdf_dict_put(ctx, transparency, PDF_NAME(CS), PDF_NAME(DeviceGray));
            state = pdf_new_dict(ctx, doc, 2);
            pdf_dict_put(ctx, state, PDF_NAME(Type), PDF_NAME(ExtGState));
            pdf_obj* mask = pdf_dict_put_dict(ctx, state, PDF_NAME(SMask), 3);
            pdf_dict_put(ctx, mask, PDF_NAME(Type), PDF_NAME(Mask));
            pdf_dict_put(ctx, mask, PDF_NAME(S), PDF_NAME(Luminosity));
            pdf_dict_put_drop(ctx, mask, PDF_NAME(G), pdf_new_indirect(ctx, doc, group, 0));
            ref = pdf_add_object(ctx, doc, state);
        });
        const int number = added ? pdf_to_num(ctx, ref) : 0;
        pdf_drop_obj(ctx, ref);
        pdf_drop_obj(ctx, state);
        pdf_drop_obj(ctx, form);
        if (!added)
            throw std::runtime_error("cannot add a graphics state");
        return number;
    }

    // Adds a plain dictionary object { /Kind /Test /Value value } and returns its object number.
    int AddDictionary(int value)
    {
        fz_context* ctx = ctx_;
        pdf_obj* dict = nullptr;
        pdf_obj* ref = nullptr;
        const bool added = TryMuPdf(ctx, [&] {
            dict = pdf_new_dict(ctx, doc_, 2);
            pdf_dict_puts_drop(ctx, dict, "Kind", pdf_new_name(ctx, "Test"));
            pdf_dict_puts_drop(ctx, dict, "Value", pdf_new_int(ctx, value));
            ref = pdf_add_object(ctx, doc_, dict);
        });
        const int number = added ? pdf_to_num(ctx, ref) : 0;
        pdf_drop_obj(ctx, ref);
        pdf_drop_obj(ctx, dict);
        if (!added)
            throw std::runtime_error("cannot add a dictionary");
        return number;
    }

    // A page resource other than an image: its category ("Pattern", "ExtGState"), name and object.
    struct TestPdfResource {
        std::string category;
        std::string name;
        int object = 0;
    };

    // Appends a page of width x height points with the content stream and the named images
    // (resource name, object number) as XObjects, and the font /F1 (Helvetica); extra (key, object
    // number) pairs go into the page dictionary so that objects are reachable; further resources
    // join the page's resources under their category.
    void AddPage(float width, float height, const std::string& contents,
                 const std::vector<std::pair<std::string, int>>& images = {},
                 const std::vector<std::pair<std::string, int>>& extra = {},
                 const std::vector<TestPdfResource>& resourcesByCategory = {})
    {
        fz_context* ctx = ctx_;
        pdf_document* doc = doc_;
        fz_buffer* buffer = nullptr;
        pdf_obj* resources = nullptr;
        pdf_obj* page = nullptr;
        const bool added = TryMuPdf(ctx, [&] {
            buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(contents.data()),
                                                    contents.size());
            resources = pdf_new_dict(ctx, doc, 2);
            pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 4);
            for (const auto& image : images)
                pdf_dict_puts_drop(ctx, xobjects, image.first.c_str(), pdf_new_indirect(ctx, doc, image.second, 0));
            pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
            pdf_obj* font = pdf_dict_puts_dict(ctx, fonts, "F1", 4);
            pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
            pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
            pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
            for (const TestPdfResource& resource : resourcesByCategory) {
                pdf_obj* category = pdf_dict_gets(ctx, resources, resource.category.c_str());
                if (category == nullptr)
                    category = pdf_dict_puts_dict(ctx, resources, resource.category.c_str(), 2);
                pdf_dict_puts_drop(ctx, category, resource.name.c_str(), pdf_new_indirect(ctx, doc, resource.object, 0));
            }
            page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, width, height), 0, resources, buffer);
            for (const auto& entry : extra)
                pdf_dict_puts_drop(ctx, page, entry.first.c_str(), pdf_new_indirect(ctx, doc, entry.second, 0));
            pdf_insert_page(ctx, doc, -1, page);
        });
        pdf_drop_obj(ctx, page);
        pdf_drop_obj(ctx, resources);
        fz_drop_buffer(ctx, buffer);
        if (!added)
            throw std::runtime_error("cannot add a page");
    }

    // Writes the document; without compression streams stay as they were added.
    void Save(const std::string& path, bool compress = true)
    {
        pdf_write_options options = pdf_default_write_options;
        options.do_compress = compress ? 1 : 0;
        if (!TryMuPdf(ctx_, [&] { pdf_save_document(ctx_, doc_, path.c_str(), &options); }))
            throw std::runtime_error("cannot save " + path);
    }

private:
    // The /Matrix (a b c d e f) and the named images as the /XObject resources of a stream's dictionary.
    static void PutMatrixAndImages(fz_context* ctx, pdf_document* doc, pdf_obj* dict, const std::array<float, 6>& matrix,
                                   const std::vector<std::pair<std::string, int>>& images)
    {
        pdf_dict_put_matrix(ctx, dict, PDF_NAME(Matrix),
                            fz_make_matrix(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]));
        pdf_obj* resources = pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 1);
        pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 4);
        for (const auto& image : images)
            pdf_dict_puts_drop(ctx, xobjects, image.first.c_str(), pdf_new_indirect(ctx, doc, image.second, 0));
    }

    // Adds a stream object of the bytes (already compressed or not) with the dictionary `fill` makes
    // (called inside MuPDF's error handling); returns its object number or throws `failure`.
    template <typename Fill>
    int AddStream(const std::string& bytes, bool compressed, const char* failure, const Fill& fill)
    {
        fz_context* ctx = ctx_;
        pdf_document* doc = doc_;
        fz_buffer* buffer = nullptr;
        pdf_obj* dict = nullptr;
        pdf_obj* ref = nullptr;
        const bool added = TryMuPdf(ctx, [&] {
            buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            dict = pdf_new_dict(ctx, doc, 10);
            fill(ctx, doc, dict);
            ref = pdf_add_stream(ctx, doc, buffer, dict, compressed ? 1 : 0);
        });
        const int number = added ? pdf_to_num(ctx, ref) : 0;
        pdf_drop_obj(ctx, ref);
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, buffer);
        if (!added)
            throw std::runtime_error(failure);
        return number;
    }

    static std::string PatternSamples(const TestPdfImage& image)
    {
        const int bits = image.bitsPerComponent;
        const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * image.components * bits + 7) / 8;
        std::string samples(rowBytes * static_cast<std::size_t>(image.height), '\0');
        for (int y = 0; y < image.height; ++y) {
            auto* row = reinterpret_cast<unsigned char*>(samples.data()) + rowBytes * static_cast<std::size_t>(y);
            for (int x = 0; x < image.width; ++x) {
                for (int c = 0; c < image.components; ++c) {
                    const unsigned value = static_cast<unsigned>(x * 7 + y * 13 + c * 80) & 0xFFu;
                    const std::size_t index = static_cast<std::size_t>(x) * image.components + c;
                    if (bits == 8) {
                        row[index] = static_cast<unsigned char>(value);
                    } else if (bits == 16) {
                        row[2 * index] = static_cast<unsigned char>(value);
                        row[2 * index + 1] = static_cast<unsigned char>(value ^ 0x5A);
                    } else if (bits == 1 && (value & 0x40u) != 0) {
                        row[index / 8] |= static_cast<unsigned char>(0x80u >> (index % 8));
                    }
                }
            }
        }
        return samples;
    }

    fz_context* ctx_ = nullptr;
    pdf_document* doc_ = nullptr;
};

// What a saved file says of one image XObject of a page.
struct TestPdfImageInfo {
    bool found = false;
    int objectNumber = 0;
    std::string filter;
    std::string colourSpace;
    int width = 0;
    int height = 0;
    int bitsPerComponent = 0;
    bool hasDecode = false;
    std::string rawStream; // the stream as stored (still encoded)
    // The /SMask image, else a /Mask stencil image.
    std::string maskFilter;
    int maskWidth = 0;
    int maskHeight = 0;
    int maskBitsPerComponent = 0;
    std::string maskStream;
};

// The object number that the page dictionary's entry `key` refers to (0 when it is no reference),
// and the /Filter of the page's content stream.
struct TestPdfPageInfo {
    std::string contentFilter;
    int referenceNumber = 0;
};

// Opens a saved file for reading; throws std::runtime_error when MuPDF fails.
class TestPdfReader {
public:
    explicit TestPdfReader(const std::string& path)
    {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (ctx_ == nullptr)
            throw std::runtime_error("cannot create a MuPDF context");
        if (!TryMuPdf(ctx_, [&] { doc_ = pdf_open_document(ctx_, path.c_str()); })) {
            fz_drop_context(ctx_);
            throw std::runtime_error("cannot open " + path);
        }
    }

    ~TestPdfReader()
    {
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }

    TestPdfReader(const TestPdfReader&) = delete;
    TestPdfReader& operator=(const TestPdfReader&) = delete;

    // The image XObject `name` of page `pageIndex` (from 0).
    TestPdfImageInfo Image(int pageIndex, const std::string& name)
    {
        TestPdfImageInfo info;
        fz_context* ctx = ctx_;
        fz_buffer* raw = nullptr;
        fz_buffer* maskRaw = nullptr;
        const bool read = TryMuPdf(ctx, [&] {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc_, pageIndex);
            pdf_obj* ref = pdf_dict_gets(ctx, pdf_dict_getp(ctx, page, "Resources/XObject"), name.c_str());
            if (ref == nullptr)
                return;
            info.found = true;
            info.objectNumber = pdf_to_num(ctx, ref);
            info.filter = pdf_to_name(ctx, pdf_dict_get(ctx, ref, PDF_NAME(Filter)));
            info.colourSpace = pdf_to_name(ctx, pdf_dict_get(ctx, ref, PDF_NAME(ColorSpace)));
            info.width = pdf_dict_get_int(ctx, ref, PDF_NAME(Width));
            info.height = pdf_dict_get_int(ctx, ref, PDF_NAME(Height));
            info.bitsPerComponent = pdf_dict_get_int(ctx, ref, PDF_NAME(BitsPerComponent));
            info.hasDecode = pdf_dict_get(ctx, ref, PDF_NAME(Decode)) != nullptr;
            raw = pdf_load_raw_stream(ctx, ref);
            pdf_obj* mask = pdf_dict_get(ctx, ref, PDF_NAME(SMask));
            if (mask == nullptr && pdf_is_stream(ctx, pdf_dict_get(ctx, ref, PDF_NAME(Mask))))
                mask = pdf_dict_get(ctx, ref, PDF_NAME(Mask));
            if (mask == nullptr)
                return;
            info.maskFilter = pdf_to_name(ctx, pdf_dict_get(ctx, mask, PDF_NAME(Filter)));
            info.maskWidth = pdf_dict_get_int(ctx, mask, PDF_NAME(Width));
            info.maskHeight = pdf_dict_get_int(ctx, mask, PDF_NAME(Height));
            info.maskBitsPerComponent = pdf_dict_get_int(ctx, mask, PDF_NAME(BitsPerComponent));
            maskRaw = pdf_load_raw_stream(ctx, mask);
        });
        info.rawStream = BufferText(raw);
        info.maskStream = BufferText(maskRaw);
        fz_drop_buffer(ctx, raw);
        fz_drop_buffer(ctx, maskRaw);
        if (!read)
            throw std::runtime_error("cannot read image " + name);
        return info;
    }

    // The page's content filter and the reference of its entry `key`.
    TestPdfPageInfo Page(int pageIndex, const std::string& key)
    {
        TestPdfPageInfo info;
        fz_context* ctx = ctx_;
        const bool read = TryMuPdf(ctx, [&] {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc_, pageIndex);
            info.contentFilter = pdf_to_name(ctx, pdf_dict_getp(ctx, page, "Contents/Filter"));
            pdf_obj* entry = pdf_dict_gets(ctx, page, key.c_str());
            info.referenceNumber = pdf_is_indirect(ctx, entry) ? pdf_to_num(ctx, entry) : 0;
        });
        if (!read)
            throw std::runtime_error("cannot read page " + std::to_string(pageIndex));
        return info;
    }

private:
    std::string BufferText(fz_buffer* buffer) const
    {
        if (buffer == nullptr)
            return {};
        unsigned char* data = nullptr;
        const std::size_t size = fz_buffer_storage(ctx_, buffer, &data);
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    fz_context* ctx_ = nullptr;
    pdf_document* doc_ = nullptr;
};

inline TestPdfImageInfo ReadTestPdfImage(const std::string& path, int pageIndex, const std::string& name)
{
    return TestPdfReader(path).Image(pageIndex, name);
}

inline TestPdfPageInfo ReadTestPdfPage(const std::string& path, int pageIndex, const std::string& key)
{
    return TestPdfReader(path).Page(pageIndex, key);
}
