#pragma once
// The copy of the saved progress kept aside before the results screen clears it (D held), and
// `sortie restore-progress`, which puts it back.
//
// The copy is one JSON file next to the progress database, PATH.before-clear.json:
//   {"format": 1, "values": [{"key": "decoration", "int": 35}, {"key": "f86spd", "float": 0.07}]}
// Keeping it: the values are taken on the frame thread and written on a thread of their own
// (replacing the file atomically), so the frame never waits for the disk. A store with nothing in it
// never replaces a copy (a second press, or a press on a fresh store, must not lose the first).
//
// Restoring (the game closed): the progress at PATH is first kept as PATH.before-restore.json when
// it holds anything, then replaced by the copy's values in one commit. The copy stays, so a restore
// can be repeated.
#include <string>
#include <thread>

#include "engine/core/ProgressKeeper.h"

namespace engine {
class Store;
}

namespace sortie {

class ProgressCopy final : public engine::ProgressKeeper {
  public:
    explicit ProgressCopy(std::string copyPath) : path_(std::move(copyPath)) {}
    ~ProgressCopy() override;  // waits for a copy being written
    ProgressCopy(const ProgressCopy&) = delete;
    ProgressCopy& operator=(const ProgressCopy&) = delete;

    static std::string PathFor(const std::string& storePath) { return storePath + ".before-clear.json"; }

    void KeepBeforeClear(const engine::Store& store) override;
    // Waits for the copy being written, if any.
    void Wait();

    // The JSON text of the store's values, and the other way: false with a message naming the file
    // (`name`) and what is wrong in *error, `store` untouched.
    static std::string ToJson(const engine::Store& store);
    static bool FromJson(const std::string& text, const std::string& name, engine::Store& store,
                         std::string* error);
    // Writes `text` to `path` through a temporary file renamed into place.
    static bool WriteFile(const std::string& path, const std::string& text, std::string* error);

    // `sortie restore-progress`: puts the copy beside `storePath` back. Prints what it did; returns
    // the exit code (0 done, 1 nothing to restore or it failed).
    static int Restore(const std::string& storePath);

  private:
    std::string path_;
    std::thread writing_;
};

}  // namespace sortie
