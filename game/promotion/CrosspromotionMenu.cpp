/*
 * Passes the open state of one promotion panel to its animator, and can switch off the panel
 * itself or an object found by name.
 */
#include "game/promotion/CrosspromotionMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER(CrosspromotionMenu)
void CrosspromotionMenu::Bind(engine::ClassBuilder<CrosspromotionMenu>& b) {
    ENGINE_FIELD(b, _animator);
    ENGINE_METHOD(b, ResetObject);
    ENGINE_METHOD(b, DisableObject);
}

// Without an animator the panel counts as closed, and SetIsOpen changes nothing.
bool CrosspromotionMenu::IsOpen() const { return _animator && _animator->GetBool("IsOpen"); }

void CrosspromotionMenu::SetIsOpen(bool open) {
    if (_animator) _animator->SetBool("IsOpen", open);
}

void CrosspromotionMenu::Awake() {
    if (!_animator) _animator = gameObject()->GetComponent<engine::Animator>();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
        // Zero offsets put the panel's edges exactly on its anchors, replacing whatever offsets
        // the scene gave it.
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

void CrosspromotionMenu::ResetObject() { gameObject()->SetActive(false); }

void CrosspromotionMenu::DisableObject(std::string gameObjectName) {
    if (engine::GameObject* g = engine::GameObject::Find(gameObjectName)) g->SetActive(false);
}
