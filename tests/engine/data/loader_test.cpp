// Scene and template files: what loads, and the exact message for what does not.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;

namespace {

// Writes small YAML scenes and templates to a temporary directory, loads them through a real
// world, and checks the resulting objects, the pools of template copies, or the full text of the
// error. A test writes its files first, then builds the world on that directory, registers any
// extra component class, and only then loads the scene. The component and record types here give
// the loader fields to fill, with defaults that differ from the values in the files. The count of
// constructions is shared by the whole process, so tests compare it with a figure saved earlier
// rather than with a fixed number.
struct Spot {
    float x = 0;
    engine::TemplateRef spawnObject;
    // The description is built on the first call and the same object is returned afterwards. The
    // strings are the keys used in YAML, and they also appear in error paths such as
    // "Holder.spots[0].spawnObject".
    static const engine::RecordInfo& Describe() {
        static const engine::RecordInfo info = engine::RecordBuilder<Spot>("Spot")
                                                   .Field<&Spot::x>("x")
                                                   .Field<&Spot::spawnObject>("spawnObject")
                                                   .Build();
        return info;
    }
};

// Has one field for each kind of value these tests load: a number, a list of records, references
// to an object, a component and a template, and an array whose elements have separate keys.
class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
  public:
    // The default 1 differs from the values the files set (2, 5 and 9), so a check can tell a
    // loaded value from an untouched one.
    int32_t count = 1;
    std::vector<Spot> spots;
    engine::ObjectRef target;
    engine::ComponentRef<Holder> other;
    engine::TemplateRef shot;
    std::array<engine::ObjectRef, 3> wings;  // rows of a table: "leftWing", none, "rightWing"
};
const engine::ClassInfo& Holder::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<Holder>("Holder")
            .Field<&Holder::count>("count")
            .Field<&Holder::spots>("spots")
            .Field<&Holder::target>("target")
            .Field<&Holder::other>("other")
            .Field<&Holder::shot>("shot")
            .Fields<&Holder::wings>([](size_t i) {
                // Maps an array index to its YAML key: 0 gives leftWing and 2 gives rightWing.
                // Index 1 has no key of its own, so that element stays empty after a load.
                return std::string(i == 0 ? "leftWing" : i == 2 ? "rightWing" : "");
            })
            .Build();
    return info;
}

class DataDir {
  public:
    DataDir() {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for several directories within one process: the first ends in "-0", the next in
        // "-1".
        root_ = fs::temp_directory_path() /
                ("sortie-loader-" + std::to_string(::getpid()) + "-" + std::to_string(n_++));
        // An earlier process with the same id may have left this directory behind. Removing it
        // first keeps stale files out of the test; a missing directory is not an error.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates" / "shots");
    }
    ~DataDir() { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) {
        // Lets a test write into a directory the constructor did not make, such as templates/fx.
        fs::create_directories((root_ / rel).parent_path());
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // in the file before any load reads it.
        std::ofstream(root_ / rel) << text;
    }
    std::string root() const { return root_.string(); }

  private:
    static inline int n_ = 0;
    fs::path root_;
};

struct Loaded {
    engine::World world;
    engine::Store store;
    // Only Holder is registered here. Tests whose files name Counted must register it themselves
    // before loading the scene.
    explicit Loaded(const std::string& root) {
        world.SetStore(&store);
        world.dataRoots() = {root};
        world.RegisterClass(Holder::Describe());
        engine::InstallSceneLoader(world);
    }
};

// The count of 2 is neither Holder's default nor a value set on a copy, so a reused copy showing 2
// must have got it from the template.
const char* kShot = "root:\n  name: Shot\n  components:\n    - type: Holder\n      fields: {count: 2}\n";

