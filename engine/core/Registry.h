// The one table of named operations and fields per component class.
//
// Each class lists what it exposes once, in its static Bind() function:
//
//     void HomeScene::Bind(engine::ClassBuilder<HomeScene>& b) {
//         ENGINE_FIELD(b, SoundOff);
//         ENGINE_METHOD(b, btnPlayClick);
//     }
//
// The same table serves scene files (fields and button bindings), animation
// events, SendMessage, Invoke, routines started by name and the automation
// driver's reads. Names come from the identifiers, so they cannot drift.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
struct Routine;

struct FieldInfo {
    std::string name;
    Value::Type type = Value::Type::None;      // what `get` gives and `set` takes
    Value::Type itemType = Value::Type::None;  // a list's items
    bool isStatic = false;
    bool isReference = false;      // a Ref<T>: scene files give an object path
    bool isReferenceList = false;  // a list of Ref<T>
    std::function<Value(Component*)> get;  // static fields ignore the argument
    // Returns false with a reason when the value does not fit the field.
    std::function<bool(Component*, const Value&, std::string& why)> set;
};

// A field's type as messages name it: "float", "list<object>".
std::string FieldTypeName(const FieldInfo& f);

struct MethodInfo {
    std::string name;
    Value::Type arg = Value::Type::None;  // None: takes nothing
    bool isRoutine = false;               // calling it starts a timed sequence of that name
    std::function<void(Component*, const Value&)> call;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    bool IsA(const ClassInfo& other) const;
    bool IsA(const std::string& className) const;
};

class Registry {
public:
    static Registry& Get();
    void Add(const ClassInfo* info);
    const ClassInfo* Find(const std::string& name) const;
    const std::vector<const ClassInfo*>& All() const { return m_classes; }

private:
    std::vector<const ClassInfo*> m_classes;
};

// ---- conversion between field types and Value -------------------------------------------

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Item = T;
};

// Resolves an Object (a GameObject or a Component) to the requested type:
// a component of type T on the object, or the object itself.
Object* ResolveObjectAs(Object* o, const ClassInfo* targetClass, bool wantGameObject);

template <class T>
const ClassInfo* StaticClassOf() {
    if constexpr (requires { T::StaticClass(); })
        return &T::StaticClass();
    else
        return nullptr;
}

template <class T>
struct ValueCodec {
    static Value ToValue(const T& x) {
        if constexpr (IsRef<T>::value) {
            return Value(static_cast<Object*>(x.Get()));
        } else if constexpr (IsVector<T>::value) {
            std::vector<Value> items;
            for (const auto& it : x) items.push_back(ValueCodec<typename IsVector<T>::Item>::ToValue(it));
            return Value::List(std::move(items));
        } else if constexpr (std::is_enum_v<T>) {
            return Value(static_cast<int>(x));
        } else {
            return Value(x);
        }
    }
    static bool FromValue(const Value& v, T& out, std::string& why) {
        using V = Value::Type;
        if constexpr (std::is_same_v<T, bool>) {
            if (v.type != V::Bool && v.type != V::Int && v.type != V::Float) return Fail(why, "bool", v);
            out = v.AsBool();
        } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
            if (v.type != V::Int && v.type != V::Float && v.type != V::Bool) return Fail(why, "int", v);
            out = static_cast<T>(v.AsInt());
        } else if constexpr (std::is_same_v<T, float>) {
            if (v.type != V::Int && v.type != V::Float) return Fail(why, "float", v);
            out = v.AsFloat();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (v.type != V::String) return Fail(why, "string", v);
            out = v.s;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            if (v.type != V::Vec2 && v.type != V::Vec3) return Fail(why, "vec2", v);
            out = v.v.XY();
        } else if constexpr (std::is_same_v<T, Vec3>) {
            if (v.type != V::Vec2 && v.type != V::Vec3) return Fail(why, "vec3", v);
            out = v.v;
        } else if constexpr (std::is_same_v<T, Color>) {
            if (v.type != V::Color) return Fail(why, "color", v);
            out = v.c;
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (v.type == V::None || (v.type == V::Object && !v.o)) {
                out = T();
                return true;
            }
            if (v.type != V::Object) return Fail(why, "object", v);
            Object* r = ResolveObjectAs(v.o, StaticClassOf<Target>(), std::is_same_v<Target, GameObject>);
            auto* typed = dynamic_cast<Target*>(r);
            if (!typed) {
                why = std::string("the object has no ") + TargetName<Target>();
                return false;
            }
            out = T(typed);
        } else if constexpr (IsVector<T>::value) {
            if (v.type != V::List) return Fail(why, "list", v);
            T result;
            for (const Value& item : v.list) {
                typename IsVector<T>::Item x{};
                if (!ValueCodec<typename IsVector<T>::Item>::FromValue(item, x, why)) return false;
                result.push_back(std::move(x));
            }
            out = std::move(result);
        } else {
            static_assert(sizeof(T) == 0, "field type not supported by the registry");
        }
        return true;
    }
    template <class U>
    static const char* TargetName() {
        if constexpr (std::is_same_v<U, GameObject>)
            return "GameObject";
        else if constexpr (requires { U::StaticClass(); })
            return U::StaticClass().name.c_str();
        else
            return "component of the wanted type";
    }
    static bool Fail(std::string& why, const char* want, const Value& got) {
        why = std::string("expects ") + want + ", got " + TypeName(got.type);
        return false;
    }
    // The Value type of the field, and of a list's items.
    static constexpr Value::Type TypeOf() {
        using V = Value::Type;
        if constexpr (IsRef<T>::value) return V::Object;
        else if constexpr (IsVector<T>::value) return V::List;
        else if constexpr (std::is_same_v<T, bool>) return V::Bool;
        else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) return V::Int;
        else if constexpr (std::is_same_v<T, float>) return V::Float;
        else if constexpr (std::is_same_v<T, std::string>) return V::String;
        else if constexpr (std::is_same_v<T, Vec2>) return V::Vec2;
        else if constexpr (std::is_same_v<T, Vec3>) return V::Vec3;
        else return V::Color;
    }
    static constexpr Value::Type ItemTypeOf() {
        if constexpr (IsVector<T>::value) return ValueCodec<typename IsVector<T>::Item>::TypeOf();
        else return Value::Type::None;
    }
};

