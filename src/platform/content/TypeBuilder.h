#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/content/FieldIO.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Log.h"

namespace engine {

// Adds fields to a type being registered:
//   registry.RegisterComponent<Mover>("Mover").Field("speed", &Mover::speed).Field("path", &Mover::path);
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, const TypeInfo* (*findBase)(const void*, std::type_index), const void* registry)
        : info_(info), findBase_(findBase), registry_(registry) {}

    template <class M, class B>
    requires(std::same_as<T, B> || std::derived_from<T, B>) TypeBuilder& Field(std::string name, M B::*member) {
        if (!NewName(name)) return *this;
        info_.fields.push_back(FieldInfo{std::move(name),
                                         [member](const nlohmann::json& j, void* owner, ReadContext& ctx) {
                                             return FieldIO<M>::Read(j, static_cast<T*>(owner)->*member, ctx);
                                         },
                                         [member](const void* owner, WriteContext& ctx) {
                                             return FieldIO<M>::Write(static_cast<const T*>(owner)->*member, ctx);
                                         },
                                         {}});
        if constexpr (TextReadable<M>) {
            info_.fields.back().readText = [member](JsonCursor& in, void* owner, ReadContext& ctx) {
                return FieldIO<M>::ReadText(in, static_cast<T*>(owner)->*member, ctx);
            };
        }
        return *this;
    }

    // A field read and written through the type's accessors, for values it keeps private or must
    // react to (a collider rebuilds its shape):
    //   .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, [](float kg) { return kg > 0 ? "" : "..."; })
    // `get` and `set` are members or callables taking the instance; `check` says what is wrong
    // with an authored value ("" when nothing). The value is read whole, not merged into the
    // current one. While a template is checked (ctx.checkOnly) `set` is not called, so it may use
    // the component's object.
    template <class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set) {
        return Property(std::move(name), std::move(get), std::move(set), [](const auto&) { return std::string(); });
    }
    template <class Get, class Set, class Check>
    TypeBuilder& Property(std::string name, Get get, Set set, Check check) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        if (!NewName(name)) return *this;
        info_.fields.push_back(FieldInfo{std::move(name),
                                         [set, check](const nlohmann::json& j, void* owner, ReadContext& ctx) {
                                             V value{};
                                             if (!FieldIO<V>::Read(j, value, ctx)) return false;
                                             if (const std::string why = check(std::as_const(value)); !why.empty())
                                                 return ctx.Fail(why);
                                             if (!ctx.checkOnly)
                                                 std::invoke(set, *static_cast<T*>(owner), std::move(value));
                                             return true;
                                         },
                                         [get](const void* owner, WriteContext& ctx) {
                                             return FieldIO<V>::Write(std::invoke(get, *static_cast<const T*>(owner)),
                                                                      ctx);
                                         },
                                         {}});
        return *this;
    }

    // Takes over the fields of a registered base type (a variant that overrides its base).
    template <class B>
    requires std::derived_from<T, B> TypeBuilder& Inherit() {
        const TypeInfo* base = findBase_(registry_, typeid(B));
        if (!base) {
            Log::Error("content: " + info_.name + " inherits from a type that is not registered yet");
            return *this;
        }
        for (const FieldInfo& f : base->fields) {
            info_.fields.push_back(FieldInfo{f.name,
                                             [read = f.read](const nlohmann::json& j, void* owner, ReadContext& ctx) {
                                                 return read(j, static_cast<B*>(static_cast<T*>(owner)), ctx);
                                             },
                                             [write = f.write](const void* owner, WriteContext& ctx) {
                                                 return write(static_cast<const B*>(static_cast<const T*>(owner)), ctx);
                                             },
                                             {}});
            if (f.readText) {
                info_.fields.back().readText = [readText = f.readText](JsonCursor& in, void* owner, ReadContext& ctx) {
                    return readText(in, static_cast<B*>(static_cast<T*>(owner)), ctx);
                };
            }
        }
        return *this;
    }

private:
    bool NewName(const std::string& name) const {
        if (!info_.FindField(name)) return true;
        Log::Error("content: " + info_.name + " declares the field \"" + name + "\" twice");
        return false;
    }

    TypeInfo& info_;
    const TypeInfo* (*findBase_)(const void*, std::type_index);
    const void* registry_;
};

}  // namespace engine