TEST(Loader, ReadsObjectsFieldsRecordsAndTemplateInstances) {
    DataDir d;
    d.Write("templates/shots/bullet.yaml", kShot);
    // Both fields name "Wing", but target must resolve to the child object and other to the Holder
    // component on that child.
    d.Write(
        "templates/pair.yaml",
        "root:\n  name: Pair\n  components:\n    - type: Holder\n      fields: {target: Wing, other: Wing}\n"
        "  children:\n    - name: Wing\n      components: [{type: Holder}]\n");
    // A refers to B/C before B appears in the file, so references can't be resolved in a single
    // pass from top to bottom. C is inactive as well, and must still be found. The override key
    // reads as child path, component, then field.
    d.Write(
        "scenes/s.yaml",
        "objects:\n"
        "  - name: A\n    tag: GameController\n    position: [1, 2]\n"
        "    components:\n      - type: Holder\n        fields:\n          count: 5\n          target: B/C\n"
        "          spots: [{x: 1.5, spawnObject: shots/bullet}]\n"
        "  - name: B\n    children:\n      - name: C\n        active: false\n"
        "  - template: pair\n    name: P\n    set: {\"Wing/Holder.count\": 9}\n");
    Loaded l(d.root());
    l.world.LoadSceneNow("s");
    auto* a = l.world.FindByPath("A");
    ASSERT_NE(a, nullptr);
    auto* h = a->GetComponent<Holder>();
    EXPECT_EQ(h->count, 5);
    EXPECT_EQ(h->target.get(), l.world.FindByPath("B/C"));
    ASSERT_EQ(h->spots.size(), 1u);
    EXPECT_FLOAT_EQ(h->spots[0].x, 1.5f);
    ASSERT_TRUE(h->spots[0].spawnObject);
    EXPECT_EQ(a->transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(l.world.FindWithTag("GameController"), a);
    // The instance's internal references point into the instance, and the override applied.
    auto* p = l.world.FindByPath("P");
    auto* wing = l.world.FindByPath("P/Wing");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(p->GetComponent<Holder>()->target.get(), wing);
    EXPECT_EQ(p->GetComponent<Holder>()->other.get(), wing->GetComponent<Holder>());
    EXPECT_EQ(wing->GetComponent<Holder>()->count, 9);
    // A spawned copy carries the template's current values and remaps references to itself.
    engine::TemplateRef pair = l.world.FindPrototype("pair");
    // Changes the prototype after the load. The copy must show 4, not the 9 that the scene set on
    // its own instance P, nor the default 1.
    pair.prototype()->FindChild("Wing")->GetComponent<Holder>()->count = 4;
    auto* copy = l.world.Instantiate(pair, {3, 0, 0}, {0, 0, 45});
    EXPECT_EQ(copy->FindChild("Wing")->GetComponent<Holder>()->count, 4);
    EXPECT_EQ(copy->GetComponent<Holder>()->target.get(), copy->FindChild("Wing"));
    EXPECT_NEAR(copy->transform().rotationZ(), 45, 1e-5);
}

TEST(Loader, RowFieldsReadEachElementUnderItsRowsNameAndCopiesRemapThem) {
    DataDir d;
    d.Write(
        "templates/plane.yaml",
        "root:\n  name: Plane\n  components:\n    - type: Holder\n      fields: {leftWing: L, rightWing: R}\n"
        "  children:\n    - name: L\n    - name: R\n");
    // A sets only rightWing, so the first two elements must stay empty, and a value landing in the
    // wrong row would show.
    d.Write("scenes/s.yaml",
            "objects:\n  - name: A\n    components: [{type: Holder, fields: {rightWing: B}}]\n  - name: B\n"
            "  - template: plane\n");
    Loaded l(d.root());
    l.world.LoadSceneNow("s");
    const auto& wings = l.world.FindByPath("A")->GetComponent<Holder>()->wings;
    EXPECT_FALSE(wings[0]);
    EXPECT_FALSE(wings[1]);
    EXPECT_EQ(wings[2].get(), l.world.FindByPath("B"));

    auto* copy = l.world.Instantiate(l.world.FindPrototype("plane"));
    const auto& own = copy->GetComponent<Holder>()->wings;
    // The references must lead to this copy's own children, not to those of the prototype or of
    // the instance already in the scene.
    EXPECT_EQ(own[0].get(), copy->FindChild("L"));
    EXPECT_EQ(own[2].get(), copy->FindChild("R"));
}

TEST(Loader, PooledCopiesAreReusedWithFreshIdentityAndValues) {
    DataDir d;
    d.Write("templates/shots/bullet.yaml", kShot);
    d.Write("scenes/s.yaml",
            "objects:\n  - name: A\n    components: [{type: Holder, fields: {shot: shots/bullet}}]\n");
    Loaded l(d.root());
    l.world.LoadSceneNow("s");
    auto shot = l.world.FindByPath("A")->GetComponent<Holder>()->shot;
    auto* first = l.world.Instantiate(shot);
    // A value that is neither the template's nor the default, so a copy reused without a reset
    // would be caught below.
    first->GetComponent<Holder>()->count = 77;
    // Taken while the copy is alive. Since the storage is reused at the same address, a handle
    // that compared addresses alone would come back to life with the second copy.
    engine::ObjectRef old(first);
    l.world.Destroy(first);
    // The frame has to run before the checks: they expect the destroyed copy to be back in the
    // pool by then.
    l.world.RunFrame();
    EXPECT_FALSE(old);
    auto* second = l.world.Instantiate(shot);
    EXPECT_EQ(second, first);  // the same storage, reused
    EXPECT_FALSE(old);         // but the old handle stays empty
    EXPECT_EQ(second->GetComponent<Holder>()->count, 2);
}

// Counts its constructions: how many copies of a template were made, pooled or out.
class Counted : public engine::Component {
    ENGINE_COMPONENT(Counted)
  public:
    // Goes up with each Counted built, in any test, and is never reset. Save it and compare; its
    // absolute value depends on which tests ran before.
    static inline int constructed = 0;
    int32_t value = 1;
    Counted() { ++constructed; }
};
const engine::ClassInfo& Counted::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<Counted>("Counted").Field<&Counted::value>("value").Build();
    return info;
}

