// The page around the game program (fernhill.js, fernhill.wasm): it chooses
// the device, keeps the save file and the settings file in the browser's
// storage, holds the one game of this browser, zooms the canvas by whole
// factors, draws the keypad of the keypad devices, and says in words what
// goes wrong.
//
// The address may carry:
//   device=NAME   the device (remembered for the next visit; it wins over
//                 the settings file's, as --device does on a desktop)
//   script=URL    a scripted run on the virtual clock, as the headless host
//                 does it (an input script from this site), or
//   input=TEXT    the same with the script itself in the address
//   storage=keep  a scripted run with the stored save file (otherwise it
//                 starts as a fresh install and stores nothing)
//   trace=1       every input the window gives the device, in /trace.txt
//   keypad=1      the keypad on any device
"use strict";

(function () {
  const DEVICES = [
    { name: "pocketpc", label: "Pocket PC", keypad: false },
    { name: "pocketpc-vga", label: "Pocket PC VGA", keypad: false },
    { name: "pocketpc-sideways", label: "Pocket PC sideways", keypad: false },
    { name: "pocketpc-sideways270", label: "Pocket PC sideways 270", keypad: false },
    { name: "smartphone", label: "Smartphone", keypad: true },
    { name: "smartphone-qvga", label: "Smartphone QVGA", keypad: true },
    { name: "motoq", label: "MotoQ", keypad: true },
  ];
  const PROGRAM_DIR = "/fernhill";
  const STORE_DB = "fernhill-golf";
  const STORE = "files";
  const LOCK = "fernhill-golf";
  const REMEMBERED = "fernhill-golf.device";
  // The program's settings file: $XDG_CONFIG_HOME/fernhill/settings.ini, as
  // on a Linux desktop, with the home the page gives it.
  const CONFIG_HOME = "/config";
  const SETTINGS_FILE = `${CONFIG_HOME}/fernhill/settings.ini`;
  const SETTINGS_KEY = "fernhill-golf.settings";

  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");

  // What the browser tests read.
  const state = (window.fernhill = {
    started: false,
    exited: false,
    exitCode: null,
    storage: "none",
    shots: {},
    lastError: "",
  });

  function showMessage(text, buttonText, action) {
    $("message-text").textContent = text;
    const button = $("message-button");
    button.hidden = !buttonText;
    if (buttonText) {
      button.textContent = buttonText;
      button.onclick = action;
    }
    $("message").hidden = false;
  }

  function showNotice(text) {
    const n = $("notice");
    n.textContent = text;
    n.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => (n.hidden = true), 8000);
  }

  // ---- The device ----------------------------------------------------------

  function chooseDevice() {
    let name = params.get("device");
    if (name !== null) {
      if (!DEVICES.some((d) => d.name === name)) {
        showNotice(`There is no device "${name}": the game plays as a Pocket PC.`);
        name = "pocketpc";
      }
      try {
        localStorage.setItem(REMEMBERED, name);
      } catch (e) {
        // Not remembered: the address still says it.
      }
      return name;
    }
    try {
      name = localStorage.getItem(REMEMBERED);
    } catch (e) {
      name = null;
    }
    return DEVICES.some((d) => d.name === name) ? name : "pocketpc";
  }

  const device = DEVICES.find((d) => d.name === chooseDevice());
  const select = $("device");
  for (const d of DEVICES) {
    const option = document.createElement("option");
    option.value = d.name;
    option.textContent = d.label;
    option.selected = d === device;
    select.appendChild(option);
  }
  select.addEventListener("change", () => {
    const next = new URLSearchParams(location.search);
    next.set("device", select.value);
    location.search = next.toString();
  });
  // Keys typed into the list are the list's, not the game's.
  select.addEventListener("keydown", (e) => e.stopPropagation());

  // ---- Layout: the canvas zoomed by a whole factor of device pixels ----------

  const keypad = $("keypad");
  keypad.hidden = !(device.keypad || params.get("keypad") === "1");

  function layout() {
    const stage = $("stage");
    const w = canvas.width;
    const h = canvas.height;
    const ratio = window.devicePixelRatio || 1;
    const areaW = stage.clientWidth - 16;
    const areaH = stage.clientHeight - 16;
    let availW = areaW;
    let availH = areaH;
    if (!keypad.hidden) {
      // Under the screen when the page is taller than wide, else beside it.
      const under = areaH >= areaW;
      stage.classList.toggle("under", under);
      stage.classList.toggle("beside", !under);
      const keyW = Math.max(44, Math.min(76, Math.floor((under ? areaW : areaW * 0.4) / 3) - 8));
      const keyH = Math.max(30, Math.min(48, Math.floor((under ? areaH * 0.42 : areaH) / 7) - 6));
      keypad.style.setProperty("--key-width", keyW + "px");
      keypad.style.setProperty("--key-height", keyH + "px");
      if (under) availH -= keypad.offsetHeight + 16;
      else availW -= keypad.offsetWidth + 16;
    }
    const factor = Math.max(1, Math.floor(Math.min((availW * ratio) / w, (availH * ratio) / h)));
    canvas.style.width = (w * factor) / ratio + "px";
    canvas.style.height = (h * factor) / ratio + "px";
    state.zoom = factor;
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  document.addEventListener("fullscreenchange", layout);
  // The program sizes the canvas to its device's screen.
  new MutationObserver(layout).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      const stage = $("stage");
      if (stage.requestFullscreen) stage.requestFullscreen().catch(() => showNotice("This browser did not allow fullscreen."));
    }
  }
  $("fullscreen").addEventListener("click", () => {
    toggleFullscreen();
    canvas.focus();
  });

  // ---- The keypad -----------------------------------------------------------

  // The program's entry for the keys, once it runs (window.Module is made
  // when the page starts it).
  const pageKey = (...args) => {
    const program = window.Module;
    if (program && program._fernhill_page_key && !state.exited) program._fernhill_page_key(...args);
  };
  for (const button of keypad.querySelectorAll("button")) {
    const key = Number(button.dataset.key);
    const character = Number(button.dataset.char || 0);
    let repeat = null;
    const release = () => {
      if (!button.classList.contains("held")) return;
      button.classList.remove("held");
      clearTimeout(repeat);
      clearInterval(repeat);
      pageKey(key, 0, 0, 0);
    };
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      if (button.classList.contains("held") || !state.started || state.exited) return;
      button.setPointerCapture(e.pointerId);
      button.classList.add("held");
      pageKey(key, 1, 0, character);
      if (button.dataset.repeat !== undefined) {
        // As a held key of a keyboard repeats.
        repeat = setTimeout(() => {
          repeat = setInterval(() => pageKey(key, 1, 1, 0), 100);
        }, 400);
      }
    });
    button.addEventListener("pointerup", release);
    button.addEventListener("pointercancel", release);
    button.addEventListener("lostpointercapture", release);
    button.addEventListener("contextmenu", (e) => e.preventDefault());
  }

  // ---- The save file in the browser's storage ----------------------------------

  // IndexedDB, one record per file name holding its bytes. A write resolves
  // only when the transaction is durably committed.
  function openStorage() {
    return new Promise((resolve, reject) => {
      if (!window.indexedDB) return reject(new Error("no IndexedDB"));
      let request;
      try {
        request = indexedDB.open(STORE_DB, 1);
      } catch (e) {
        return reject(e);
      }
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("storage blocked"));
    });
  }

  function storageOf(db) {
    return {
      put(name, bytes) {
        return new Promise((resolve, reject) => {
          let tx;
          try {
            tx = db.transaction(STORE, "readwrite", { durability: "strict" });
            tx.objectStore(STORE).put(bytes, name);
          } catch (e) {
            return reject(e);
          }
          tx.oncomplete = () => resolve();
          tx.onerror = () => reject(tx.error);
          tx.onabort = () => reject(tx.error || new Error("aborted"));
        }).catch((e) => {
          if (!state.refusedNoticeShown) {
            state.refusedNoticeShown = true;
            showNotice("The browser refused to store the game: progress will not be kept.");
          }
          throw e;
        });
      },
      readAll() {
        return new Promise((resolve, reject) => {
          const files = [];
          const tx = db.transaction(STORE, "readonly");
          const cursor = tx.objectStore(STORE).openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return resolve(files);
            if (typeof c.key === "string" && /^[A-Za-z0-9_.-]+$/.test(c.key)) files.push([c.key, new Uint8Array(c.value)]);
            c.continue();
          };
          cursor.onerror = () => reject(cursor.error);
        });
      },
    };
  }

  // ---- The settings file in the browser's storage ------------------------------

  // localStorage, the file's bytes one character each: a write is whole and
  // done when setItem returns, so the program's write of the file stores it
  // before it returns (platform/web/Page.h). The page puts the stored bytes
  // into the file before the program starts; the program reads them as a
  // desktop reads its file, damaged or not.
  function storedSettings() {
    try {
      const text = localStorage.getItem(SETTINGS_KEY);
      return text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0) & 255);
    } catch (e) {
      // Refused: the program starts from the defaults, and its first write
      // says that the settings are not kept.
      return null;
    }
  }

  function keepSettings(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    try {
      localStorage.setItem(SETTINGS_KEY, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- One game in this browser --------------------------------------------------

  function holdInstance() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks
        .request(LOCK, { ifAvailable: true }, (lock) => {
          resolve(lock !== null);
          // Held for as long as the page lives.
          return lock ? new Promise(() => {}) : undefined;
        })
        .catch(() => resolve(true));
    });
  }

  const channel = window.BroadcastChannel ? new BroadcastChannel(LOCK) : null;

  // ---- Capture ----------------------------------------------------------------

  function downloadCapture() {
    canvas.toBlob((blob) => {
      if (!blob) return;
      const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = `fernhill-${stamp}.png`;
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    });
  }

  // ---- Start -----------------------------------------------------------------

  async function scriptText() {
    if (params.has("input")) return params.get("input");
    const url = params.get("script");
    if (url === null) return null;
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot read the script ${url}`);
    return response.text();
  }

  function checkBrowser() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      showMessage("This browser cannot run WebAssembly, which Fernhill Golf needs. A current browser plays it.");
      return false;
    }
    if (!canvas.getContext || !canvas.getContext("2d")) {
      showMessage("This browser cannot draw on a canvas, which Fernhill Golf needs. A current browser plays it.");
      return false;
    }
    return true;
  }

  async function start() {
    if (!checkBrowser()) return;
    let script;
    try {
      script = await scriptText();
    } catch (e) {
      showMessage(`Fernhill Golf could not start: ${e.message}.`);
      return;
    }
    const scripted = script !== null;

    let storage = null;
    let stored = [];
    if (!scripted || params.get("storage") === "keep") {
      try {
        const db = await openStorage();
        storage = storageOf(db);
        stored = await storage.readAll();
        state.storage = "kept";
      } catch (e) {
        state.storage = "refused";
        showNotice("This browser refuses to store anything for this page: the game plays, but its progress will not be kept.");
        // Saves then fail, as on a full disk: none reports success unkept.
        storage = { put: () => Promise.reject(new Error("storage refused")) };
      }
    }

    let instanceHeld = true;
    if (!scripted) {
      instanceHeld = await holdInstance();
      if (channel && instanceHeld) {
        channel.onmessage = (e) => {
          if (e.data === "forward") {
            window.focus();
            showNotice("Fernhill Golf was opened again elsewhere: it goes on here.");
          }
        };
      }
    }

    const args = ["--program-dir", PROGRAM_DIR, "--device", device.name];
    if (scripted) args.unshift("--headless"), args.push("--script", "/script.txt", "--out", "/shots");
    if (params.get("trace") === "1" && !scripted) args.push("--trace-input", "/trace.txt");

    window.Module = {
      canvas,
      arguments: args,
      fernhillStorage: storage,
      fernhillPage: {
        keepSettings,
        instanceHeld,
        askOtherForward() {
          if (!channel) return false;
          channel.postMessage("forward");
          return true;
        },
        toggleFullscreen,
        downloadCapture,
        ended,
        // A scripted run's time in the program, without its visits to the
        // browser (the figures of the browser test).
        visitBegins() {
          state.busyMs += performance.now() - state.resumedAt;
        },
        visitEnds() {
          state.resumedAt = performance.now();
        },
        shotTaken(name) {
          const ctx = canvas.getContext("2d");
          state.shots[name] = ctx.getImageData(0, 0, canvas.width, canvas.height);
        },
      },
      preRun: [
        () => {
          const FS = Module.FS;
          for (const [name, bytes] of stored) FS.writeFile(`${PROGRAM_DIR}/${name}`, bytes);
          Module.ENV.XDG_CONFIG_HOME = CONFIG_HOME;
          // A scripted run is headless, which has no settings.
          const settings = scripted ? null : storedSettings();
          if (settings) {
            FS.mkdirTree(SETTINGS_FILE.slice(0, SETTINGS_FILE.lastIndexOf("/")));
            FS.writeFile(SETTINGS_FILE, settings);
          }
          if (scripted) {
            FS.writeFile("/script.txt", script);
            FS.mkdir("/shots");
          }
        },
      ],
      onRuntimeInitialized() {
        state.started = true;
        state.busyMs = 0;
        state.resumedAt = performance.now();
        canvas.focus();
      },
      print(text) {
        console.log(text);
      },
      printErr(text) {
        console.warn(text);
        if (text.startsWith("fernhill:") || text.startsWith("headless:")) state.lastError = text;
      },
      // The program's end (platform/web/Page.h), and a start refused
      // before the program waited for anything (a bad option).
      onExit: ended,
      onAbort(what) {
        state.exited = true;
        showMessage(`Fernhill Golf stopped: ${what}`, "Start again", () => location.reload());
      },
    };
    function ended(code) {
      if (state.exited) return;
      if (state.resumedAt !== undefined) state.busyMs += performance.now() - state.resumedAt;
      state.exited = true;
      state.exitCode = code;
      if (!instanceHeld) {
        showMessage(
          "Fernhill Golf is already open in another tab or window of this browser, where it goes on.",
          "Try again",
          () => location.reload()
        );
      } else if (code === 0 && !scripted) {
        showMessage("Fernhill Golf has ended.", "Play again", () => location.reload());
      } else if (code !== 0) {
        showMessage(`Fernhill Golf stopped: ${state.lastError || "exit code " + code}`, "Start again", () => location.reload());
      }
    }
    canvas.tabIndex = 0;
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    layout();
    const program = document.createElement("script");
    program.src = "fernhill.js";
    program.onerror = () => showMessage("Fernhill Golf could not be loaded. Check the connection and reload the page.");
    document.body.appendChild(program);
  }

  // Offline play: the service worker keeps the site (not for scripted runs,
  // which tests make on a site of their own).
  if ("serviceWorker" in navigator && !params.has("script") && !params.has("input")) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  start();
})();
