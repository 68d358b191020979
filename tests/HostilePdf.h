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

/** `piece` repeated `count` times, deflated by zlib a batch of 64 KB at a time: the whole of it is
    never held. */
inline std::string DeflatedRepeats(const std::string& piece, std::size_t count)
{
    std::string batch;
    while (batch.size() < 65536)
        batch += piece;
    const std::size_t perBatch = batch.size() / piece.size();
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK)
        std::abort();
    std::string deflated;
    unsigned char out[65536];
    for (std::size_t done = 0;;) {
        const std::size_t now = std::min(perBatch, count - done);
        const bool last = done + now >= count;
        stream.next_in = reinterpret_cast<Bytef*>(batch.data());
        stream.avail_in = static_cast<uInt>(now * piece.size());
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(reinterpret_cast<const char*>(out), sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
        done += now;
        if (last)
            break;
    }
    deflateEnd(&stream);
    return deflated;
}

/** One page of 100 x 140 points whose content stream is `content` behind the filters. */
inline std::string PdfOfOnePage(const std::string& content, const std::string& filters)
{
    return WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 140] /Contents 4 0 R >>",
                     "<< /Length " + std::to_string(content.size()) + " /Filter " + filters + " >>\nstream\n" +
                         content + "\nendstream"});
}

/** One page of 100 x 140 points whose Flate content inflates to `inflatedBytes` of tiny fills. */
inline std::string PdfInflatingTo(std::size_t inflatedBytes)
{
    const std::string fill = "0 0 1 1 re f\n";
    return PdfOfOnePage(DeflatedRepeats(fill, (inflatedBytes + fill.size() - 1) / fill.size()), "/FlateDecode");
}

/**
    One page of 100 x 140 points whose content is `piece` repeated `count` times behind two
    FlateDecode filters, one in the other: a few kilobytes that MuPDF inflates as it reads them.
    With a piece such as "q Q " the page's interpretation reads a great many operators and
    allocates nothing for them.
*/
inline std::string PdfOfNestedContent(const std::string& piece, std::size_t count)
{
    return PdfOfOnePage(DeflatedRepeats(DeflatedRepeats(piece, count), 1), "[/FlateDecode /FlateDecode]");
}

} // namespace hostile_pdf
