#pragma once
// One headless game for the life of a fuzz process, with the real component registry, reading
// data from the scratch folder first and the game's own data after it. Loading a scene clears the
// last one, so every input starts from the same empty world.
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace fuzz {

// Never destroyed: the process ends with it, and tearing it down among other statics at exit
// would only test the order of static destruction.
inline platform::HeadlessGame& Game() {
    static platform::HeadlessGame* game = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // the game's chatter is noise here
        platform::HeadlessGame::Options o;
        o.dataRoots = {ScratchFolder(), SourceData()};
        o.registerClasses = game::RegisterGameClasses;
        return new platform::HeadlessGame(o);
    }();
    return *game;
}

// Loads `scene` and, when it loads, plays a few frames of it; a load error must name `file`.
inline void LoadAndPlay(const std::string& scene, const std::string& file) {
    platform::HeadlessGame& game = Game();
    try {
        game.LoadScene(scene);
    } catch (const std::exception& e) {
        RequireNamesFile(e.what(), file);
        return;
    }
    game.Step(3);
}

}  // namespace fuzz
