// Placing files: into a frame and as a new frame, what placing announces, the image data of a
// placed raster image and its pixels, the content class by the file's own bytes, and the pixel
// limits.

#include "LinksTestPlugIn.h"

#include "host/base/HostSettings.h"
#include "host/database/IDataBase.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/links/IFileTypeInfo.h"
#include "host/links/IImageAttributes.h"
#include "host/links/IImageReadFormat.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkUtils.h"
#include "host/links/IPlaceGun.h"
#include "host/links/IPlacedImage.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/TextBuilder.h"
#include "host/runtime/Host.h"
#include "host/services/IK2ServiceRegistry.h"
#include "host/session/ISession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <fstream>

namespace linkstest {
namespace {

// Follows the content's image data UID to the attributes object and reads one tag there.
// 0xFFFFFFFF stands both for missing attributes and for a tag that is not set. The tests here
// expect no such value, so either case fails the comparison instead of passing as 0. The content
// must have an IPlacedImage, because its pointer is used without a check.
uint32 Tag(IDataBase* db, UID content, int32 tag) {
  InterfacePtr<IPlacedImage> image(UIDRef(db, content), IID_IPLACEDIMAGE);
  InterfacePtr<IImageAttributes> attributes(UIDRef(db, image->GetImageDataUID()), IID_IIMAGEATTRIBUTES);
  uint32 value = 0;
  return attributes && attributes->GetTag(tag, &value) ? value : 0xFFFFFFFF;
}

// The place gun is read from the database's root object, so the answer holds for the given
// document and not for the whole session.
bool GunLoaded(IDataBase* db) { return InterfacePtr<IPlaceGun>(UIDRef(db, db->GetRootUID()), IID_IPLACEGUN)->IsLoaded(); }

// GoogleTest builds a new object of this class for each test, so no test sees the document,
// journal or files of another.
class Placing : public ::testing::Test {
protected:
  // The members are already built when this body runs, so the document can be observed here,
  // before a test places anything.
  Placing() {
    fixture_.ObserveCreations(doc_.builder.GetDocument());
    fixture_.Observe(doc_.builder.GetDocument(), IID_IITEMSADDED, ISubject::kBothAttachments);
  }

