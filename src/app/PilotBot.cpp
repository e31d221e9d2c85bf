/*
 * Turns the state of the world into pointer events for one frame at a time. Plan empties the
 * caller's list, adds menu clicks if asked to, notes the furthest wave, lets Decide queue a new
 * gesture once the last is over, and then moves the steps due now from the queue to the list.
 * Steps carry absolute frame numbers, so Plan has to be called for successive frames: a skipped
 * step would stay queued and keep Decide from running again.
 */
#include "app/PilotBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/GameNames.h"
#include "game/battle/GameCantrollor.h"
#include "game/items/Item.h"
#include "game/player/PlayerRotate.h"

namespace sortie {
namespace {

constexpr float kDangerRange = 2.2f;  // an enemy this near makes the bot fly away
constexpr float kPickupRange = 7.0f;  // pickups this near are worth a detour
// Half-width and half-height, about the origin, of the area the bot aims its taps at.
constexpr float kFieldX = 8.0f, kFieldY = 4.2f;

// Measured in the x-y plane, so a difference in depth does not count.
float Distance(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).xy().Length();
}

}  // namespace

void PilotBot::Queue(uint64_t frame, platform::InputEvent::Type type, engine::Vec2 pixel) {
    steps_.push_back({frame, type, pixel});
}

// The button that leads on from each menu scene, and how long the bot looks at the scene first
// (the results count up; a second is what a quick player takes).
void PilotBot::PlanMenus(engine::World& world, uint64_t frame, std::vector<platform::InputEvent>& out) {
    const std::string& scene = world.sceneName();
    const char* button = scene == "GameOver" ? "Canvas/HomeButton"
                         : scene == "main"   ? "Canvas/SidePanel/StartButton"
                                             : nullptr;
    if (!button) {
        menuScene_ = nullptr;
        return;
    }
    // The button's address stands for this visit to the menu: a different one restarts the wait.
    const void* sceneId = world.FindByPath(button);
    if (sceneId != menuScene_) {
        menuScene_ = sceneId;
        // Clicks are counted from here: a button first seen at frame 100 is clicked at 160, 220
        // and so on.
        menuSince_ = frame;
    }
    // Again every second, in case a panel (an ad) held the first click.
    if (frame > menuSince_ && (frame - menuSince_) % 60 == 0) {
        platform::InputEvent e;
        e.frame = frame;
        e.type = platform::InputEvent::Type::Click;
        e.path = button;
        out.push_back(e);
    }
}

void PilotBot::Plan(engine::World& world, uint64_t frame, std::vector<platform::InputEvent>& out) {
    out.clear();
    if (betweenBattles_) PlanMenus(world, frame, out);
    if (auto* gc = world.FindWithTag(game::GameNames::Get().gameController)) {
        if (auto* d = gc->GetComponent<game::GameCantrollor>()) {
            int32_t n = static_cast<int32_t>(d->waves.size());
            // With 10 waves, repeatCount 2 and currentWave 3 this gives 24. The maximum keeps the
            // record when a new battle starts again from the first wave.
            waveReached_ = std::max(waveReached_, d->endlessMode.repeatCount * n + d->currentWave + 1);
        }
    }
    // A flight gets up to 90 extra frames while its target object exists. After a double tap at
    // frame 200, busyUntil_ is 208, so the next decision comes when the target is gone, or at 298
    // at the latest.
    if (steps_.empty() && frame >= busyUntil_ &&
        !(phase_ == Phase::Flying && world.FindWithTag(game::GameNames::Get().target) &&
          frame < busyUntil_ + 90)) {
        phase_ = Phase::Idle;
        Decide(world, frame);
    }
    // Runs after Decide, so a gesture's first press, queued for this same frame, goes out without
    // delay.
    for (auto it = steps_.begin(); it != steps_.end();) {
        if (it->frame != frame) {
            ++it;
            continue;
        }
        platform::InputEvent e;
        e.frame = frame;
        e.type = it->type;
        e.x = it->pixel.x;
        e.y = it->pixel.y;
        out.push_back(e);
        it = steps_.erase(it);
    }
}

