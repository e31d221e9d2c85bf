/*
 * Runs the simulation and data check without a window, and applies command-line overrides to a
 * store or a loaded world. RunSim steps a SimRun frame by frame, while RunCheck loads the data and
 * gathers what fails. ApplySet finds the object, component and field, then lets the field's own
 * reader take the value, with SetContext looking up what the value refers to. Overrides that do
 * not fit are thrown as UsageError with the text that was given.
 */
#include "app/Sim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/SimRun.h"
#include "engine/core/GameObject.h"
#include "engine/data/EngineServices.h"
#include "engine/data/SceneLoader.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace sortie {
namespace {

// Passed to a field's reader so that objects, templates and assets named in a --set value are
// looked up in the running world. A failure becomes a UsageError that quotes the assignment. It
// holds the world by reference, so it must not outlive it; ApplySet makes one for each call.
class SetContext : public engine::LoadContext {
  public:
    SetContext(engine::World& w, std::string what) : world_(w), what_(std::move(what)) {}
    [[noreturn]] void Fail(const YAML::Node&, std::string_view message) override {
        throw UsageError("--set " + what_ + ": " + std::string(message));
    }
    engine::GameObject* ResolveObject(const YAML::Node& at, std::string_view path) override {
        engine::GameObject* o = world_.FindByPath(path);
        if (!o) Fail(at, "no object \"" + std::string(path) + "\"");
        return o;
    }
    engine::TemplateRef ResolveTemplate(const YAML::Node& at, std::string_view path) override {
        try {
            engine::SceneLoader loader(world_);
            return loader.LoadTemplate(std::string(path));
        } catch (const engine::DataError& e) {
            Fail(at, e.what());
        }
        // Not reached, because Fail throws.
        return {};
    }
    int32_t ResolveAsset(const YAML::Node& at, std::string_view kind, std::string_view name) override {
        int32_t id = world_.ResolveAsset(kind, name);
        if (id < 0) Fail(at, "no " + std::string(kind) + " \"" + std::string(name) + "\"");
        return id;
    }

  private:
    engine::World& world_;
    std::string what_;
};

}  // namespace

// The first character picks the type, 'i' for an int and otherwise a float, and the second is
// skipped, so the text must be at least two characters long. "i:decoration=35" sets the int
// "decoration" to 35.
void ApplyStoreSet(engine::Store& store, const std::string& assignment) {
    bool isInt = assignment[0] == 'i';
    std::string a = assignment.substr(2);
    const char* flag = isInt ? "--store-int" : "--store-float";
    size_t eq = a.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError(std::string(flag) + " " + a + ": expected KEY=VALUE");
    std::string key = a.substr(0, eq), value = a.substr(eq + 1);
    char* end = nullptr;
    if (isInt) {
        long long v = std::strtoll(value.c_str(), &end, 10);
        // *end refuses text after the number, so "35x" fails. A number too big for strtoll comes
        // back as that type's limit, which the 32-bit test then refuses.
        if (value.empty() || *end || v < INT32_MIN || v > INT32_MAX)
            throw UsageError(std::string(flag) + " " + a + ": expected a whole number");
        store.SetInt(key, static_cast<int32_t>(v));
    } else {
        float v = std::strtof(value.c_str(), &end);
        if (value.empty() || *end) throw UsageError(std::string(flag) + " " + a + ": expected a number");
        store.SetFloat(key, v);
    }
}

void ApplySet(engine::World& world, const std::string& a) {
    size_t eq = a.find('=');
    if (eq == std::string::npos) throw UsageError("--set " + a + ": expected OBJECT.Component.field=VALUE");
    std::string left = a.substr(0, eq), value = a.substr(eq + 1);
    // Split from the right, so the object's path may hold dots itself: "A.B.Enemy.speed" gives
    // path "A.B", class "Enemy" and field "speed". Dots in the value do no harm, as it was cut off
    // at the first '='.
    size_t d2 = left.rfind('.');
    // With d2 at 0, d2 - 1 would wrap round and search the whole text, so that case is ruled out
    // first.
    size_t d1 = d2 == std::string::npos || d2 == 0 ? std::string::npos : left.rfind('.', d2 - 1);
    if (d1 == std::string::npos) throw UsageError("--set " + a + ": expected OBJECT.Component.field=VALUE");
    std::string path = left.substr(0, d1), cls = left.substr(d1 + 1, d2 - d1 - 1),
                field = left.substr(d2 + 1);
    engine::GameObject* o = world.FindByPath(path);
    if (!o) throw UsageError("--set " + a + ": no object \"" + path + "\" in the scene");
    engine::Component* comp = nullptr;
    // The class name must match exactly. The loop runs to the end, so among several components of
    // one class the last is the one set.
    for (auto* c : o->components())
        if (c->Class().name() == cls) comp = c;
    if (!comp) throw UsageError("--set " + a + ": \"" + path + "\" has no " + cls);
    const engine::FieldInfo* f = comp->Class().FindField(field);
    if (!f) throw UsageError("--set " + a + ": " + cls + " has no field \"" + field + "\"");
    YAML::Node node;
    try {
        node = YAML::Load(value);
    } catch (const YAML::Exception& e) {
        throw UsageError("--set " + a + ": the value is not readable: " + e.msg);
    }
    SetContext ctx(world, a);
    f->read(comp, node, ctx);
}

int RunSim(const Options& o, const std::vector<std::string>& roots) {
    SimRun run(o, roots);
    for (uint64_t f = 1; f <= run.frames(); ++f) {
        // A false Frame ends the run early but still goes on to Finish for the exit code; a failed
        // Checkpoint returns 1 at once, without Finish.
        if (!run.Frame(f)) break;
        if (!run.Checkpoint(f)) return 1;
    }
    return run.Finish();
}

int RunCheck(const std::vector<std::string>& roots) {
    platform::HeadlessGame::Options go;
    go.dataRoots = roots;
    go.registerClasses = game::RegisterGameClasses;
    platform::HeadlessGame game(go);
    std::vector<std::string> problems = engine::CheckAllData(game.world());
    // Every art and sound file, also those no scene uses yet.
    auto* shapes = game.world().GetService<engine::ShapeLibrary>();
    // Each load has its own try, so one broken file is noted and the rest are still checked.
    for (const auto& name : shapes->ListNames()) {
        try {
            shapes->Load(name);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    auto* clips = game.world().GetService<engine::ClipLibrary>();
    for (const auto& name : clips->AvailableNames()) {
        try {
            clips->Find(name);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "sortie check: %zu problem(s)\n", problems.size());
        return 1;
    }
    // Names the last root, so roots must not be empty.
    std::printf("sortie check: all data is good (%s)\n", roots.back().c_str());
    return 0;
}

}  // namespace sortie