  // Declared before doc_, and so constructed before it and destroyed after it: the plug-ins stay
  // in place for the document's whole life.
  LinksFixture fixture_;
  LayoutDocument doc_;
};

TEST_F(Placing, IntoAFrameEmptiesThePlaceGunAndAnnouncesTheContent) {
  const std::filesystem::path png = fixture_.WriteRaster("photo.png", "PNG", 600, 300, 300);
  // Drops what has been journalled so far, so the texts checked below come from the placing.
  fixture_.ClearJournal();
  const LinksFixture::Placed placed = fixture_.Place(doc_.db, png, doc_.a);
  ASSERT_NE(placed.uid, kInvalidUID) << placed.error;
  EXPECT_FALSE(GunLoaded(doc_.db));
  EXPECT_EQ(doc_.db->GetClass(placed.uid), kImageItemBoss);
  InterfacePtr<IHierarchy> frame(UIDRef(doc_.db, doc_.a), IID_IHIERARCHY);
  // Compares the whole list, so a second child left in the frame would fail as well as a missing
  // one.
  EXPECT_EQ(frame->GetChildren(), std::vector<UID>{placed.uid});
  const std::vector<std::string> texts = fixture_.Texts("test");
  const std::string items = "items [" + std::to_string(placed.uid) + "]";
  // The texts are searched one by one, so the test fixes neither their order nor what else is
  // journalled between them.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ObjectCreated uid " + std::to_string(placed.uid) + " class 0x6602"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Update 0x2C2A change 0x2C19 state 2 " + items), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "LazyUpdate 0x2C2A"), texts.end());

  // 600 x 300 pixels at 300 dpi: 144 x 72 points.
  InterfacePtr<IGeometry> geometry(UIDRef(doc_.db, placed.uid), IID_IGEOMETRY);
  EXPECT_EQ(geometry->GetPathBoundingBox(), (PMRect{0, 0, 144, 72}));
  EXPECT_EQ(Tag(doc_.db, placed.uid, kImageTagWidth), 600u);
  EXPECT_EQ(Tag(doc_.db, placed.uid, kImageTagHeight), 300u);
  // The resolution tags carry 16 fractional bits: 300 dpi is stored as 300 * 65536 = 19660800.
  EXPECT_EQ(Tag(doc_.db, placed.uid, kImageTagXResolution), 300u << 16);
  EXPECT_EQ(Tag(doc_.db, placed.uid, kImageTagYResolution), 300u << 16);
  EXPECT_EQ(Tag(doc_.db, placed.uid, kImageTagColorSpace), static_cast<uint32>(kImageColorSpaceRGB));
  EXPECT_EQ(Tag(doc_.db, placed.uid, kImageTagChannels), 3u);
}

TEST_F(Placing, WithoutAFrameMakesAFrameFromTwoPoints) {
  const std::filesystem::path png = fixture_.WriteRaster("plain.png", "PNG", 10, 20);
  const UID layer = doc_.builder.GetSpreadLayer(doc_.spread1);
  fixture_.ClearJournal();
  // The two points are opposite corners in reverse order. The frame's box is expected sorted, so
  // (100, 50) and (20, 10) give left 20, top 10, right 100, bottom 50.
  const LinksFixture::Placed placed = fixture_.Place(doc_.db, png, kInvalidUID, layer, {{100, 50}, {20, 10}});
  ASSERT_NE(placed.uid, kInvalidUID) << placed.error;
  EXPECT_FALSE(GunLoaded(doc_.db));
  EXPECT_EQ(doc_.db->GetClass(placed.uid), kFrameItemBoss);
  EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(doc_.db, placed.uid), IID_IHIERARCHY)->GetParentUID(), layer);
  EXPECT_EQ(InterfacePtr<IGeometry>(UIDRef(doc_.db, placed.uid), IID_IGEOMETRY)->GetPathBoundingBox(), (PMRect{20, 10, 100, 50}));
  // With no frame given, Place returns the new frame, so the image is its first child. The image
  // tags must be read from that child.
  const UID content = InterfacePtr<IHierarchy>(UIDRef(doc_.db, placed.uid), IID_IHIERARCHY)->GetChildUID(0);
  EXPECT_EQ(Tag(doc_.db, content, kImageTagXResolution), 72u << 16) << "a file without resolution counts as 72 dpi";
  // The announced item is the new frame, whereas placing into an existing frame announces the
  // content.
  const std::vector<std::string> texts = fixture_.Texts("test");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Update 0x2C2A change 0x2C19 state 2 items [" + std::to_string(placed.uid) + "]"),
            texts.end());

  // One point places nothing and the place gun is cleared.
  EXPECT_EQ(fixture_.Place(doc_.db, png, kInvalidUID, layer, {{1, 1}}).uid, kInvalidUID);
  EXPECT_FALSE(GunLoaded(doc_.db));
}

TEST_F(Placing, IntoATextFrameReplacesItsTextFrame) {
  TextBuilder text(doc_.builder);
  const UID story = text.AddStory("Words");
  const UID frame = text.AddTextFrame(doc_.spread1, {0, 0, 100, 100}, story);
  // The frame already has a child for its text. The check below wants the image as the single
  // child, so placing has to take the text child out and not add beside it.
  const UID placed = fixture_.Place(doc_.db, fixture_.WriteRaster("into-text.png", "PNG", 4, 4), frame).uid;
  ASSERT_NE(placed, kInvalidUID);
  EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(doc_.db, frame), IID_IHIERARCHY)->GetChildren(), std::vector<UID>{placed});
  EXPECT_FALSE(doc_.db->IsValidUID(story)) << "the story lost its only frame";
}

