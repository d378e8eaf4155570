#include "game/shell/SmoothieIdentity.h"

engine::GameIdentity SmoothieIdentity() {
    engine::GameIdentity game;
    game.name = "Smoothie Swirl";
    game.version = "1.0.0";
    game.identifier = "org.smoothie.game";
    game.bootScene = "Intro";
    game.content = std::string(SMOOTHIE_SOURCE_DIR) + "/content";
    game.dataFolder = "smoothie";
    return game;
}
