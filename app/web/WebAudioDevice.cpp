#include "app/web/WebAudioDevice.h"

#include <emscripten.h>

namespace app {

namespace {

constexpr int kFramesPerCallback = 2048;  // about 43 ms at 48 kHz: no gaps at 30 drawn frames per second

// The sample rate, or 0 when there is no Web Audio. The context starts suspended (the browser's
// rule) and is resumed by the first gesture anywhere on the page.
EM_JS(int, crosstown_audio_open, (WebAudioDevice::Callback callback, void* userdata, int frames), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({latencyHint: "interactive"});
  } catch (e) {
    return 0;
  }
  var node = context.createScriptProcessor(frames, 0, 1);
  var samples = _malloc(frames * 4);
  var mix = getWasmTableEntry(callback);
  var audio = {context: context, blocks: 0, peak: 0};
  node.onaudioprocess = function(event) {
    var out = event.outputBuffer.getChannelData(0);
    mix(userdata, samples, out.length * 4);
    out.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + out.length));
    // How loud the last block was, for a look from the console or a test.
    var peak = 0;
    for (var i = 0; i < out.length; ++i) peak = Math.max(peak, Math.abs(out[i]));
    audio.peak = peak;
    audio.blocks++;
  };
  node.connect(context.destination);
  var unlocked = false;
  var unlock = function() {
    unlocked = true;
    if (context.state !== "running" && !document.hidden) context.resume();
  };
  var visibility = function() {
    if (document.hidden) context.suspend();
    else if (unlocked) context.resume();
  };
  var gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"];
  gestures.forEach(function(type) { document.addEventListener(type, unlock, true); });
  document.addEventListener("visibilitychange", visibility);
  Module.crosstownAudio = audio;
  audio.close = function() {
    gestures.forEach(function(type) { document.removeEventListener(type, unlock, true); });
    document.removeEventListener("visibilitychange", visibility);
    node.onaudioprocess = null;
    node.disconnect();
    context.close();
    _free(samples);
    delete Module.crosstownAudio;
  };
  return context.sampleRate | 0;
});

EM_JS(void, crosstown_audio_close, (), {
  if (Module.crosstownAudio) Module.crosstownAudio.close();
});

}  // namespace

bool WebAudioDevice::start(Callback callback, void* userdata, Format& format, std::string& why) {
  const int rate = crosstown_audio_open(callback, userdata, kFramesPerCallback);
  if (rate <= 0) {
    why = "this browser has no Web Audio";
    return false;
  }
  format.rate = rate;
  format.channels = 1;
  open_ = true;
  return true;
}

WebAudioDevice::~WebAudioDevice() {
  if (open_) crosstown_audio_close();
}

}  // namespace app