TEST_F(Placing, IsOneUndoStep) {
  const UID placed = fixture_.Place(doc_.db, fixture_.WriteRaster("undo.png", "PNG", 4, 4), doc_.a).uid;
  ASSERT_NE(placed, kInvalidUID);
  // A single Undo has to take back the content object, its place in the hierarchy and its link
  // together. If placing were recorded as several steps, one of the checks below would still find
  // something.
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  EXPECT_TRUE(InterfacePtr<IHierarchy>(UIDRef(doc_.db, doc_.a), IID_IHIERARCHY)->GetChildren().empty());
  EXPECT_FALSE(doc_.db->IsValidUID(placed));
  // Undoing the placing must not load the place gun again, although importing had loaded it within
  // the same sequence.
  EXPECT_FALSE(GunLoaded(doc_.db));
  InterfacePtr<ILinkManager> manager(UIDRef(doc_.db, doc_.db->GetRootUID()), IID_ILINKMANAGER);
  EXPECT_TRUE(manager->GetLinks().empty());
  ASSERT_TRUE(fixture_.Redo(doc_.db));
  // Redo must bring the content back under the same UID, so that references to it held elsewhere
  // stay valid.
  EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(doc_.db, doc_.a), IID_IHIERARCHY)->GetChildren(), std::vector<UID>{placed});
  EXPECT_EQ(manager->GetLinks().size(), 1u);
}

TEST_F(Placing, AnRgbaPngCountsItsAlphaChannel) {
  // Colour type 6: the alpha is in the pixels, with no transparency chunk.
  const UID content = fixture_.Place(doc_.db, fixture_.WriteRaster("rgba.png", "PNG32", 4, 3, 0, true), doc_.a).uid;
  ASSERT_NE(content, kInvalidUID);
  // Alpha does not change the colour space: it stays RGB and only the channel count goes from 3 to
  // 4.
  EXPECT_EQ(Tag(doc_.db, content, kImageTagColorSpace), static_cast<uint32>(kImageColorSpaceRGB));
  EXPECT_EQ(Tag(doc_.db, content, kImageTagChannels), 4u);
}

TEST_F(Placing, ACmykJpegReadsItsColourSpace) {
  const std::filesystem::path jpeg = fixture_.WriteRaster("cmyk.jpg", "JPEG", 16, 8, 0, false, true);
  const UID content = fixture_.Place(doc_.db, jpeg, doc_.a).uid;
  ASSERT_NE(content, kInvalidUID);
  EXPECT_EQ(Tag(doc_.db, content, kImageTagColorSpace), static_cast<uint32>(kImageColorSpaceCMYK));
  // Here the four channels are the inks, with no alpha. An RGBA image has the same count, so the
  // two can be told apart only together with the colour space tag.
  EXPECT_EQ(Tag(doc_.db, content, kImageTagChannels), 4u);
}

