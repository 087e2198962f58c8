// The browser build played in headless chromium as on a phone: a 360 x 640 portrait screen at
// twice the density (a 720 x 1280 canvas) with touch. The page loads, the loading screen gives
// way to the main menu, taps start a run and score, a reload keeps the cash and the best score,
// the browser's back opens the exit dialog and its Yes ends the game, links open in a new tab,
// and the progress store keeps types and bytes, leaves damaged items alone, and survives a
// browser that keeps nothing. State is read through the page's Module.crosstown hooks.
//
// Run by tests/web/run.sh: CROSSTOWN_SITE is the built site, CROSSTOWN_SHOTS where screenshots go.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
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

let server, origin, browser;
const figures = [];

before(async () => {
  // The site on a loopback port the system picks.
  server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", site], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  origin = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
    server.on("exit", (code) => reject(new Error(`the http server ended (${code}): ${seen}`)));
  });
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "chromium", headless: true, args });
});

after(async () => {
  await browser?.close();
  if (server && server.exitCode === null) {
    server.kill();
    await once(server, "exit");
  }
  for (const line of figures) console.log(line);
});

// A phone-shaped page. Nothing leaves this machine: every request but the site's is refused and
// recorded (links the game opens land there).
async function phone({ storage = true } = {}) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const refused = [];
  await context.route("**/*", (route) => {
    const url = route.request().url();
    if (url.startsWith(origin)) return route.continue();
    refused.push(url);
    return route.abort();
  });
  if (!storage)
    await context.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("The operation is insecure.", "SecurityError"); },
      });
    });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  return { context, page, refused, problems };
}

const hook = (page, name, ...args) => page.evaluate(([n, a]) => Module.crosstown[n](...a), [name, args]);
const element = (page, path) => hook(page, "element", path);
const store = (page, key) => hook(page, "store", key);
const audio = (page) =>
  page.evaluate(() => {
    const a = Module.crosstownAudio;
    return a && (a.blocks ? { state: a.context.state, blocks: a.blocks, peak: a.peak } : { state: a.context.state, blocks: 0 });
  });
const errorLines = async (page) => (await hook(page, "log", 0)).filter((l) => l.error).map((l) => l.text);

async function waitFor(what, check, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what} after ${seconds} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

const shown = (page, path) => waitFor(`${path} to show`, async () => (await element(page, path))?.shown);

// The main menu is there for the player once the start-up cover has gone.
const menuReady = (page) =>
  waitFor("the main menu", async () => (await element(page, MENU_PLAY))?.shown && !(await element(page, START_COVER)).shown, 90);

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

// The 3D scene's resolution, in percent of the screen's, as the page last set it.
async function sceneScale(page) {
  const lines = (await hook(page, "log", 0)).map((l) => /3D scene is drawn at (\d+)%/.exec(l.text)).filter(Boolean);
  return lines.length ? Number(lines[lines.length - 1][1]) : 100;
}

let player;  // the page kept from the first test to the reload and the back key

test("the page loads, the loading screen gives way to the main menu", async () => {
  player = await phone();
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
  await tap(page, MENU_PLAY);
  await shown(page, RUN_TAP);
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
  assert.ok(sawScore, "the score went up during the run");
  assert.ok(best >= 1, `the best score is the run's score, got ${best}`);
  assert.equal(await store(page, "UserCash"), best, "the run's score is paid as cash to a new player");
  assert.equal(await page.evaluate(() => localStorage.getItem("crosstown/BestScore")), `i:${best}`);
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
  await tap(page, "/Canvas/MainMenuButtons/Settings");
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

  // A browser whose storage is full refuses the write: the game hears of it and the old value stays.
  const refusal = await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    try { return Module.crosstown.storeSet("Count2", 9); } finally { Storage.prototype.setItem = setItem; }
  });
  assert.match(refusal.error, /could not store "Count2" in the browser's storage: The quota has been exceeded/);
  assert.equal(await store(page, "Count2"), "seven");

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

test("a browser that keeps nothing still plays, and the player is told progress is not kept", async () => {
  const { context, page } = await phone({ storage: false });
  await openMenu(page);
  const notice = await page.evaluate(() => !document.getElementById("notice").hidden && document.getElementById("notice-text").textContent);
  assert.match(notice, /the browser keeps no progress for this page: The operation is insecure\. Your progress lasts only until this page closes\./);
  assert.equal(await hook(page, "storeSet", "UserCash", 30), 30, "progress is kept for the visit");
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
