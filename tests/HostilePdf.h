#pragma once
// PDF files written by hand for tests of the PDF preview against what a hostile server sends: a
// page tree whose count lies, and a page whose small compressed content inflates to a great many
// drawing operators.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

namespace hostile_pdf {

/** A PDF of the objects (numbered from 1, each its body without "obj"/"endobj"), object 1 the catalogue. */
inline std::string WritePdf(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

/** One real page of 100 x 140 points filled red, under a page tree whose /Count claims `claimed`. */
inline std::string PdfClaimingPages(long long claimed)
{
    const std::string content = "1 0 0 rg 0 0 100 140 re f\n";
    return WritePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                     "<< /Type /Pages /Kids [3 0 R] /Count " + std::to_string(claimed) + " >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 140] /Contents 4 0 R >>",
                     "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"});
}

/** One page of 100 x 140 points whose Flate content inflates to `inflatedBytes` of tiny fills. */
inline std::string PdfInflatingTo(std::size_t inflatedBytes)
{
    // Deflated piece by piece: the inflated content is never held.
    std::string piece;
    while (piece.size() < 65000)
        piece += "0 0 1 1 re f\n";
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK)
        std::abort();
    std::string deflated;
    unsigned char out[65536];
    for (std::size_t done = 0; done < inflatedBytes;) {
        const bool last = done + piece.size() >= inflatedBytes;
        stream.next_in = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_in = static_cast<uInt>(piece.size());
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(reinterpret_cast<const char*>(out), sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
        done += piece.size();
    }
    deflateEnd(&stream);
    return WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 140] /Contents 4 0 R >>",
                     "<< /Length " + std::to_string(deflated.size()) + " /Filter /FlateDecode >>\nstream\n" + deflated +
                         "\nendstream"});
}

/** The bytes deflated by zlib, as a FlateDecode filter reads them. */
inline std::string Deflated(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), 9) != Z_OK)
        std::abort();
    out.resize(size);
    return out;
}

/**
    One page of 100 x 140 points whose content is `piece` repeated `count` times behind two
    FlateDecode filters, one in the other: a few kilobytes that MuPDF inflates as it reads them.
    With a piece such as "q Q " the page's interpretation reads a great many operators and
    allocates nothing for them.
*/
inline std::string PdfOfNestedContent(const std::string& piece, std::size_t count)
{
    // The inner deflate piece by piece: the whole content is never held.
    std::string chunk;
    while (chunk.size() < 65536)
        chunk += piece;
    const std::size_t perChunk = chunk.size() / piece.size();
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK)
        std::abort();
    std::string inner;
    unsigned char out[65536];
    for (std::size_t done = 0; done < count;) {
        const std::size_t now = std::min(perChunk, count - done);
        const bool last = done + now >= count;
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(now * piece.size());
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            inner.append(reinterpret_cast<const char*>(out), sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
        done += now;
    }
    deflateEnd(&stream);
    const std::string outer = Deflated(inner);
    return WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 140] /Contents 4 0 R >>",
                     "<< /Length " + std::to_string(outer.size()) +
                         " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" + outer + "\nendstream"});
}

} // namespace hostile_pdf
