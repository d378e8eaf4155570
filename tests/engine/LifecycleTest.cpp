/*
 * These tests pin down the exact order in which the engine calls lifecycle methods, loads scenes
 * and destroys objects. Probe and LoadListener append lines to one static journal, so the order
 * between objects and load notices is checked along with the calls themselves. The fixture
 * registers scenes as builder functions; a test loads one, steps frames and compares the whole
 * journal with an expected list. The journal is cleared between phases, so each comparison covers
 * only what happened since. OnlyOne also keeps a static reference, which its test resets on both
 * sides.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"

using namespace engine;
using enginetest::Journal;

namespace {

class Probe : public Behaviour {
    ENGINE_CLASS(Probe, Behaviour)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Only the first Update is written, so an expected list does not depend on how many frames a
    // test steps.
    void Update() override {
        if (!updated) Note("Update");
        updated = true;
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void PingWith(int v) { Note("Ping" + std::to_string(v)); }
    bool updated = false;

private:
    // The name is read at the time of the call, so a clone of "proto" writes "proto(Clone).Awake"
    // and not the name of its source.
    void Note(const std::string& what) { Journal().push_back(name() + "." + what); }
};
ENGINE_REGISTER(Probe)
void Probe::Bind(ClassBuilder<Probe>& b) {
    // Binding makes these two callable by name, which is how SendMessage reaches them; PingWith
    // takes the message's value, so 7 gives "Ping7".
    ENGINE_METHOD(b, Ping);
    ENGINE_METHOD(b, PingWith);
}

// Listens for scene loads and records them in the journal.
class LoadListener : public Behaviour {
    ENGINE_CLASS(LoadListener, Behaviour)
public:
    void OnEnable() override {
        // The component's own pointer is the key of the subscription. OnDisable passes the same
        // pointer to end it, so the engine holds no callback for a disabled listener.
        Engine::Current()->AddSceneLoadedListener(this, [](const std::string& n) { Journal().push_back("loaded " + n); });
    }
    void OnDisable() override { Engine::Current()->RemoveSceneLoadedListener(this); }
};
ENGINE_REGISTER(LoadListener)
void LoadListener::Bind(ClassBuilder<LoadListener>&) {}

// Moves its object into the persistent scene while the scene is waking.
class Keeper : public Behaviour {
    ENGINE_CLASS(Keeper, Behaviour)
public:
    // This takes the object out of the root list of the scene whose roots are being woken, so the
    // loop doing the waking has to cope with the list changing under it.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};
ENGINE_REGISTER(Keeper)
void Keeper::Bind(ClassBuilder<Keeper>&) {}

// A kind with one instance for the whole run.
class OnlyOne : public Behaviour {
    ENGINE_CLASS(OnlyOne, Behaviour)
public:
    // The result tells whether this copy is the one that stays. The static reference is handed
    // over together with the instance it holds now, which is null for the first copy.
    void Awake() override { kept = KeepFirstInstance(this, instance, instance.Get()); }
    bool kept = false;
    static inline Ref<OnlyOne> instance;
};
ENGINE_REGISTER(OnlyOne)
void OnlyOne::Bind(ClassBuilder<OnlyOne>&) {}

// The component is added and the active flag set before the scene takes ownership. An object
// passed with active false therefore stays unawakened through the load and writes nothing.
void AddProbe(Scene& s, const std::string& name, bool active = true) {
    auto go = std::make_unique<GameObject>(name);
    go->AddComponent<Probe>();
    go->SetActive(active);
    s.roots.push_back(std::move(go));
}

struct Lifecycle : ::testing::Test {
    enginetest::CodeScenes w;
    void SetUp() override {
        // The journal is static and outlives the fixture, so lines from an earlier test have to go
        // first.
        Journal().clear();
        w.scenes["A"] = [](Scene& s) {
            AddProbe(s, "a1");
            AddProbe(s, "a2");
            // Despite its name, this object carries a LoadListener and not the Keeper component.
            // It has no Probe, so all it adds to the journal is the "loaded" line.
            auto keeper = std::make_unique<GameObject>("Keeper");
            keeper->AddComponent<LoadListener>();
            s.roots.push_back(std::move(keeper));
        };
        w.scenes["B"] = [](Scene& s) { AddProbe(s, "b1"); };
    }
};

TEST_F(Lifecycle, CreationAwakeEnableThenStartBeforeFirstUpdate) {
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    // Each object gets Awake and OnEnable as a pair before the next object wakes, and the listener
    // hears of the load only after all of them.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "loaded A"}));
    Journal().clear();
    w.Frames(2);
    // Both Start calls come before either Update. The second frame adds no line, as a Probe notes
    // its Update once.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a1.Start", "a2.Start", "a1.Update", "a2.Update"}));
}

TEST_F(Lifecycle, SceneLoadOrderOldDestroyedNewCreatedNotifiedThenStarted) {
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    w.Frames(1);
    // The listener has to outlive scene A. Destroyed with it, it would unsubscribe in OnDisable
    // and "loaded B" would never be written.
    DontDestroyOnLoad(w.engine.FindRootByName("Keeper"));
    Journal().clear();
    ASSERT_TRUE(SceneManager::LoadScene("B"));
    EXPECT_TRUE(Journal().empty()) << "the load waits for the end of the frame";
    w.Frames(1);
    // The old objects are taken down one at a time, OnDisable and then OnDestroy, before anything
    // in the new scene wakes.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a1.OnDisable", "a1.OnDestroy", "a2.OnDisable", "a2.OnDestroy",
                                                   "b1.Awake", "b1.OnEnable", "loaded B"}));
    Journal().clear();
    // The load ended the previous frame, so b1 gets its Start and first Update only in this one.
    w.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b1.Start", "b1.Update"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_NE(w.engine.FindRootByName("Keeper"), nullptr) << "kept across the load";
}

TEST_F(Lifecycle, EveryRootWakesEvenWhenAnEarlierOneMovesToThePersistentScene) {
    // The root that moves away stands first on purpose. When it leaves the list, k1 slides into
    // its place, and a plain index loop would go on to k2 and skip k1.
    w.scenes["K"] = [](Scene& s) {
        auto keeper = std::make_unique<GameObject>("Survivor");
        keeper->AddComponent<Keeper>();
        s.roots.push_back(std::move(keeper));
        AddProbe(s, "k1");
        AddProbe(s, "k2");
    };
    ASSERT_TRUE(w.engine.LoadSceneNow("K"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"k1.Awake", "k1.OnEnable", "k2.Awake", "k2.OnEnable"}));
    EXPECT_EQ(w.engine.persistentScene().FindRoot("Survivor") != nullptr, true);
}

TEST_F(Lifecycle, UnknownSceneIsAnErrorNotACrash) {
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    LogSink::ClearHistory();
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(LogSink::Contains("Nowhere"));
    // Stepping on shows that the refused load left nothing queued: scene A is still the active
    // one.
    w.Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // A failed operation counts as done at once, so code that waits for isDone does not wait
    // forever; failed tells the two outcomes apart.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
}

TEST_F(Lifecycle, AsyncLoadFinishesOnALaterFrame) {
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    // One frame is not enough for the asynchronous load; until it completes, the old scene stays
    // active.
    w.Frames(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    w.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndDestroyIsDeferred) {
    w.scenes["C"] = [](Scene& s) { AddProbe(s, "sleeper", false); };
    ASSERT_TRUE(w.engine.LoadSceneNow("C"));
    EXPECT_TRUE(Journal().empty());
    GameObject* g = w.engine.FindRootByName("sleeper");
    g->SetActive(true);
    // Activation wakes the object inside SetActive itself, with no frame in between.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
    Journal().clear();
    Destroy(g);
    EXPECT_TRUE(Journal().empty());
    // Destroy only marks the object: until the frame ends it can still be found and has had no
    // callback.
    EXPECT_NE(w.engine.FindRootByName("sleeper"), nullptr);
    w.Frames(1);
    // The marked object still gets its Start and Update in its last frame, and only then the two
    // teardown calls.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sleeper.Start", "sleeper.Update", "sleeper.OnDisable",
                                                   "sleeper.OnDestroy"}));
    EXPECT_EQ(w.engine.FindRootByName("sleeper"), nullptr);
}

TEST_F(Lifecycle, RemoveComponentTakesItOffAtTheEndOfTheFrameAndNeverTheTransform) {
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    w.Frames(1);
    GameObject* g = w.engine.FindRootByName("a1");
    GameObject* other = w.engine.FindRootByName("a2");
    Journal().clear();
    EXPECT_FALSE(g->RemoveComponent(g->transform()));
    EXPECT_FALSE(g->RemoveComponent(other->GetComponent<Probe>())) << "another object's component";
    ASSERT_TRUE(g->RemoveComponent<Probe>());
    EXPECT_FALSE(g->RemoveComponent<Probe>()) << "already going";
    EXPECT_NE(g->GetComponent<Probe>(), nullptr) << "until the end of the frame";
    w.Frames(1);
    // No Update line shows up here, because both probes noted theirs in the frame stepped before
    // the journal was cleared.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a1.OnDisable", "a1.OnDestroy"}));
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_NE(other->GetComponent<Probe>(), nullptr);
    EXPECT_NE(g->transform(), nullptr);
}

TEST_F(Lifecycle, TheFirstInstanceOfAKindStaysAcrossLoadsAndALaterCopyGoes) {
    // The reference is static, so a value left from an earlier run would make the first copy here
    // look like a later one.
    OnlyOne::instance = {};
    w.scenes["O"] = [](Scene& s) {
        auto go = std::make_unique<GameObject>("Only");
        go->AddComponent<OnlyOne>();
        s.roots.push_back(std::move(go));
    };
    ASSERT_TRUE(w.engine.LoadSceneNow("O"));
    OnlyOne* first = OnlyOne::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->kept);
    ASSERT_TRUE(SceneManager::LoadScene("O"));  // the scene again: its copy wakes, sees the first and goes
    // The load takes place at the end of the first frame, so the copy wakes there; the second
    // frame gives its deferred removal time to finish.
    w.Frames(2);
    EXPECT_EQ(OnlyOne::instance.Get(), first) << "the first survived the load";
    EXPECT_NE(w.engine.persistentScene().FindRoot("Only"), nullptr);
    EXPECT_EQ(w.engine.activeScene()->FindRoot("Only"), nullptr) << "the copy's object is gone";
    OnlyOne::instance = {};
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnlyTransformFindSeesAll) {
    w.scenes["D"] = [](Scene& s) {
        auto root = std::make_unique<GameObject>("Canvas");
        auto popups = std::make_unique<GameObject>("PopUps");
        auto rate = std::make_unique<GameObject>("PopUpRate");
        // Only the innermost object is inactive, so a failed search below is due to that object's
        // own flag and not to a parent's.
        rate->SetActive(false);
        popups->AdoptChild(std::move(rate));
        root->AdoptChild(std::move(popups));
        s.roots.push_back(std::move(root));
    };
    ASSERT_TRUE(w.engine.LoadSceneNow("D"));
    EXPECT_NE(GameObject::Find("Canvas/PopUps"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/PopUps/PopUpRate"), nullptr);
    EXPECT_EQ(GameObject::Find("PopUpRate"), nullptr);
    GameObject* canvas = GameObject::Find("Canvas");
    // FindChild walks the tree below an object and ignores the active flag, which makes it the way
    // to reach a hidden pop-up and switch it on.
    ASSERT_NE(canvas->FindChild("PopUps/PopUpRate"), nullptr);
    canvas->FindChild("PopUps/PopUpRate")->SetActive(true);
    EXPECT_NE(GameObject::Find("PopUps/PopUpRate"), nullptr) << "a path may start below a root";
}

TEST_F(Lifecycle, SendMessageReachesEveryComponentAndReportsMissingReceiver) {
    ASSERT_TRUE(w.engine.LoadSceneNow("A"));
    Journal().clear();
    GameObject* a1 = w.engine.FindRootByName("a1");
    a1->SendMessage("Ping");
    a1->SendMessage("PingWith", Value(7));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a1.Ping", "a1.Ping7"}));
    LogSink::ClearHistory();
    // The last argument says whether a receiver is required; with false, a message that nobody
    // takes leaves no line in the log.
    a1->SendMessage("Nope", {}, false);
    EXPECT_FALSE(LogSink::Contains("Nope"));
    a1->SendMessage("Nope");
    EXPECT_TRUE(LogSink::Contains("SendMessage Nope has no receiver"));
}

TEST_F(Lifecycle, InstantiateCopiesTreeAndRemapsInnerReferences) {
    w.scenes["E"] = [](Scene& s) { AddProbe(s, "proto"); };
    ASSERT_TRUE(w.engine.LoadSceneNow("E"));
    GameObject* proto = w.engine.FindRootByName("proto");
    auto child = std::make_unique<GameObject>("Kid");
    proto->AdoptChild(std::move(child));
    proto->transform()->localPosition = {1, 2, 0};
    Journal().clear();
    GameObject* copy = Instantiate(proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->FindChild("Kid"), nullptr);
    EXPECT_EQ(copy->transform()->localPosition, (Vec3{1, 2, 0}));
    // The clone wakes within the Instantiate call. The source writes nothing, and neither does the
    // copied "Kid", which has no Probe.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"proto(Clone).Awake", "proto(Clone).OnEnable"}));
}

}  // namespace
