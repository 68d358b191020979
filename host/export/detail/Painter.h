#pragma once
// What the page walk draws with (host-internal).

#include "host/base/HostTypes.h"
#include "host/base/PMPoint.h"
#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"

#include <memory>
#include <string>
#include <vector>

namespace hs {
class IDataBase;
class RenderPort;
namespace fonts {
class FontFace;
}
}  // namespace hs

namespace hs::exporting {

struct PngSamples;

// Text as it is drawn: glyphs of one face at one size (and horizontal scale), each with its origin
// (the left end of its baseline) and the text it shows, for the PDF's text (empty for the further
// glyphs of a ligature or cluster).
struct TextGlyphs {
  std::shared_ptr<const fonts::FontFace> face;
  PMReal size = 12;
  PMReal horizontalScale = 1;
  std::vector<int32> glyphs;
  std::vector<PMPoint> origins;
  std::vector<std::u16string> texts;
};

// Receives the drawing of a walk over spreads, layers and page items, in back-to-front order.
// Geometry is given as an item's rectangle in its own coordinates and the matrix that takes those
// coordinates to the spread's. Colours are RGB in 0..1.
class Painter {
public:
  virtual ~Painter() = default;

  virtual void BeginSpread(UID /*spread*/) {}
  virtual void EndSpread(UID /*spread*/) {}
  virtual void BeginLayer(UID /*spreadLayer*/) {}
  virtual void EndLayer(UID /*spreadLayer*/) {}
  virtual void BeginItem(UID /*item*/) {}
  virtual void EndItem(UID /*item*/) {}

  // A rectangle filled (when fill is not null) and stroked (when the weight is above 0) in black.
  virtual void Shape(const PMMatrix& toSpread, const PMRect& bounds, const PMReal* fillRgb, PMReal strokeWeight) = 0;
  // What follows until PopClip is clipped to the rectangle.
  virtual void PushClip(const PMMatrix& toSpread, const PMRect& bounds) = 0;
  virtual void PopClip() = 0;
  // 8-bit RGB rows (width * 3 bytes each, no padding) drawn into the rectangle.
  virtual void Image(const PMMatrix& toSpread, const PMRect& bounds, int32 width, int32 height,
                     const std::vector<uchar>& rgb) = 0;
  // Whether the output keeps pictures compressed (a PDF): DeflatedImage then draws PNG samples,
  // DeflatedRows deflated pixels, JpegImage a JPEG file's bytes.
  virtual bool KeepsDeflatedImages() const { return false; }
  // A PNG's compressed samples drawn into the rectangle as they are; false when nothing was drawn
  // (the caller then draws the decoded pixels).
  virtual bool DeflatedImage(const PMMatrix& /*toSpread*/, const PMRect& /*bounds*/, const PngSamples& /*samples*/) {
    return false;
  }
  // 8-bit RGB rows as Image takes them, deflated as one zlib stream, drawn into the rectangle as
  // they are; false when nothing was drawn (the caller then draws the pixels).
  virtual bool DeflatedRows(const PMMatrix& /*toSpread*/, const PMRect& /*bounds*/, int32 /*width*/,
                            int32 /*height*/, const std::vector<uchar>& /*deflated*/) {
    return false;
  }
  // A JPEG file of 8-bit grey (colours 1) or YCbCr/RGB (3) samples drawn into the rectangle as its
  // own bytes; false when nothing was drawn (the caller then draws the decoded pixels).
  virtual bool JpegImage(const PMMatrix& /*toSpread*/, const PMRect& /*bounds*/, int32 /*width*/, int32 /*height*/,
                         int32 /*colours*/, const std::vector<uchar>& /*jpeg*/) {
    return false;
  }
  // Page 1 of the PDF drawn into the rectangle; false when it cannot be read (nothing drawn).
  virtual bool PdfPage(const PMMatrix& toSpread, const PMRect& bounds, const std::vector<uchar>& pdf) = 0;
  // The box that stands for content the host does not draw: grey, with a cross.
  virtual void Placeholder(const PMMatrix& toSpread, const PMRect& bounds) = 0;
  // Whether the output keeps the text glyphs show (a PDF): else TextGlyphs::texts may be empty.
  virtual bool KeepsText() const { return false; }
  // Glyphs of one face, size and colour (see TextGlyphs).
  virtual void Glyphs(const PMMatrix& toSpread, const TextGlyphs& glyphs, const PMReal rgb[3]) = 0;
  // The port that draws graphics-port calls into the same output, in spread coordinates until a
  // transform is set; null when the painter draws none.
  virtual RenderPort* Port() { return nullptr; }
  // Before the walk of a page item of the spread (drawn at the matrix, a group's member on its
  // own): true when the painter drew a picture of it kept from an earlier drawing, which shows
  // what the walk would draw (the walk is then left out); otherwise the painter may keep what the
  // walk draws until EndItemPicture for the next drawing. Painters that keep nothing answer false.
  virtual bool DrawItemPicture(IDataBase* /*db*/, UID /*item*/, const PMMatrix& /*toSpread*/) { return false; }
  virtual void EndItemPicture(IDataBase* /*db*/) {}
};

}  // namespace hs::exporting