void PilotBot::Decide(engine::World& world, uint64_t frame) {
    engine::GameObject* player = world.FindWithTag(game::GameNames::Get().player);
    engine::Camera* cam = engine::Camera::main();
    if (!player || !cam) return;
    auto* steer = player->GetComponent<game::PlayerRotate>();
    // angleSpeed is a divisor below. Returning here leaves busyUntil_ alone, so the next frame
    // tries again.
    if (!steer || steer->angleSpeed == 0) return;
    engine::Vec3 me = player->transform().position();

    engine::GameObject* nearestEnemy = nullptr;
    float enemyDist = 1e9f;
    engine::GameObject* bestItem = nullptr;
    float itemDist = 1e9f;
    for (engine::GameObject* o : world.objects()) {
        if (o->removed() || !o->activeInHierarchy()) continue;
        engine::Vec3 p = o->transform().position();
        if (std::fabs(p.x) > 9.5f || std::fabs(p.y) > 5.5f) continue;  // still outside the field
        if (o->tag() == game::GameNames::Get().enemy) {
            float d = Distance(p, me);
            if (d < enemyDist) enemyDist = d, nearestEnemy = o;
        } else if (auto* item = o->GetComponent<game::Item>(); item && !item->pickedUp) {
            float d = Distance(p, me);
            if (d < itemDist) itemDist = d, bestItem = o;
        }
    }
    auto toPixel = [cam](engine::Vec3 w) {
        // Clamped before the conversion, so a point beyond the field still gives a tap inside it.
        engine::Vec3 s = cam->WorldToScreenPoint(
            {std::clamp(w.x, -kFieldX, kFieldX), std::clamp(w.y, -kFieldY, kFieldY), 0});
        return engine::Vec2{s.x, s.y};
    };
    // Two presses at one pixel, on frames f and f + 3, released on f + 1 and f + 4. The next
    // decision waits until f + 8 at least.
    auto doubleTap = [&](engine::Vec3 where) {
        engine::Vec2 px = toPixel(where);
        Queue(frame, platform::InputEvent::Type::Down, px);
        Queue(frame + 1, platform::InputEvent::Type::Up, px);
        Queue(frame + 3, platform::InputEvent::Type::Down, px);
        Queue(frame + 4, platform::InputEvent::Type::Up, px);
        phase_ = Phase::Flying;
        busyUntil_ = frame + 8;
    };

    // Escape comes before pickups, and pickups before turning to aim.
    if (nearestEnemy && enemyDist < kDangerRange) {
        engine::Vec3 away = me - nearestEnemy->transform().position();
        float len = std::max(away.xy().Length(), 0.01f);
        // Three units straight away from the enemy, whatever its distance; the lower bound on len
        // avoids dividing by zero when both are at one point.
        engine::Vec3 dest = me + away * (3.0f / len);
        // Out of a corner: slide along the wall toward the centre instead.
        if (std::fabs(dest.x) > kFieldX) dest.x = me.x * 0.3f;
        // Each axis is treated alone: from x = 7, a dest.x of 10 becomes 2.1 while y may stay as
        // it was.
        if (std::fabs(dest.y) > kFieldY) dest.y = me.y * 0.3f;
        doubleTap(dest);
    } else if (bestItem && itemDist < kPickupRange) {
        doubleTap(bestItem->transform().position());
    } else if (nearestEnemy) {
        engine::Vec3 d = nearestEnemy->transform().position() - me;
        float heading = std::atan2(d.y, d.x) * engine::kRadToDeg - 90.0f;  // the nose is local +y
        float turn = 360.0f / steer->angleSpeed;                           // pixels per full turn
        float want = heading / steer->angleSpeed;
        float put = steer->dragPixels();
        // With angleSpeed 0.5 a turn is 720 pixels. For a heading of 10 degrees want is 20; if put
        // is 700, one turn is added, giving 740 and a drag of 40 pixels instead of 680 back.
        want += std::round((put - want) / turn) * turn;  // the nearest equivalent angle
        // From x = 640 the drag ends between 80 and 1200; what is left of a larger turn falls to a
        // later decision.
        float delta = std::clamp(want - put, -560.0f, 560.0f);
        engine::Vec2 start{640.0f, 160.0f};
        Queue(frame, platform::InputEvent::Type::Down, start);
        Queue(frame + 1, platform::InputEvent::Type::Move, {start.x + delta * 0.5f, start.y});
        Queue(frame + 2, platform::InputEvent::Type::Move, {start.x + delta, start.y});
        Queue(frame + 3, platform::InputEvent::Type::Up, {start.x + delta, start.y});
        phase_ = Phase::Turning;
        // Let the double-tap window of that press pass, so the next tap is not taken as its second.
        float window = steer->coolTimeMax / std::max(world.deltaTime(), 1e-4f);
        // A window of 0.25 at a frame time of 1/60 is 15 frames, so with the 4 of the drag the bot
        // waits 19.
        busyUntil_ = frame + 4 + static_cast<uint64_t>(std::ceil(window));
    } else {
        // Nothing to fly from, fetch or aim at: look again in ten frames.
        busyUntil_ = frame + 10;
    }
}

}  // namespace sortie
