/*
 * Lets a test write a scene as YAML text, run it without a window and check which operations its
 * widgets called. UiGame saves the text in its DataDir and loads it; Recorders in the scene append
 * to UiGame's vector through one static pointer. That pointer is shared, so keep one UiGame alive
 * at a time: a second takes over the record, and destroying either stops it.
 */
#pragma once
// A headless game over a temporary data folder, with a Recorder component whose operations UI
// bindings can call.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"

namespace uitest {

// Records every call it gets, as "Op(arg)".
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
  public:
    static inline std::vector<std::string>* calls = nullptr;
    std::string label;  // told apart in the record: "label.Op(arg)"

    void Hit(int32_t v) { Note("Hit(" + std::to_string(v) + ")"); }
    void Ping() { Note("Ping()"); }
    void Flag(bool on) { Note(std::string("Flag(") + (on ? "true" : "false") + ")"); }
    void Say(std::string_view s) { Note("Say(" + std::string(s) + ")"); }

  private:
    void Note(const std::string& s) {
        // Without a live UiGame the call is dropped. With label "A", Ping is recorded as
        // "A.Ping()".
        if (calls) calls->push_back(label.empty() ? s : label + "." + s);
    }
};

inline const engine::ClassInfo& Recorder::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Recorder>("Recorder")
                                              .Field<&Recorder::label>("label")
                                              .Op<&Recorder::Hit>("Hit")
                                              .Op<&Recorder::Ping>("Ping")
                                              .Op<&Recorder::Flag>("Flag")
                                              .Op<&Recorder::Say>("Say")
                                              .Build();
    return info;
}

class DataDir {
  public:
    DataDir() {
        root_ = std::filesystem::temp_directory_path() /
                ("sortie-ui-" + std::to_string(::getpid()) + "-" + std::to_string(n_++));
        // Process ids get reused, so a folder left by an earlier run may bear this name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
    }
    ~DataDir() { std::filesystem::remove_all(root_); }
    void Scene(const std::string& name, const std::string& yaml) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it.
        std::ofstream(root_ / "scenes" / (name + ".yaml")) << yaml;
    }
    std::string root() const { return root_.string(); }

  private:
    static inline int n_ = 0;
    std::filesystem::path root_;
};

// A game whose only data is the scenes written into `dir`, plus the repository's data folder for
// shared files (physics layers).
struct UiGame {
    std::vector<std::string> calls;
    DataDir dir;
    // Declared after dir: the folder exists before the game starts and outlives it.
    platform::HeadlessGame game;
    UiGame() : game(Options(dir.root())) { Recorder::calls = &calls; }
    ~UiGame() { Recorder::calls = nullptr; }
    static platform::HeadlessGame::Options Options(const std::string& root) {
        platform::HeadlessGame::Options o;
        o.dataRoots = {root, DataRoot()};
        // An exact binary fraction, so eight steps add up to one second without rounding.
        o.dt = 0.125f;
        o.registerClasses = [](engine::World& w) { w.RegisterClass(Recorder::Describe()); };
        return o;
    }
    static std::string DataRoot() {
        if (const char* d = std::getenv("SORTIE_DATA")) return d;
        // Four parents up from tests/engine/ui/UiTestKit.h is the repository root.
        return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
                "data")
            .string();
    }
    void Load(const std::string& yaml) {
        // Each load overwrites the same scene file.
        dir.Scene("ui", yaml);
        game.LoadScene("ui");
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* o = game.world().FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace uitest
