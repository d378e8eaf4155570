/*
 * Registers AnimProbe's fields and methods by name, so that clip curves can write the fields and
 * clip events can call the methods.
 */
#include "tests/anim/AnimFixture.h"

namespace animtest {

ENGINE_REGISTER(AnimProbe)
void AnimProbe::Bind(engine::ClassBuilder<AnimProbe>& b) {
    ENGINE_FIELD(b, amount);
    ENGINE_FIELD(b, tint);
    ENGINE_FIELD(b, offset);
    ENGINE_FIELD(b, flag);
    ENGINE_FIELD(b, calls);
    ENGINE_METHOD(b, Count);
    ENGINE_METHOD(b, Mark);
    ENGINE_METHOD(b, JumpTo);
    ENGINE_METHOD(b, StopAnimator);
    ENGINE_METHOD(b, HideSelf);
}

}  // namespace animtest
