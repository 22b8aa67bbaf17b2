#pragma once
#include <array>
#include <cstring>
#include <typeindex>
#include <typeinfo>

namespace engine {

// Identity of "this member function on this instance", so delayed calls and hub listeners can be
// cancelled or removed by naming the same member again.
struct MemberKey {
    const void* instance = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class M>
    static MemberKey Of(const void* instance, M member) {
        static_assert(sizeof(M) <= sizeof(bytes), "member pointer larger than expected");
        MemberKey key;
        key.instance = instance;
        key.type = typeid(M);
        std::memcpy(key.bytes.data(), &member, sizeof(M));
        return key;
    }

    bool SameMember(const MemberKey& o) const { return type == o.type && bytes == o.bytes; }
    bool operator==(const MemberKey& o) const { return instance == o.instance && SameMember(o); }
};

}  // namespace engine