TEST_F(Placing, TheImageReaderFillsRgbAndRgbaRows) {
  const UID content = fixture_.Place(doc_.db, fixture_.WriteRaster("alpha.png", "PNG", 4, 3, 0, true), doc_.a).uid;
  ASSERT_NE(content, kInvalidUID);
  for (uint32 channels : {3u, 4u}) {
    SCOPED_TRACE(channels);
    InterfacePtr<IImageReadFormat> reader(CreateObject2<IImageReadFormat>(kImageReaderBoss));
    // The request is written into the attributes of the reader object itself and handed back to
    // Open. The channel count has to be set before Open, as it decides the bytes per pixel checked
    // below.
    InterfacePtr<IImageAttributes> wanted(reader, IID_IIMAGEATTRIBUTES);
    wanted->SetTag(kImageTagChannels, channels);
    ASSERT_TRUE(reader->Open(UIDRef(doc_.db, content), wanted, 0, 128));
    ASSERT_EQ(reader->GetWidth(), 4);
    ASSERT_EQ(reader->GetBytesPerPixel(), static_cast<int32>(channels));
    // Rows are packed without padding: 4 pixels by 3 rows take 36 bytes for RGB and 48 for RGBA.
    std::vector<uchar> rows(4 * 3 * channels);
    EXPECT_EQ(reader->ReadRows(0, 3, rows.data()), 3);
    // Pixel 0 is transparent blue, the others opaque red.
    EXPECT_EQ(rows[channels + 0], 0xFF);
    EXPECT_EQ(rows[channels + 1], 0);
    // Index 2 is the blue of pixel 0. It must be 0xFF with three channels too, so dropping the
    // alpha keeps the pixel's own colour and does not blend it with a background.
    EXPECT_EQ(rows[2], 0xFF);
    // Alpha is the last byte of a pixel: index 3 belongs to pixel 0 and index 4 + 3 = 7 to pixel
    // 1.
    if (channels == 4) {
      EXPECT_EQ(rows[3], 0) << "transparent";
      EXPECT_EQ(rows[7], 0xFF) << "opaque";
    }
    reader->Close();
  }
  const UID frame = doc_.builder.AddFrame(doc_.spread1, {0, 0, 50, 50});
  const UID eps = fixture_.Place(doc_.db, fixture_.WriteEps("art.eps", 20, 20), frame).uid;
  InterfacePtr<IImageReadFormat> reader(CreateObject2<IImageReadFormat>(kImageReaderBoss));
  EXPECT_FALSE(reader->Open(UIDRef(doc_.db, eps), nullptr, 0, 128)) << "an EPS has no pixels";
  // Vector content has no image data object, so its UID stays invalid while the placing itself
  // succeeds.
  EXPECT_EQ(InterfacePtr<IPlacedImage>(UIDRef(doc_.db, eps), IID_IPLACEDIMAGE)->GetImageDataUID(), kInvalidUID);
}

