#pragma once

// Whether a panel is open, for the folders below the user interface (the aimed weapons stop
// aiming while one is): the panel manager answers while it lives, and nothing open is assumed
// when there is none.
class UiState {
public:
    using Query = bool (*)(const void* owner);

    static bool IsUIOpen() { return query_ && query_(owner_); }
    static void Answer(const void* owner, Query query) {
        owner_ = owner;
        query_ = query;
    }
    static void Withdraw(const void* owner) {
        if (owner_ != owner) return;
        owner_ = nullptr;
        query_ = nullptr;
    }

private:
    static inline const void* owner_ = nullptr;
    static inline Query query_ = nullptr;
};
