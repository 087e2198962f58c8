// The browser build played in headless chromium as on a phone: a 360 x 640 portrait screen at
// twice the density (a 720 x 1280 canvas) with touch. The page loads, the loading screen gives
// way to the main menu, taps start a run and score, a reload keeps the cash and the best score,
// the browser's back opens the exit dialog and its Yes ends the game, links open in a new tab,
// and the progress store keeps types and bytes, leaves damaged items alone, and survives a
// browser that keeps nothing; a returning player gets the next build whole, never mixed with the
// one before. State is read through the page's Module.crosstown hooks.
//
// Run by tests/web/run.sh: CROSSTOWN_SITE is the built site, CROSSTOWN_SHOTS where screenshots go.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { chromium } from "playwright-core";

const site = process.env.CROSSTOWN_SITE;
const shots = process.env.CROSSTOWN_SHOTS;
assert.ok(site && shots, "CROSSTOWN_SITE and CROSSTOWN_SHOTS must name the built site and the screenshots' folder");

const MENU_PLAY = "/Canvas/MainMenuButtons/Play";
const CHEST_CLOSE = "/Canvas/MenuDialogs/ChestDialog/Panel/Close";
const RUN_TAP = "/Canvas/GamePlayButtons/TapArea";
const RUN_SCORE = "/Canvas/GamePlayButtons/Score";
const MENU_CASH = "/Canvas/MainMenuButtons/Cash/CashText";
const MENU_BEST = "/Canvas/MainMenuButtons/Best/BestScoreText";
const EXIT_DIALOG = "/Canvas/MenuDialogs/ExitDialog";
const EXIT_NO = "/Canvas/MenuDialogs/ExitDialog/Panel/No";
const EXIT_YES = "/Canvas/MenuDialogs/ExitDialog/Panel/Yes";
const LOADING = "/Canvas/LoadingScreen";
const REVIVE_NO = "/Canvas/RunDialogs/ReviveDialog/Panel/NoThanks";
const FAIL_RESTART = "/Canvas/RunDialogs/FailDialog/Panel/Restart";
const START_COVER = "/Canvas/StartCover";  // covers the game scene's start-up, taking every tap
const PAUSE_DIALOG = "/Canvas/RunDialogs/PauseDialog";
const PAUSE_RESUME = "/Canvas/RunDialogs/PauseDialog/Panel/Resume";
const RUN_TOP_BAR = "/Canvas/GamePlayButtons/TopBar";
const RUN_PAUSE = "/Canvas/GamePlayButtons/Pause";
const MB = 1000 * 1000;

let server, origin, browser;
const figures = [];

// A loopback port that is free now.
const freePort = () => new Promise((resolve, reject) => {
  const probe = createServer();
  probe.once("error", reject);
  probe.listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// A site folder served as the README serves it (scripts/serve-web.sh), on a loopback port: the
// server's process and the site's address. The server reads the folder at each request.
async function serve(folder) {
  const port = await freePort();
  const child = spawn(fileURLToPath(new URL("../../scripts/serve-web.sh", import.meta.url)), [String(port)], {
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, CROSSTOWN_SITE: folder, CROSSTOWN_SERVE_ADDRESS: "127.0.0.1" },
  });
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    const look = (chunk) => {
      seen += chunk;
      if (/serving .* at http:/.test(seen)) resolve(`http://127.0.0.1:${port}/`);
    };
    child.stdout.on("data", look);
    child.stderr.on("data", (chunk) => { seen += chunk; });
    child.on("exit", (code) => reject(new Error(`the site's server ended (${code}): ${seen}`)));
  });
  return { child, url };
}

const stopServing = async (child) => {
  if (child && child.exitCode === null) {
    child.kill();
    await once(child, "exit");
  }
};

before(async () => {
  ({ child: server, url: origin } = await serve(site));
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "chromium", headless: true, args });
});

after(async () => {
  await browser?.close();
  await stopServing(server);
  for (const line of figures) console.log(line);
});

// A phone-shaped page. Nothing leaves this machine: every request but the site's (at `serving`)
// is refused and recorded (links the game opens land there).
async function phone({ storage = true, vibrate = false, worklet = true, locks = true, serving = origin } = {}) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const refused = [];
  await context.route("**/*", (route) => {
    const url = route.request().url();
    if (url.startsWith(serving)) return route.continue();
    refused.push(url);
    return route.abort();
  });
  if (!storage)
    await context.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("The operation is insecure.", "SecurityError"); },
      });
    });
  // A phone's vibration motor, as a record of what the page asked of it.
  if (vibrate)
    await context.addInitScript(() => {
      window.crosstownVibrations = [];
      Object.defineProperty(navigator, "vibrate", { value: (pattern) => { window.crosstownVibrations.push(pattern); return true; } });
    });
  if (!worklet) await context.addInitScript(() => { delete window.AudioWorkletNode; });
  if (!locks) await context.addInitScript(() => { Object.defineProperty(navigator, "locks", { value: undefined }); });
  const page = await context.newPage();
  return { context, page, refused, problems: watch(page) };
}

// The page's uncaught errors and console errors, as they come.
function watch(page) {
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  return problems;
}

const hook = (page, name, ...args) => page.evaluate(([n, a]) => Module.crosstown[n](...a), [name, args]);
const element = (page, path) => hook(page, "element", path);
const store = (page, key) => hook(page, "store", key);
const audio = (page) =>
  page.evaluate(() => {
    const a = Module.crosstownAudio;
    return a && { state: a.context.state, kind: a.kind, blocks: a.blocks, peak: a.peak };
  });
const errorLines = async (page) => (await hook(page, "log", 0)).filter((l) => l.error).map((l) => l.text);

async function waitFor(what, check, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    // A page in the middle of a navigation has no script to ask yet: ask again.
    const value = await check().catch((e) => {
      if (/Execution context was destroyed/.test(e.message)) return undefined;
      throw e;
    });
    if (value) return value;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what} after ${seconds} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

const shown = (page, path) => waitFor(`${path} to show`, async () => (await element(page, path))?.shown);

// The main menu is there for the player once the start-up cover has gone.
const menuShown = async (page) => (await page.evaluate(() => !!(window.Module && Module.crosstown))) &&
  (await element(page, MENU_PLAY))?.shown && !(await element(page, START_COVER)).shown;
