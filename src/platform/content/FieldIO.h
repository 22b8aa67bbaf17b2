/*
 * Converts typed fields to and from JSON, with the `FieldIO` specialisation picked at compile time
 * from the field's own type. Control runs downwards: a record hands over to its `TypeInfo`, a
 * vector to the `FieldIO` of its element, float tuples to `FloatTuple`, and object and component
 * references to `PathValue`. The context supplies what the JSON value lacks: type lookup, failure
 * messages, and the scope and resolver that turn paths and names into objects, templates and
 * assets. Writing goes the other way, with references turned back into paths or names and empty
 * ones into null.
 */
#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/AssetRef.h"
#include "platform/content/FieldResolver.h"
#include "platform/content/JsonCursor.h"
#include "platform/content/NodeRef.h"
#include "platform/content/Prefab.h"
#include "platform/content/ReadContext.h"
#include "platform/content/TypeInfo.h"
#include "platform/content/WriteContext.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {

// How each field type reads from and writes to content. `Read` leaves `out` as it was unless it
// succeeds; it fails through ctx.Fail with what was expected and what was found.
// `ReadText`, where a type has one, reads the same value straight from the text of a data asset
// (no parsed document in between, which the pose library's size makes worth it). It must take
// exactly the values `Read` takes, to the same result; on anything else it gives up (false)
// without a word, `out` may be left half-written, and the file is read again through `Read`.
// A class type without a specialisation is a plain record and must be registered.
template <class T>
struct FieldIO {
    // The registry lookup by `typeid(T)` yields the field list, which then fills `out` through an
    // untyped pointer. That pointer has to be the address of a T, the type the list was looked up
    // for.
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        const TypeInfo* info = ctx.FindType(typeid(T));
        if (!info) return ctx.Fail("this field's record type is not registered");
        if (!j.is_object())
            return ctx.Fail("expected an object (a " + info->name + "), got " + ReadContext::Describe(j));
        return info->ReadFields(j, &out, ctx);
    }
    // An unregistered type just gives up here; the second reading through `Read` is what reports
    // it.
    static bool ReadText(JsonCursor& in, T& out, ReadContext& ctx) {
        const TypeInfo* info = ctx.FindType(typeid(T));
        return info && info->ReadFieldsText(in, &out, ctx);
    }
    // An unregistered type is written as null, with no error raised.
    static nlohmann::json Write(const T& value, WriteContext& ctx) {
        const TypeInfo* info = ctx.FindType(typeid(T));
        return info ? info->WriteFields(&value, ctx) : nlohmann::json();
    }
};

// True when `ReadText` can be called for T. The primary template declares one, so a plain record
// satisfies this, while `Ref`, `NodeRef` and `Prefab` have none and do not.
template <class T>
concept TextReadable = requires(JsonCursor& in, T& out, ReadContext& ctx) {
    { FieldIO<T>::ReadText(in, out, ctx) } -> std::same_as<bool>;
};

template <>
struct FieldIO<bool> {
    static bool Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + ReadContext::Describe(j));
        out = j.get<bool>();
        return true;
    }
    // The first character only picks which word to expect. Anything that does not start with t is
    // tried as "false", so `Word` is what turns other input away.
    static bool ReadText(JsonCursor& in, bool& out, ReadContext&) {
        out = in.Peek() == 't';
        return in.Word(out ? "true" : "false");
    }
    static nlohmann::json Write(bool v, WriteContext&) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldIO<T> {
    // Takes whole numbers however they are spelled: 3 and 3.0 both give 3, while 3.5 is refused.
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        double value = 0;
        // The unsigned test has to come first, because the library's `is_number_integer` is true
        // for unsigned values too. Fetched as int64_t, a number above that type's maximum would
        // turn negative.
        if (j.is_number_unsigned()) value = static_cast<double>(j.get<uint64_t>());
        else if (j.is_number_integer()) value = static_cast<double>(j.get<int64_t>());
        else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) value = j.get<double>();
        else return ctx.Fail("expected a whole number, got " + ReadContext::Describe(j));
        // The check comes before the cast because converting a double to an integer type that
        // cannot hold it is undefined. For a uint8_t field, 300 is above 255 and -1 is below 0, so
        // both fail.
        if (!InRange(value)) return ctx.Fail("the number " + j.dump() + " is out of range");
        out = static_cast<T>(value);
        return true;
    }
    static bool ReadText(JsonCursor& in, T& out, ReadContext&) {
        JsonCursor::NumberValue n;
        if (!in.Number(n)) return false;
        const double value = n.As<double>();
        // Only a number of the Float kind can have a fraction, so only that kind is compared with
        // its floor. This keeps the rule of `Read`: 3.0 passes and 3.5 does not.
        if ((n.kind == JsonCursor::NumberValue::Kind::Float && std::floor(value) != value) || !InRange(value))
            return false;
        out = static_cast<T>(value);
        return true;
    }
    static nlohmann::json Write(T v, WriteContext&) { return v; }

