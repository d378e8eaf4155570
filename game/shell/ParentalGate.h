// The way out of the game to a link (a store page, the rate page, the privacy
// policy) goes through an adult's task: a sum written in words, answered on a
// keypad, which a small child cannot solve by tapping at random (about one
// chance in ninety). OpenLink is the one call for it: with the gate off
// (`enabled`, on by default; scripts may switch it off) the link opens at once.
//
// The component sits on the pop-up "CanvasGate/PopUpParentalGate", a canvas
// of its own drawn above every other layer of the scene but the curtain (the
// promotion panels' links ask it too), and is opened and closed through the
// scene's pop-up controller, so the back key closes it like any pop-up. A wrong answer asks a new question; closing
// it opens nothing.
#pragma once
#include <random>
#include <string>

#include "engine/core/Component.h"

class ParentalGate : public engine::Behaviour {
    ENGINE_CLASS(ParentalGate, engine::Behaviour)
public:
    static inline bool enabled = true;

    int answer = 0;           // the sum asked for
    std::string entered;      // the digits typed so far
    std::string pendingLink;  // opened when the answer is right

    // Opens the link, through the gate when it is on. False when the link was
    // not opened now (it waits for the gate, or there is no gate to ask).
    static bool OpenLink(const std::string& url);

    void OnDisable() override;
    void Ask(std::string url);
    void Digit(int d);
    void Cancel();

    // "twelve plus nine" and the like: the question for a sum of a and b.
    static std::string Question(int a, int b);
    static std::string NumberWords(int n);  // 0 to 99

private:
    void NewQuestion();
    void Show();
    void Close();
    std::mt19937 m_random{std::random_device{}()};
};
