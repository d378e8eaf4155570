/*
 * Holds a link back until a sum has been answered. OpenLink hands the link to the scene's gate,
 * where Ask stores it, draws a question and opens the pop-up; the keypad then feeds Digit, which
 * either asks anew or closes the gate and opens the link. A non-empty pendingLink is the sign that
 * a question is live: Close and OnDisable empty it, and Digit ignores keys without it.
 */
#include "game/shell/ParentalGate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(ParentalGate)
void ParentalGate::Bind(engine::ClassBuilder<ParentalGate>& b) {
    ENGINE_STATIC(b, enabled);
    ENGINE_FIELD(b, answer);
    ENGINE_FIELD(b, entered);
    ENGINE_FIELD(b, pendingLink);
    ENGINE_METHOD(b, Ask);
    ENGINE_METHOD(b, Digit);
    ENGINE_METHOD(b, Cancel);
}

static constexpr const char* kQuestion = "AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
static constexpr const char* kEntered = "AnimationHolder/Body/Entered";

bool ParentalGate::OpenLink(const std::string& url) {
    if (url.empty()) return false;
    if (!enabled) return engine::Application::OpenURL(url);
    ParentalGate* gate = engine::FindObjectOfType<ParentalGate>();
    if (!gate) {
        // A link out of a children's game waits for a grown-up; without a gate it does not open.
        engine::LogWarning("Link not opened: this scene has no parental gate (" + url + ")");
        return false;
    }
    gate->Ask(url);
    return false;
}

std::string ParentalGate::NumberWords(int n) {
    static const char* kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 99) return std::to_string(n);
    if (n < 20) return kOnes[n];
    // 42 gives "forty", a hyphen and "two"; 40 has no remainder and stays "forty". The two empty
    // tens entries are not reached, as numbers below 20 have already returned.
    return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kOnes[n % 10] : "");
}

std::string ParentalGate::Question(int a, int b) {
    return "What is " + NumberWords(a) + " plus " + NumberWords(b) + "?";
}

void ParentalGate::NewQuestion() {
    // Two-digit sums, so a right answer takes two right taps out of ten keys each.
    std::uniform_int_distribution<int> pick(6, 19);
    // Sums run from 12 (6 + 6) to 38 (19 + 19).
    int a = pick(m_random), b = pick(m_random);
    answer = a + b;
    entered.clear();
    if (engine::GameObject* q = gameObject()->FindChild(kQuestion))
        if (auto* t = q->GetComponent<engine::Text>()) t->text = Question(a, b);
    Show();
}

void ParentalGate::Show() {
    engine::GameObject* e = gameObject()->FindChild(kEntered);
    auto* t = e ? e->GetComponent<engine::Text>() : nullptr;
    if (!t) return;
    std::string shown;
    size_t digits = std::to_string(answer).size();
    // One place per digit of the answer: with the answer 23 and "2" typed the player sees "2 _".
    for (size_t i = 0; i < digits; ++i) shown += (i ? " " : "") + (i < entered.size() ? entered.substr(i, 1) : "_");
    t->text = shown;
}

void ParentalGate::Ask(std::string url) {
    // Asking again while the pop-up is open replaces both link and question, and the pop-up is not
    // opened a second time.
    pendingLink = std::move(url);
    NewQuestion();
    if (!gameObject()->activeInHierarchy()) {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        // The shared instance is used only when there is no "Canvas" object. With no controller
        // found, the gate switches itself on.
        MenuManager* mm = canvas ? canvas->GetComponent<MenuManager>() : MenuManager::Instance.Get();
        if (mm) mm->ShowPopUpMenu(gameObject());
        else gameObject()->SetActive(true);
    }
}

void ParentalGate::Digit(int d) {
    if (d < 0 || d > 9 || pendingLink.empty()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    entered += static_cast<char>('0' + d);
    Show();
    std::string want = std::to_string(answer);
    // For the answer 23, a typed "2" waits here, while "25" goes on to the comparison and brings a
    // new question.
    if (entered.size() < want.size()) return;
    if (entered != want) {
        engine::Log("Parental gate: wrong answer, a new question");
        NewQuestion();
        return;
    }
    // Copied first, because Close empties pendingLink.
    std::string link = pendingLink;
    Close();
    engine::Log("Parental gate: answered");
    engine::Application::OpenURL(link);
}

// Closed by the back key, or gone with its scene: the link waits no more.
void ParentalGate::OnDisable() {
    pendingLink.clear();
    entered.clear();
}

void ParentalGate::Cancel() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    Close();
}

void ParentalGate::Close() {
    pendingLink.clear();
    entered.clear();
    MenuManager* mm = MenuManager::Instance.Get();
    // When OnDisable has already run for a gate that is no longer active, there is no pop-up left
    // to close.
    if (mm && gameObject()->activeInHierarchy()) mm->ClosePopUpMenu(gameObject());
}
