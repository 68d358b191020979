#pragma once
// The host's database of UID objects.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

namespace hs {

class IDFile;
class IPMUnknown;
class IDatabaseObserver;

// One database of UID objects: the session's, a document's, a library's or the scrap. Every
// object has a UID (allocated from 1, never reused) and a class; the root object (the workspace
// of the session, the document of a document) is created with the database and lives as long as
// it. Main thread only.
class IDataBase {
public:
  enum class Kind { kSession, kDocument, kLibrary, kScrap };
  // "session", "document", "library" or "scrap", for the journal and dumps.
  static const char* KindName(Kind kind);

  virtual ~IDataBase() = default;

  virtual Kind GetKind() const = 0;
  virtual UID GetRootUID() const = 0;
  // kInvalidClass for a UID that is not (or no longer) in the database.
  virtual ClassID GetClass(UID uid) const = 0;
  virtual bool16 IsValidUID(UID uid) const = 0;
  // The interface of the object with one reference added, or null.
  virtual IPMUnknown* Instantiate(UID uid, PMIID iid) = 0;

  // A new object of the class; kInvalidUID when the class is unknown. Inside a command the
  // creation is part of the undo step.
  virtual UID NewUID(ClassID boss) = 0;
  // Deletes the object (never the root); inside a command the deletion is part of the undo step.
  virtual bool16 DeleteUID(UID uid) = 0;

  // Brackets a group of changes made outside a command. Nestable; every Begin needs its End.
  virtual void BeginTransaction() = 0;
  virtual void EndTransaction() = 0;
  virtual int32 GetTransactionDepth() const = 0;

  virtual bool16 IsModified() const = 0;
  virtual void SetModified(bool16 modified) = 0;

  // The file the database is saved to, or null for a database never saved.
  virtual const IDFile* GetSysFile() const = 0;
  virtual void SetSysFile(const IDFile* file) = 0;
  // The file the database was opened from (for a converted document, the older file), or null.
  virtual const IDFile* GetOpenedFromFile() const = 0;
  virtual void SetOpenedFromFile(const IDFile* file) = 0;

  // Database observers learn of every object created while they are registered. The database
  // does not own them; an observer whose boss dies is removed.
  virtual void AddObserver(IDatabaseObserver* observer) = 0;
  virtual void RemoveObserver(IDatabaseObserver* observer) = 0;
  virtual bool16 IsObserverRegistered(const IDatabaseObserver* observer) const = 0;
};

}  // namespace hs