TEST(Loader, ASceneLoadedAgainStartsWithAsManyPooledCopiesAsItHadOut) {
    DataDir d;
    d.Write("templates/shots/bullet.yaml",
            "root:\n  name: Shot\n  components: [{type: Counted, fields: {value: 3}}]\n");
    d.Write("scenes/s.yaml",
            "objects:\n  - name: A\n    components: [{type: Holder, fields: {shot: shots/bullet}}]\n");
    Loaded l(d.root());
    l.world.RegisterClass(Counted::Describe());
    l.world.LoadSceneNow("s");
    // Looks the reference up at each call because the second load replaces A, and a pointer kept
    // from the first load would refer to the old object.
    auto shot = [&] { return l.world.FindByPath("A")->GetComponent<Holder>()->shot; };
    // All ten copies stay out together. No pool size is declared in the files, so this is what the
    // second load has to go by.
    for (int i = 0; i < 10; ++i) ASSERT_NE(l.world.Instantiate(shot()), nullptr);
    l.world.RunFrame();

    l.world.LoadSceneNow("s");
    // Saved after the load, so the copies built during it don't count against the check below.
    const int afterLoad = Counted::constructed;
    std::vector<engine::ObjectRef> copies;
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* copy = l.world.Instantiate(shot(), {float(i), 0, 0}, {});
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetComponent<Counted>()->value, 3);
        copies.emplace_back(copy);
    }
    EXPECT_EQ(Counted::constructed, afterLoad) << "a copy was made after the load";
    // Pooled from the start, yet each copy is its own live object with a working handle.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(copies[i]);
        EXPECT_EQ(copies[i]->transform().position().x, float(i));
    }
    // A and its ten new copies. Copies surviving from the first load would bring this to 21.
    EXPECT_EQ(l.world.objectCount(), 11u);
}

TEST(Loader, DeclaredPoolsHoldTheirCopiesFromLoadAndTheScenesFigureWins) {
    DataDir d;
    d.Write("templates/shots/bullet.yaml",
            "pool: 4\nroot:\n  name: Shot\n  components: [{type: Counted, fields: {value: 3}}]\n");
    d.Write("templates/shots/spark.yaml", "pool: 3\nroot:\n  name: Spark\n  components: [{type: Counted}]\n");
    d.Write("templates/fx/smoke.yaml", "root:\n  name: Smoke\n  components: [{type: Counted}]\n");
    // The bullet's 4 replaced by the scene's 6; the spark keeps its own 3; smoke is named only here.
    d.Write("scenes/s.yaml",
            "pools: {shots/bullet: 6, fx/smoke: 2}\nobjects:\n  - name: A\n    components:\n"
            "      - {type: Holder, fields: {shot: shots/bullet, spots: [{spawnObject: shots/spark}]}}\n");
    Loaded l(d.root());
    l.world.RegisterClass(Counted::Describe());
    l.world.LoadSceneNow("s");
    std::map<std::string, size_t> made;
    l.world.templates().ForEachPool(
        [&](const engine::Templates::PoolFigures& f) { made[std::string(f.path)] = f.made; });
    // Comparing whole maps also fails on a pool that shouldn't exist, not only on a wrong figure.
    EXPECT_EQ(made,
              (std::map<std::string, size_t>{{"shots/bullet", 6}, {"shots/spark", 3}, {"fx/smoke", 2}}));
    EXPECT_EQ(l.world.objectCount(), 1u);  // ready copies are not in the scene

    const engine::TemplateRef bullet = l.world.FindPrototype("shots/bullet");
    const int afterLoad = Counted::constructed;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* copy = l.world.Instantiate(bullet);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetComponent<Counted>()->value, 3);
    }
    EXPECT_EQ(Counted::constructed, afterLoad) << "a declared copy was made after the load";
    // The seventh copy from a pool of six. The check asks only for a rise, so the pool may grow by
    // more than one at a time.
    l.world.Instantiate(bullet);  // past the declared figure: the pool grows
    EXPECT_GT(Counted::constructed, afterLoad);
}

