/*
 * Captures a battle as its starting state plus a list of input changes, and looks after the files
 * these are kept in. SceneLoading closes the battle under way, then seeds, numbers and snapshots
 * the new one. Frame appends events to replay_, and Finish saves it and prunes the folder. Frames
 * count from 1, as ReplayTheater counts them. FileFor and Prune recognise a run by the end of its
 * file name, so the name built in Finish must stay in step with both.
 */
#include "app/RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/screens/RankTable.h"

namespace fs = std::filesystem;

namespace sortie {

RunRecorder::RunRecorder(engine::World& world, engine::Store& store, std::string folder,
                         std::string battleScene)
    : world_(world), store_(store), folder_(std::move(folder)), battleScene_(std::move(battleScene)) {
    world_.AddSystem(this);
}

// Finish reads the store and RemoveSystem needs the world, so both must outlive this object.
RunRecorder::~RunRecorder() {
    Finish();
    world_.RemoveSystem(this);
}

void RunRecorder::SceneLoading(engine::World& world, const std::string& name) {
    // Comes ahead of the paused check, so that a battle under way when recording is paused is
    // still saved.
    Finish();
    if (name != battleScene_ || paused_) return;
    // A fresh seed per battle, set before the scene's objects are created, so that the replay can
    // start from it.
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The battle count goes into the top 16 bits, so two battles in a row get different seeds even
    // from the same clock value: count 1 flips bit 48, count 2 flips bit 49.
    uint64_t seed = static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(++runs_) << 48);
    world.random().Seed(seed);
    // Numbered before the store is taken, so that the replay starts from the same progress.
    const int32_t last = store_.GetInt(kKeyRunCounter, 0);
    // A counter of 7 gives 8. A missing, negative or used-up counter starts again at 1, which
    // keeps the number positive, as FileFor requires.
    run_ = last >= 1 && last < INT32_MAX ? last + 1 : 1;
    store_.SetInt(kKeyRunCounter, run_);
    store_.SetInt(game::kKeyLastRun, run_);
    replay_ = platform::Replay();
    replay_.seed = seed;
    replay_.dt = world.deltaTime();
    replay_.scene = name;
    replay_.screenWidth = world.screenWidth();
    replay_.screenHeight = world.screenHeight();
    replay_.CaptureStore(store_);
    previous_ = engine::InputState();
    frame_ = 0;
    recording_ = true;
}

void RunRecorder::Frame(const engine::InputState& in) {
    if (!recording_) return;
    ++frame_;
    auto add = [this](platform::InputEvent::Type type, float x, float y) {
        platform::InputEvent e;
        e.frame = frame_;
        e.type = type;
        e.x = x;
        e.y = y;
        replay_.events.push_back(e);
    };
    const engine::PointerState& p = in.pointer;
    // A press carries its own position, so no Move goes with it, and movement without a held
    // pointer is not recorded. Down and Up can both fall in one frame, in that order.
    if (p.pressed)
        add(platform::InputEvent::Type::Down, p.x, p.y);
    else if (p.held && (p.x != previous_.pointer.x || p.y != previous_.pointer.y))
        add(platform::InputEvent::Type::Move, p.x, p.y);
    if (p.released) add(platform::InputEvent::Type::Up, p.x, p.y);
    for (size_t k = 0; k < static_cast<size_t>(engine::Key::Count); ++k) {
        // Only changes are stored. previous_ starts as a fresh InputState, so a key already held
        // on the first frame is recorded as going down there.
        if (in.keys.test(k) == previous_.keys.test(k)) continue;
        platform::InputEvent e;
        e.frame = frame_;
        e.type = platform::InputEvent::Type::Key;
        e.key = static_cast<engine::Key>(k);
        e.held = in.keys.test(k);
        replay_.events.push_back(e);
    }
    previous_ = in;
}

void RunRecorder::Finish() {
    if (!recording_) return;
    // Cleared at once, so that a second call, such as the destructor's after a scene change, does
    // nothing.
    recording_ = false;
    if (frame_ == 0) return;
    replay_.frames = frame_;
    if (folder_.empty()) return;  // no user data folder: nowhere to keep replays
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    std::string file =
        (fs::path(folder_) / (std::string("run-") + stamp + "-n" + std::to_string(run_) + ".json")).string();
    try {
        replay_.Save(file);
        lastFile_ = file;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("this battle's replay was not saved: ") + e.what(),
                             {"notice.replayNotSaved"});
        return;
    }
    Prune();
}

std::string RunRecorder::FileFor(const std::string& folder, int32_t run) {
    if (run <= 0) return {};
    const std::string tail = "-n" + std::to_string(run) + ".json";
    std::error_code ec;
    // With ec passed in, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        // The tail includes "-n", so run 2, looked up as "-n2.json", does not match a file ending
        // in "-n12.json".
        if (n.rfind("run-", 0) == 0 && n.size() > tail.size() &&
            n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
            return e.path().string();
    }
    return {};
}

void RunRecorder::Prune() const {
    // The top ten's replays stay, whatever their age; of the others, the newest kKeep.
    std::vector<std::string> ranked;
    for (const game::RankEntry& e : game::RankTable::Load(store_))
        if (e.run > 0) ranked.push_back("-n" + std::to_string(e.run) + ".json");
    auto isRanked = [&ranked](const std::string& name) {
        for (const std::string& tail : ranked)
            if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    };
    std::vector<fs::path> runs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind("run-", 0) == 0 && e.path().extension() == ".json" && !isRanked(n))
            runs.push_back(e.path());
    }
    if (runs.size() <= kKeep) return;
    std::sort(runs.begin(), runs.end(), [](const fs::path& a, const fs::path& b) {
        std::error_code e1, e2;
        return fs::last_write_time(a, e1) < fs::last_write_time(b, e2);
    });
    // The oldest come first after the sort. With 23 files, indexes 0 to 2 are removed, since 2 +
    // 20 is below 23 and 3 + 20 is not.
    for (size_t i = 0; i + kKeep < runs.size(); ++i) fs::remove(runs[i], ec);
}

}  // namespace sortie
