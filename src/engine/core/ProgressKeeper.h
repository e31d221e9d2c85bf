#pragma once
// Keeps a copy of the saved progress before it is cleared, so that a clear can be undone (the
// results screen clears everything while D is held). Game code reaches it through
// World::GetService<ProgressKeeper>() and calls KeepBeforeClear once per press, before the first
// clear; where there is none (headless runs) nothing is kept.
namespace engine {

class Store;

class ProgressKeeper {
  public:
    virtual ~ProgressKeeper() = default;
    // Copies what `store` holds aside. An empty store leaves an earlier copy as it is.
    virtual void KeepBeforeClear(const Store& store) = 0;
};

}  // namespace engine
