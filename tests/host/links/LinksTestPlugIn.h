#pragma once
// A fixture for the placing tests: the layout fixture plus a responder to every link signal, files
// to place made in the temporary folder, and placing as the plug-ins do it (a command sequence of
// import, place-in-frame or place behaviour, and clearing the place gun).

#include "../layout/LayoutTestPlugIn.h"

#include "host/base/PMPoint.h"

#include <filesystem>
#include <string>
#include <vector>

namespace linkstest {

using namespace hs;
using layouttest::LayoutDocument;
using layouttest::LayoutFixture;

// Journals "test: link-signal <signal> links [..]" for every link signal it receives.
class LinksFixture : public LayoutFixture {
public:
  LinksFixture();
  ~LinksFixture();

  std::filesystem::path Path(const std::string& name) const { return File(name).GetPath(); }

  // Raster files made with GraphicsMagick: width × height pixels at the resolution (0: none).
  std::filesystem::path WriteRaster(const std::string& name, const std::string& coder, int32 width, int32 height,
                                    double dpi = 0, bool alpha = false, bool cmyk = false) const;
  std::filesystem::path WritePdf(const std::string& name, int32 width, int32 height) const;
  std::filesystem::path WriteEps(const std::string& name, int32 width, int32 height) const;
  std::filesystem::path WriteBytes(const std::string& name, const std::vector<uchar>& bytes) const;

  // What placing left: the placed UID (0 on failure) and the global error text it reset.
  struct Placed {
    UID uid = kInvalidUID;
    std::string error;
  };
  Placed Place(IDataBase* db, const std::filesystem::path& file, UID frame, UID parent = kInvalidUID,
               const std::vector<PMPoint>& points = {});

private:
  PlugInResources linkResources_;
  PlugIn linkPlugin_;
};

std::vector<uchar> ReadBytes(const std::filesystem::path& file);

}  // namespace linkstest