private:
    // Compares as doubles with both ends included: for an int8_t, -128 and 127 pass and 128 does
    // not.
    static bool InRange(double value) {
        return !(value < static_cast<double>(std::numeric_limits<T>::min()) ||
                 value > static_cast<double>(std::numeric_limits<T>::max()));
    }
};

template <std::floating_point T>
struct FieldIO<T> {
    // The test for a finite value is made after conversion to T, since a number can fit a double
    // and still overflow the field: 1e300 becomes infinite as a float and is refused.
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) return ctx.Fail("expected a number, got " + ReadContext::Describe(j));
        const T value = j.get<T>();
        if (!std::isfinite(value)) return ctx.Fail("the number is out of range");
        out = value;
        return true;
    }
    static bool ReadText(JsonCursor& in, T& out, ReadContext&) {
        JsonCursor::NumberValue n;
        if (!in.Number(n)) return false;
        const T value = n.As<T>();
        if (!std::isfinite(value)) return false;
        out = value;
        return true;
    }
    // The library stores a float as a double, so 0.1f is written as 0.10000000149011612. It reads
    // back as the same float.
    static nlohmann::json Write(T v, WriteContext&) { return v; }
};

template <>
struct FieldIO<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a string, got " + ReadContext::Describe(j));
        out = j.get<std::string>();
        return true;
    }
    static bool ReadText(JsonCursor& in, std::string& out, ReadContext&) {
        out.clear();
        return in.String(out);
    }
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

template <NamedEnum E>
struct FieldIO<E> {
    // Values are matched by name, and a number is refused even if it equals an enumerator's value.
    // The failure lists known names to help whoever edits the content.
    static bool Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a value name, got " + ReadContext::Describe(j));
        const auto& name = j.get_ref<const std::string&>();
        auto value = EnumParse<E>(name);
        if (!value) return ctx.Fail("unknown value name \"" + name + "\" (" + Known() + ")");
        out = *value;
        return true;
    }
    static bool ReadText(JsonCursor& in, E& out, ReadContext&) {
        std::string name;
        if (!in.String(name)) return false;
        auto value = EnumParse<E>(name);
        if (value) out = *value;
        return value.has_value();
    }
    static nlohmann::json Write(E v, WriteContext&) { return EnumName(v); }

private:
    // Names at most six values to keep the message short. An enum of eight gives its first six
    // followed by ", ... (8 in all)".
    static std::string Known() {
        const auto names = EnumNames<E>();
        std::string text = "names are ";
        for (size_t i = 0; i < names.size() && i < 6; ++i) text += (i ? ", " : "") + std::string(names[i]);
        if (names.size() > 6) text += ", ... (" + std::to_string(names.size()) + " in all)";
        return text;
    }
};