// A scene of no objects, with `copies` bullets (a Counted each) pooled from load.
struct BulletPool {
    // Declared before the world so that it is destroyed after it, and the files outlast their
    // user.
    DataDir dir;
    // Held by pointer because Loaded has no default constructor and is built in the body, once the
    // files are written.
    std::unique_ptr<Loaded> loaded;
    engine::TemplateRef bullet;
    explicit BulletPool(int copies) {
        dir.Write("templates/shots/bullet.yaml", "root:\n  name: Shot\n  components: [{type: Counted}]\n");
        dir.Write("scenes/s.yaml", "pools: {shots/bullet: " + std::to_string(copies) + "}\nobjects: []\n");
        loaded = std::make_unique<Loaded>(dir.root());
        loaded->world.RegisterClass(Counted::Describe());
        loaded->world.LoadSceneNow("s");
        bullet = loaded->world.FindPrototype("shots/bullet");
    }
};

// Walks go in the order copies entered the scene; handing copies out in address order keeps that
// the order of memory too.
TEST(Loader, PoolsHandOutTheirCopiesInAddressOrderGoingRound) {
    BulletPool p(6);
    auto& l = *p.loaded;
    const engine::TemplateRef bullet = p.bullet;
    std::vector<engine::GameObject*> first;
    for (int i = 0; i < 6; ++i) first.push_back(l.world.Instantiate(bullet));
    // std::less gives a total order even for pointers into separate allocations, where a plain <
    // does not.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(), std::less<>()));

    // Back out of address order; the third copy changed shape, so it is freed, not pooled.
    first[2]->AddComponent<Counted>();
    // Copies 3 and 5 stay out. After the frame the pool holds 0, 1 and 4, while 2 is gone for
    // good.
    for (int i : {0, 2, 4, 1}) l.world.Destroy(first[i]);
    l.world.RunFrame();
    // The cursor is past the last copy handed out: it goes round to the front, in address order.
    EXPECT_EQ(l.world.Instantiate(bullet), first[0]);
    EXPECT_EQ(l.world.Instantiate(bullet), first[1]);
    // Copies after the cursor come before those behind it.
    for (int i : {0, 3}) l.world.Destroy(first[i]);
    l.world.RunFrame();
    EXPECT_EQ(l.world.Instantiate(bullet), first[3]);
    EXPECT_EQ(l.world.Instantiate(bullet), first[4]);
    EXPECT_EQ(l.world.Instantiate(bullet), first[0]);
    // Every pooled copy is out again (the freed one is not handed out): the next is made new.
    const int before = Counted::constructed;
    engine::GameObject* fresh = l.world.Instantiate(bullet);
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT(Counted::constructed, before);
    // Five of the first six copies are out, plus the fresh one; the scene itself has no objects.
    EXPECT_EQ(l.world.objectCount(), 6u);
}

TEST(Loader, ABattleFarSmallerThanItsPoolKeepsToThePoolsFront) {
    BulletPool p(200);
    auto& l = *p.loaded;
    const engine::TemplateRef bullet = p.bullet;
    std::set<engine::GameObject*> used;
    std::vector<engine::GameObject*> out;
    // The first frame takes three copies and each later one takes one, 302 in all. That is more
    // than the pool's 200, so a cursor that simply went round would touch every copy.
    for (int frame = 0; frame < 300; ++frame) {  // three copies out at a time, one replaced a frame
        while (out.size() < 3) out.push_back(l.world.Instantiate(bullet));
        used.insert(out.begin(), out.end());
        l.world.Destroy(out.front());
        out.erase(out.begin());
        l.world.RunFrame();
    }
    // The limit works out at 6 + 16 + 1 = 23 different copies out of 200.
    EXPECT_LE(used.size(), 2u * 3 + 16 + 1) << "the copies in use spread over the pool";
}