const menuReady = (page, seconds = 90) => waitFor("the main menu", () => menuShown(page), seconds);

async function tap(page, path) {
  const e = await element(page, path);
  assert.ok(e?.shown, `${path} is on screen to be tapped`);
  await page.touchscreen.tap(e.x, e.y);
}

// Waits for the page to start and for the main menu; closes the daily chest that greets a new player.
async function openMenu(page, query = "?seed=7") {
  await page.goto(origin + query);
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
  await menuReady(page);
  if ((await element(page, CHEST_CLOSE))?.shown) {
    await tap(page, CHEST_CLOSE);
    await waitFor("the chest to close", async () => !(await element(page, CHEST_CLOSE)).shown);
  }
}

// How the screenshot's pixels spread: a blank or single-colour canvas has one colour.
async function pictureStats(page, file) {
  const png = await page.screenshot({ path: file });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
    const g = canvas.getContext("2d");
    g.drawImage(image, 0, 0);
    const { data: px } = g.getImageData(0, 0, image.width, image.height);
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = Math.max(...counts.values());
    return { width: image.width, height: image.height, colours: counts.size, commonest: top / (px.length / 4) };
  }, png.toString("base64"));
}

function assertPicture(stats, what) {
  assert.equal(stats.width, 720, `${what}: 720 px wide`);
  assert.equal(stats.height, 1280, `${what}: 1280 px high`);
  assert.ok(stats.colours >= 40, `${what}: a drawn picture has many colours, got ${stats.colours}`);
  assert.ok(stats.commonest < 0.8, `${what}: no colour covers the picture, the commonest covers ${stats.commonest}`);
}

// Animation frames per second the page manages while the game runs.
const framesPerSecond = (page, seconds) =>
  page.evaluate((s) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      ++frames;
      if (performance.now() - start < s * 1000) requestAnimationFrame(count);
      else resolve(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(count);
  }), seconds);

const screenshot = (name) => join(shots, name);

// The page as the browser shows or hides it (another app in front, the screen off): the document's
// visibility as the page reads it, and the event that tells it of a change.
const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

// What crosses the network for a page, as the browser counts it (bytes on the wire, headers
// included), and the responses with their headers.
async function recordNetwork(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  const record = { cdp, bytes: 0, responses: new Map() };
  cdp.on("Network.responseReceived", (e) => record.responses.set(e.requestId, e.response));
  cdp.on("Network.loadingFinished", (e) => { record.bytes += e.encodedDataLength; });
  return record;
}
const headerOf = (response, name) =>
  Object.entries(response.headers).find(([k]) => k.toLowerCase() === name)?.[1];

// Seconds from navigating to the page until the main menu is there to play.
async function secondsToMenu(page, navigate, seconds = 90) {
  const start = Date.now();
  await navigate();
  await menuReady(page, seconds);
  return (Date.now() - start) / 1000;
}

// The 3D scene's resolution, in percent of the screen's, as the page last set it.
async function sceneScale(page) {
  const lines = (await hook(page, "log", 0)).map((l) => /3D scene is drawn at (\d+)%/.exec(l.text)).filter(Boolean);
  return lines.length ? Number(lines[lines.length - 1][1]) : 100;
}

let player;  // the page kept from the first test to the reload and the back key

test("the page loads, the loading screen gives way to the main menu", async () => {
  player = await phone({ vibrate: true });
  const { page, problems } = player;
  await page.goto(origin + "?seed=7");
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
  // The first frame drawn is the game's own loading screen.
  assert.equal((await element(page, LOADING))?.shown, true, "the loading screen is up when the page shows the game");
  await menuReady(page);
  assert.equal(await element(page, LOADING), null, "the loading scene is gone with the menu");
  // The menu's music plays through Web Audio. (Browsers start sound only after a gesture; the
  // driver's own page calls count as gestures, so that wait cannot be seen from here.)
  await tap(page, CHEST_CLOSE);
  await waitFor("the menu's music", async () => (await audio(page)).peak > 0.01, 20);
  assert.equal((await audio(page)).state, "running");
  assert.equal((await audio(page)).kind, "worklet", "sound mixes into an AudioWorklet where the browser has one");
  await waitFor("the chest to close", async () => !(await element(page, CHEST_CLOSE)).shown);
  await page.waitForTimeout(1000);
  mkdirSync(shots, { recursive: true });
  assertPicture(await pictureStats(page, screenshot("web-menu.png")), "the main menu");
  const fps = await framesPerSecond(page, 4);
  figures.push(`web: main menu ${fps.toFixed(1)} frames per second at 720 x 1280, 3D scene at ${await sceneScale(page)}% (adaptive)`);
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
});

