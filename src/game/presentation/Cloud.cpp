/*
 * Draws a speed once, then on each update turns a step along local x by the cloud's rotation and
 * adds it to the position.
 */
#include "game/presentation/Cloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& Cloud::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<Cloud>("Cloud").Field<&Cloud::randomVec>("randomVec").Build();
    return info;
}

void Cloud::Start() {
    speed = world().random().Range(0.1f, 2.0f);
}

void Cloud::Update() {
    engine::Transform& self = transform();
    // With randomVec -1, speed 1.5 and a frame of 0.02 s, the step is -0.03 units before turning.
    const engine::Vec2 step =
        engine::Rotate({static_cast<float>(randomVec) * speed * deltaTime(), 0}, self.rotationZ());
    self.SetPosition(self.position() + engine::Vec3{step.x, step.y, 0});
}

}  // namespace game
