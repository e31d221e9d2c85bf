/*
 * Turns YAML scene and template documents into trees of GameObjects inside a World. Build creates
 * objects and components and queues their field nodes, then BindAll reads the queued values once
 * the whole tree exists. An object that instances a template makes the same SceneLoader load that
 * template through a second FileContext, so loads nest and share `loading_`, which detects cycles.
 * A scene's objects stay owned by LoadScene until all reading has succeeded; only then are pools
 * filled, roots handed to the world and trees awakened. Problems in the data travel as DataError,
 * which CheckAllData collects as messages.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneAssembly.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string Where(const std::string& file, const YAML::Node& n) {
    YAML::Mark m = n.Mark();
    if (m.line < 0) return file;
    return file + ":" + std::to_string(m.line + 1) + ":" + std::to_string(m.column + 1);
}

// One file being read: its objects, pending fields, and path resolution.
class FileContext : public LoadContext {
  public:
    FileContext(World& w, SceneLoader& loader, std::string file, bool isTemplate)
        : world_(w), loader_(loader), file_(std::move(file)), template_(isTemplate) {}

    // `fieldPath` is set while a value is being read, so an error raised deep inside a field codec
    // still names the field. Elsewhere it must be empty, or the message would blame a field that
    // is already done.
    [[noreturn]] void Fail(const YAML::Node& at, std::string_view message) override {
        std::string msg = Where(file_, at) + ": ";
        if (!fieldPath.empty()) msg += fieldPath + ": ";
        msg += message;
        throw DataError(msg);
    }

    GameObject* ResolveObject(const YAML::Node& at, std::string_view path) override {
        GameObject* o = FindObject(path);
        if (!o) Fail(at, "no object \"" + std::string(path) + "\"");
        return o;
    }

    // Returns null instead of failing, so ResolveObject can add the position. It searches
    // `roots_`, which is filled only after Build, so lookups belong in the binding pass.
    GameObject* FindObject(std::string_view path) {
        if (template_) {
            if (roots_.empty()) return nullptr;
            if (path.empty() || path == ".") return roots_[0];
            return roots_[0]->FindChild(path);
        }
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        // "Canvas/ScoreText" splits into the root name "Canvas" and the rest "ScoreText". Without
        // a slash, `substr(0, npos)` takes the whole path and the rest stays empty.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (GameObject* r : roots_)
            if (r->name() == first) {
                if (rest.empty()) return r;
                // A root with the right name but without the child does not end the search:
                // another root of the same name may have it.
                if (GameObject* c = r->FindChild(rest)) return c;
            }
        return nullptr;
    }

    TemplateRef ResolveTemplate(const YAML::Node& at, std::string_view path) override {
        try {
            return loader_.LoadTemplate(std::string(path));
        } catch (const DataError& e) {
            std::string what = e.what();
            // LoadTemplate's "no template" message carries no position, so the referring line in
            // this file is added. Its other errors already name a place in the template's file and
            // pass through unchanged. The test is on the start of the text, so the wording here
            // and in LoadTemplate must change together.
            if (what.rfind("no template", 0) == 0) Fail(at, what);
            throw;
        }
    }

    int32_t ResolveAsset(const YAML::Node& at, std::string_view kind, std::string_view name) override {
        int32_t id = world_.ResolveAsset(kind, name);
        // A negative id is how the world reports an unknown asset; ids from 0 up are valid.
        if (id < 0) Fail(at, "no " + std::string(kind) + " \"" + std::string(name) + "\"");
        return id;
    }

    // ---- building ----
    std::unique_ptr<GameObject> Build(const YAML::Node& n, const std::string& where) {
        if (!n.IsMap()) Fail(n, "expected an object");
        std::unique_ptr<GameObject> o;
        // `n` is const, so looking up a missing key yields a node that tests false and adds
        // nothing to the document.
        if (n["template"]) {
            std::string path = Scalar(n["template"]);
            TemplateRef t = ResolveTemplate(n["template"], path);
            GameObject* proto = world_.Prototype(t);
            // The prototype's own fields were bound before it was registered, so the clone starts
            // from finished values. Inside a template file the clone becomes part of a new
            // prototype.
            o = SceneAssembly(world_).CloneTree(*proto, /*asPrototype=*/template_);
            // Overrides wait for BindAll, like fields, because a value may name an object not
            // built yet. The raw pointer stays good when the unique_ptr is moved, since the object
            // itself does not move.
            if (n["set"]) overrides_.push_back({o.get(), n["set"]});
        } else {
            o = template_ ? SceneAssembly(world_).CreatePrototypeObject("")
                          : std::make_unique<GameObject>(world_, "");
            if (!template_) o->transform().SetLocalPosition({});
        }
        // Each key is checked against the list so that a misspelled one is an error and not
        // silently ignored. A new object key needs an entry here as well as the code that reads
        // it.
        for (auto it = n.begin(); it != n.end(); ++it) {
            std::string key = it->first.Scalar();
            static const char* known[] = {"name",  "tag",        "active",   "layer",    "position", "euler",
                                          "scale", "components", "children", "template", "set"};
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
                std::end(known))
                Fail(it->first, where + ": unknown object key \"" + key + "\"");
        }
        // An instance without `name` keeps the name its clone has; only a plain object falls back
        // to "GameObject".
        if (n["name"])
            o->SetName(Scalar(n["name"]));
        else if (!n["template"])
            o->SetName("GameObject");
        std::string here = where.empty() ? o->name() : where;
        // Only keys that are present are applied, so an instance keeps its clone's value for the
        // others.
        if (n["tag"]) o->SetTag(Scalar(n["tag"]));
        if (n["active"]) o->SetActiveForLoad(Bool(n["active"]));
        if (n["layer"]) o->SetLayer(Layer(n["layer"]));
        if (n["position"]) o->transform().SetLocalPosition(Vector(n["position"]));
        if (n["euler"]) o->transform().SetLocalEulerAngles(Vector(n["euler"]));
        if (n["scale"]) o->transform().SetLocalScale(Vector(n["scale"]));
        // In a template instance these components are added to those the clone brought; changing a
        // cloned component is the job of `set`.
        if (const YAML::Node comps = n["components"]) {
            if (!comps.IsSequence()) Fail(comps, here + ": expected a list of components");
            for (size_t i = 0; i < comps.size(); ++i) {
                const YAML::Node c = comps[i];
                if (!c.IsMap() || !c["type"]) Fail(c, here + ": a component needs a type");
                std::string type = Scalar(c["type"]);
                const ClassInfo* cls = world_.FindClass(type);
                if (!cls) Fail(c["type"], here + ": unknown component type \"" + type + "\"");
                for (auto it = c.begin(); it != c.end(); ++it) {
                    std::string key = it->first.Scalar();
                    if (key != "type" && key != "fields")
                        Fail(it->first, here + ": unknown component key \"" + key + "\"");
                }
                Component* comp = o->AddComponentOwned(cls->Create());
                // A YAML::Node is a handle that shares the parsed document, so the queued copy
                // stays readable until BindAll.
                if (c["fields"]) fields_.push_back({comp, c["fields"]});
            }
        }
        if (const YAML::Node kids = n["children"]) {
            if (!kids.IsSequence()) Fail(kids, here + ": expected a list of children");
            for (size_t i = 0; i < kids.size(); ++i) {
                // A child may be a template instance too, since it goes through the same Build. If
                // it fails, the exception destroys the partly built parent with it.
                GameObject::AttachForLoad(*o, Build(kids[i], ""));
            }
        }
        return o;
    }

    // Needs `roots_` filled, because field values may look up objects by path. Component fields
    // are read first and `set` overrides second, each in the order Build queued them.
    void BindAll() {
        for (auto& [comp, node] : fields_) {
            const ClassInfo& cls = comp->Class();
            if (!node.IsMap()) Fail(node, std::string(cls.name()) + ": expected a map of fields");
            for (auto it = node.begin(); it != node.end(); ++it) {
                std::string key = it->first.Scalar();
                fieldPath = std::string(cls.name()) + "." + key;
                const FieldInfo* f = cls.FindField(key);
                if (!f) {
                    // The message below spells out the class and key itself; leaving `fieldPath`
                    // set would print them twice.
                    fieldPath.clear();
                    Fail(it->first, std::string(cls.name()) + "." + key + ": unknown field");
                }
                f->read(comp, it->second, *this);
            }
            fieldPath.clear();
        }
        for (auto& [root, node] : overrides_) {
            if (!node.IsMap()) Fail(node, "set: expected a map of \"[Child/]ClassName.field\": value");
            for (auto it = node.begin(); it != node.end(); ++it) {
                std::string key = it->first.Scalar();
                // The last slash ends the child path, and the first dot after it ends the class
                // name. "Gun/Muzzle/BoxCollider2D.size" gives child "Gun/Muzzle", class
                // "BoxCollider2D" and field "size"; without a slash the target is the instance's
                // root.
                size_t slash = key.rfind('/');
                std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
                std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
                size_t dot = rest.find('.');
                if (dot == std::string::npos) Fail(it->first, "set: \"" + key + "\" is not ClassName.field");
                std::string className = rest.substr(0, dot), field = rest.substr(dot + 1);
                GameObject* target = childPath.empty() ? root : root->FindChild(childPath);
                if (!target) Fail(it->first, "set: no child \"" + childPath + "\" in the instance");
                // The first component with exactly this class name is taken, so a second one of
                // the same class on the object cannot be reached by `set`.
                Component* comp = nullptr;
                for (Component* c : target->components())
                    if (c->Class().name() == className) {
                        comp = c;
                        break;
                    }
                if (!comp) Fail(it->first, "set: \"" + target->name() + "\" has no " + className);
                const FieldInfo* f = comp->Class().FindField(field);
                if (!f) Fail(it->first, "set: " + className + "." + field + ": unknown field");
                fieldPath = className + "." + field;
                f->read(comp, it->second, *this);
                fieldPath.clear();
            }
        }
    }

    // A declared figure (copies in a pool, routines at once): a whole number, 0 to kMost.
    size_t Count(const YAML::Node& n, const char* unit) {
        constexpr unsigned long long kMost = 1000000;
        const std::string s = n.IsScalar() ? n.Scalar() : std::string();
        char* end = nullptr;
        const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
        // strtoull alone would accept leading spaces and a sign, so the digit test rejects "-5"
        // and "+3". A number too large for the type comes back as the type's maximum and fails the
        // kMost test. "40" gives 40, "1000001" fails, and a list or map arrives here as an empty
        // text.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos ||
            end != s.c_str() + s.size() || v > kMost)
            Fail(n, "expected a whole number of " + std::string(unit) + " from 0 to " +
                        std::to_string(kMost) + ", got " +
                        (n.IsScalar() ? "\"" + s + "\"" : std::string("a list or map")));
        return static_cast<size_t>(v);
    }

    // The scene's `pools`: {TEMPLATE: copies}, each template loaded if it is not yet.
    void DeclarePools(const YAML::Node& pools) {
        if (!pools.IsMap()) Fail(pools, "pools: expected a map of template: copies");
        for (auto it = pools.begin(); it != pools.end(); ++it) {
            const std::string path = Scalar(it->first);
            // Set before both calls below, so a bad figure and a missing template are each
            // reported under "pools." and the path.
            fieldPath = "pools." + path;
            const size_t copies = Count(it->second, "copies");
            // If the template is loaded here, LoadTemplate first declares the figure from its own
            // file; the scene's figure is declared after it.
            SceneAssembly(world_).DeclarePool(ResolveTemplate(it->first, path), copies);
            fieldPath.clear();
        }
    }

    // Not owning: LoadScene and LoadTemplate hold the objects and add each root here after Build,
    // so that FindObject can see it.
    std::vector<GameObject*> roots_;

  private:
    std::string Scalar(const YAML::Node& n) {
        if (!n.IsScalar()) Fail(n, "expected a text");
        return n.Scalar();
    }
    bool Bool(const YAML::Node& n) { return codec::Boolean(n, *this); }
    Vec3 Vector(const YAML::Node& n) {
        // Starting from zeros means that z is 0 when only two numbers are given.
        float f[3] = {0, 0, 0};
        size_t k;
        codec::Numbers(n, *this, 2, 3, f, &k);
        return {f[0], f[1], f[2]};
    }
    int Layer(const YAML::Node& n) {
        std::string s = Scalar(n);
        // Names are tried before numbers, so a layer actually named "3" wins over index 3.
        // Otherwise a whole number from 0 to 31 is taken as the index: "5" gives 5, while "32" and
        // "5x" fail. "default" means layer 0 only if no configured layer has that name.
        const auto& names = world_.layerNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        if (!s.empty() && end == s.c_str() + s.size() && v >= 0 && v < 32) return static_cast<int>(v);
        if (s == "default") return 0;
        Fail(n, "unknown layer \"" + s + "\"");
        return 0;
    }

    World& world_;
    SceneLoader& loader_;
    std::string file_;
    bool template_;
    std::vector<std::pair<Component*, YAML::Node>> fields_;
    std::vector<std::pair<GameObject*, YAML::Node>> overrides_;
};