test("taps on Play and on the canvas start a run that scores; the crash pays the score", async () => {
  const { page, problems } = player;
  assert.equal(await store(page, "BestScore"), null, "a new player has no best score");
  assert.deepEqual(await page.evaluate(() => window.crosstownVibrations), [], "the start-up's own play behind its cover does not shake the phone");
  // Out of sight in the menu: nothing to pause.
  await setHidden(page, true);
  await setHidden(page, false);
  assert.equal((await element(page, PAUSE_DIALOG)).shown, false, "hiding the page in the menu opens no pause dialog");
  await tap(page, MENU_PLAY);
  await shown(page, RUN_TAP);
  // Out of sight during a run: the game pauses as through its pause button, and its dialog is up on return.
  await tap(page, RUN_TAP);
  await setHidden(page, true);
  assert.equal((await element(page, PAUSE_DIALOG)).shown, true, "the run pauses at once when the page is hidden");
  await setHidden(page, false);
  await page.waitForTimeout(500);
  assert.equal((await element(page, PAUSE_DIALOG)).shown, true, "the pause dialog is up when the player comes back");
  await tap(page, PAUSE_RESUME);
  await waitFor("the pause dialog to close", async () => !(await element(page, PAUSE_DIALOG)).shown);
  assert.equal((await element(page, RUN_SCORE)).text, "0");
  // The first tap sends the bus off; the picture shows it on its way.
  await tap(page, RUN_TAP);
  await page.waitForTimeout(1200);
  assertPicture(await pictureStats(page, screenshot("web-run.png")), "the run");
  const fps = await framesPerSecond(page, 4);
  figures.push(`web: a run ${fps.toFixed(1)} frames per second at 720 x 1280, 3D scene at ${await sceneScale(page)}% (adaptive)`);
  // Tap by tap across the roads, without waiting for gaps in the traffic: the bus scores at each
  // waypoint it reaches and sooner or later meets a car, which ends the run and stores it.
  let best = null;
  let sawScore = false;
  const end = Date.now() + 120000;
  while ((best = await store(page, "BestScore")) === null) {
    assert.ok(Date.now() < end, "a run scores and ends within two minutes of tapping");
    // A crash before the first waypoint scores nothing: decline the revive and go again.
    if ((await element(page, REVIVE_NO)).shown) await tap(page, REVIVE_NO);
    else if ((await element(page, FAIL_RESTART)).shown) await tap(page, FAIL_RESTART);
    else if ((await element(page, MENU_PLAY)).shown) await tap(page, MENU_PLAY);
    else if ((await element(page, RUN_TAP)).shown) await tap(page, RUN_TAP);
    await page.waitForTimeout(350);
    if (Number((await element(page, RUN_SCORE)).text) >= 1) sawScore = true;
  }
  // The run's score stays on the HUD behind the crash's dialog (seen rising, too, unless the last
  // waypoint and the crash came between two looks).
  assert.equal(Number((await element(page, RUN_SCORE)).text), best, `the HUD shows the run's score (seen rising: ${sawScore})`);
  assert.ok(best >= 1, `the best score is the run's score, got ${best}`);
  assert.equal(await store(page, "UserCash"), best, "the run's score is paid as cash to a new player");
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/BestScore")), `i:${best}`);
  const shakes = await page.evaluate(() => window.crosstownVibrations);
  assert.ok(shakes.length >= 1 && shakes.every((p) => p > 0 && p <= 400), `each crash shakes the phone briefly: ${JSON.stringify(shakes)}`);
  player.best = best;
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
});

test("a reload keeps the cash and the best score, and the menu shows them", async () => {
  const { page, problems } = player;
  assert.ok(player.best >= 1, "the run before stored a score");
  await page.reload();
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
  await menuReady(page);
  assert.equal(await store(page, "BestScore"), player.best);
  assert.equal(await store(page, "UserCash"), player.best);
  assert.equal((await element(page, MENU_BEST)).text.trim(), String(player.best));
  assert.equal((await element(page, MENU_CASH)).text.trim(), String(player.best));
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
});

test("the browser's back opens the exit dialog and closes ads; Yes ends the game and the page offers to play again", async () => {
  const { page, problems } = player;
  if ((await element(page, CHEST_CLOSE))?.shown) await tap(page, CHEST_CLOSE);
  // The page catches back only once the player has touched it.
  await page.touchscreen.tap(10, 630);
  await page.waitForTimeout(300);
  const back = () => page.goBack({ waitUntil: "commit" }).catch(() => {});
  await back();
  await shown(page, EXIT_DIALOG);
  assert.ok(page.url().startsWith(origin), "back stays on the game's page");
  // Leaving shows an ad while one is ready; back closes it, as on a phone, and the dialog stays.
  await waitFor("the leaving ad", () => hook(page, "ad"), 10);
  await back();
  await waitFor("the ad to close", async () => (await hook(page, "ad")) === null, 10);
  assert.equal((await element(page, EXIT_DIALOG)).shown, true);
  await waitFor("the exit dialog's buttons", async () => (await element(page, EXIT_NO))?.shown);
  await tap(page, EXIT_NO);
  await waitFor("the exit dialog to close", async () => !(await element(page, EXIT_DIALOG)).shown);
  await back();
  await shown(page, EXIT_DIALOG);
  if (await hook(page, "ad")) {
    await page.keyboard.press("Escape");  // the desktop's back key does the same
    await waitFor("the ad to close", async () => (await hook(page, "ad")) === null, 10);
  }
  await tap(page, EXIT_YES);
  await page.waitForFunction(() => !document.getElementById("ended").hidden, null, { timeout: 20000 });
  const lines = (await hook(page, "log", 0)).map((l) => l.text);
  assert.ok(lines.some((l) => l.startsWith("quit requested")), "the quit is logged");
  assert.equal(await audio(page), undefined, "nothing plays on behind the ended game");
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
  await player.context.close();
});

