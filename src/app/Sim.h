#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace engine {
class Store;
class World;
}  // namespace engine

namespace sortie {

// `sortie sim`: runs a scene headless as fast as it can. Returns the exit code.
int RunSim(const Options& o, const std::vector<std::string>& roots);
// `sortie check`: validates every data file. Returns the exit code.
int RunCheck(const std::vector<std::string>& roots);
// Applies one --set OBJECT.Component.field=VALUE to the loaded scene; throws UsageError.
void ApplySet(engine::World& world, const std::string& assignment);
// Applies one --store-int KEY=N ("i:KEY=N") or --store-float KEY=X ("f:KEY=X"); throws UsageError.
void ApplyStoreSet(engine::Store& store, const std::string& assignment);

}  // namespace sortie
