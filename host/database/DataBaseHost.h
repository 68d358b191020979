#pragma once
// The running host's bookkeeping of databases and bosses.

#include <vector>

namespace hs {

class Boss;
class ChangeRecorder;
class DataBase;

// What the object store needs of the running host: a list of the open databases, the news that a
// boss is gone (each database, the observers and the idle tasks forget it), and the recorder of
// changes for undo. The host is the one implementation; it sets itself for its lifetime.
class DataBaseHost {
public:
  // The running host's bookkeeping, or null while no host runs.
  static DataBaseHost* Running();
  static void SetRunning(DataBaseHost* running);

  virtual void AddDataBase(DataBase* db) = 0;
  virtual void RemoveDataBase(DataBase* db) = 0;
  virtual const std::vector<DataBase*>& GetDataBases() const = 0;
  virtual void BossDestroyed(Boss* boss) = 0;
  // Null while no command records changes.
  virtual ChangeRecorder* GetChangeRecorder() const = 0;

protected:
  ~DataBaseHost() = default;
};

}  // namespace hs