test("with the 3D scene pinned to the screen's full resolution, the menu draws as before", async () => {
  const { context, page, problems } = await phone();
  await openMenu(page, "?seed=7&render=full");
  await page.waitForTimeout(1000);
  assertPicture(await pictureStats(page, screenshot("web-menu-full.png")), "the main menu at full resolution");
  const fps = await framesPerSecond(page, 4);
  assert.equal(await sceneScale(page), 100, "the scene stays at full resolution");
  figures.push(`web: main menu ${fps.toFixed(1)} frames per second at 720 x 1280, 3D scene at 100% (render=full)`);
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test("links open in a new tab, nothing else leaves the page, and screen capture says it is not available", async () => {
  const { context, page, refused, problems } = await phone();
  await openMenu(page);
  await tap(page, "/Canvas/MainMenuButtons/RoundButtons/Settings");
  await shown(page, "/Canvas/MenuDialogs/SettingDialog/Panel/Facebook");
  const tab = context.waitForEvent("page", { timeout: 20000 });
  await tap(page, "/Canvas/MenuDialogs/SettingDialog/Panel/Facebook");
  const opened = await tab;
  await waitFor("the link's request", async () => refused.length > 0, 20);
  assert.deepEqual(refused, ["https://www.facebook.com/crosstownbus"]);
  assert.notEqual(opened, page, "the link has a tab of its own");
  // The screenshot key has no screen to capture in a browser: it says so once and the game goes on.
  await page.bringToFront();
  await page.keyboard.press("f");
  await page.keyboard.press("f");
  await waitFor("the capture's refusal", async () => (await errorLines(page)).length > 0, 20);
  await page.waitForTimeout(500);
  assert.deepEqual(await errorLines(page), ["screen capture is not available in the browser"]);
  assert.deepEqual(problems, ["console error: error: screen capture is not available in the browser"]);
  await context.close();
});

test("the store keeps types and bytes, and reads damaged items as absent without touching them", async () => {
  const { context, page, problems } = await phone();
  // Items as a damaged or foreign page might leave them, in place before the game starts.
  await context.addInitScript(() => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    localStorage.setItem("crosstown/Diamond", "i:12abc");
    localStorage.setItem("crosstown/Levels", "i:99999999999");
    localStorage.setItem("crosstown/Untagged", "7");
    localStorage.setItem("crosstown/Wide", "s:\u4e16");
    localStorage.setItem("other-game/UserCash", "i:5");
  });
  await openMenu(page);
  for (const key of ["Diamond", "Levels", "Untagged", "Wide"])
    assert.equal(await store(page, key), null, `${key} holds nothing the game wrote`);
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/Diamond")), "i:12abc", "a damaged item is left as it was");

  const text = "Grüße, \"東京\" \\ 🚌\n";
  assert.equal(await hook(page, "storeSet", "Name", text), text);
  assert.equal(await hook(page, "storeSet", "Count", -2147483648), -2147483648);
  assert.equal(await hook(page, "storeSet", "Digits", "42"), "42", "a string of digits stays a string");
  assert.equal(await hook(page, "storeSet", "Count2", 7), 7);
  assert.equal(await hook(page, "storeSet", "Count2", "seven"), "seven", "a key takes the type last stored");

  // A browser whose storage is full refuses the write: the game goes on with the value in memory and
  // says so, and from then on writes nothing to the storage, even with room again, so that what is
  // stored stays whole as it was (nothing of it removed).
  const refusal = await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    try { return Module.crosstown.storeSet("Count2", 9); } finally { Storage.prototype.setItem = setItem; }
  });
  assert.equal(refusal, 9, "the refused value is kept in memory");
  assert.equal(await store(page, "Count2"), 9);
  assert.equal(await hook(page, "storeSet", "Name", "later"), "later");
  assert.equal(await store(page, "Name"), "later");
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/Count2")), "s:seven");
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/Name")), "s:" + unescape(encodeURIComponent(text)));
  const notice = await page.evaluate(() => !document.getElementById("notice").hidden && document.getElementById("notice-text").textContent);
  assert.match(notice, /^Your progress can no longer be saved: the browser's storage is full or was taken away\. The game goes on, but what you win from now on is lost when this page closes\.$/);
  assert.deepEqual(await errorLines(page), ['could not store "Count2" in the browser\'s storage: The quota has been exceeded.']);
  assert.equal(problems.length, 1, `one console error, the refusal: ${problems}`);
  problems.length = 0;

  await page.reload();
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.crosstown, null, { timeout: 60000 });
  assert.equal(await store(page, "Name"), text);
  assert.equal(await store(page, "Count"), -2147483648);
  assert.equal(await store(page, "Digits"), "42");
  assert.equal(await store(page, "Count2"), "seven");
  assert.equal(await page.evaluate(() => localStorage.getItem("other-game/UserCash")), "i:5", "another page's items are its own");
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a browser that keeps nothing and has no AudioWorklet still plays and sounds, and the player is told progress is not kept", async () => {
  const { context, page } = await phone({ storage: false, worklet: false });
  await openMenu(page);
  await page.touchscreen.tap(10, 630);  // sound starts with a touch
  await waitFor("the menu's music", async () => (await audio(page))?.peak > 0.01, 20);
  assert.equal((await audio(page)).kind, "script-processor", "without AudioWorklet the sound mixes on the page");
  const notice = await page.evaluate(() => !document.getElementById("notice").hidden && document.getElementById("notice-text").textContent);
  assert.equal(notice, "This browser keeps no progress for this page, so your progress lasts only until the page closes.");
  assert.equal(await hook(page, "storeSet", "UserCash", 30), 30, "progress is kept for the visit");
  await context.close();
});

test("a cold visit through the site's server comes precompressed and small; a cached one is quicker; offline it still starts", async () => {
  const { context, page, problems } = await phone();
  const net = await recordNetwork(page);
  const cold = await secondsToMenu(page, () => page.goto(origin + "?seed=7"));
  const bytes = net.bytes;
  const program = [...net.responses.values()].filter((r) => /crosstown\.[0-9a-f]{12}\.(js|wasm|data)$/.test(r.url));
  assert.equal(program.length, 3, "the program, its wasm and its data, under hashed names");
  for (const r of program) {
    assert.match(headerOf(r, "content-encoding") || "", /^(br|gzip)$/, `${r.url} comes precompressed`);
    assert.match(headerOf(r, "cache-control") || "", /max-age=31536000/, `${r.url} may be kept for good`);
  }
  assert.equal(headerOf(program.find((r) => r.url.endsWith(".wasm")), "content-type"), "application/wasm");
  const pageResponse = [...net.responses.values()].find((r) => r.url.startsWith(origin) && r.mimeType === "text/html");
  assert.equal(headerOf(pageResponse, "cache-control"), "no-cache", "the page itself is checked at every visit");
  const encoding = headerOf(program[0], "content-encoding");
  figures.push(`web: cold visit to the menu ${(bytes / MB).toFixed(2)} MB on the wire (${encoding}), ${cold.toFixed(1)} s`);
  assert.ok(bytes <= 1.0 * MB, `at most 1 MB on the wire to the menu, got ${(bytes / MB).toFixed(2)} MB`);

  // The service worker keeps the game once it runs; the next visit starts from it.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const cached = await secondsToMenu(page, () => page.goto(origin + "?seed=7"));
  figures.push(`web: cached visit to the menu ${cached.toFixed(1)} s`);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker serves the page");

  await context.setOffline(true);
  const offline = await secondsToMenu(page, () => page.reload());
  figures.push(`web: offline reload to the menu ${offline.toFixed(1)} s`);
  await context.setOffline(false);
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);

  // A stale copy of another version in the service worker's store (its page naming files the
  // server no longer has): the page says so and offers a reload that fetches the game afresh;
  // the progress stays.
  await hook(page, "storeSet", "UserCash", 77);
  await page.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith("crosstown-"));
    const store = await caches.open(name);
    const html = await (await store.match("./")).text();
    await store.put("./", new Response(html.replace(/crosstown\.[0-9a-f]{12}\.data/g, "crosstown.0123456789ab.data"),
                                       { headers: { "Content-Type": "text/html" } }));
  });
  await page.reload();
  await page.waitForFunction(() => !document.getElementById("failed").hidden, null, { timeout: 60000 });
  assert.match(await page.textContent("#failure"), /of another version than this page \(crosstown\.0123456789ab\.data: 404.*Reload to fetch the game afresh; your progress is kept\./);
  await page.tap("#reload");
  await page.waitForFunction(() => document.getElementById("loading").hidden && window.Module && Module.calledRun, null, { timeout: 60000 });
  await menuReady(page);
  assert.equal(await store(page, "UserCash"), 77, "the progress is kept across the reload afresh");
  await context.close();
});

