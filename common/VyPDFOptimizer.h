#pragma once
// Makes a smaller copy of a PDF by lowering the resolution of its images.

#include <map>
#include <string>

struct fz_context;
struct fz_image;
struct pdf_document;
struct pdf_obj;

// Reduces every 8-bit image that the pages show above a target resolution (dots per inch) to that
// resolution, re-encodes it as JPEG 2000 and saves the document compressed, with duplicate objects
// merged. An image's shown resolution is that of its largest use on any page; images never drawn,
// not 8-bit, or shown at or below the target keep their data. A soft or explicit mask of an image is
// considered on its own, whatever the image's depth.
//
// No MuPDF error and no C++ exception leaves the optimiser, except the file-system error "exists"
// from Open when the existence of the file cannot be tested. The MuPDF work runs with the "C" locale
// on the calling thread only. One thread at a time; not copyable.
class VyPDFOptimizer {
public:
    // targetResolution 0 leaves every image unchanged. A quality from 2 to 100 makes the encoder
    // lossy at compression ratio 100 / quality; any other value keeps its lossless default.
    VyPDFOptimizer(int targetResolution, int quality);
    virtual ~VyPDFOptimizer();

    VyPDFOptimizer(const VyPDFOptimizer&) = delete;
    VyPDFOptimizer& operator=(const VyPDFOptimizer&) = delete;

    void SetQuality(int quality);

    // Closes any open document, then opens the file. False when it does not exist or is no PDF.
    bool Open(const std::wstring& path);
    void Close();

    // Optimises the open document and saves it to outputPath. False on any error; an error before
    // the save (any image that cannot be re-encoded, for one) writes no file.
    bool Optimize(const std::wstring& outputPath);
    // Why the last Optimize failed (MuPDF's message, which names a full disk); empty otherwise.
    const std::string& GetErrorText() const { return errorText_; }

private:
    // The resolutions at which an image is shown; the image is kept while it is in the table.
    struct ImageUse {
        fz_image* image = nullptr;
        int xResolution = 0;
        int yResolution = 0;
    };

    // Records one drawing of the image with the linear part (a, b, c, d) of its transform in points.
    // May throw std::bad_alloc.
    void RecordImageUse(fz_image* image, float a, float b, float c, float d);
    // Re-encodes the image object and its mask where they qualify. Raises MuPDF errors.
    void ProcessImage(int objectNumber);
    // Replaces the stream's data with the image reduced to the target resolution, when it is shown
    // above it. Raises MuPDF errors.
    void ReencodeImage(pdf_obj* reference, pdf_obj* dictionary, fz_image* image);
    void ClearImageTable();

    pdf_document* document_ = nullptr;
    fz_context* context_ = nullptr;
    std::wstring path_;
    std::string errorText_;
    std::map<const fz_image*, ImageUse> images_;
    int targetResolution_ = 0;
    int quality_ = 0;
};