template <class A>
constexpr Value::Type ArgTypeOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return Value::Type::Bool;
    else if constexpr (std::is_same_v<D, int>) return Value::Type::Int;
    else if constexpr (std::is_same_v<D, float>) return Value::Type::Float;
    else if constexpr (std::is_same_v<D, std::string>) return Value::Type::String;
    else return Value::Type::Object;
}

// Starts a routine of the given name on the component (defined in Component.cpp).
void StartRoutineOn(Component* c, const std::string& name, Routine&& r);

template <class T>
class ClassBuilder {
public:
    using Owner = T;
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}
    ClassInfo& Raw() { return m_info; }

    template <class F>
    void Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = ValueCodec<F>::TypeOf();
        f.itemType = ValueCodec<F>::ItemTypeOf();
        f.isReference = IsRef<F>::value;
        if constexpr (IsVector<F>::value) f.isReferenceList = IsRef<typename IsVector<F>::Item>::value;
        f.get = [member](Component* c) { return ValueCodec<F>::ToValue(static_cast<T*>(c)->*member); };
        f.set = [member](Component* c, const Value& v, std::string& why) {
            return ValueCodec<F>::FromValue(v, static_cast<T*>(c)->*member, why);
        };
        m_info.fields.push_back(std::move(f));
    }

    // A field read and written through the class's own functions (a value the
    // component keeps elsewhere, or that changes something when set): `get`
    // takes the component (a const member function, or a lambda taking
    // const T&) and gives the value; `set` takes the component and the value,
    // or is nullptr for a field that is only read, whose writes fail with
    // `readOnly` as the reason.
    template <class Get, class Set = std::nullptr_t>
    void Property(const char* name, Get get, Set set = nullptr, const char* readOnly = "is read-only") {
        using F = std::decay_t<std::invoke_result_t<Get, const T&>>;
        FieldInfo f;
        f.name = name;
        f.type = ValueCodec<F>::TypeOf();
        f.itemType = ValueCodec<F>::ItemTypeOf();
        f.get = [get](Component* c) { return ValueCodec<F>::ToValue(std::invoke(get, *static_cast<const T*>(c))); };
        f.set = [set, readOnly](Component* c, const Value& v, std::string& why) {
            if constexpr (std::is_null_pointer_v<Set>) {
                why = readOnly;
                return false;
            } else {
                F x{};
                if (!ValueCodec<F>::FromValue(v, x, why)) return false;
                std::invoke(set, *static_cast<T*>(c), x);
                return true;
            }
        };
        m_info.fields.push_back(std::move(f));
    }

    template <class F>
    void StaticField(const char* name, F* variable) {
        FieldInfo f;
        f.name = name;
        f.type = ValueCodec<F>::TypeOf();
        f.itemType = ValueCodec<F>::ItemTypeOf();
        f.isStatic = true;
        f.isReference = IsRef<F>::value;
        f.get = [variable](Component*) { return ValueCodec<F>::ToValue(*variable); };
        f.set = [variable](Component*, const Value& v, std::string& why) {
            return ValueCodec<F>::FromValue(v, *variable, why);
        };
        m_info.fields.push_back(std::move(f));
    }

    template <class R, class C>
    void Method(const char* name, R (C::*fn)()) {
        MethodInfo m;
        m.name = name;
        std::string n = name;
        if constexpr (std::is_same_v<R, Routine>) {
            m.isRoutine = true;
            m.call = [fn, n](Component* c, const Value&) { StartRoutineOn(c, n, (static_cast<T*>(c)->*fn)()); };
        } else {
            m.call = [fn](Component* c, const Value&) { (static_cast<T*>(c)->*fn)(); };
        }
        m_info.methods.push_back(std::move(m));
    }

    template <class R, class C, class A>
    void Method(const char* name, R (C::*fn)(A)) {
        using D = std::decay_t<A>;
        MethodInfo m;
        m.name = name;
        m.arg = ArgTypeOf<A>();
        std::string n = name;
        m.call = [fn, n](Component* c, const Value& v) {
            D arg{};
            std::string why;
            if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                          std::is_same_v<D, std::string>) {
                Value conv = v;
                if constexpr (std::is_same_v<D, std::string>) {
                    if (conv.type != Value::Type::String) conv = Value(v.ToString());
                } else if constexpr (std::is_same_v<D, float>) {
                    conv = Value(v.AsFloat());
                } else if constexpr (std::is_same_v<D, int>) {
                    conv = Value(v.AsInt());
                } else {
                    conv = Value(v.AsBool());
                }
                ValueCodec<D>::FromValue(conv, arg, why);
            } else if constexpr (std::is_pointer_v<D>) {
                using P = std::remove_pointer_t<D>;
                arg = v.type == Value::Type::Object
                          ? dynamic_cast<P*>(ResolveObjectAs(v.o, StaticClassOf<P>(), std::is_same_v<P, GameObject>))
                          : nullptr;
            } else {
                ValueCodec<D>::FromValue(v, arg, why);
            }
            if constexpr (std::is_same_v<R, Routine>)
                StartRoutineOn(c, n, (static_cast<T*>(c)->*fn)(arg));
            else
                (static_cast<T*>(c)->*fn)(arg);
        };
        m_info.methods.push_back(std::move(m));
    }

