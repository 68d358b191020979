#pragma once
// The show-versions order: earlier versions of system documents opened stripped of the system.

#include <string>
#include <vector>

#include "ui/shell/orders/KelOrden.h"

class KelDocument;

/**
    Opens earlier versions of system documents as plain host documents: a server version is
    downloaded (`SCDownloadDocVersion`, into Temp) and moved into VersionControl/<id>; a local
    version is copied there from Copias/Paginas/<id>. A version whose target is already open is not
    opened again. Each opened version is stripped of everything that ties it to the system (page
    and document records, EI data, frame records and locks, content tags, annotations) and saved.

    File names from the request and the server must each be one plain name component. When an entry
    could not be shown (download refused, an invalid name, a missing local copy, a file that does
    not open) the order ends with 36 "Versions not opened: {id}/{version}, …", not marked shown.
    Kind 27. Main thread only.
*/
class KelOShowVersionDoc : public KelOrden
{
 public:
  struct Version
  {
    int documentId = 0;
    int version = 0;
    bool local = false;
    std::wstring fileName;
  };

  explicit KelOShowVersionDoc(bool notifyOnDone);
  ~KelOShowVersionDoc() override;

  void AddVersion(int documentId, int version, bool local, const std::wstring& fileName);
  const std::vector<Version>& GetVersions() const { return versions_; }

  void Ejecutar() override;

  /// Removes the system's records, frame records and locks, content tags and annotations of the
  /// opened version, saving it before and after.
  static void StripVersionDocument(KelDocument& document);

  /// True while the order opens a version: the document being opened is no working copy of the
  /// repository, whatever records it still carries until it is stripped.
  static bool IsOpeningVersion();

 private:
  /// False when the version could not be shown; true also when it was open already.
  bool OpenLocalVersion(int documentId, const std::wstring& fileName);
  bool DownloadVersion(int documentId, int version);
  /// Opens the target and strips it; false, after asking, when it does not open.
  bool OpenAndStrip(int documentId, const std::wstring& target);
  void AskRemoveLocalInfo(int documentId, const std::wstring& path);

  std::vector<Version> versions_;
};
