/*
 * Builds the small world that the automation tests drive and runs scripts against it. The
 * constructor resets state shared between tests, loads the Home scene through a builder function,
 * moves its last root to the persistent objects, and then looks up objects to fill the probe's
 * references and the host's button and rect tables. That order matters, because the tables and
 * references hold pointers into the loaded scene. Run parses a script, lets a fresh driver play it
 * through the host, and hands back the exit code and the captured output.
 */
#include "DriverWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace autotest {

ENGINE_REGISTER(AutoProbe)
void AutoProbe::Bind(ClassBuilder<AutoProbe>& b) {
    // The names bound here are the ones a script can check and a dump prints. The probe's
    // flipAfterFrames, updates and pauses stay unbound and are used from C++ alone.
    ENGINE_FIELD(b, count);
    ENGINE_FIELD(b, ratio);
    ENGINE_FIELD(b, bFlag);
    ENGINE_FIELD(b, label);
    ENGINE_FIELD(b, spot);
    ENGINE_FIELD(b, where);
    ENGINE_FIELD(b, tint);
    ENGINE_FIELD(b, numbers);
    ENGINE_FIELD(b, target);
    ENGINE_FIELD(b, empty);
    ENGINE_FIELD(b, compRef);
    ENGINE_FIELD(b, items);
    ENGINE_STATIC(b, sharedLevel);
}

ENGINE_REGISTER(AutoInput)
void AutoInput::Bind(ClassBuilder<AutoInput>&) {}

// Written by hand where the other two classes use ENGINE_REGISTER, so the class can report the
// name "Text", which the dump test expects.
const ClassInfo& FakeText::StaticClass() { return MakeClassInfo<FakeText, Behaviour>("Text"); }
void FakeText::Bind(ClassBuilder<FakeText>& b) { ENGINE_FIELD(b, text); }

namespace {

// The parent takes ownership; the returned pointer is for further building and must not be
// deleted.
GameObject* Add(GameObject* parent, const std::string& name) {
    auto go = std::make_unique<GameObject>(name);
    return parent->AdoptChild(std::move(go));
}

// The order of the roots is part of the contract: the constructor takes the last one as the
// persistent object, and the dump test finds MainCamera at index 1.
void BuildHome(Scene& s) {
    auto canvas = std::make_unique<GameObject>("Canvas");
    GameObject* popUps = Add(canvas.get(), "PopUps");
    GameObject* rate = Add(popUps, "PopUpRate");
    Add(rate, "Title")->AddComponent<FakeText>()->text = "Rate us";
    Add(rate, "ButtonRate");
    // Only the pop-up itself is switched off. Its children stay active in themselves but not in
    // the hierarchy, a difference the dump of Title checks.
    rate->SetActive(false);
    GameObject* menu = Add(canvas.get(), "Menu");
    Add(menu, "Play");
    Add(menu, "Shop");
    Add(menu, "Label")->AddComponent<FakeText>()->text = "Hello";
    s.roots.push_back(std::move(canvas));

    auto cam = std::make_unique<GameObject>("MainCamera");
    cam->AddComponent<AutoProbe>();
    cam->AddComponent<AutoInput>();
    s.roots.push_back(std::move(cam));

    auto cover = std::make_unique<GameObject>("Cover");
    cover->SetActive(false);
    s.roots.push_back(std::move(cover));

    auto keep = std::make_unique<GameObject>("Canvas");
    Add(keep.get(), "Curtain");
    s.roots.push_back(std::move(keep));  // moved to the persistent roots after the load
}

}  // namespace

DriverWorld::DriverWorld() {
    // Log, input and the probe's sharedLevel are static and outlive a world, so each new one puts
    // them back to a known state.
    LogSink::SetQuiet(true);
    LogSink::ClearHistory();
    Input::Reset();
    AutoProbe::sharedLevel = 7;
    engine.SetSceneBuilder([](const std::string& name, Scene& s, std::string& err) {
        if (name != "Home") {
            err = "unknown";
            return false;
        }
        BuildHome(s);
        return true;
    });
    engine.LoadSceneNow("Home");
    // Done before the lookups below, so that "Canvas" names a single root in the active scene.
    DontDestroyOnLoad(engine.activeScene()->roots.back().get());

    GameObject* cam = Obj("MainCamera");
    probe = cam->GetComponent<AutoProbe>();
    input = cam->GetComponent<AutoInput>();
    probe->target = Obj("Canvas/Menu/Shop");
    probe->compRef = Obj("Canvas/PopUps/PopUpRate/Title")->transform();
    probe->items = {Obj("Canvas/Menu/Play"), Obj("Canvas/PopUps/PopUpRate")};

    // Screen pixels, top-left origin.
    host.rects = {
        {Obj("Canvas/Menu/Play"), {100, 100, 200, 80}},
        {Obj("Canvas/Menu/Shop"), {100, 300, 200, 80}},
        {Obj("Canvas/PopUps/PopUpRate"), {50, 50, 400, 400}},
        {Obj("Cover"), {0, 280, 540, 120}},
    };
    // A button is matched by method and argument together: Shop answers to ButtonSelect with 3 and
    // to ButtonOpen with "a b". The entry for ButtonRate lies under the inactive pop-up, so the
    // host passes over it.
    host.buttons = {
        {"btnPlayClick", std::nullopt, Obj("Canvas/Menu/Play")},
        {"ButtonSelect", Value(3), Obj("Canvas/Menu/Shop")},
        {"ButtonOpen", Value("a b"), Obj("Canvas/Menu/Shop")},
        {"ButtonRateClick", std::nullopt, Obj("Canvas/PopUps/PopUpRate/ButtonRate")},
    };
}

DriverWorld::~DriverWorld() {
    CalendarClock::Clear();
    Input::Reset();
}

// Splits at the first slash: "Canvas/Menu/Play" looks up the root "Canvas" and then its descendant
// "Menu/Play". An unknown root gives null, and the persistent roots are not searched.
GameObject* DriverWorld::Obj(const std::string& path) const {
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    GameObject* r = engine.activeScene()->FindRoot(root);
    if (!r) return nullptr;
    return slash == std::string::npos ? r : r->FindChild(path.substr(slash + 1));
}

// Each call has a new driver but the same engine, so frame counts and recorded events add up over
// several calls. A parse failure is recorded without stopping the call, and `out` is overwritten
// rather than appended to.
int DriverWorld::Run(const std::string& script, std::string* out) {
    ScriptDriver driver;
    std::string error;
    EXPECT_TRUE(driver.Parse(script, error)) << error;
    std::ostringstream os;
    int rc = driver.Run(host, os);
    if (out) *out = os.str();
    return rc;
}

}  // namespace autotest