private:
    ClassInfo& m_info;
};

// Builds and registers a ClassInfo at static-initialisation time.
template <class T, class Base>
const ClassInfo& MakeClassInfo(const char* name) {
    static ClassInfo info = [&] {
        ClassInfo i;
        i.name = name;
        if constexpr (!std::is_same_v<Base, void>) i.base = &Base::StaticClass();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        ClassBuilder<T> b(i);
        T::Bind(b);
        return i;
    }();
    return info;
}

}  // namespace engine

// In a class body: declares the class's table. Base is the registered base class.
#define ENGINE_CLASS(Class, Base)                                                             \
public:                                                                                       \
    using Super = Base;                                                                       \
    static const ::engine::ClassInfo& StaticClass();                                          \
    const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }            \
    static void Bind(::engine::ClassBuilder<Class>& b);                                       \
                                                                                              \
private:

// In the class's source file: defines the table and registers it at start-up.
#define ENGINE_REGISTER(Class)                                                                \
    const ::engine::ClassInfo& Class::StaticClass() {                                         \
        return ::engine::MakeClassInfo<Class, Class::Super>(#Class);                          \
    }                                                                                         \
    namespace {                                                                               \
    struct Class##Registrar {                                                                 \
        Class##Registrar() { ::engine::Registry::Get().Add(&Class::StaticClass()); }          \
    } g_##Class##Registrar;                                                                   \
    }

#define ENGINE_FIELD(b, name) (b).Field(#name, &std::remove_reference_t<decltype(b)>::Owner::name)
#define ENGINE_STATIC(b, name) (b).StaticField(#name, &std::remove_reference_t<decltype(b)>::Owner::name)
#define ENGINE_METHOD(b, name) (b).Method(#name, &std::remove_reference_t<decltype(b)>::Owner::name)
// For overloaded operations: names the exact member to bind.
#define ENGINE_METHOD_AS(b, name, Signature) \
    (b).Method(#name, static_cast<Signature>(&std::remove_reference_t<decltype(b)>::Owner::name))
