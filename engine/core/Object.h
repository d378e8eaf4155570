// Object identity and weak handles.
//
// Every GameObject and Component is an Object with a slot in one table. A
// slot's generation changes when its object dies, so a Ref<T> kept across
// frames answers "gone" instead of dangling: the engine's equivalent of
// comparing a destroyed object with null.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }
    static bool IsAlive(ObjectId id);
    // True once Destroy was asked for (the object still exists until the frame ends).
    bool IsDestroyRequested() const { return m_destroyRequested; }
    void MarkDestroyRequested() { m_destroyRequested = true; }

private:
    ObjectId m_id;
    bool m_destroyRequested = false;
};

// A weak, typed handle. Empty or dead handles convert to false and Get()
// returns nullptr. Copyable and cheap (two integers and a pointer).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p), m_id(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return (m_ptr && Object::IsAlive(m_id)) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_ptr = nullptr; m_id = {}; }

private:
    T* m_ptr = nullptr;
    ObjectId m_id;
};

}  // namespace engine