// A PNG of the size and colour type with the chunks given between its header and its data.
std::vector<uchar> MakePng(uint32 width, uint32 height, uchar colourType,
                           const std::vector<std::pair<std::string, std::vector<uchar>>>& chunks,
                           const std::vector<uchar>& data) {
  // The CRC-32 that PNG uses, worked out bit by bit. 0 - (c & 1) is all ones when the low bit is
  // set and zero otherwise, so the polynomial is mixed in only when a 1 is shifted out.
  auto crc = [](const uchar* bytes, std::size_t length) {
    uint32 c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < length; ++i) {
      c ^= bytes[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
  };
  std::vector<uchar> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto put32 = [&](uint32 v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uchar>(v >> s));
  };
  // The length counts the data alone, while the checksum covers type and data. That is why start
  // is taken after the length is written. A chunk with 3 data bytes takes 4 + 4 + 3 + 4 = 15
  // bytes.
  auto chunk = [&](const std::string& type, const std::vector<uchar>& bytes) {
    put32(static_cast<uint32>(bytes.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    put32(crc(out.data() + start, out.size() - start));
  };
  std::vector<uchar> header;
  for (uint32 v : {width, height})
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<uchar>(v >> s));
  // Completes the 13 header bytes after the two sizes: 8 bits per sample, the colour type, then
  // zeros for the standard compression, the standard filtering and no interlacing.
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  chunk("IHDR", header);
  // Written in the order given. PNG wants the palette before its transparency chunk, so callers
  // must list PLTE ahead of tRNS.
  for (const auto& [type, bytes] : chunks) chunk(type, bytes);
  chunk("IDAT", data);
  chunk("IEND", {});
  return out;
}

// A PNG header claiming the size; its pixel data is a few bytes.
std::vector<uchar> PngClaiming(uint32 width, uint32 height) {
  // Colour type 2 is plain RGB and needs no palette, so no chunk is required between header and
  // data.
  return MakePng(width, height, 2, {}, {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
}

TEST_F(Placing, APaletteImageWithATransparentEntryHasAnAlphaChannel) {
  // Two pixels, palette entries 0 and 1, stored without compression.
  const std::vector<uchar> pixels = {0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xFF, 0, 0, 1, 0x00, 0x04, 0x00, 0x02};
  const std::vector<uchar> palette = {0, 0, 0xFF, 0xFF, 0, 0};
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    std::vector<std::pair<std::string, std::vector<uchar>>> chunks = {{"PLTE", palette}};
    // One byte gives the alpha of entry 0. Entries that tRNS does not reach are opaque, so entry 1
    // stays solid.
    if (transparent) chunks.push_back({"tRNS", {0}});
    const std::string name = transparent ? "palette-alpha.png" : "palette.png";
    const UID frame = doc_.builder.AddFrame(doc_.spread1, {0, 0, 50, 50});
    const UID content = fixture_.Place(doc_.db, fixture_.WriteBytes(name, MakePng(2, 1, 3, chunks, pixels)), frame).uid;
    ASSERT_NE(content, kInvalidUID);
    // A palette image counts the channels of its colours, 3 or 4, and not the single index stored
    // per pixel.
    EXPECT_EQ(Tag(doc_.db, content, kImageTagChannels), transparent ? 4u : 3u);
    EXPECT_EQ(Tag(doc_.db, content, kImageTagColorSpace), static_cast<uint32>(kImageColorSpaceRGB));
  }
}

// The highest resident size the process has reached so far, which Linux gives in kilobytes. It
// never falls, so a difference of two readings shows growth past the earlier peak.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(Placing, AnImageOverThePixelLimitsFailsWithAClearError) {
  // The claimed size is 10^10 pixels, about 30 GB as 8-bit RGB, in a file of well under a hundred
  // bytes. The import has to refuse it from the header, before making room for pixels.
  const std::filesystem::path huge = fixture_.WriteBytes("huge.png", PngClaiming(100000, 100000));
  const long before = PeakKilobytes();
  const LinksFixture::Placed placed = fixture_.Place(doc_.db, huge, doc_.a);
  // Both sides are in kilobytes, so the peak may grow by less than 64 MB.
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "the process stays small";
  EXPECT_EQ(placed.uid, kInvalidUID);
  EXPECT_NE(placed.error.find("import:"), std::string::npos) << placed.error;
  EXPECT_TRUE(InterfacePtr<IHierarchy>(UIDRef(doc_.db, doc_.a), IID_IHIERARCHY)->GetChildren().empty());
}

// A file placed again after it changed in place (the same name) is read anew, whatever changed:
// its size, only its resolution, its colour space, its format; and the same bytes placed again
// under tighter pixel limits fail as any file over them does.
TEST_F(Placing, AFileChangedInPlaceIsReadAnewAndTheLimitsStillHold) {
  struct Change {
    std::string coder;
    int32 width, height;
    double dpi;
    bool cmyk;
    uint32 colourSpace, channels;
  };
  // The first steps change one thing each: width, then resolution, then format, then colour space.
  // The last entry repeats the first, so a result remembered from an earlier state of the file
  // cannot stand in for a new reading unless the bytes match.
  const std::vector<Change> changes{
      {"PNG", 80, 40, 150, false, kImageColorSpaceRGB, 3},   {"PNG", 60, 40, 150, false, kImageColorSpaceRGB, 3},
      {"PNG", 60, 40, 300, false, kImageColorSpaceRGB, 3},   {"JPEG", 60, 40, 300, false, kImageColorSpaceRGB, 3},
      {"JPEG", 60, 40, 300, true, kImageColorSpaceCMYK, 4}, {"PNG", 80, 40, 150, false, kImageColorSpaceRGB, 3}};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& change = changes[i];
    const std::filesystem::path file =
        fixture_.WriteRaster("advert", change.coder, change.width, change.height, change.dpi, false, change.cmyk);
    // The second round places the same unchanged bytes again, so a repeated reading has to give
    // the same tags as the first.
    for (int placing = 0; placing < 2; ++placing) {
      const UID frame = doc_.builder.AddFrame(doc_.spread1, {0, 0, 100, 100});
      const UID content = fixture_.Place(doc_.db, file, frame).uid;
      ASSERT_NE(content, kInvalidUID) << "change " << i;
      // Adding 0x8000 before the shift rounds to the nearest whole dpi. PNG stores whole pixels
      // per metre, so 150 dpi can come back slightly off: 5906 per metre is about 150.01.
      EXPECT_EQ(std::vector<uint32>({Tag(doc_.db, content, kImageTagWidth), Tag(doc_.db, content, kImageTagHeight),
                                     (Tag(doc_.db, content, kImageTagXResolution) + 0x8000) >> 16,
                                     Tag(doc_.db, content, kImageTagColorSpace), Tag(doc_.db, content, kImageTagChannels)}),
                std::vector<uint32>({uint32(change.width), uint32(change.height), uint32(change.dpi),
                                     change.colourSpace, change.channels}))
          << "change " << i << ", placing " << placing;
    }
  }
  HostSettings tight;
  // One less than the 80 pixels of the file written last, which still lies there unchanged. It was
  // placed under the running settings a moment ago, so the refusal must come from the new limit.
  tight.imageMaxWidth = 79;
  HostSettings* const running = HostSettings::Running();
  HostSettings::SetRunning(&tight);
  const LinksFixture::Placed refused = fixture_.Place(doc_.db, fixture_.Path("advert"), doc_.b);
  // Restored before the checks, because the running settings point to a local object that ends
  // with this test.
  HostSettings::SetRunning(running);
  EXPECT_EQ(refused.uid, kInvalidUID);
  EXPECT_NE(refused.error.find("import:"), std::string::npos) << refused.error;
}

