#pragma once
#include <concepts>
#include <string>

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
        requires(std::same_as<T, B> || std::derived_from<T, B>)
    TypeBuilder& Field(std::string name, M B::*member) {
        if (info_.FindField(name)) {
            Log::Error("content: " + info_.name + " declares the field \"" + name + "\" twice");
            return *this;
        }
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](const nlohmann::json& j, void* owner, ReadContext& ctx) {
                return FieldIO<M>::Read(j, static_cast<T*>(owner)->*member, ctx);
            },
            [member](const void* owner, WriteContext& ctx) {
                return FieldIO<M>::Write(static_cast<const T*>(owner)->*member, ctx);
            }});
        return *this;
    }

    // Takes over the fields of a registered base type (a variant that overrides its base).
    template <class B>
        requires std::derived_from<T, B>
    TypeBuilder& Inherit() {
        const TypeInfo* base = findBase_(registry_, typeid(B));
        if (!base) {
            Log::Error("content: " + info_.name + " inherits from a type that is not registered yet");
            return *this;
        }
        for (const FieldInfo& f : base->fields) {
            info_.fields.push_back(FieldInfo{
                f.name,
                [read = f.read](const nlohmann::json& j, void* owner, ReadContext& ctx) {
                    return read(j, static_cast<B*>(static_cast<T*>(owner)), ctx);
                },
                [write = f.write](const void* owner, WriteContext& ctx) {
                    return write(static_cast<const B*>(static_cast<const T*>(owner)), ctx);
                }});
        }
        return *this;
    }

private:
    TypeInfo& info_;
    const TypeInfo* (*findBase_)(const void*, std::type_index);
    const void* registry_;
};

}  // namespace engine