const run = promisify(execFile);

// The next build of the site, made from `folder` (a built site) as the build makes one: its
// program's files, or its page, with a change that marks them as the next build's (a line of
// script and a custom section in the wasm; a meta element in the page), run through the site's
// maker again, so that the hashed names, the page's version and the service worker's version and
// file list are all the next build's.
async function nextBuild(folder, into, change) {
  const built = JSON.parse(/var BUILD = (\{.*?\});/.exec(readFileSync(join(folder, "index.html"), "utf8"))[1]);
  const program = join(into, "program"), page = join(into, "page");
  mkdirSync(program, { recursive: true });
  const js = readFileSync(join(folder, built.js.name)), wasm = readFileSync(join(folder, built.wasm.name));
  const name = Buffer.from("crosstown-build"), payload = Buffer.from("next");
  const section = Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]);
  writeFileSync(join(program, "crosstown.js"), change === "program" ? Buffer.concat([Buffer.from('window.crosstownBuild = "next";\n'), js]) : js);
  writeFileSync(join(program, "crosstown.wasm"), change === "program" ? Buffer.concat([wasm, section]) : wasm);
  writeFileSync(join(program, "crosstown.data"), readFileSync(join(folder, built.data.name)));
  cpSync(fileURLToPath(new URL("../../web", import.meta.url)), page, { recursive: true });
  if (change === "page") {
    const index = readFileSync(join(page, "index.html"), "utf8");
    writeFileSync(join(page, "index.html"), index.replace("<title>", '<meta name="crosstown-build" content="next">\n<title>'));
  }
  const out = join(into, "site");
  await run("python3", [join(page, "make_site.py"), "--program", program, "--page", page, "--site", out,
                        "--rsvg", "rsvg-convert", "--brotli", "brotli", "--gzip", "gzip"]);
  return out;
}

// Which build the page and its program are: "next" where nextBuild marked them, else undefined.
const buildMarks = (page) => page.evaluate(() => JSON.parse(JSON.stringify({
  page: document.querySelector('meta[name="crosstown-build"]')?.content, program: window.crosstownBuild })));

// A site folder's version: the page's own marker, and the files its service worker keeps.
// Runs `body` with a copy of the site in a temp folder of its own ("live", which the body may
// replace, as a deployment would) served by a server of its own; both go afterwards.
async function withSiteCopy(body) {
  const work = mkdtempSync(join(tmpdir(), "crosstown-versions-"));
  const live = join(work, "live");
  cpSync(site, live, { recursive: true });
  const served = await serve(live);
  try {
    return await body({ work, live, served });
  } finally {
    await stopServing(served.child);
    rmSync(work, { recursive: true, force: true });
  }
}

// The game's stored items as the page sees them, key to stored text.
function storedItems(page) {
  return page.evaluate(() => Object.fromEntries(
    Object.keys(localStorage).filter((k) => k.startsWith("crosstown/")).map((k) => [k, localStorage.getItem(k)])));
}

// The page runs `version` whole: its page and program (with the build `marks`), served by its own
// worker, and only its store left in the browser's caches, holding exactly its files.
async function expectWholeVersion(page, version, marks) {
  assert.equal(await page.evaluate(() => BUILD.version), version.version, "the page is the next version's");
  assert.deepEqual(await buildMarks(page), marks, "the page and its program are the next version's");
  assert.equal(await workerVersion(page, "controller"), version.version, "the next version's worker serves the page");
  assert.deepEqual(await gameStores(page), { [`crosstown-${version.version}`]: version.kept }, "only the next version's store is left");
}

function versionOf(folder) {
  const built = JSON.parse(/var BUILD = (\{.*?\});/.exec(readFileSync(join(folder, "index.html"), "utf8"))[1]);
  const files = JSON.parse(/const FILES = (\[.*?\]);/.exec(readFileSync(join(folder, "sw.js"), "utf8"))[1]);
  return { version: built.version, program: [built.js.name, built.wasm.name, built.data.name],
           kept: files.map((f) => (f === "./" ? "" : f)).sort() };
}

