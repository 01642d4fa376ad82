#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <exception>
#include <memory>

#include "platform/core/log.h"
#include "platform/device/input.h"
#include "platform/storage/data_folder.h"

namespace bivo {
namespace {

// The one backend of the page, for the page's callbacks.
WebBackend* g_backend = nullptr;

SdlBackendOptions WithoutSdlAudio(SdlBackendOptions options) {
    options.sdlAudio = false;
    return options;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options) {
    UsePreferencesPathAsDataFolder();
    auto backend = std::make_unique<WebBackend>(options);
    if (!backend->IsUsable()) {
        return nullptr;
    }
    return backend;
}

WebBackend::WebBackend(const SdlBackendOptions& options)
    : SdlBackend(WithoutSdlAudio(options)), audio_(options.resources) {
    g_backend = this;
    SetDataFolderChangedListener([this] { dataChanged_ = true; });
}

WebBackend::~WebBackend() {
    SetDataFolderChangedListener({});
    if (g_backend == this) {
        g_backend = nullptr;
    }
}

void WebBackend::BeginFrame(Input& input) {
    SdlBackend::BeginFrame(input);
    if (backPending_) {
        backPending_ = false;
        backFedThisFrame_ = true;
        input.FeedKey(Key::Back, true);
        input.FeedKey(Key::Back, false);
    }
}

void WebBackend::EndFrame(int targetFrameRate) {
    targetFrameRate_ = targetFrameRate > 0 ? targetFrameRate : 60;
}

bool WebBackend::HasTouchScreen() const {
    return EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
}

void WebBackend::MoveToBackground() {
    // A page cannot hide itself: the page says that the next back leaves it.
    leaveRequested_ = true;
    EM_ASM({
        if (Module.bivoLeavePage)
            Module.bivoLeavePage();
    });
}

bool WebBackend::RunOneFrame() {
    if (stopped_) {
        return false;
    }
    const double start = emscripten_get_now();
    try {
        runFrame_();
    } catch (const std::exception& e) {
        stopped_ = true;
        Log::Error(std::string("The game stopped: ") + e.what());
        EM_ASM({
            if (Module.bivoStopped)
                Module.bivoStopped();
        });
        emscripten_cancel_main_loop();
        return false;
    }
    // The frame's own time on the page's thread, for the measuring script (docs/PERFORMANCE.md).
    EM_ASM(
        {
            if (Module.bivoFrameDone)
                Module.bivoFrameDone($0);
        },
        emscripten_get_now() - start);
    if (backFedThisFrame_) {
        backFedThisFrame_ = false;
        EM_ASM(
            {
                if (Module.bivoBackHandled)
                    Module.bivoBackHandled($0 != 0);
            },
            leaveRequested_ ? 1 : 0);
    }
    leaveRequested_ = false;
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        EM_ASM({
            if (Module.bivoFirstFrame)
                Module.bivoFirstFrame();
        });
    }
    if (dataChanged_) {
        dataChanged_ = false;
        EM_ASM({
            if (Module.bivoSyncData)
                Module.bivoSyncData();
        });
    }
    return true;
}

void WebBackend::Tick(void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    if (backend->IsQuitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    // The browser tests hold the frames while they send a tap's two halves, so that one frame
    // reads both, as on a phone that keeps up.
    if (EM_ASM_INT({ return Module.bivoHoldFrames ? 1 : 0; }) != 0) {
        return;
    }
    if (backend->pacer_.ShouldRun(emscripten_get_now(), 1000.0 / backend->targetFrameRate_)) {
        backend->RunOneFrame();
    }
}

void WebBackend::RunFrameLoop(const std::function<void()>& runFrame) {
    runFrame_ = runFrame;
    EM_ASM({
        if (Module.bivoRunning)
            Module.bivoRunning();
    });
    // Timing 0: one call per animation frame of the browser; the call never returns, and what
    // the caller holds on its stack stays as it is for the frames to use.
    emscripten_set_main_loop_arg(&WebBackend::Tick, this, 0, true);
}

void WebBackend::OnPageHidden() {
    if (!runFrame_) {
        return;
    }
    wentToBackground_ = true;
    RunOneFrame();
}

}  // namespace bivo

extern "C" {

EMSCRIPTEN_KEEPALIVE void bivo_web_page_hidden() {
    if (bivo::g_backend != nullptr) {
        bivo::g_backend->OnPageHidden();
    }
}

EMSCRIPTEN_KEEPALIVE void bivo_web_back() {
    if (bivo::g_backend != nullptr) {
        bivo::g_backend->OnBackGesture();
    }
}

}  // extern "C"
