// One promoted app of the studio: its name, store identifier and pictures.
//
// Pictures are content paths ("art/promo/icepops_icon.svg") in the packaged
// copy, or entry names of the downloaded package ("icepops_icon.png"); the
// views resolve them through the copy they come from.
#pragma once
#include <string>

struct AppPromotion {
    std::string appName;
    std::string appBundle;  // the store identifier; also how this game skips itself
    std::string appIcon;
    std::string appInterstitialPortrait;
    std::string appInterstitialLandscape;

    AppPromotion() = default;
    AppPromotion(std::string name, std::string bundle, std::string icon, std::string portraitInterstitial,
                 std::string landscapeInterstitial)
        : appName(std::move(name)),
          appBundle(std::move(bundle)),
          appIcon(std::move(icon)),
          appInterstitialPortrait(std::move(portraitInterstitial)),
          appInterstitialLandscape(std::move(landscapeInterstitial)) {}
};