TEST_F(Placing, TheFixtureBuilderPlacesLinkedAndEmbeddedFiles) {
  const IDFile pdf(fixture_.WritePdf("page.pdf", 300, 200));
  const UID linked = doc_.builder.AddPlacedFile(doc_.a, pdf);
  ASSERT_NE(linked, kInvalidUID);
  EXPECT_EQ(doc_.db->GetClass(linked), kPDFItemBoss);
  InterfacePtr<ILinkUtils> utils(UtilsBoss::QueryUtils<ILinkUtils>());
  // The frame's UID is passed here, not the content's, so the lookup has to reach the linked file
  // through the frame.
  EXPECT_EQ(utils->GetFileOfContent(UIDRef(doc_.db, doc_.a)).GetPath(), pdf.GetPath());
  EXPECT_FALSE(utils->IsEmbedded(UIDRef(doc_.db, doc_.a)));
  const IDFile png(fixture_.WriteRaster("small.png", "PNG", 3, 3));
  const UID embedded = doc_.builder.AddPlacedFile(doc_.b, png, true);
  ASSERT_NE(embedded, kInvalidUID);
  EXPECT_TRUE(utils->IsEmbedded(UIDRef(doc_.db, embedded)));
  // With the file gone, Open below can succeed only from bytes kept in the document.
  std::filesystem::remove(png.GetPath());
  InterfacePtr<IImageReadFormat> reader(CreateObject2<IImageReadFormat>(kImageReaderBoss));
  EXPECT_TRUE(reader->Open(UIDRef(doc_.db, embedded), nullptr, 0, 128)) << "decoded from the embedded bytes";
  EXPECT_EQ(doc_.builder.AddPlacedFile(doc_.c, IDFile(fixture_.WriteBytes("text.txt", {'h', 'i'}))), kInvalidUID);
}

TEST_F(Placing, TheFileTypeRegistryKnowsPng) {
  InterfacePtr<IK2ServiceRegistry> registry(Host::Get()->GetSession(), IID_IK2SERVICEREGISTRY);
  InterfacePtr<IPMUnknown> provider(registry->QueryServiceProviderByClassID(kFileTypeRegistryService, kPNGFileTypeBoss));
  InterfacePtr<IFileTypeInfo> png(provider, IID_IFILETYPEINFO);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->GetFileType(), 0x504E4766u);
  // The image item class exists but is no file type provider, so the registry must return null for
  // it and not just any object of the class asked for.
  EXPECT_FALSE(InterfacePtr<IPMUnknown>(registry->QueryServiceProviderByClassID(kFileTypeRegistryService, kImageItemBoss)));
}