// Fixed-size float tuples: Vec2 [x, y], Vec3 [x, y, z], Quat as Euler degrees [x, y, z],
// Color [r, g, b] or [r, g, b, a] or "#RRGGBB[AA]".
struct FloatTuple {
    // `out` needs room for `maxCount` floats, and `maxCount` may not exceed 4, the size of the
    // local buffer. The numbers are gathered in that buffer first, so a bad third element does not
    // leave the first two changed in `out`.
    static bool Read(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx) {
        const std::string expected = minCount == maxCount ? "an array of " + std::to_string(minCount) + " numbers"
                                                          : "an array of " + std::to_string(minCount) + " or " +
                                                                std::to_string(maxCount) + " numbers";
        if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
            return ctx.Fail("expected " + expected + ", got " + ReadContext::Describe(j) +
                            (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        float values[4] = {};
        for (size_t i = 0; i < j.size(); ++i) {
            PathStep step(ctx, i);
            if (!FieldIO<float>::Read(j[i], values[i], ctx)) return false;
        }
        // Copies only as many numbers as the array holds. Slots past that keep what the caller put
        // there, which is how a colour of three numbers gets its default alpha.
        for (size_t i = 0; i < j.size(); ++i) out[i] = values[i];
        return true;
    }
    static bool ReadText(JsonCursor& in, float* out, size_t minCount, size_t maxCount, ReadContext& ctx) {
        float values[4] = {};
        size_t count = 0;
        if (!in.Open('[')) return false;
        // An empty array is closed here, since the loop expects an element at once. It then fails
        // the `minCount` test below, as the callers ask for at least two numbers.
        if (!in.Close(']')) {
            for (bool more = true; more;) {
                // The order of these tests matters: the count is compared before `values[count++]`
                // is touched, so a number too many gives up instead of writing past the buffer.
                // `Next` then tells through `more` whether to go round again.
                if (count == maxCount || !FieldIO<float>::ReadText(in, values[count++], ctx) || !in.Next(']', more))
                    return false;
            }
        }
        if (count < minCount) return false;
        for (size_t i = 0; i < count; ++i) out[i] = values[i];
        return true;
    }
};

template <>
struct FieldIO<Vec2> {
    static bool Read(const nlohmann::json& j, Vec2& out, ReadContext& ctx) {
        float v[2] = {out.x, out.y};
        if (!FloatTuple::Read(j, v, 2, 2, ctx)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static bool ReadText(JsonCursor& in, Vec2& out, ReadContext& ctx) {
        float v[2] = {out.x, out.y};
        if (!FloatTuple::ReadText(in, v, 2, 2, ctx)) return false;
        out = {v[0], v[1]};
        return true;
    }
    // A braced list of plain numbers becomes a JSON array, the form `Read` expects.
    static nlohmann::json Write(Vec2 v, WriteContext&) { return {v.x, v.y}; }
};

template <>
struct FieldIO<Vec3> {
    static bool Read(const nlohmann::json& j, Vec3& out, ReadContext& ctx) {
        float v[3] = {out.x, out.y, out.z};
        if (!FloatTuple::Read(j, v, 3, 3, ctx)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static bool ReadText(JsonCursor& in, Vec3& out, ReadContext& ctx) {
        float v[3] = {out.x, out.y, out.z};
        if (!FloatTuple::ReadText(in, v, 3, 3, ctx)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static nlohmann::json Write(Vec3 v, WriteContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldIO<Quat> {
    // Content holds three angles, not the four quaternion components. They are read as a `Vec3`
    // first, so the checks and messages are those of a `Vec3`.
    static bool Read(const nlohmann::json& j, Quat& out, ReadContext& ctx) {
        Vec3 euler;
        if (!FieldIO<Vec3>::Read(j, euler, ctx)) return false;
        out = Quat::Euler(euler);
        return true;
    }
    static bool ReadText(JsonCursor& in, Quat& out, ReadContext& ctx) {
        Vec3 euler;
        if (!FieldIO<Vec3>::ReadText(in, euler, ctx)) return false;
        out = Quat::Euler(euler);
        return true;
    }
    // The angles are worked out from the quaternion, as the ones read are not kept. They may
    // therefore differ from those in the file while standing for the same rotation.
    static nlohmann::json Write(Quat q, WriteContext& ctx) { return FieldIO<Vec3>::Write(q.EulerAngles(), ctx); }
};

template <>
struct FieldIO<Color> {
    // The JSON type picks the form: a string has to be a hex colour, and anything else goes
    // through the tuple check, whose message mentions only the array form.
    static bool Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
        if (j.is_string()) {
            Color c;
            if (!Color::FromHex(j.get_ref<const std::string&>(), c))
                return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + ReadContext::Describe(j));
            out = c;
            return true;
        }
        // Alpha starts at 1 and not at `out.a`, so [0.2, 0.4, 0.6] is opaque whatever the field
        // held before. The other three starting values are always replaced, because at least three
        // numbers are required.
        float v[4] = {out.r, out.g, out.b, 1.0f};
        if (!FloatTuple::Read(j, v, 3, 4, ctx)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static bool ReadText(JsonCursor& in, Color& out, ReadContext& ctx) {
        if (in.Peek() == '"') {
            std::string hex;
            Color c;
            if (!in.String(hex) || !Color::FromHex(hex, c)) return false;
            out = c;
            return true;
        }
        float v[4] = {out.r, out.g, out.b, 1.0f};
        if (!FloatTuple::ReadText(in, v, 3, 4, ctx)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    // Writes four numbers whichever form was read, so a hex string or a three-number colour comes
    // back as an array with its alpha.
    static nlohmann::json Write(Color c, WriteContext&) { return {c.r, c.g, c.b, c.a}; }
};

template <class T>
struct FieldIO<std::vector<T>> {
    // Builds a new list and moves it into `out` at the end. The content therefore replaces the
    // field's earlier items instead of adding to them, and a failing element leaves the old list
    // whole.
    static bool Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected an array, got " + ReadContext::Describe(j));
        std::vector<T> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathStep step(ctx, i);
            // No message is given here, so when a step refuses its index, reporting that is left
            // to the step.
            if (!step.ok()) return false;
            T item{};
            if (!FieldIO<T>::Read(j[i], item, ctx)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    // The constraint sits on this method and not on the struct, so a vector of references still
    // has `Read` and `Write`. Without `ReadText` such a vector is not `TextReadable` either, and
    // the same then holds for vectors nested around it.
    static bool ReadText(JsonCursor& in, std::vector<T>& out, ReadContext& ctx) requires TextReadable<T> {
        std::vector<T> items;
        if (!in.Open('[')) return false;
        if (!in.Close(']')) {
            // Each pass reads one element and then asks `Next` whether another follows: [1, 2]
            // takes two passes. An empty array never gets here, and succeeds with no items.
            for (bool more = true; more;) {
                T item{};
                if (!FieldIO<T>::ReadText(in, item, ctx) || !in.Next(']', more)) return false;
                items.push_back(std::move(item));
            }
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& items, WriteContext& ctx) {
        // Starts as an array because a default JSON value is null. An empty vector is thus written
        // as [], which `Read` accepts, while it would refuse null.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : items) out.push_back(FieldIO<T>::Write(item, ctx));
        return out;
    }
};

// References inside the template hold a path from the template root, or null.
struct PathValue {
    // Separates null, which means no object, from the empty string, which is the root. Callers
    // have to test `isNull` before taking the string, because `get_ref` throws on a value that is
    // not one.
    static bool Read(const nlohmann::json& j, bool& isNull, ReadContext& ctx) {
        isNull = j.is_null();
        if (!isNull && !j.is_string())
            return ctx.Fail("expected a path inside the template (\"\" for its root) or null, got " +
                            ReadContext::Describe(j));
        return true;
    }
    // Does the lookup for both `Ref<GameObject>` and `NodeRef`. True with a null `out` means the
    // content said null; a path that the resolver rejects fails with the resolver's own message.
    static bool Object(const nlohmann::json& j, GameObject*& out, ReadContext& ctx) {
        bool isNull = false;
        if (!Read(j, isNull, ctx)) return false;
        out = nullptr;
        if (isNull) return true;
        std::string why;
        if (!ctx.resolver().FindObject(ctx.scope, j.get_ref<const std::string&>(), out, why)) return ctx.Fail(why);
        return true;
    }
    // An object for which the context has no path is written as null, just like an empty
    // reference, so it reads back as empty.
    static nlohmann::json Write(const GameObject* object, WriteContext& ctx) {
        if (!object) return nullptr;
        auto path = ctx.PathOf(*object);
        return path ? nlohmann::json(*path) : nlohmann::json();
    }
};

template <>
struct FieldIO<Ref<GameObject>> {
    static bool Read(const nlohmann::json& j, Ref<GameObject>& out, ReadContext& ctx) {
        GameObject* object = nullptr;
        if (!PathValue::Object(j, object, ctx)) return false;
        out = object;
        return true;
    }
    static nlohmann::json Write(const Ref<GameObject>& v, WriteContext& ctx) { return PathValue::Write(v.get(), ctx); }
};

template <>
struct FieldIO<NodeRef> {
    static bool Read(const nlohmann::json& j, NodeRef& out, ReadContext& ctx) {
        GameObject* object = nullptr;
        if (!PathValue::Object(j, object, ctx)) return false;
        // A `NodeRef` is set from the object's transform, so the null case is split off before the
        // object is dereferenced.
        out = object ? &object->transform() : nullptr;
        return true;
    }
    static nlohmann::json Write(const NodeRef& v, WriteContext& ctx) { return PathValue::Write(v.gameObject(), ctx); }
};

// A component on the object at the path, found by the field's type (the first one that is a T).
template <class T>
requires std::derived_from<T, Component>
struct FieldIO<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        bool isNull = false;
        if (!PathValue::Read(j, isNull, ctx)) return false;
        if (isNull) {
            out = nullptr;
            return true;
        }
        Component* found = nullptr;
        std::string why;
        // `Matches` goes along as a plain function, so the resolver can test components for being
        // a T without knowing that type. The cast below then recovers the typed pointer from the
        // `Component*` it hands back.
        if (!ctx.resolver().FindComponent(ctx.scope, j.get_ref<const std::string&>(), &Matches, found, why))
            return ctx.Fail(why);
        out = dynamic_cast<T*>(found);
        return true;
    }
    // Only the path of the component's object is written. Which component was meant is settled
    // again on reading, by the field's type.
    static nlohmann::json Write(const Ref<T>& v, WriteContext& ctx) {
        return PathValue::Write(v ? &v->gameObject() : nullptr, ctx);
    }

private:
    // `dynamic_cast` also accepts types derived from T, so a field declared with a base type can
    // refer to any of its subclasses.
    static bool Matches(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
};

template <>
struct FieldIO<Prefab> {
    static bool Read(const nlohmann::json& j, Prefab& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = Prefab();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a template name or null, got " + ReadContext::Describe(j));
        std::string why;
        // The resolver fills a local, so a name it cannot find leaves the template already in
        // `out` untouched.
        Prefab found;
        if (!ctx.resolver().FindTemplate(j.get_ref<const std::string&>(), found, why)) return ctx.Fail(why);
        out = std::move(found);
        return true;
    }
    // Only the name is stored, not the template's content. An empty one becomes null, which `Read`
    // turns back into an empty `Prefab`.
    static nlohmann::json Write(const Prefab& v, WriteContext&) {
        return v ? nlohmann::json(v.name()) : nlohmann::json();
    }
};

template <class T>
struct FieldIO<AssetRef<T>> {
    static bool Read(const nlohmann::json& j, AssetRef<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = AssetRef<T>();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected an asset name or null, got " + ReadContext::Describe(j));
        const auto& name = j.get_ref<const std::string&>();
        std::shared_ptr<const void> asset;
        std::string why;
        if (!ctx.resolver().FindAsset(typeid(T), name, asset, why)) return ctx.Fail(why);
        // The asset arrives as a pointer to void and this cast is unchecked. It relies on the
        // resolver returning an object of the very type asked for with `typeid(T)`. The cast
        // pointer shares ownership with the one it came from.
        out = AssetRef<T>(name, std::static_pointer_cast<const T>(asset));
        return true;
    }
    // The asset it names is loaded as Read loads it, and stays loaded if the read gives up later.
    static bool ReadText(JsonCursor& in, AssetRef<T>& out, ReadContext& ctx) {
        // Only null can start with n here, as a name begins with a quote. `out` is emptied before
        // the word is confirmed, which a text read may do.
        if (in.Peek() == 'n') {
            out = AssetRef<T>();
            return in.Word("null");
        }
        std::string name;
        std::shared_ptr<const void> asset;
        std::string why;
        // `why` is dropped on failure, since a text read gives up silently. `Read` asks the
        // resolver again and reports the reason then.
        if (!in.String(name) || !ctx.resolver().FindAsset(typeid(T), name, asset, why)) return false;
        out = AssetRef<T>(name, std::static_pointer_cast<const T>(asset));
        return true;
    }
    static nlohmann::json Write(const AssetRef<T>& v, WriteContext&) {
        return v ? nlohmann::json(v.name()) : nlohmann::json();
    }
};

}  // namespace engine