// The service worker's stores of the game, each with the files it holds (the page itself as "").
const gameStores = (page) => page.evaluate(async () => {
  const all = {};
  for (const name of (await caches.keys()).filter((n) => n.startsWith("crosstown-")))
    all[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  return all;
});

// The version a service worker of the page's keeps (it answers a "version" message): the one that
// serves the page, or the registration's "active" or "waiting" one; null when there is none.
const workerVersion = (page, which) => page.evaluate(async (w) => {
  const registration = await navigator.serviceWorker.getRegistration();
  const worker = w === "controller" ? navigator.serviceWorker.controller : registration && registration[w];
  if (!worker) return null;
  const channel = new MessageChannel();
  const answer = new Promise((resolve) => { channel.port1.onmessage = (e) => resolve(e.data); });
  worker.postMessage("version", [channel.port2]);
  return answer;
}, which);

for (const change of ["program", "page"])
test(`a returning player gets the next version (a new ${change}) whole once every page of the old one has closed, the progress kept`, () => withSiteCopy(async ({ work, live, served }) => {
    const making = nextBuild(site, join(work, "next"), change);
    making.catch(() => {});  // awaited below; a failure is reported there
    const old = versionOf(site);
    const { context, page, problems } = await phone({ serving: served.url });
    const url = served.url + "?seed=7";
    await page.goto(url);
    await menuReady(page);
    // Progress the game itself stores: the daily chest's first day.
    const chest = "/Canvas/MenuDialogs/ChestDialog/Panel";
    await shown(page, CHEST_CLOSE);
    await tap(page, `${chest}/Day1/1`);
    await waitFor("the day's reward to be paid", async () => (await store(page, "UserCash")) > 0);
    const cash = await store(page, "UserCash");
    // The service worker keeps this version; the page is served from it from the next start on.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.reload();
    await menuReady(page);
    assert.equal(await workerVersion(page, "controller"), old.version, "the old version's worker serves the page");
    assert.deepEqual(await gameStores(page), { [`crosstown-${old.version}`]: old.kept });

    // The server now has the next version only, as after a deployment.
    const next = versionOf(await making);
    assert.notEqual(next.version, old.version, "the next build is a new version");
    if (change === "program")
      for (const k of [0, 1]) assert.notEqual(next.program[k], old.program[k], "the program and its wasm have new names");
    else assert.deepEqual(next.program, old.program, "the program is the same");
    for (const entry of readdirSync(live)) rmSync(join(live, entry), { recursive: true });
    cpSync(join(work, "next", "site"), live, { recursive: true });

    // A reload with the old version's page open gets the old version, whole, from its worker:
    // before the next version's worker is found, and again while it waits for the old pages to
    // close. (The browser looks for a new worker after a navigation once the worker is idle; the
    // driver keeps it awake, so the test asks for that look itself.)
    const asked = [];
    page.on("request", (r) => asked.push(new URL(r.url()).pathname.slice(1)));
    for (const when of ["before the next version's worker is found", "while the next version's worker waits"]) {
      asked.length = 0;
      await page.reload();
      await menuReady(page);
      assert.equal(await page.evaluate(() => BUILD.version), old.version, `${when}: the page is the old version's`);
      assert.deepEqual(await buildMarks(page), {}, `${when}: the page and its program are the old version's`);
      const program = asked.filter((f) => /^crosstown\.[0-9a-f]{12}\./.test(f)).sort();
      assert.deepEqual(program, [...old.program].sort(), `${when}: the page asked for the old version's program, nothing else`);
      assert.equal(await workerVersion(page, "controller"), old.version, `${when}: the old version's worker serves the page`);
      assert.equal(await store(page, "UserCash"), cash);
      assert.deepEqual(await errorLines(page), []);
      assert.deepEqual(problems, []);
      if (await workerVersion(page, "waiting")) break;
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await waitFor("the next version's worker to wait", async () => (await workerVersion(page, "waiting")) === next.version, 60);
      const stores = await gameStores(page);
      assert.deepEqual(stores[`crosstown-${old.version}`], old.kept, "the old version's store is as it was");
      assert.deepEqual(stores[`crosstown-${next.version}`], next.kept, "the next version's store holds the next version's files");
    }
    assert.equal(await workerVersion(page, "waiting"), next.version, "the next version's worker still waits");
    const kept = await storedItems(page);

    // Every page closed, and the player starts the game again: the next version, whole. The
    // browser lets the waiting worker take over once the old version's last page is gone, a
    // moment after the close; a player starts again later than a test does, so the test waits
    // for the take-over, watching the workers from a page that is not the game's.
    const again = await context.newPage();
    const workers = await context.newCDPSession(again);
    const versions = new Map();
    workers.on("ServiceWorker.workerVersionUpdated", (e) => { for (const v of e.versions) versions.set(v.versionId, v); });
    await workers.send("ServiceWorker.enable");
    const waiting = await waitFor("the waiting worker's record", async () =>
      [...versions.values()].find((v) => v.scriptURL === served.url + "sw.js" && v.status === "installed"), 10);
    await page.close();
    await waitFor("the next version's worker to take over", async () => versions.get(waiting.versionId).status === "activated", 30);
    await workers.detach();
    const againProblems = watch(again);
    await again.goto(url);
    await menuReady(again);
    await expectWholeVersion(again, next, change === "program" ? { program: "next" } : { page: "next" });
    assert.equal(await store(again, "UserCash"), cash, "the progress is kept");
    assert.equal((await element(again, MENU_CASH)).text.trim(), String(cash), "the menu shows the kept cash");
    // Every item as the old version left it; the count of the game's starts goes on from its.
    const now = await storedItems(again);
    const starts = "crosstown/ShowRateDialog";
    assert.match(kept[starts] || "", /^i:\d+$/, "the old version counted its starts");
    for (const [key, value] of Object.entries(kept))
      assert.equal(now[key], key === starts ? `i:${Number(value.slice(2)) + 1}` : value, `${key} goes on from the old version's`);
    assert.deepEqual(await errorLines(again), []);
    assert.deepEqual(againProblems, []);
    await context.close();
}));

test("a version rolled out while the game is being kept for offline play is not kept mixed with the old one; the next start gets the new one whole", () => withSiteCopy(async ({ work, live, served }) => {
    const nextSite = await nextBuild(site, join(work, "next"), "program");
    const next = versionOf(nextSite);
    const { context, page, problems } = await phone({ serving: served.url });
    // The next version comes out beside the old one's files (a host that keeps earlier versions'
    // hashed files) just as the old version's worker, installing, asks for the page it keeps.
    let rolledOut = false;
    await context.route((u) => u.href === served.url || u.href === served.url + "index.html", (route) => {
      if (!rolledOut) cpSync(nextSite, live, { recursive: true });
      rolledOut = true;
      return route.fallback();
    });
    const url = served.url + "?seed=7";
    await page.goto(url);
    await menuReady(page);
    await hook(page, "storeSet", "UserCash", 61);
    await waitFor("the next version to come out", async () => rolledOut, 30);
    await waitFor("the old version's worker to finish installing", () =>
      page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !r || !r.installing)));
    // No store holds a page of another version than its own.
    const pages = await page.evaluate(async () => {
      const found = [];
      for (const name of (await caches.keys()).filter((n) => n.startsWith("crosstown-"))) {
        const store = await caches.open(name);
        for (const file of ["./", "index.html"]) {
          const hit = await store.match(file);
          if (hit) found.push({ store: name, file, version: /"version":\s*"([^"]*)"/.exec(await hit.text())?.[1] });
        }
      }
      return found;
    });
    for (const p of pages) assert.equal(`crosstown-${p.version}`, p.store, `${p.store} keeps ${p.file} of its own version`);

    // The next start: the next version, whole, kept for the start after it, the progress kept.
    for (let start = 0; start < 2; ++start) {
      await page.goto(url);
      await menuReady(page);
      assert.equal(await page.evaluate(() => BUILD.version), next.version, "the page is the next version's");
      assert.deepEqual(await buildMarks(page), { program: "next" }, "the program is the next version's");
      assert.equal(await store(page, "UserCash"), 61, "the progress is kept");
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    }
    await expectWholeVersion(page, next, { program: "next" });
    assert.deepEqual(await errorLines(page), []);
    assert.deepEqual(problems, []);
    await context.close();
}));

