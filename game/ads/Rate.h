// The rate prompt on the home scene's panel "PopUps/PopUpRate": a row of star
// buttons and a decline button. Once answered it never opens by itself again.
#pragma once
#include <string>

#include "engine/core/Component.h"

class Rate : public engine::Behaviour {
    ENGINE_CLASS(Rate, engine::Behaviour)
public:
    static inline int alreadyRated = 0;
    static inline int appStartedNumber = 0;

    std::string rateURL;
    std::string rateUrlAndroid;
    std::string rateUrlIOS;
    std::string rateUrlWinPhone;
    std::string rateUrlWinStore;
    std::string rateUrlMAC;
    bool rateClicked = false;

    void Start() override;
    void RateClicked(int star);
    void NoThanks();
    void HideRateMenu(engine::GameObject* panel);
    void ShowRateMenu();

    engine::Routine ActivateStars(int star);
};
