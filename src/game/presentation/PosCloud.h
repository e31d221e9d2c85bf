#pragma once
// Releases background clouds: one copy of a randomly chosen template at once, then one every N
// seconds, N a whole number from 5 to 11 drawn once on creation. Clouds start at the spawner's x,
// on one of the whole heights −4 … 3, at z 0, unrotated.
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace game {

class PosCloud : public engine::Component {
    ENGINE_COMPONENT(PosCloud)
  public:
    std::vector<engine::TemplateRef> clouds;  // empty: nothing is ever scheduled

    void Awake() override;
    void CreatCloud();  // one cloud; called by the repeating call scheduled on creation
};

}  // namespace game