test("on a slow phone (CPU 4x slower, slow 3G) a cold visit reaches the menu", async () => {
  const { context, page } = await phone();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 150, downloadThroughput: (1.6 * 1000 * 1000) / 8, uploadThroughput: (750 * 1000) / 8,
  });
  const seconds = await secondsToMenu(page, () => page.goto(origin + "?seed=7"), 240);
  figures.push(`web: CPU 4x + slow 3G, cold visit to the menu ${seconds.toFixed(1)} s`);
  await context.close();
});

for (const locks of [true, false])
test(`a second tab says the game is open elsewhere and writes nothing until it takes the game over (${locks ? "Web Locks" : "a page without Web Locks, as over plain http"})`, async () => {
  const { context, page: first } = await phone({ locks });
  await openMenu(first);
  const before = await storedItems(first);
  const second = await context.newPage();
  await second.goto(origin + "?seed=7");
  await second.waitForFunction(() => !document.getElementById("elsewhere").hidden, null, { timeout: 20000 });
  assert.match(await second.textContent("#elsewhere-text"), /^The game is open in another tab\.$/);
  await second.waitForTimeout(1500);
  assert.equal(await second.evaluate(() => typeof Module.crosstown), "undefined", "the game does not start in the second tab");
  assert.deepEqual(await storedItems(second), before, "the second tab has written nothing");

  // Taking over: the second tab plays from the stored progress; the first stops and writes no more.
  await second.bringToFront();
  await second.tap("#take-over");
  await menuReady(second);
  await first.waitForFunction(() => !document.getElementById("elsewhere").hidden, null, { timeout: 20000 });
  assert.match(await first.textContent("#elsewhere-text"), /^The game is now open in another tab\.$/);
  const held = await storedItems(second);
  await hook(first, "storeSet", "UserCash", 12345);
  assert.deepEqual(await storedItems(second), held, "the tab the game was taken from writes nothing");

  // And back: the first tab takes the game again, afresh from what the second stored.
  await hook(second, "storeSet", "UserCash", 55);
  await first.bringToFront();  // the player looks at the tab they tap in
  await first.tap("#take-over");
  await menuReady(first);
  await second.waitForFunction(() => !document.getElementById("elsewhere").hidden, null, { timeout: 20000 });
  assert.equal(await store(first, "UserCash"), 55);
  await context.close();
});

test("a damaged download says so, and a reload fetches the game afresh with the progress kept", async () => {
  const { context, page, problems } = await phone();
  await context.addInitScript(() => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    localStorage.setItem("crosstown/Diamond", "i:31");
  });
  // The data cut off halfway, as a broken connection or a full disk on the way might leave it.
  let cut = true;
  await page.route(/crosstown\.[0-9a-f]{12}\.data$/, async (route) => {
    if (!cut) return route.continue();
    const body = await (await route.fetch()).body();
    await route.fulfill({ status: 200, contentType: "application/octet-stream", body: body.subarray(0, body.length >> 1) });
  });
  await page.goto(origin + "?seed=7");
  await page.waitForFunction(() => !document.getElementById("failed").hidden, null, { timeout: 60000 });
  assert.match(await page.textContent("#failure"), /^The game's download is incomplete or damaged \(crosstown\.[0-9a-f]{12}\.data: \d+ bytes where there should be \d+\)\. Reload to fetch the game afresh; your progress is kept\.$/);
  assert.equal(await page.evaluate(() => typeof Module.calledRun), "undefined", "the damaged game is not started");
  cut = false;
  await page.tap("#reload");
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await menuReady(page);
  assert.equal(await store(page, "Diamond"), 31, "the progress is kept");
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test("on a tall phone screen the game fills every pixel, and a tap at the very bottom edge drives the bus", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await openMenu(page);
  await tap(page, MENU_PLAY);
  await shown(page, RUN_TAP);
  await page.waitForTimeout(500);
  // The strips where the layout would leave bars on a 390 x 844 screen: the 3D view fills them.
  const strips = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
    const g = canvas.getContext("2d");
    g.drawImage(image, 0, 0);
    const look = (y0, y1) => {
      const { data: px } = g.getImageData(0, y0, image.width, y1 - y0);
      let black = 0;
      const colours = new Set();
      for (let i = 0; i < px.length; i += 4) {
        if (px[i] + px[i + 1] + px[i + 2] < 24) ++black;
        colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      }
      return { black: black / (px.length / 4), colours: colours.size };
    };
    const bar = Math.floor(image.height * 0.08);  // the fitted layout leaves 75 of 844 px at each end
    return { top: look(0, bar), bottom: look(image.height - bar, image.height) };
  }, (await page.screenshot()).toString("base64"));
  for (const [where, strip] of Object.entries(strips)) {
    assert.ok(strip.black < 0.05, `the ${where} strip is drawn, not a black bar: ${JSON.stringify(strip)}`);
    assert.ok(strip.colours >= 8, `the ${where} strip shows the scene: ${JSON.stringify(strip)}`);
  }
  // The HUD keeps to the screen's top edge (the page's safe top is 0 here), not to the fitted
  // layout's, 75 px lower; a tap on the pause button where it is drawn pauses.
  await page.screenshot({ path: join(shots, "web-tall-run.png") });
  const bar = await element(page, RUN_TOP_BAR);
  assert.ok(Math.abs(bar.y - bar.height / 2) <= 2, `the HUD's top bar starts at the screen's top: ${JSON.stringify(bar)}`);
  const pause = await element(page, RUN_PAUSE);
  assert.ok(pause.y - pause.height / 2 < bar.y + bar.height / 2 + 60, `the pause button keeps near the top: ${JSON.stringify(pause)}`);
  await tap(page, RUN_PAUSE);
  await shown(page, PAUSE_DIALOG);
  await tap(page, PAUSE_RESUME);
  await waitFor("the pause dialog to close", async () => !(await element(page, PAUSE_DIALOG)).shown);
  // A tap 5 px from the screen's bottom edge, below the layout: the bus sets off and scores (or crashes).
  assert.equal((await element(page, RUN_SCORE)).text, "0");
  await page.touchscreen.tap(195, 839);
  await waitFor("the bus to reach its first waypoint or crash", async () =>
    Number((await element(page, RUN_SCORE)).text) >= 1 || (await element(page, REVIVE_NO)).shown || (await element(page, FAIL_RESTART)).shown, 20);
  await context.close();
});