// Translates yaml-cpp's parse and open errors into DataError, the only type that CheckAllData
// catches.
YAML::Node ReadYaml(const std::string& file) {
    try {
        return YAML::LoadFile(file);
    } catch (const YAML::ParserException& e) {
        throw DataError(file + ":" + std::to_string(e.mark.line + 1) + ":" +
                        std::to_string(e.mark.column + 1) + ": " + e.msg);
    } catch (const YAML::BadFile&) {
        throw DataError(file + ": cannot be read");
    }
}

}  // namespace

// Roots are tried in order, so a file in an earlier root hides the same one in a later root. The
// error_code form makes an unreachable root count as "not here" where the other form would throw.
std::string SceneLoader::FindFile(const std::vector<std::string>& roots, const std::string& relative) {
    for (const auto& r : roots) {
        fs::path p = fs::path(r) / relative;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

void SceneLoader::LoadScene(const std::string& name) {
    std::string file = FindFile(world_.dataRoots(), "scenes/" + name + ".yaml");
    if (file.empty()) throw DataError("no scene \"" + name + "\" (looked for scenes/" + name + ".yaml)");
    YAML::Node doc = ReadYaml(file);
    FileContext ctx(world_, *this, file, false);
    if (!doc.IsMap() || !doc["objects"] || !doc["objects"].IsSequence())
        ctx.Fail(doc, "a scene is a map with a list of `objects`");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->first.Scalar() != "objects" && it->first.Scalar() != "pools" &&
            it->first.Scalar() != "routines")
            ctx.Fail(it->first, "unknown scene key \"" + it->first.Scalar() + "\"");
    // Holds ownership until every read has succeeded; a DataError before that destroys these
    // objects, and none of them has been adopted by the world.
    std::vector<std::unique_ptr<GameObject>> roots;
    const YAML::Node objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        roots.push_back(ctx.Build(objs[i], ""));
        ctx.roots_.push_back(roots.back().get());
    }
    ctx.BindAll();
    // Runs after BindAll, when the templates named by objects and fields have been loaded and have
    // declared their own pools, and before FillPools, which needs all figures.
    if (doc["pools"]) ctx.DeclarePools(doc["pools"]);
    const size_t routines = doc["routines"] ? ctx.Count(doc["routines"], "routines") : 0;
    // Before any Awake spawns: the pools hold their declared copies from the start, and the
    // routines' tables and frames have room for the declared most at once.
    SceneAssembly(world_).FillPools();
    SceneAssembly(world_).ReserveRoutines(routines);
    // Raw pointers are kept because ownership moves to the world. All roots are adopted before the
    // first Awake, so an Awake finds the later roots already in the world.
    std::vector<GameObject*> adopted;
    for (auto& r : roots) {
        adopted.push_back(r.get());
        SceneAssembly(world_).AdoptSceneRoot(std::move(r));
    }
    // An Awake may remove a root further down the list; that one is skipped. Its pointer is still
    // read here, so a removed root must stay allocated until this loop ends.
    for (GameObject* r : adopted)
        if (!r->removed()) SceneAssembly(world_).AwakeTree(*r);
}

