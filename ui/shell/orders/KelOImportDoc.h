#pragma once
// The import-document order: an open foreign document made a system page document.

#include <map>
#include <string>

#include "host/base/UIDList.h"
#include "ui/shell/orders/KelOrden.h"

class KelDocument;
class SCRegisterDocPages;
class SoapCommand;
class mkel__ImportDocument_Request;

/**
    Turns the open document named by the request into a system page document: what it carries from
    elsewhere is cleared, it is saved under a temporary file in Temp, registered with its pages and
    the editorial items its frames carry (`SCRegisterDocPages`), given the server's ids, page
    records and EI records, optionally its page templates and adverts, and saved into
    Paginas/<id> under the server's name.

    Errors: no document of that name 9; a save that fails 25; a refused registration the server's
    code and text, 36 with the communication text without an answer; a server name that is not one
    plain file name 36. After a failure past the first save the text ends with where the document
    was saved. Nothing is shown to the user. Kind 24. Main thread only.
*/
class KelOImportDoc : public KelOrden
{
 public:
  /// The request is borrowed: it outlives the order.
  KelOImportDoc(const mkel__ImportDocument_Request& request, bool notifyOnDone);
  ~KelOImportDoc() override;

  void Ejecutar() override;

  /// Temp/"p{session id}(00000).{extension}", or "p{session id}(00000)-{n}.{extension}" with the
  /// first n from 1 free when that file exists.
  static std::wstring MakeTempImportPath(int sessionId, const std::wstring& extension);
  /// The temporary file of the last run; empty before the first save.
  const std::wstring& GetTempImportPath() const { return tempPath_; }

 private:
  using EiFrames = std::map<int, hs::UIDList>;

  void Import(KelDocument& document, const std::wstring& extension);
  void AddPageRows(KelDocument& document, SCRegisterDocPages& command) const;
  EiFrames CollectEiFrames(KelDocument& document, SCRegisterDocPages& command) const;
  void ApplyRegistration(KelDocument& document, const SCRegisterDocPages& command, const EiFrames& eiFrames);
  void RecordEis(KelDocument& document, const SoapCommand& command) const;
  void ApplyTemplatesAndAdverts(KelDocument& document, const SCRegisterDocPages& command) const;
  bool SaveFinal(KelDocument& document, const SCRegisterDocPages& command, const std::wstring& extension);
  /// The error with " The document was saved as {temp}." added, and a WARN line naming the file.
  void FailAfterSave(int code, const std::wstring& text, bool shown = false);

  const mkel__ImportDocument_Request& request_;
  std::wstring tempPath_;
};
