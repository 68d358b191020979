#pragma once
// Server object of kind 5: a page.

#include "soap/Commands/SOBase.h"

class SDObjfuncPage;

/**
    The row of a page (kind 5 at 0, id at 1). Fields read by index: 2 observations
    (Page.Observations); 3 stage id (Page.Stage); 5 int; 7 document id (Page.DocId); 8 document
    version; 9, 10, 11 int; 12 configuration unit id (templates and stages are looked up in it); 13
    last check-in date, date-time (Page.LastCheckinDate); 14 int; 15 bool; 16 the system's page
    number (Page.NumFolio); 17 number of inks (Page.NumInks); 18 page name (the item's name); 19
    page number within its document (Page.NumPagDoc); 20 template id; 21 template (Page.Template);
    22 horizontal modules (Page.HModules); 23 vertical modules (Page.VModules); 24 horizontal gutter
    in thousandths (Page.HGutter); 25 vertical gutter in thousandths (Page.VGutter); 26 publication
    instance name; 27 document name, as the page lists show it; 28 user who has the layout checked
    out (Page.LayoutCheckedoutBy); 29 folio text (Page.Folio); 30 list of SDObjfuncPage: pages of
    the page's function objects; 31 int; 32 the parent object (nested server object); 33 int; 34
    user who has the content checked out (Page.ContentCheckedoutBy); 35 the host's page number
    (Page.InDesignNumber); 36 bool: the PDF of the page is valid (Page.PDFValid); 37 auxiliary-data
    rows; 38 channel rows; 41 bool; 42, 43 int; 44 document name, as the property shows it
    (Page.DocumentName). Indexes 4, 6, 39 and 40 are not read.
*/
class SOPage : public SOBase
{
 public:
  static constexpr int kKind = 5;
  static constexpr int kFieldCount = 45;

  /// A new row of kFieldCount fields with the kind at 0, in `context` (on the heap without one).
  explicit SOPage(struct soap* context = nullptr) : SOBase(kKind, context, kFieldCount) {}
  /// Wraps a row without owning it.
  explicit SOPage(vys__array* row) : SOBase(row) {}

  /// Element i of the list at 30: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetObjfuncPage(int i, SDObjfuncPage& out) const;
  int GetObjfuncPageCount() const;
  /// The server object nested at 32; null when there is none. The result borrows the nested row.
  std::unique_ptr<SOBase> GetNestedObject() const;
  /// A heap copy of the auxiliary-data rows at 37 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
  /// Channel rows at 38; a row without a channel list gets an empty one.
  int GetChannelCount();
  bool GetChannel(int i, SDChannel& out);
};