TEST(Loader, ABadPoolFigureInATemplateNamesTheTemplateFile) {
    DataDir d;
    d.Write("templates/shots/bullet.yaml", "root:\n  name: Shot\npool: lots\n");
    d.Write("scenes/s.yaml",
            "objects:\n  - name: A\n    components: [{type: Holder, fields: {shot: shots/bullet}}]\n");
    Loaded l(d.root());
    try {
        l.world.LoadSceneNow("s");
        FAIL() << "loaded a broken template";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), d.root() +
                                             "/templates/shots/bullet.yaml:3:7: expected a whole number of "
                                             "copies from 0 to 1000000, got \"lots\"");
    }
}

struct Broken {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    const char* scene;
    const char* expected;  // after "<root>/scenes/s.yaml"
};

class BrokenFiles : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenFiles, StopWithOneClearMessage) {
    DataDir d;
    // Written for every case, so that rows naming shots/bullet fail on the fault they are about
    // and not on a missing template.
    d.Write("templates/shots/bullet.yaml", kShot);
    d.Write("scenes/s.yaml", GetParam().scene);
    Loaded l(d.root());
    try {
        l.world.LoadSceneNow("s");
        FAIL() << "loaded a broken scene";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), d.root() + "/scenes/s.yaml" + GetParam().expected);
    }
}

// Each expected text starts with line and column, both counted from 1. The column points at the
// key when the name is wrong and at the value when the value is: in "fields: {cuont: 1}" the key
// is at 42, while in "fields: {count: many}" the value is at 49. Changing the indentation or
// spacing of a row's YAML means recounting its position.
const Broken kBroken[] = {
    {"syntax", "objects:\n  - name: [A\n", ":3:1: end of sequence flow not found"},
    {"unknown_type", "objects:\n  - name: A\n    components: [{type: Holdr}]\n",
     ":3:25: A: unknown component type \"Holdr\""},
    {"unknown_field", "objects:\n  - name: A\n    components: [{type: Holder, fields: {cuont: 1}}]\n",
     ":3:42: Holder.cuont: unknown field"},
    {"wrong_type", "objects:\n  - name: A\n    components: [{type: Holder, fields: {count: many}}]\n",
     ":3:49: Holder.count: expected a whole number, found \"many\""},
    {"missing_template",
     "objects:\n  - name: A\n    components:\n      - type: Holder\n        fields:\n          spots:\n"
     "            - {spawnObject: shots/bulet}\n",
     ":7:29: Holder.spots[0].spawnObject: no template \"shots/bulet\""},
    {"bad_path", "objects:\n  - name: A\n    components: [{type: Holder, fields: {target: Nowhere/X}}]\n",
     ":3:50: Holder.target: no object \"Nowhere/X\""},
    {"row_without_a_field", "objects:\n  - name: A\n    components: [{type: Holder, fields: {\"\": B}}]\n",
     ":3:42: Holder.: unknown field"},
    {"override_of_missing_field", "objects:\n  - template: shots/bullet\n    set: {\"Holder.speed\": 3}\n",
     ":3:11: set: Holder.speed: unknown field"},
    {"pool_not_a_number", "pools: {shots/bullet: many}\nobjects: []\n",
     ":1:23: pools.shots/bullet: expected a whole number of copies from 0 to 1000000, got \"many\""},
    {"pool_negative", "pools:\n  shots/bullet: -3\nobjects: []\n",
     ":2:17: pools.shots/bullet: expected a whole number of copies from 0 to 1000000, got \"-3\""},
    {"pool_fraction", "pools:\n  shots/bullet: 2.5\nobjects: []\n",
     ":2:17: pools.shots/bullet: expected a whole number of copies from 0 to 1000000, got \"2.5\""},
    {"pool_too_big", "pools:\n  shots/bullet: 1000001\nobjects: []\n",
     ":2:17: pools.shots/bullet: expected a whole number of copies from 0 to 1000000, got \"1000001\""},
    {"pool_a_list", "pools:\n  shots/bullet: [1]\nobjects: []\n",
     ":2:17: pools.shots/bullet: expected a whole number of copies from 0 to 1000000, got a list or map"},
    {"pool_of_missing_template", "pools:\n  shots/bulet: 3\nobjects: []\n",
     ":2:3: pools.shots/bulet: no template \"shots/bulet\""},
    {"pools_not_a_map", "pools: [shots/bullet]\nobjects: []\n",
     ":1:8: pools: expected a map of template: copies"},
    {"routines_not_a_number", "routines: plenty\nobjects: []\n",
     ":1:11: expected a whole number of routines from 0 to 1000000, got \"plenty\""},
};

// Makes each row a test of its own, named after the row, so one wrong message doesn't hide the
// others.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