TemplateRef SceneLoader::LoadTemplate(const std::string& path) {
    // A template already in the world is returned without touching the disk; a null prototype
    // means that it must be read.
    if (TemplateRef loaded = world_.FindPrototype(path); world_.Prototype(loaded)) return loaded;
    std::string file = FindFile(world_.dataRoots(), "templates/" + path + ".yaml");
    if (file.empty()) throw DataError("no template \"" + path + "\"");
    // A template is registered only at the end of its load, so one that reaches itself again
    // misses the lookup above and is caught here. If a uses b and b uses a, `loading_` is [a, b]
    // when a is requested the second time.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw DataError(file + ": template \"" + path + "\" contains itself");
    loading_.push_back(path);
    // The destructor also runs when an exception leaves the function, so a failed load does not
    // leave its path behind and later look like a cycle.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    YAML::Node doc = ReadYaml(file);
    FileContext ctx(world_, *this, file, true);
    if (!doc.IsMap() || !doc["root"]) ctx.Fail(doc, "a template is a map with one `root` object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->first.Scalar() != "root" && it->first.Scalar() != "pool")
            ctx.Fail(it->first, "unknown template key \"" + it->first.Scalar() + "\"");
    // Read before the build but declared only after AddPrototype, which supplies the TemplateRef.
    // A figure of 0 acts like none.
    const size_t pool = doc["pool"] ? ctx.Count(doc["pool"], "copies") : 0;
    auto root = ctx.Build(doc["root"], "");
    ctx.roots_.push_back(root.get());
    ctx.BindAll();
    // Registering comes last, so a file with a bad field never leaves a half-read prototype for
    // others to clone.
    const TemplateRef t = SceneAssembly(world_).AddPrototype(std::move(root), path);
    if (pool) SceneAssembly(world_).DeclarePool(t, pool);
    return t;
}

void InstallSceneLoader(World& world) {
    // Each load gets a new SceneLoader, so its cycle list starts empty.
    world.SetSceneLoader([](World& w, const std::string& name) {
        SceneLoader loader(w);
        loader.LoadScene(name);
    });
}

std::vector<std::string> CheckAllData(World& world) {
    std::vector<std::string> problems;
    std::vector<std::string> scenes, templates;
    for (const auto& root : world.dataRoots()) {
        std::error_code ec;
        fs::path sdir = fs::path(root) / "scenes";
        if (fs::is_directory(sdir, ec))
            for (const auto& e : fs::directory_iterator(sdir, ec))
                if (e.path().extension() == ".yaml") scenes.push_back(e.path().stem().string());
        fs::path tdir = fs::path(root) / "templates";
        if (fs::is_directory(tdir, ec))
            for (const auto& e : fs::recursive_directory_iterator(tdir, ec))
                if (e.path().extension() == ".yaml") {
                    // Builds the name LoadTemplate expects, with forward slashes on each platform:
                    // templates/shots/bullet.yaml becomes "shots/bullet".
                    std::string rel = fs::relative(e.path(), tdir, ec).replace_extension().generic_string();
                    templates.push_back(rel);
                }
    }
    // The same name in two roots would be checked twice, although loading by name reaches only the
    // first root's file. `unique` drops only neighbours, hence the sort.
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    std::sort(templates.begin(), templates.end());
    templates.erase(std::unique(templates.begin(), templates.end()), templates.end());
    for (const auto& s : scenes) {
        try {
            world.ClearScene();
            world.LoadSceneNow(s);
        } catch (const DataError& e) {
            problems.push_back(e.what());
        }
    }
    // One clear serves all templates. One that an earlier template pulled in is found in the world
    // and not read again; one that failed was never registered, so it is read again under its own
    // name.
    world.ClearScene();
    for (const auto& t : templates) {
        try {
            SceneLoader loader(world);
            loader.LoadTemplate(t);
        } catch (const DataError& e) {
            problems.push_back(e.what());
        }
    }
    // A broken template used by several files gives the same message for each of them, because
    // ResolveTemplate passes it on unchanged; one copy is kept.
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

}  // namespace engine
