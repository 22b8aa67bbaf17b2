/*
 * Runs an engine inside a desktop window until it is told to quit or a set number of frames is
 * done. One loop object opens the window and renderer, plugs the desktop's input, audio and haptic
 * backends into the engine, then polls events, ticks, draws and swaps once per frame. Its
 * destructor takes those backends out again, so the engine can live on without a window. Timing
 * reports and a screenshot of the last frame hang on the same loop, and a separate probe tells
 * whether a display can be opened at all.
 */
#include "platform/desktop/DesktopApp.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/MixerAudioBackend.h"
#include "platform/desktop/ScreenPulseHapticBackend.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlPointerBackend.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/sdk/SdkSystem.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One run of the loop: what it owns and what it has seen.
class AppLoop {
public:
    AppLoop(Engine& engine, const DesktopOptions& options) : engine_(engine), options_(options) {}
    // The body runs before the members are destroyed, so the backends are detached while the
    // window and renderer still exist. It also covers the early returns of Run.
    ~AppLoop() { RemoveServices(); }

    // Returns 1 when the window, the renderer or the screenshot file fails, otherwise 0.
    int Run(FrameReport* report) {
        window_ = DesktopWindow::Open(options_.window);
        if (!window_) return 1;
        renderer_ = GlRenderer::Create(options_.renderer);
        if (!renderer_) return 1;
        window_->ApplyScreenSize();
        start_ = Clock::now();
        // Needs the renderer, whose flash the haptic backend uses, and start_, from which that
        // backend's clock counts. The game's onStart comes after, so it finds the backends in
        // place and may replace them.
        InstallServices();
        if (options_.onStart) options_.onStart(engine_);
        // A report length overrides the plain frame count. With neither set and no screenshot the
        // count stays at 0 or below, which means running until quit, and no frame is then treated
        // as the last.
        int frames = options_.reportFrames > 0 ? options_.reportFrames : options_.frames;
        if (frames <= 0 && !options_.screenshotPath.empty()) frames = 30;  // a screenshot needs a last frame
        previous_ = Clock::now();
        for (int frame = 0; (frames <= 0 || frame < frames) && !quit_; ++frame)
            RunFrame(frame, frame == frames - 1, report);
        if (report && options_.reportFrames > 0) {
            const PixelSize size = window_->drawableSize();
            Log::Info(report->Summary(size.width, size.height, window_->vsync()));
        }
        if (!options_.screenshotPath.empty() && !Screenshot::WritePng(options_.screenshotPath, shot_)) return 1;
        return 0;
    }

private:
    void RunFrame(int frame, bool last, FrameReport* report) {
        const Clock::time_point begin = Clock::now();
        PollEvents();
        const float real = static_cast<float>(Seconds(begin - previous_));
        previous_ = begin;
        // The first frame has no earlier one to measure, so it takes a fixed step. Later ones are
        // capped: with a limit of 0.1, a stall of 0.5 s advances the game by 0.1 s.
        const float dt =
            options_.fixedStep || frame == 0 ? 1.0f / 60.0f : std::clamp(real, 0.0f, options_.maxFrameSeconds);
        if (options_.beforeFrame) options_.beforeFrame(engine_, frame);
        engine_.Tick(dt);
        const Clock::time_point ticked = Clock::now();
        // Passes unscaled, uncapped time counted from start_, the same zero point as the haptic
        // backend's clock.
        renderer_->Draw(engine_.world(), window_->drawableSize(), Seconds(ticked - start_));
        // Measuring waits for the GL, so the frame's drawing is counted where it happens.
        if (report) glFinish();
        const Clock::time_point drawn = Clock::now();
        // Read before the swap, after which the back buffer's contents are undefined. It comes
        // after the drawing time is taken, so the capture adds to the frame's total only.
        if (last && !options_.screenshotPath.empty()) shot_ = Screenshot::CaptureBackBuffer(window_->drawableSize());
        if (options_.afterDraw) options_.afterDraw(engine_, frame);
        window_->Swap();
        CapFrameRate(begin);
        // The total runs from before event polling to after the swap and any waiting, so it
        // exceeds the tick and draw times added together.
        if (report)
            report->Add(Seconds(Clock::now() - begin), Seconds(ticked - begin), Seconds(drawn - ticked),
                        renderer_->stats().bakeSeconds);
    }

