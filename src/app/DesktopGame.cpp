/*
 * Plays the game in a desktop window by hanging its work on the callbacks of DesktopApp. The
 * window's start callback starts the GameSession, and before each frame WindowPlay reports
 * finished levels and then moves the scripted finger, if there is one. Nested scopes make the
 * order of destruction: WindowPlay goes first, then the engine, then the session, whose destructor
 * resets statics the scene may still be using.
 */
#include "app/DesktopGame.h"

#include <cstdio>
#include <optional>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/HeldDrag.h"
#include "app/LevelRecorder.h"
#include "app/LevelWatcher.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedPointer.h"

namespace {

// What runs around the engine's frames: the scripted finger, if any, and the level lines.
class WindowPlay {
public:
    WindowPlay(GameSession& session, const DesktopGame::Options& options, const DesktopGame::Say& say)
        : session_(session), options_(options), say_(say) {}

    // A failed start only reports its line and leaves started_ false. The window keeps running,
    // BeforeFrame then does nothing, and Run turns the flag into an exit code.
    void Start(engine::Engine& engine) {
        if (!session_.Start(engine)) {
            say_("ragrail: " + session_.error());
            return;
        }
        started_ = true;
        // The held drag wins when both options are set, so at most one script moves the pointer.
        if (options_.heldDrag) heldDrag_.emplace(engine::ScriptedPointer::Install(), options_.seed);
        else if (options_.autoplay) autoplay_.emplace(engine::ScriptedPointer::Install(), options_.seed);
        if (options_.watch) watcher_.emplace();
    }

    void BeforeFrame(engine::Engine& engine, int frame) {
        if (!started_) return;
        recorder_.AfterFrame();  // what the previous frame did
        // reported_ is a cursor into a growing list: with three reports and reported_ at 2, only
        // the third is said.
        for (; reported_ < recorder_.reports().size(); ++reported_) say_(recorder_.reports()[reported_].Line());
        if (watcher_) watcher_->BeforeFrame();
        if (autoplay_) autoplay_->BeforeFrame();
        if (heldDrag_) heldDrag_->BeforeFrame(engine.GetSystem<engine::InputSystem>().position());
        if (options_.beforeFrame) options_.beforeFrame(engine, frame);
    }

    bool started() const { return started_; }

private:
    GameSession& session_;
    const DesktopGame::Options& options_;
    const DesktopGame::Say& say_;
    bool started_ = false;
    LevelRecorder recorder_;
    size_t reported_ = 0;
    std::optional<Autoplay> autoplay_;
    std::optional<HeldDrag> heldDrag_;
    std::optional<LevelWatcher> watcher_;
};

}  // namespace

int DesktopGame::Run(const Options& options, const Say& say) {
    GameSession session(options);
    if (!session.ok()) {
        say("ragrail: " + session.error());
        return 2;
    }
    int code = 0;
    {
        engine::Engine engine;
        WindowPlay play(session, options, say);
        // A copy, because the options are const and the callbacks below replace whatever the
        // caller put into onStart and beforeFrame.
        engine::DesktopOptions desktop = options.desktop;
        // A scripted finger owns the pointer: the mouse must not move it too.
        if (options.autoplay || options.heldDrag) desktop.installPointer = false;
        desktop.onStart = [&play](engine::Engine& e) { play.Start(e); };
        desktop.beforeFrame = [&play](engine::Engine& e, int frame) { play.BeforeFrame(e, frame); };
        if (options.afterDraw)
            desktop.afterDraw = [&play, &options](engine::Engine& e, int frame) {
                if (play.started()) options.afterDraw(e, frame);
            };
        code = engine::DesktopApp::Run(engine, desktop);
        // A window that closed normally still counts as a failure when the scene never started; a
        // failure code of the window itself is kept.
        if (code == 0 && !play.started()) code = session.badOption() ? 2 : 1;
        // Called even when the session did not start, and before Quit, so the components have not
        // yet been told that the application ends.
        if (options.afterRun) options.afterRun(engine);
        if (play.started()) GameSession::Quit(engine);
    }
    return code;
}

int DesktopGame::Run(const Options& options) {
    const int code = Run(options, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    return code;
}
