#include "app/web/WebAudioDevice.h"

#include <emscripten.h>

namespace app {

namespace {

// The sample rate, or 0 when there is no Web Audio. The context starts suspended (the browser's
// rule) and is resumed by the first gesture anywhere on the page; while the page is hidden it is
// suspended.
//
// Where the browser has AudioWorklet (pages over https or on this machine), the mixer fills
// blocks on the main thread, a little ahead of what is playing, and hands them to a small
// processor on the audio thread that plays them in order (silence when it runs dry, as when the
// page stalls). Elsewhere a ScriptProcessorNode asks the mixer for each block on the main thread.
EM_JS(int, crosstown_audio_open, (AudioDevice::Callback callback, void* userdata), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({latencyHint: "interactive"});
  } catch (e) {
    return 0;
  }
  var rate = context.sampleRate;
  var mix = getWasmTableEntry(callback);
  var most = 16384;  // frames mixed at once at most (a third of a second at 48 kHz)
  var samples = _malloc(most * 4);
  var audio = {context: context, kind: "starting", blocks: 0, peak: 0};
  // Mixes `frames` samples; a copy of them, and how loud they were, for a look from outside.
  var take = function(frames) {
    mix(userdata, samples, frames * 4);
    var block = HEAPF32.slice(samples >> 2, (samples >> 2) + frames);
    var peak = 0;
    for (var i = 0; i < block.length; ++i) peak = Math.max(peak, Math.abs(block[i]));
    audio.peak = peak;
    audio.blocks++;
    return block;
  };
  var node = null, timer = 0, closed = false;

  var useScriptProcessor = function() {
    if (closed) return;
    node = context.createScriptProcessor(2048, 0, 1);  // about 43 ms at 48 kHz
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer.getChannelData(0);
      out.set(take(out.length));
    };
    node.connect(context.destination);
    audio.kind = "script-processor";
  };

  var processor =
    "class CrosstownMix extends AudioWorkletProcessor {" +
    "  constructor() { super(); this.queue = []; this.at = 0;" +
    "    this.port.onmessage = (e) => { if (e.data === 'flush') { this.queue = []; this.at = 0; } else this.queue.push(e.data); }; }" +
    "  process(inputs, outputs) {" +
    "    const out = outputs[0][0]; let i = 0;" +
    "    while (i < out.length && this.queue.length) {" +
    "      const block = this.queue[0], n = Math.min(out.length - i, block.length - this.at);" +
    "      out.set(block.subarray(this.at, this.at + n), i); i += n; this.at += n;" +
    "      if (this.at >= block.length) { this.queue.shift(); this.at = 0; }" +
    "    }" +
    "    out.fill(0, i); return true; } }" +
    "registerProcessor('crosstown-mix', CrosstownMix);";

  var useWorklet = function() {
    var url = URL.createObjectURL(new Blob([processor], {type: "application/javascript"}));
    return context.audioWorklet.addModule(url).then(function() {
      URL.revokeObjectURL(url);
      if (closed) return;
      node = new AudioWorkletNode(context, "crosstown-mix", {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1]});
      node.connect(context.destination);
      audio.kind = "worklet";
      // Frames handed over so far, against the context's clock: keep about a tenth of a second
      // ahead of what plays, in blocks the audio thread plays in whole.
      var ahead = Math.round(0.1 * rate), handed = 0, startedAt = context.currentTime;
      var pump = function() {
        if (context.state !== "running") return;
        var played = Math.round((context.currentTime - startedAt) * rate);
        if (handed < played) handed = played;  // it ran dry: start afresh from now
        var frames = Math.min(most, played + ahead - handed);
        if (frames < 128) return;
        frames -= frames % 128;
        var block = take(frames);
        node.port.postMessage(block, [block.buffer]);
        handed += frames;
      };
      timer = setInterval(pump, 10);
    });
  };

  if (context.audioWorklet && typeof AudioWorkletNode === "function")
    useWorklet().catch(function(e) {
      console.warn("crosstown: AudioWorklet failed (" + (e && e.message || e) + "); sound mixes on the page");
      useScriptProcessor();
    });
  else
    useScriptProcessor();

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
    closed = true;
    gestures.forEach(function(type) { document.removeEventListener(type, unlock, true); });
    document.removeEventListener("visibilitychange", visibility);
    if (timer) clearInterval(timer);
    if (node) {
      node.onaudioprocess = null;
      node.disconnect();
    }
    context.close();
    _free(samples);
    delete Module.crosstownAudio;
  };
  return rate | 0;
});

EM_JS(void, crosstown_audio_close, (), {
  if (Module.crosstownAudio) Module.crosstownAudio.close();
});

}  // namespace

bool WebAudioDevice::start(Callback callback, void* userdata, Format& format, std::string& why) {
  const int rate = crosstown_audio_open(callback, userdata);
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