test("on a phone held sideways every button is at least 44 px and a tap on it lands", async () => {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(origin + "?seed=7");
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
  await menuReady(page);
  // The daily chest greets a new player: held sideways its seven days stand in one row, all on the
  // screen with the close button, and the day's Take lands where it is drawn.
  const onScreen = (e) => e.x - e.width / 2 >= -1 && e.x + e.width / 2 <= 845 && e.y - e.height / 2 >= -1 && e.y + e.height / 2 <= 391;
  await shown(page, CHEST_CLOSE);
  const chest = "/Canvas/MenuDialogs/ChestDialog/Panel";
  const cards = [1, 2, 3, 4, 5, 6, 7].map((day) => `${chest}/Day${day}`);
  const buttons = [CHEST_CLOSE, ...cards.map((card, k) => `${card}/${k + 1}`)];  // the Take buttons, shown or not
  for (const path of [...cards, ...buttons]) {
    const e = await element(page, path);
    assert.ok(e && onScreen(e), `${path} is wholly on the screen: ${JSON.stringify(e)}`);
    if (buttons.includes(path)) assert.ok(Math.min(e.width, e.height) >= 44, `${path} is ${e.width} x ${e.height}`);
  }
  const days = await Promise.all([cards[0], cards[6]].map((card) => element(page, card)));
  assert.ok(Math.abs(days[0].y - days[1].y) < 1 && days[1].x - days[0].x > 6 * days[0].width, `the days stand in one row: ${JSON.stringify(days)}`);
  await page.screenshot({ path: join(shots, "web-landscape-chest.png") });
  const cash = Number((await element(page, MENU_CASH)).text);
  await tap(page, `${chest}/Day1/1`);
  await waitFor("the day's reward to be paid", async () => Number((await element(page, MENU_CASH)).text) > cash);
  for (const ok of ["/Canvas/MenuDialogs/Collected/Panel/Ok", CHEST_CLOSE]) {
    await page.waitForTimeout(300);
    if ((await element(page, ok))?.shown) await tap(page, ok);
  }
  await waitFor("the chest to close", async () => !(await element(page, CHEST_CLOSE)).shown);
  const small = [];
  for (const name of ["Video", "Chest", "Play", "GarageButton", "RoundButtons/Settings", "RoundButtons/Rate",
                      "RoundButtons/MoreApps", "RoundButtons/Quit"]) {
    const e = await element(page, `/Canvas/MainMenuButtons/${name}`);
    assert.ok(e?.shown, `${name} is in the menu`);
    if (Math.min(e.width, e.height) < 44) small.push(`${name} ${e.width.toFixed(1)} x ${e.height.toFixed(1)}`);
    assert.ok(e.x - e.width / 2 >= -1 && e.x + e.width / 2 <= 845 && e.y - e.height / 2 >= -1 && e.y + e.height / 2 <= 391,
              `${name} is wholly on the screen: ${JSON.stringify(e)}`);
  }
  assert.deepEqual(small, [], "menu buttons under 44 x 44 CSS px");
  await page.screenshot({ path: join(shots, "web-landscape-menu.png") });
  await tap(page, MENU_PLAY);
  await shown(page, RUN_TAP);
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, "web-landscape-run.png") });
  const pause = await element(page, RUN_PAUSE);
  assert.ok(Math.min(pause.width, pause.height) >= 44, `the pause button is ${pause.width} x ${pause.height}`);
  await tap(page, RUN_PAUSE);
  await shown(page, PAUSE_DIALOG);
  await context.close();
});

test("after a crash R switches the replay behind the dialog off, the choice outlasts a reload, and R turns it on again", async () => {
  const { context, page, problems } = await phone();
  await openMenu(page);
  assert.equal(await store(page, "replay"), null, "a new player has made no choice: the replay is on by default");
  await tap(page, MENU_PLAY);
  await shown(page, RUN_TAP);
  // Tap across the roads until the bus meets a car and a crash dialog comes up.
  const crashed = async () => (await element(page, REVIVE_NO)).shown || (await element(page, FAIL_RESTART)).shown;
  const end = Date.now() + 120000;
  while (!(await crashed())) {
    assert.ok(Date.now() < end, "the bus crashes within two minutes of tapping");
    await tap(page, RUN_TAP);
    await page.waitForTimeout(350);
  }
  // One press of R, as on a keyboard: one log line, one stored value.
  const pressR = async () => {
    const from = (await hook(page, "log", 0)).length;
    await page.keyboard.press("r");
    return waitFor("the replay switch's log line", async () => {
      const lines = (await hook(page, "log", from)).map((l) => l.text).filter((t) => t.startsWith("replay view"));
      return lines.length ? lines : undefined;
    }, 10);
  };
  assert.deepEqual(await pressR(), ["replay view off"]);
  assert.equal(await store(page, "replay"), 1);
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/replay")), "i:1");
  assert.ok(await crashed(), "the key leaves the crash dialog as it was");

  await page.reload();
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
  await menuReady(page);
  assert.equal(await store(page, "replay"), 1, "the choice is kept over the reload");
  // The game read the choice back: the next press turns the replay on rather than off again.
  assert.deepEqual(await pressR(), ["replay view on"]);
  assert.equal(await store(page, "replay"), 2);
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/replay")), "i:2");
  assert.deepEqual(await errorLines(page), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a page that cannot draw says so instead of loading", async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const requests = [];
  page.on("request", (r) => requests.push(r.url()));
  await page.goto(origin);
  await page.waitForFunction(() => !document.getElementById("failed").hidden, null, { timeout: 20000 });
  assert.match(await page.textContent("#failure"), /WebGL 2 is not available/);
  assert.ok(!requests.some((u) => u.endsWith(".data") || u.endsWith(".wasm")), "nothing large is downloaded");
  await context.close();
});