struct ContentCase {
  const char* name;
  const char* source;  // what the file's bytes are
  ClassID expected;    // kInvalidClass: the import fails
};

class ContentTypes : public Placing, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ContentTypes, FollowTheFilesOwnBytesAndNeverRunGhostscript) {
  const ContentCase& c = GetParam();
  // A "gs" that would leave a marker if anything ran it.
  const std::filesystem::path bin = fixture_.Path("bin");
  std::filesystem::create_directory(bin);
  const std::filesystem::path marker = fixture_.Path("gs-ran");
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before it is made executable.
  std::ofstream(bin / "gs") << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
  std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The folder goes in front, so a search for "gs" finds the marker script before an installed
  // Ghostscript. Making the test files below also runs under this PATH.
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  std::filesystem::path file;
  const std::string source = c.source;
  if (source == "png") file = fixture_.WriteRaster("source.png", "PNG", 4, 4);
  if (source == "jpeg") file = fixture_.WriteRaster("source.jpg", "JPEG", 4, 4);
  if (source == "pdf") file = fixture_.WritePdf("source.pdf", 200, 100);
  if (source == "eps") file = fixture_.WriteEps("source.eps", 30, 40);
  if (source == "random") file = fixture_.WriteBytes("source.bin", {0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE, 0x11, 0x22});
  // The file is first written under a name that suits its bytes and then renamed, so the final
  // name cannot influence how it was made.
  const std::filesystem::path named = fixture_.Path(c.name);
  if (named != file) std::filesystem::rename(file, named);

  const LinksFixture::Placed placed = fixture_.Place(doc_.db, named, doc_.a);
  // Put back before the checks, since a failing ASSERT leaves the test at once and would leave the
  // changed PATH to later tests.
  setenv("PATH", oldPath.c_str(), 1);
  if (c.expected == kInvalidClass) {
    EXPECT_EQ(placed.uid, kInvalidUID);
    EXPECT_NE(placed.error.find("not a file the host places"), std::string::npos) << placed.error;
    EXPECT_TRUE(InterfacePtr<IHierarchy>(UIDRef(doc_.db, doc_.a), IID_IHIERARCHY)->GetChildren().empty()) << "nothing placed";
  } else {
    ASSERT_NE(placed.uid, kInvalidUID) << placed.error;
    EXPECT_EQ(doc_.db->GetClass(placed.uid), c.expected);
    InterfacePtr<IGeometry> geometry(UIDRef(doc_.db, placed.uid), IID_IGEOMETRY);
    // The sizes tell that the file's own page or bounding box was read, without an interpreter to
    // measure it.
    if (source == "pdf") EXPECT_EQ(geometry->GetPathBoundingBox(), (PMRect{0, 0, 200, 100}));
    if (source == "eps") EXPECT_EQ(geometry->GetPathBoundingBox(), (PMRect{0, 0, 30, 40}));
  }
  EXPECT_FALSE(std::filesystem::exists(marker)) << "Ghostscript ran";
}

// Test names are made from source and index, such as png_0 and png_5. The index keeps them unique
// where a source occurs twice, and the file name is not used because GoogleTest does not allow
// dots in names.
INSTANTIATE_TEST_SUITE_P(Files, ContentTypes,
                         ::testing::Values(ContentCase{"a.png", "png", kImageItemBoss}, ContentCase{"a.jpg", "jpeg", kImageItemBoss},
                                           ContentCase{"a.pdf", "pdf", kPDFItemBoss}, ContentCase{"a.eps", "eps", kEPSItemBoss},
                                           ContentCase{"eps.png", "eps", kEPSItemBoss},
                                           ContentCase{"png.eps", "png", kImageItemBoss},
                                           ContentCase{"random.png", "random", kInvalidClass}),
                         [](const auto& info) { return std::string(info.param.source) + "_" + std::to_string(info.index); });

}  // namespace
}  // namespace linkstest
