// The browser build in Debian's Chromium, driven by playwright-core, the
// site served from loopback by a plain static file server (python3 -m
// http.server). Each check plays the real game in the page; where the game's
// own timing does not matter, the page's canvas is held to the headless
// host's pictures of the same moment, pixel for pixel.
//
//   node browser-test.mjs --site DIR/site --host HOST_DIR --work DIR/browser-test
//
// It prints one line per check and "N passed, N failed" at the end, leaves
// its screenshots and figures in WORK, and exits 1 when a check failed.
import { spawn, spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), [])
);
const SITE = path.resolve(args.site);
const HOST = path.resolve(args.host);
const WORK = path.resolve(args.work);
const require = createRequire(path.join(WORK, "node_modules") + "/");
const { chromium } = require("playwright-core");

const NATIVE = path.join(HOST, "data", "fernhill");
const AUTOPLAY = path.join(HOST, "tools", "autoplay", "autoplay");
const CHROMIUM = ["chromium", "chromium-browser"].map(which).find(Boolean);
const SERVED = path.join(WORK, "served");
const SHOTS = path.join(WORK, "screenshots");

function which(name) {
  const r = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
  return r.status === 0 ? r.stdout.trim() : null;
}

// ---- Checks -------------------------------------------------------------------

let passed = 0;
let failed = 0;
const figures = [];

// FERNHILL_WEB_TEST_ONLY=WORDS runs only the checks whose names hold them.
const ONLY = process.env.FERNHILL_WEB_TEST_ONLY;

async function check(name, body) {
  if (ONLY && !name.includes(ONLY)) return;
  const t = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok     ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAILED ${name}: ${e.message}`);
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// ---- The headless host: the same scripts natively ---------------------------------

// A program directory of links to the built data files, with an optional save file.
function programDir(name, save) {
  const dir = path.join(WORK, "native", name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, "out"), { recursive: true });
  const data = path.join(HOST, "data");
  for (const line of fs.readFileSync(path.join(data, "fernhill.manifest"), "utf8").split("\n")) {
    const file = line.split("  ")[1];
    if (file) fs.symlinkSync(path.join(data, file), path.join(dir, file));
  }
  if (save) fs.writeFileSync(path.join(dir, "fernhillgolf"), save);
  return dir;
}

// Runs the script natively; the pictures are served under ref/NAME/.
function runNative(name, device, script, save) {
  const dir = programDir(name, save);
  fs.writeFileSync(path.join(dir, "script.txt"), script);
  const t = process.hrtime.bigint();
  const r = spawnSync(NATIVE, ["--headless", "--device", device, "--program-dir", dir, "--script", path.join(dir, "script.txt"), "--out", path.join(dir, "out")], { encoding: "utf8" });
  const ms = Number(process.hrtime.bigint() - t) / 1e6;
  if (r.status !== 0) throw new Error(`the headless host ended with ${r.status}: ${r.stderr}`);
  const ref = path.join(SERVED, "ref", name);
  fs.mkdirSync(ref, { recursive: true });
  for (const f of fs.readdirSync(path.join(dir, "out"))) fs.copyFileSync(path.join(dir, "out", f), path.join(ref, f));
  const saved = path.join(dir, "fernhillgolf");
  return { ms, save: fs.existsSync(saved) ? fs.readFileSync(saved) : null, shots: fs.readdirSync(ref).map((f) => f.replace(/\.png$/, "")) };
}

// ---- The site on loopback ----------------------------------------------------------

let server = null;
let base = null;

async function serve() {
  server = spawn("python3", ["-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", SERVED], { stdio: ["ignore", "pipe", "pipe"] });
  const port = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error("the file server did not start")), 10000);
    const read = (d) => {
      seen += d;
      const m = seen.match(/port (\d+)/);
      if (m) clearTimeout(timer), resolve(m[1]);
    };
    server.stdout.on("data", read);
    server.stderr.on("data", read);
  });
  base = `http://127.0.0.1:${port}`;
}

function stopServing() {
  if (server) server.kill();
  server = null;
}

// ---- The browser --------------------------------------------------------------------

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

async function browserContext(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "fernhill-chromium-"));
  const flags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, headless: true, args: flags, ...DESKTOP, ...options });
  context.profileDir = profile;
  return context;
}

async function closeContext(context) {
  await context.close();
  fs.rmSync(context.profileDir, { recursive: true, force: true });
}

async function openPage(context, query, init) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.console = [];
  page.on("console", (m) => page.console.push(m.text()));
  if (init) await page.addInitScript(init);
  const t = Date.now();
  await page.goto(`${base}/index.html${query ? "?" + query : ""}`);
  page.openedAt = t;
  return page;
}

// A scripted run in the page: it ends when the script's window closes.
async function runScripted(context, query, timeoutMs = 60000) {
  const page = await openPage(context, query);
  await page.waitForFunction(() => window.fernhill && window.fernhill.exited, null, { timeout: timeoutMs, polling: 50 });
  const result = await page.evaluate(() => ({ code: window.fernhill.exitCode, shots: Object.keys(window.fernhill.shots), error: window.fernhill.lastError, busyMs: window.fernhill.busyMs }));
  result.ms = Date.now() - page.openedAt;
  result.page = page;
  return result;
}

