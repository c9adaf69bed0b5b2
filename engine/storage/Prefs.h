#pragma once
// The preference store the game talks to: one store for the run, installed by
// the runner (on the data directory) or made in memory on first use.
//
//   Prefs::SetInt(Data::levelIndex, LocalData::curLevelIndex);
//   Prefs::SetRecord(key, levelInfo);            // compact JSON, see JsonRecord.h
//   Prefs::GetRecord(key, levelInfo);            // keeps levelInfo when absent or unreadable
//   { Prefs::Transaction together; ... }         // the writes inside are committed as one
//   { Prefs::Transaction together(PrefStore::Durability::Synced); ... }  // and survive a power cut

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/PrefStore.h"

namespace hf {

struct Prefs {
  using WriteListener = PrefStore::WriteListener;

  /// Makes `store` the run's store (null: a fresh in-memory one on next use). The write
  /// listener moves to it. References from an earlier Store() end here.
  static void Install(std::unique_ptr<PrefStore> store);
  /// The run's store; an in-memory one when none was installed.
  static PrefStore& Store();

  static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }

  /// Stores `record` under `key` as compact JSON.
  template <JsonRecordType R>
  static void SetRecord(std::string_view key, const R& record) {
    SetString(key, ToJson(record));
  }
  /// Fills `record` from the JSON at `key`; false (record untouched) when absent, not a
  /// string or unreadable, the last with one error line naming the key.
  template <JsonRecordType R>
  static bool GetRecord(std::string_view key, R& record) {
    if (!HasKey(key)) return false;
    return FromJson(GetString(key), record, key);
  }

  /// The run's store commits the writes made while one is alive as one (see PrefStore::Transaction).
  /// The store must not be replaced while one is alive.
  class Transaction {
   public:
    explicit Transaction(PrefStore::Durability durability = PrefStore::Durability::Cached)
        : together_(Store(), durability) {}

   private:
    PrefStore::Transaction together_;
  };

  /// Called after every committed write of the run's store (the runner's trace). Null removes it.
  static void SetWriteListener(WriteListener listener);
};

}  // namespace hf