    void InstallServices() {
        if (options_.installPointer) {
            auto backend = std::make_unique<SdlPointerBackend>();
            // Ownership moves to the input system; the raw pointer is kept to recognise the
            // backend later. The audio and haptic pointers work the same way.
            pointer_ = backend.get();
            engine_.GetSystem<InputSystem>().SetBackend(std::move(backend));
        }
        if (options_.installAudio && MixerAudioBackend::Install(engine_))
            mixer_ = &engine_.GetSystem<AudioSystem>().backend();
        if (options_.installHaptics) {
            // The callback captures this loop, so the backend must not stay installed after the
            // loop is gone.
            auto backend = std::make_unique<ScreenPulseHapticBackend>(
                renderer_->flash(), [this] { return Seconds(Clock::now() - start_); });
            haptics_ = backend.get();
            engine_.GetSystem<HapticsSystem>().SetBackend(std::move(backend));
        }
        // SDL hands the address to the desktop's handler itself, without a shell.
        Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }

    // The engine outlives the window: backends that need the window, the GL or the device go,
    // and the recorders come back (unless the game has already put its own in).
    void RemoveServices() {
        // Compares addresses before doing anything, since a replaced backend may already be
        // deleted and its pointer must not be followed.
        if (auto* input = engine_.FindSystem<InputSystem>(); input && pointer_ && input->backend() == pointer_)
            input->SetBackend(nullptr);
        if (auto* audio = engine_.FindSystem<AudioSystem>(); audio && mixer_ && &audio->backend() == mixer_)
            audio->SetBackend(nullptr);
        if (auto* haptics = engine_.FindSystem<HapticsSystem>(); haptics && haptics_ && &haptics->backend() == haptics_)
            haptics->SetBackend(nullptr);
        Application::SetUrlOpener(nullptr);
        pointer_ = nullptr;
        mixer_ = nullptr;
        haptics_ = nullptr;
    }

    // The game may swap the input backend (autoplay); events then go nowhere.
    SdlPointerBackend* LivePointer() {
        InputSystem* input = engine_.FindSystem<InputSystem>();
        return input && pointer_ && input->backend() == pointer_ ? pointer_ : nullptr;
    }

    // Empties the queue each frame. Quitting only sets a flag that the loop checks between frames,
    // so the current frame is still ticked and drawn.
    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit_ = true;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                window_->ApplyScreenSize();
            if (event.type == SDL_WINDOWEVENT) WindowState(event.window.event);
            // Both sizes are passed because SDL reports the mouse in window units, which differ
            // from drawable pixels on high-density screens.
            if (SdlPointerBackend* pointer = LivePointer())
                pointer->Handle(event, window_->windowSize(), window_->drawableSize());
        }
    }

    // Losing the focus or being minimised is the application going to the background, as on a
    // phone; getting it back is its return.
    void WindowState(Uint8 change) {
        auto& sdk = engine_.GetSystem<SdkSystem>();
        if (change == SDL_WINDOWEVENT_FOCUS_LOST || change == SDL_WINDOWEVENT_MINIMIZED) sdk.SetApplicationPaused(true);
        else if (change == SDL_WINDOWEVENT_FOCUS_GAINED || change == SDL_WINDOWEVENT_RESTORED)
            sdk.SetApplicationPaused(false);
    }

    // Without vsync, a game that asked for a frame rate gets it by waiting out the frame.
    void CapFrameRate(Clock::time_point begin) {
        // The wait is measured from the frame's beginning: at 30 fps a frame lasts about 33 ms, so
        // 12 ms of work leaves about 21 to wait. Report and screenshot runs skip it to go at full
        // speed. Sleeping in steps of 1 ms can overshoot slightly.
        const int fps = Application::targetFrameRate();
        if (fps <= 0 || window_->vsync() || options_.reportFrames > 0 || !options_.screenshotPath.empty()) return;
        const auto due = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        while (Clock::now() < due) SDL_Delay(1);
    }

    Engine& engine_;
    // Held by reference, so the caller's options must outlive the loop.
    const DesktopOptions& options_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;  // declared after the window: released while the context lives
    SdlPointerBackend* pointer_ = nullptr;
    AudioBackend* mixer_ = nullptr;
    HapticBackend* haptics_ = nullptr;
    Clock::time_point start_, previous_;
    RgbImage shot_;
    bool quit_ = false;
};

}  // namespace

int DesktopApp::Run(Engine& engine, const DesktopOptions& options, FrameReport* report) {
    FrameReport own;
    AppLoop loop(engine, options);
    // The local report is used only when frames are to be reported and the caller gave none. A
    // null report turns off both the measuring and its glFinish.
    return loop.Run(report ? report : options.reportFrames > 0 ? &own : nullptr);
}

// An empty variable counts as unset, and without either one SDL is not tried. SDL counts subsystem
// starts, so the matching quit leaves video running if something else had already started it.
bool DesktopApp::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace engine