// Compares the page's pictures with the headless host's of the same names:
// the number of differing pixels per picture.
async function compareShots(page, refDir, names) {
  return page.evaluate(
    async ({ refDir, names }) => {
      const out = {};
      for (const name of names) {
        const shot = window.fernhill.shots[name];
        if (!shot) {
          out[name] = "missing in the page";
          continue;
        }
        const bitmap = await createImageBitmap(await (await fetch(`${refDir}/${name}.png`)).blob());
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const ctx = c.getContext("2d");
        ctx.drawImage(bitmap, 0, 0);
        const ref = ctx.getImageData(0, 0, bitmap.width, bitmap.height);
        if (ref.width !== shot.width || ref.height !== shot.height) {
          out[name] = `size ${shot.width} x ${shot.height}, not ${ref.width} x ${ref.height}`;
          continue;
        }
        let differ = 0;
        for (let i = 0; i < ref.data.length; i += 4)
          if (ref.data[i] !== shot.data[i] || ref.data[i + 1] !== shot.data[i + 1] || ref.data[i + 2] !== shot.data[i + 2]) differ++;
        out[name] = differ;
      }
      return out;
    },
    { refDir, names }
  );
}

// Waits until a rectangle of the live canvas equals the same rectangle of
// a headless picture (the parts of a screen that real timing leaves alone).
async function waitForRegion(page, ref, region, timeoutMs = 20000) {
  try {
    await waitForRegionOrThrow(page, ref, region, timeoutMs);
  } catch (e) {
    const shot = path.join(SHOTS, `failed-${ref.replace(/[^a-z0-9]+/gi, "-")}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    throw new Error(`the canvas never showed ${region} of ${ref} (the page: ${shot})`);
  }
}

async function waitForRegionOrThrow(page, ref, region, timeoutMs) {
  await loadRef(page, ref);
  await page.waitForFunction(({ ref, region }) => window.fernhillRegionShows(ref, region), { ref, region }, { timeout: timeoutMs, polling: 50 });
}

// Whether a rectangle of the live canvas shows that of a headless picture now.
async function regionShows(page, ref, region) {
  await loadRef(page, ref);
  return page.evaluate(({ ref, region }) => window.fernhillRegionShows(ref, region), { ref, region });
}

// Loads a headless picture into the page, with the comparison of a
// rectangle of the canvas with it.
async function loadRef(page, ref) {
  await page.evaluate(async (ref) => {
    if (!window.fernhillRefs) window.fernhillRefs = {};
    window.fernhillRegionShows = (ref, [x0, y0, x1, y1]) => {
      const canvas = document.getElementById("canvas");
      const want = window.fernhillRefs[ref];
      if (canvas.width !== want.width || canvas.height !== want.height) return false;
      const have = canvas.getContext("2d").getImageData(x0, y0, x1 - x0, y1 - y0).data;
      for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++) {
          const i = (y * want.width + x) * 4;
          const j = ((y - y0) * (x1 - x0) + (x - x0)) * 4;
          if (want.data[i] !== have[j] || want.data[i + 1] !== have[j + 1] || want.data[i + 2] !== have[j + 2]) return false;
        }
      return true;
    };
    if (window.fernhillRefs[ref]) return;
    const bitmap = await createImageBitmap(await (await fetch(ref)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    c.getContext("2d").drawImage(bitmap, 0, 0);
    window.fernhillRefs[ref] = c.getContext("2d").getImageData(0, 0, bitmap.width, bitmap.height);
  }, ref);
}

// A hash of what the canvas shows now (window.fernhillCanvasHash() in the
// page, for waiting on a change there).
async function canvasHash(page) {
  return page.evaluate(() => {
    window.fernhillCanvasHash = () => {
      const c = document.getElementById("canvas");
      const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      let h = 0x811c9dc5;
      for (let i = 0; i < data.length; i++) h = Math.imul(h ^ data[i], 0x01000193) >>> 0;
      return `${c.width}x${c.height}:${h}`;
    };
    return window.fernhillCanvasHash();
  });
}

// Where a device pixel of the canvas lies on the page.
async function pagePoint(page, x, y) {
  return page.evaluate(
    ({ x, y }) => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { x: r.left + ((x + 0.5) * r.width) / c.width, y: r.top + ((y + 0.5) * r.height) / c.height };
    },
    { x, y }
  );
}

async function tapScreen(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Where the canvas and the keypad lie on the page, in device pixels of the
// display, and the page's zoom.
async function screenOnPage(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const screen = box(document.getElementById("canvas"));
    const keypad = box(document.getElementById("keypad"));
    const ratio = window.devicePixelRatio;
    return {
      zoom: window.fernhill.zoom,
      screen,
      keypad,
      pixelsWide: Math.round((screen.right - screen.left) * ratio),
      pixelsHigh: Math.round((screen.bottom - screen.top) * ratio),
      inside: screen.left >= 0 && screen.top >= 0 && screen.right <= innerWidth && screen.bottom <= innerHeight,
      overKeypad: screen.left < keypad.right && keypad.left < screen.right && screen.top < keypad.bottom && keypad.top < screen.bottom,
    };
  });
}

async function readTrace(page) {
  return page.evaluate(() => new TextDecoder().decode(Module.FS.readFile("/trace.txt")).trim().split("\n"));
}

// Waits until the input trace, from its line `from` on, holds the line.
async function waitForTrace(page, from, line, timeoutMs = 10000) {
  try {
    await page.waitForFunction(
      ({ from, line }) => new TextDecoder().decode(Module.FS.readFile("/trace.txt")).trim().split("\n").slice(from).includes(line),
      { from, line },
      { timeout: timeoutMs, polling: 20 }
    );
  } catch (e) {
    throw new Error(`the trace never said "${line}": ${(await readTrace(page)).slice(from).join(", ")}`);
  }
  return (await readTrace(page)).slice(from);
}

async function storedSave(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("fernhill-golf", 1);
        open.onsuccess = () => {
          const get = open.result.transaction("files").objectStore("files").get("fernhillgolf");
          get.onsuccess = () => resolve(get.result ? Array.from(new Uint8Array(get.result)) : null);
          get.onerror = () => reject(get.error);
        };
        open.onerror = () => reject(open.error);
      })
  );
}

async function storeSave(page, bytes) {
  await page.evaluate(
    (bytes) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("fernhill-golf", 1);
        open.onupgradeneeded = () => open.result.createObjectStore("files");
        open.onsuccess = () => {
          const tx = open.result.transaction("files", "readwrite");
          tx.objectStore("files").put(new Uint8Array(bytes), "fernhillgolf");
          tx.oncomplete = () => (open.result.close(), resolve());
          tx.onerror = () => reject(tx.error);
        };
        open.onerror = () => reject(open.error);
      }),
    bytes
  );
}

// The settings file as the browser keeps it and as the program wrote it in
// the page's file system, each as text of one character a byte.
const SETTINGS_KEY = "fernhill-golf.settings";
const SETTINGS_FILE = "/config/fernhill/settings.ini";

async function settingsKept(page) {
  return page.evaluate(
    ({ key, file }) => ({
      stored: localStorage.getItem(key),
      written: Module.FS.analyzePath(file).exists ? Array.from(Module.FS.readFile(file), (b) => String.fromCharCode(b)).join("") : null,
    }),
    { key: SETTINGS_KEY, file: SETTINGS_FILE }
  );
}

async function storeSettings(context, text) {
  const page = await context.newPage();
  await page.goto(`${base}/manifest.webmanifest`);
  await page.evaluate(({ key, text }) => localStorage.setItem(key, text), { key: SETTINGS_KEY, text });
  await page.close();
}

// Steps the volume by the window's keys and waits for the page's title to
// show the volume then.
async function stepVolume(page, key, percent) {
  await page.keyboard.press(key);
  try {
    await page.waitForFunction((want) => document.title.endsWith(want), ` - volume ${percent} %`, { timeout: 5000, polling: 20 });
  } catch (e) {
    throw new Error(`after ${key} the title says "${await page.title()}", not volume ${percent} %`);
  }
}

// A gamepad of the browser's standard mapping, as the Gamepad API shows
// one (an init script: there is no real pad in headless Chromium). Each
// navigator.getGamepads() gives a snapshot, as a browser's does; plugIn()
// lists the pad and says so with a "gamepadconnected" event; a tap holds a
// button or a stick's axis for the next snapshot only, a quick press
// between two of the program's samples.
function fakeGamepad() {
  const buttons = new Array(17).fill(0);
  const axes = [0, 0, 0, 0];
  let connected = false;
  let stamp = 1;
  let release = null;
  const snapshot = () => ({
    id: "Fernhill test pad (STANDARD GAMEPAD)",
    index: 0,
    connected: true,
    mapping: "standard",
    timestamp: stamp,
    axes: axes.slice(),
    buttons: buttons.map((v) => ({ pressed: v > 0, touched: v > 0, value: v })),
  });
  navigator.getGamepads = () => {
    const pads = [connected ? snapshot() : null, null, null, null];
    if (release) {
      release();
      release = null;
      stamp++;
    }
    return pads;
  };
  window.fernhillTestPad = {
    plugIn() {
      connected = true;
      const e = new Event("gamepadconnected");
      Object.defineProperty(e, "gamepad", { value: snapshot() });
      window.dispatchEvent(e);
    },
    tap({ button, axis, value }) {
      if (button !== undefined) {
        buttons[button] = 1;
        release = () => (buttons[button] = 0);
      } else {
        axes[axis] = value;
        release = () => (axes[axis] = 0);
      }
      stamp++;
    },
  };
}

// Taps an input of the fake pad and waits for the trace to show the last of
// the lines it should give; returns the lines it gave.
async function padTap(page, input, lines) {
  const from = (await readTrace(page)).length;
  await page.evaluate((input) => window.fernhillTestPad.tap(input), input);
  await waitForTrace(page, from, lines[lines.length - 1]);
  return (await readTrace(page)).slice(from);
}

// The page hidden or shown as a browser does it when another tab comes to
// the front or a phone switches to another app (headless Chromium keeps
// every page visible): document.hidden and visibilityState say so, and a
// "visibilitychange" event goes to the document.
async function setPageHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// ---- What the checks play -----------------------------------------------------------

// The rectangles of the heads-up display's first lines ("Hole 1", "Par 4 - 1")
// and of the main menu's first buttons, per device.
const LAYOUT = {
  pocketpc: { hole: [0, 1, 60, 12], par: [0, 13, 60, 25], menu: [20, 80, 220, 140] },
  smartphone: { hole: [0, 27, 60, 38], par: [0, 39, 60, 51], menu: [60, 100, 116, 128] },
  motoq: { hole: [0, 1, 60, 12], par: [0, 13, 60, 25], menu: [100, 70, 220, 100] },
};

const SCRIPTS = {
  // The title and menus, a course by the pen, the first tee, the aim turned.
  pocketpc:
    "2500 shot menu\n4100 tap 120 92\n5000 shot course\n5100 tap 120 92\n9000 shot hole\n" +
    "9100 down left\n9600 up left\n10000 shot turned\n10100 tap 16 300\n11000 shot map\n",
  // The same by the keys.
  keys:
    "2500 shot menu\n2600 key enter\n3500 shot course\n3600 key enter\n8000 shot hole\n" +
    "8100 down left\n8600 up left\n9000 shot turned\n9100 key 7\n10000 shot map\n",
};

// The main menu, the course menu, the selection one down, back.
const MENUS = "2500 shot menu\n2600 key enter\n3500 shot course\n3600 key down\n4000 shot course-down\n4100 key back\n5000 shot back\n";
const RESUME = "2500 shot menu\n2600 char R\n8000 shot hole\n8100 close\n";
const TOUCH_STROKE = "4100 tap 120 92\n5100 tap 120 92\n9000 shot hole\n9100 tap 225 300\n9700 tap 225 300\n30000 shot after\n";
const KEY_STROKE = "2500 shot menu\n2600 key enter\n3600 key enter\n8000 shot hole\n8100 key enter\n8700 key enter\n30000 shot after\n";

// ---- Main ------------------------------------------------------------------------------

async function main() {
  expect(CHROMIUM, "no chromium on PATH");
  fs.rmSync(SERVED, { recursive: true, force: true });
  fs.mkdirSync(path.join(SERVED, "scripts"), { recursive: true });
  fs.mkdirSync(SHOTS, { recursive: true });
  fs.cpSync(SITE, SERVED, { recursive: true, dereference: true });
  await serve();

  // The pictures of the headless host, and its figures of the aim's turn.
  const native = {};
  native.pocketpc = runNative("pocketpc", "pocketpc", SCRIPTS.pocketpc);
  native.smartphone = runNative("smartphone", "smartphone", SCRIPTS.keys);
  native.motoq = runNative("motoq", "motoq", SCRIPTS.keys);
  fs.writeFileSync(path.join(SERVED, "scripts", "keys.txt"), SCRIPTS.keys);
  native.touchStroke = runNative("touch-stroke", "pocketpc", TOUCH_STROKE);
  native.smartphoneStroke = runNative("smartphone-stroke", "smartphone", KEY_STROKE);
  native.motoqStroke = runNative("motoq-stroke", "motoq", KEY_STROKE);
  native.menus = runNative("menus", "pocketpc", MENUS);

  await check("a scripted run on the virtual clock gives the headless host's pictures, pixel for pixel, on three devices", async () => {
    const context = await browserContext();
    try {
      for (const device of ["pocketpc", "smartphone", "motoq"]) {
        // The Pocket PC's script in the address, the others' from a file.
        const query = device === "pocketpc" ? `device=${device}&input=${encodeURIComponent(SCRIPTS.pocketpc)}` : `device=${device}&script=scripts/keys.txt`;
        const run = await runScripted(context, query);
        expect(run.code === 0, `${device}: the run ended with ${run.code} ${run.error}`);
        const names = native[device].shots;
        expect(names.length === 5, `${device}: the headless host took ${names.length} pictures`);
        const differ = await compareShots(run.page, `ref/${device}`, names);
        for (const name of names) expect(differ[name] === 0, `${device} ${name}: ${differ[name]} pixels differ (the page took ${run.shots})`);
        await run.page.close();
      }
    } finally {
      await closeContext(context);
    }
  });

  await check("the frame time of an aiming turn, in the page and natively", async () => {
    // Each press of the left key turns the aim one step and redraws the
    // view; one every three frames.
    const upToTee = "4100 tap 120 92\n5100 tap 120 92\n9000 shot tee\n";
    const frames = 600;
    const base = upToTee + `${9100 + frames * 48} close\n`;
    let turn = upToTee;
    for (let i = 0; i < frames; i++) turn += `${9100 + i * 48} key left\n`;
    turn += `${9100 + frames * 48} close\n`;
    const nativeBase = Math.min(...[0, 1, 2].map(() => runNative("aim-base", "pocketpc", base).ms));
    const nativeTurn = Math.min(...[0, 1, 2].map(() => runNative("aim-turn", "pocketpc", turn).ms));
    const context = await browserContext();
    try {
      const pageMs = async (script) => {
        let best = Infinity;
        for (let i = 0; i < 3; i++) {
          const run = await runScripted(context, `input=${encodeURIComponent(script)}`);
          expect(run.code === 0, `the run ended with ${run.code}`);
          best = Math.min(best, run.busyMs);
          await run.page.close();
        }
        return best;
      };
      const pageBase = await pageMs(base);
      const pageTurn = await pageMs(turn);
      const perFrame = (a, b) => (b - a) / frames;
      figures.push(`an aiming turn: ${perFrame(pageBase, pageTurn).toFixed(2)} ms a frame in the page, ${perFrame(nativeBase, nativeTurn).toFixed(2)} ms natively (${frames} turns of the aim, each redrawing the view; best of three runs on the virtual clock, less a run without the turns)`);
      expect(pageTurn > pageBase, "the turn took no time in the page");
    } finally {
      await closeContext(context);
    }
  });

  await check("on a phone: the page loads, the main menu appears, a touch starts a round and plays a stroke; one finger is the pen; sound starts with the first touch", async () => {
    const context = await browserContext(PHONE);
    try {
      // Headless Chromium lets a page's sound start without a gesture; here
      // it is held from the start, as a browser holds it until the first
      // touch: the title's music goes to a sound that does not run.
      const page = await openPage(context, "device=pocketpc&trace=1", () => {
        const Running = window.AudioContext;
        window.AudioContext = class extends Running {
          constructor(...options) {
            super(...options);
            this.suspend();
          }
        };
      });
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      figures.push(`page load to the main menu: ${Date.now() - page.openedAt} ms (headless Chromium, loopback, a fresh profile)`);
      await page.screenshot({ path: path.join(SHOTS, "phone-pocketpc-menu.png") });
      expect(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "suspended"), "the sound ran before the first touch");
      await tapScreen(page, 120, 92);
      await waitForRegion(page, "ref/pocketpc/course.png", [20, 80, 220, 106]);
      await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running", null, { timeout: 5000 });
      const t0 = await page.evaluate(() => Module.SDL2.audioContext.currentTime);
      await page.waitForTimeout(300);
      const t1 = await page.evaluate(() => Module.SDL2.audioContext.currentTime);
      expect(t1 > t0, "the sound's clock stands still");
      await tapScreen(page, 120, 92);
      await waitForRegion(page, "ref/touch-stroke/hole.png", LAYOUT.pocketpc.par);
      await page.screenshot({ path: path.join(SHOTS, "phone-pocketpc-tee.png") });
      // The music held before the touch did not switch the sound off: the
      // menu said "Sound: on" (the headless host's), and the round's save
      // keeps it on.
      const saved = await storedSave(page);
      expect(saved && saved.length === 40 && (saved[4] & 1) === 0, `the save after the course's choice: ${saved}`);
      // A second finger while the first is down is no second pen, and
      // nothing stays pressed when both lift.
      const cdp = await context.newCDPSession(page);
      const a = await pagePoint(page, 60, 150);
      const b = await pagePoint(page, 180, 150);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: a.x, y: a.y, id: 1 }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: a.x, y: a.y, id: 1 }, { x: b.x, y: b.y, id: 2 }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: a.x, y: a.y, id: 1 }, { x: b.x + 20, y: b.y, id: 2 }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ x: a.x, y: a.y, id: 1 }] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await page.waitForTimeout(300);
      // The swing by the pen: the meter starts and stops.
      await tapScreen(page, 225, 300);
      await page.waitForTimeout(600);
      await tapScreen(page, 225, 300);
      await waitForRegion(page, "ref/touch-stroke/after.png", LAYOUT.pocketpc.par, 40000);
      await page.screenshot({ path: path.join(SHOTS, "phone-pocketpc-after-stroke.png") });
      const pens = (await readTrace(page)).filter((l) => l.startsWith("pen down") || l.startsWith("pen up"));
      const kinds = pens.map((l) => l.split(" ").slice(0, 2).join(" "));
      expect(kinds.length === 10, `the pen went down and up ${kinds.length / 2} times for five touches: ${pens.join(", ")}`);
      for (let i = 0; i < kinds.length; i += 2) expect(kinds[i] === "pen down" && kinds[i + 1] === "pen up", `the pen's order: ${pens.join(", ")}`);
      expect(page.errors.length === 0, `page errors: ${page.errors.join("; ")}`);
    } finally {
      await closeContext(context);
    }
  });

  for (const device of ["smartphone", "motoq"]) {
    await check(`${device}: the keys start a round and play a stroke`, async () => {
      const context = await browserContext();
      try {
        const page = await openPage(context, `device=${device}`);
        await waitForRegion(page, `ref/${device}-stroke/menu.png`, LAYOUT[device].menu);
        await page.screenshot({ path: path.join(SHOTS, `desktop-${device}-menu.png`) });
        await page.keyboard.press("Enter");
        await page.waitForTimeout(1000);
        await page.keyboard.press("Enter");
        await waitForRegion(page, `ref/${device}-stroke/hole.png`, LAYOUT[device].par);
        await page.keyboard.press("Enter");
        await page.waitForTimeout(600);
        await page.keyboard.press("Enter");
        await waitForRegion(page, `ref/${device}-stroke/after.png`, LAYOUT[device].par, 40000);
        await page.screenshot({ path: path.join(SHOTS, `desktop-${device}-after-stroke.png`) });
      } finally {
        await closeContext(context);
      }
    });
  }

  await check("smartphone on a phone: the on-screen keypad plays by touch", async () => {
    const context = await browserContext(PHONE);
    try {
      const page = await openPage(context, "device=smartphone");
      expect(await page.isVisible("#keypad"), "no keypad on the smartphone");
      await waitForRegion(page, "ref/smartphone-stroke/menu.png", LAYOUT.smartphone.menu);
      await page.screenshot({ path: path.join(SHOTS, "phone-smartphone-menu.png") });
      const ok = await page.locator('#keypad button[data-name="select"]').boundingBox();
      await page.touchscreen.tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
      await waitForRegion(page, "ref/smartphone/course.png", [60, 100, 116, 128]);
      await page.touchscreen.tap(ok.x + ok.width / 2, ok.y + ok.height / 2);
      await waitForRegion(page, "ref/smartphone-stroke/hole.png", LAYOUT.smartphone.par);
      await page.screenshot({ path: path.join(SHOTS, "phone-smartphone-tee.png") });
      const upright = await screenOnPage(page);
      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForFunction(() => document.getElementById("stage").classList.contains("beside"), null, { timeout: 5000 });
      await page.screenshot({ path: path.join(SHOTS, "phone-smartphone-turned.png") });
      const turned = await screenOnPage(page);
      // Both ways, the screen is a whole number of device pixels a pixel,
      // on the page and beside or under the keypad, never over it.
      for (const [how, at] of [["upright", upright], ["turned", turned]]) {
        expect(Number.isInteger(at.zoom) && at.zoom >= 1, `${how}: the zoom is ${at.zoom}`);
        expect(at.pixelsWide === 176 * at.zoom && at.pixelsHigh === 220 * at.zoom, `${how}: ${at.pixelsWide} x ${at.pixelsHigh} pixels at zoom ${at.zoom}`);
        expect(at.inside && !at.overKeypad, `${how}: the screen ${JSON.stringify(at.screen)}, the keypad ${JSON.stringify(at.keypad)}`);
      }
      expect(turned.keypad.left >= turned.screen.right, "turned, the keypad is not beside the screen");
      expect(upright.keypad.top >= upright.screen.bottom, "upright, the keypad is not under the screen");
    } finally {
      await closeContext(context);
    }
  });

  await check("gamepad: a pad of the browser's standard mapping plays as on the desktop: A, the d-pad and B in the menus, every input of the table in the trace", async () => {
    const context = await browserContext();
    try {
      const page = await openPage(context, "device=pocketpc&trace=1", fakeGamepad);
      await waitForRegion(page, "ref/menus/menu.png", LAYOUT.pocketpc.menu);
      const from = (await readTrace(page)).length;
      await page.evaluate(() => window.fernhillTestPad.plugIn());
      await waitForTrace(page, from, "gamepad connected: Standard Gamepad");
      const key = (code) => [`key ${code} down`, `key ${code} up`];
      // A chooses "New Game", down the second course, B backs out to the
      // main menu: the canvas shows what the headless host's keys give.
      const menus = [
        [{ button: 0 }, key("0x0d"), "course"],
        [{ button: 13 }, key("0x28"), "course-down"],
        [{ button: 1 }, key("0x08"), "back"],
      ];
      for (const [input, lines, shot] of menus) {
        const seen = await padTap(page, input, lines);
        expect(seen.join(", ") === lines.join(", "), `button ${input.button}: ${seen.join(", ")}`);
        await waitForRegion(page, `ref/menus/${shot}.png`, [20, 80, 220, 132]);
      }
      // The rest of the table. The main menu takes none of it as a choice
      // but Start, the second soft key, which goes on to the hole: last.
      const table = [
        [{ button: 6 }, ["volume 90"], "left trigger"],
        [{ button: 7 }, ["volume 100"], "right trigger"],
        [{ button: 2 }, key("0x31"), "X"],
        [{ button: 3 }, key("0x37"), "Y"],
        [{ button: 4 }, key("0x33"), "left shoulder"],
        [{ button: 5 }, key("0x31"), "right shoulder"],
        [{ axis: 0, value: -1 }, key("0x25"), "stick left"],
        [{ axis: 0, value: 1 }, key("0x27"), "stick right"],
        [{ axis: 1, value: -1 }, key("0x26"), "stick up"],
        [{ axis: 1, value: 1 }, key("0x28"), "stick down"],
        [{ button: 14 }, key("0x25"), "d-pad left"],
        [{ button: 15 }, key("0x27"), "d-pad right"],
        [{ button: 12 }, key("0x26"), "d-pad up"],
        // The system keeps a soft key's press, as the keyboard's F2 shows.
        [{ button: 9 }, ["key 0x71 down (not the program's)", "key 0x71 up"], "Start"],
      ];
      for (const [input, lines, name] of table) {
        const seen = await padTap(page, input, lines);
        expect(seen.join(", ") === lines.join(", "), `${name}: ${seen.join(", ")}, not ${lines.join(", ")}`);
      }
      expect(page.errors.length === 0, `page errors: ${page.errors.join("; ")}`);
    } finally {
      await closeContext(context);
    }
  });

  await check("hidden or unfocused: the page tells the device, a ball in flight stands still and goes on where it was", async () => {
    const context = await browserContext();
    try {
      const page = await openPage(context, "device=pocketpc&trace=1");
      // Playwright gives every page the focus; this one loses it for real
      // when another page comes to the front.
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setFocusEmulationEnabled", { enabled: false });
      const other = await context.newPage();
      await page.bringToFront();
      await page.waitForFunction(() => document.hasFocus(), null, { timeout: 5000 });
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await page.keyboard.press("Enter");
      await page.waitForTimeout(1000);
      await page.keyboard.press("Enter");
      await waitForRegion(page, "ref/touch-stroke/hole.png", LAYOUT.pocketpc.par);
      // The swing meter, the stroke; the ball flies some 2.5 s of the
      // game's time after it (the headless host's frames), and rests some
      // 7 s after it, never sooner in real time.
      await page.keyboard.press("Enter");
      await page.waitForTimeout(600);
      await page.keyboard.press("Enter");
      await page.waitForTimeout(3000);
      const ways = [
        { how: "another page in front", away: () => other.bringToFront(), back: () => page.bringToFront() },
        { how: "hidden", away: () => setPageHidden(page, true), back: () => setPageHidden(page, false) },
      ];
      for (const way of ways) {
        const moving = await canvasHash(page);
        await page.waitForFunction((h) => window.fernhillCanvasHash() !== h, moving, { timeout: 2000, polling: 20 }).catch(() => {
          throw new Error(`${way.how}: the game stood still before`);
        });
        expect(!(await regionShows(page, "ref/touch-stroke/after.png", LAYOUT.pocketpc.par)), `${way.how}: the ball was at rest before`);
        const mark = (await readTrace(page)).length;
        await way.away();
        await waitForTrace(page, mark, "pause 1");
        await page.waitForTimeout(300);
        const first = await canvasHash(page);
        await page.waitForTimeout(1500);
        const second = await canvasHash(page);
        expect(first === second, `${way.how}: the game went on`);
        expect(!(await regionShows(page, "ref/touch-stroke/after.png", LAYOUT.pocketpc.par)), `${way.how}: the ball came to rest`);
        await way.back();
        const lines = await waitForTrace(page, mark, "pause 0");
        expect(lines.join(", ") === "activate 0, pause 1, activate 1, pause 0", `${way.how}: the trace says ${lines.join(", ")}`);
        await page.waitForFunction((h) => window.fernhillCanvasHash() !== h, second, { timeout: 5000, polling: 20 }).catch(() => {
          throw new Error(`${way.how}: the game did not go on`);
        });
      }
      // The ball comes to rest and the stroke is counted.
      await waitForRegion(page, "ref/touch-stroke/after.png", LAYOUT.pocketpc.par, 40000);
      await page.screenshot({ path: path.join(SHOTS, "desktop-pocketpc-after-pauses.png") });
      expect(page.errors.length === 0, `page errors: ${page.errors.join("; ")}`);
    } finally {
      await closeContext(context);
    }
  });

  // A hole played through to the cup by the autoplayer's keys: its save file.
  const holeScript = path.join(WORK, "hole1.txt");
  const auto = spawnSync(AUTOPLAY, ["--data", path.join(HOST, "data"), "--holes", "1", "--record-script", holeScript], { encoding: "utf8" });
  expect(auto.status === 0, `autoplay: ${auto.stderr}`);
  fs.copyFileSync(holeScript, path.join(SERVED, "scripts", "hole1.txt"));
  native.hole = runNative("hole1", "pocketpc", fs.readFileSync(holeScript, "utf8"));
  native.resume = runNative("resume", "pocketpc", RESUME, native.hole.save);

  await check("the save file is kept in the browser before the save reports success, survives a reload and resumes the round", async () => {
    expect(native.hole.save && native.hole.save.length === 40, "the headless host saved no 40-byte file");
    const context = await browserContext();
    try {
      const run = await runScripted(context, "script=scripts/hole1.txt&storage=keep", 120000);
      expect(run.code === 0, `the hole's run ended with ${run.code}`);
      const stored = await storedSave(run.page);
      expect(stored && Buffer.from(stored).equals(native.hole.save), `the stored save ${stored} is not the headless host's ${[...native.hole.save]}`);
      await run.page.close();
      // A reload, scripted: the stored round offers "Resume", which goes on
      // at hole 2, as on the headless host with the same file.
      const again = await runScripted(context, `storage=keep&input=${encodeURIComponent(RESUME)}`);
      const differ = await compareShots(again.page, "ref/resume", ["menu", "hole"]);
      expect(differ.menu === 0 && differ.hole === 0, `after the reload: ${JSON.stringify(differ)} pixels differ`);
      await again.page.close();
      // And played: "R" resumes at hole 2 (the heads-up display's first line;
      // the view behind the menu depends on the real clock).
      const page = await openPage(context, "device=pocketpc");
      await page.waitForFunction(() => window.fernhill.started, null, { timeout: 10000 });
      await page.waitForTimeout(3000);
      await page.keyboard.type("R");
      await waitForRegion(page, "ref/resume/hole.png", LAYOUT.pocketpc.hole);
      await page.screenshot({ path: path.join(SHOTS, "desktop-pocketpc-resumed.png") });
    } finally {
      await closeContext(context);
    }
  });

  await check("a stored save file of 39 or 41 bytes is read as the headless host reads it", async () => {
    const block = Buffer.from(native.hole.save);
    block[4] |= 2; // the female golfer
    const cases = { short: block.subarray(0, 39), long: Buffer.concat([block, Buffer.from([7])]) };
    const script = "2500 shot menu\n2600 char N\n3500 shot course\n3600 close\n";
    const context = await browserContext();
    try {
      const seen = {};
      for (const [name, bytes] of Object.entries(cases)) {
        native[name] = runNative(`save-${name}`, "pocketpc", script, bytes);
        const page = await context.newPage();
        await page.goto(`${base}/manifest.webmanifest`);
        await storeSave(page, [...bytes]);
        await page.close();
        const run = await runScripted(context, `storage=keep&input=${encodeURIComponent(script)}`);
        expect(run.code === 0, `${name}: the run ended with ${run.code}`);
        const differ = await compareShots(run.page, `ref/save-${name}`, ["menu", "course"]);
        expect(differ.menu === 0 && differ.course === 0, `${name}: ${JSON.stringify(differ)} pixels differ`);
        seen[name] = await run.page.evaluate(() => Array.from(window.fernhill.shots.course.data.slice(0, 4 * 240 * 320)).join(","));
        await run.page.close();
      }
      // The 41-byte file's settings apply (the golfer), the 39-byte file's not.
      expect(seen.short !== seen.long, "the two files gave the same course menu");
    } finally {
      await closeContext(context);
    }
  });

  await check("a second tab gives way to the first (one game per browser)", async () => {
    const context = await browserContext();
    try {
      const first = await openPage(context, "device=pocketpc");
      await waitForRegion(first, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      const second = await openPage(context, "device=pocketpc");
      await second.waitForFunction(() => window.fernhill.exited, null, { timeout: 20000 });
      const text = await second.textContent("#message-text");
      expect(/already open in another tab/.test(text), `the second tab says: ${text}`);
      expect((await second.evaluate(() => window.fernhill.exitCode)) === 0, "the second tab did not end with 0");
      await first.waitForSelector("#notice:not([hidden])", { timeout: 5000 });
      expect(!(await first.evaluate(() => window.fernhill.exited)), "the first tab ended");
    } finally {
      await closeContext(context);
    }
  });

  await check("settings: the volume stepped on the page is kept over a reload and a closed tab; a damaged stored file gives the defaults and is written anew", async () => {
    const context = await browserContext();
    try {
      let page = await openPage(context, "device=pocketpc");
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await stepVolume(page, "Control+ArrowDown", 90);
      await stepVolume(page, "Control+ArrowDown", 80);
      let kept = await settingsKept(page);
      expect(kept.stored !== null && kept.stored === kept.written, `the browser keeps ${JSON.stringify(kept.stored)}, the program wrote ${JSON.stringify(kept.written)}`);
      expect(/^volume = 80$/m.test(kept.stored) && /^profile = pocketpc$/m.test(kept.stored), `the kept settings: ${JSON.stringify(kept.stored)}`);
      // From the defaults a step down would say 90.
      await page.reload();
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await stepVolume(page, "Control+ArrowDown", 70);
      // A new tab after the last one closed, the device remembered.
      await page.close();
      page = await openPage(context, "");
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await stepVolume(page, "Control+ArrowUp", 80);
      const zoom = await page.evaluate(() => window.fernhill.zoom);
      await page.close();

      // A file the page did not write: its volume applies; its zoom and
      // fullscreen are the page's to choose, and stay in the file.
      await storeSettings(context, "[window]\nscale = 3\nfullscreen = yes\n\n[sound]\nvolume = 50\n");
      page = await openPage(context, "device=pocketpc");
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await stepVolume(page, "Control+ArrowDown", 40);
      const shown = await page.evaluate(() => ({ fullscreen: document.fullscreenElement !== null, zoom: window.fernhill.zoom }));
      expect(!shown.fullscreen && shown.zoom === zoom, `the page: ${JSON.stringify(shown)}, at zoom ${zoom} before`);
      kept = await settingsKept(page);
      expect(kept.stored === kept.written && /^scale = 3$/m.test(kept.stored) && /^fullscreen = yes$/m.test(kept.stored) && /^volume = 40$/m.test(kept.stored), `the kept settings: ${JSON.stringify(kept.stored)}`);
      await page.close();

      // Each damaged file, whatever volume it names, is said in one line and
      // counts as none: the defaults, written back, and the game plays.
      const damaged = [
        ["a value out of range", "[sound]\nvolume = 30\n\n[window]\nscale = big\n", "line 5: 'scale' takes a whole number from 1 to 8, not 'big'"],
        ["bytes that are no text", "\x00\xff\xfe[sound]\nvolume = 30\n", "line 1: not a section, nor a name = value"],
        ["a device there is none of", "[device]\nprofile = palm\n[sound]\nvolume = 30\n", "no device 'palm'"],
        ["more than a settings file holds", "# padding\n".repeat(7000) + "[sound]\nvolume = 30\n", "is larger than a settings file can be"],
      ];
      for (const [what, text, says] of damaged) {
        await storeSettings(context, text);
        page = await openPage(context, "device=pocketpc");
        await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
        const line = `fernhill: ${SETTINGS_FILE}: ${says}; starting from the defaults`;
        expect(page.console.includes(line), `${what}: the console says ${JSON.stringify(page.console.filter((l) => l.startsWith("fernhill:")))}, not ${line}`);
        kept = await settingsKept(page);
        expect(kept.stored === kept.written && !/volume/.test(kept.stored) && /^profile = pocketpc$/m.test(kept.stored), `${what}: written anew as ${JSON.stringify(kept.written)}, kept as ${JSON.stringify(kept.stored && kept.stored.slice(0, 200))}`);
        await stepVolume(page, "Control+ArrowDown", 90);
        await page.keyboard.press("Enter");
        await waitForRegion(page, "ref/pocketpc/course.png", [20, 80, 220, 106]);
        expect(page.errors.length === 0, `${what}: page errors: ${page.errors.join("; ")}`);
        await page.close();
      }
    } finally {
      await closeContext(context);
    }
  });

  await check("storage refused: the game plays and says that progress will not be kept", async () => {
    const context = await browserContext();
    try {
      const page = await openPage(context, "device=pocketpc", () => {
        IDBFactory.prototype.open = function () {
          throw new DOMException("refused", "SecurityError");
        };
        for (const name of ["getItem", "setItem"])
          Storage.prototype[name] = function () {
            throw new DOMException("refused", "SecurityError");
          };
      });
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      const notice = await page.textContent("#notice");
      expect(/will not be kept/.test(notice), `the notice says: ${notice}`);
      expect((await page.evaluate(() => window.fernhill.storage)) === "refused", "the page took the storage for kept");
      // A save (switching the sound off) fails as on a full disk: the old
      // file stays, and the game plays on.
      await page.keyboard.type("S");
      await page.waitForTimeout(1500);
      expect(!(await page.evaluate(() => Module.FS.readdir("/fernhill").includes("fernhillgolf"))), "a refused save left a file behind");
      // The settings are not kept either, said once.
      const said = page.console.filter((l) => l.startsWith("fernhill: the settings are not kept"));
      expect(said.length === 1 && said[0] === "fernhill: the settings are not kept: the browser refused to store them", `the console says ${JSON.stringify(said)}`);
      await stepVolume(page, "Control+ArrowDown", 90);
      expect(page.console.filter((l) => l.startsWith("fernhill: the settings are not kept")).length === 1, "the refusal was said again");
      expect(!(await page.evaluate(() => window.fernhill.exited)), "the game ended");
    } finally {
      await closeContext(context);
    }
  });

  await check("no WebAssembly, no canvas: a clear message, never a blank page", async () => {
    const context = await browserContext();
    try {
      const noWasm = await openPage(context, "", () => delete window.WebAssembly);
      await noWasm.waitForSelector("#message:not([hidden])", { timeout: 5000 });
      expect(/WebAssembly/.test(await noWasm.textContent("#message-text")), "no word of WebAssembly");
      const noCanvas = await openPage(context, "", () => {
        HTMLCanvasElement.prototype.getContext = () => null;
      });
      await noCanvas.waitForSelector("#message:not([hidden])", { timeout: 5000 });
      expect(/canvas/.test(await noCanvas.textContent("#message-text")), "no word of the canvas");
    } finally {
      await closeContext(context);
    }
  });

  await check("offline: once loaded, the page plays without the network", async () => {
    const context = await browserContext({ ...DESKTOP, viewport: { width: 1280, height: 800 } });
    try {
      const page = await openPage(context, "device=pocketpc");
      // The first visit installs the worker; from the next load on it serves.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await page.screenshot({ path: path.join(SHOTS, "desktop-pocketpc-menu.png") });
      stopServing();
      await page.reload();
      await waitForRegion(page, "ref/pocketpc/menu.png", LAYOUT.pocketpc.menu);
      await page.screenshot({ path: path.join(SHOTS, "desktop-pocketpc-offline.png") });
    } finally {
      await closeContext(context);
    }
  });

  // The site's size: what a first visit transfers, and compressed.
  let bytes = 0;
  let gzipped = 0;
  const zlib = await import("node:zlib");
  for (const f of fs.readdirSync(SITE)) {
    const data = fs.readFileSync(path.join(SITE, f));
    bytes += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  figures.push(`the site: ${fs.readdirSync(SITE).length} files, ${(bytes / 1024).toFixed(0)} KiB as served by a plain file server, ${(gzipped / 1024).toFixed(0)} KiB gzip-compressed`);
}

try {
  await main();
} catch (e) {
  failed++;
  console.log(`FAILED the browser test could not go on: ${e.stack || e.message}`);
} finally {
  stopServing();
}
fs.writeFileSync(path.join(WORK, "figures.txt"), figures.join("\n") + "\n");
for (const f of figures) console.log(`figure: ${f}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
