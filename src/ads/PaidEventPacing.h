#pragma once
#include <deque>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

// Both ad managers send their waiting revenue reports the same way: at most one report to each
// back end per period of game time, Firebase's queue first.
template <class Args, class SendFirebase, class SendSolar>
void DrainPacedPaidEvents(float& delay, float period, std::deque<Args>& firebase, std::deque<Args>& solar,
                          SendFirebase sendFirebase, SendSolar sendSolar) {
    if (delay > 0) {
        delay -= engine::Time::deltaTime();
        return;
    }
    delay = period;
    if (!firebase.empty()) {
        Args args = std::move(firebase.front());
        firebase.pop_front();
        engine::Log::Info("QZ >> sending currentPaidEvent Firebase : " + args.adType);
        sendFirebase(std::move(args));
    }
    if (!solar.empty()) {
        Args args = std::move(solar.front());
        solar.pop_front();
        engine::Log::Info("QZ >> sending currentPaidEvent Solar : " + args.adType);
        sendSolar(std::move(args));
    }
}
