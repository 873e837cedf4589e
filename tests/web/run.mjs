// The browser build played in Debian's headless Chromium with a phone's screen and touch.
// Usage: node run.mjs <build-web folder> <native build folder>
// Prints PASS/FAIL lines; exit status 0 when everything passed. One screenshot of each
// screen is kept in <build-web>/test-artefacts/ (to look at, not compared with anything).
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { decodePng } from "./lib/png.mjs";
import { serve } from "./lib/server.mjs";
import { checkServers } from "./servers.mjs";
import { checkDamagedStore } from "./store.mjs";
import { drag, host, launchPhone, ready, setHidden, state } from "./lib/browser.mjs";

const [webRoot, nativeBuild] = process.argv.slice(2);
if (!webRoot || !nativeBuild) {
  console.error("usage: node run.mjs <build-web folder> <native build folder>");
  process.exit(2);
}
const artefacts = join(webRoot, "test-artefacts");
mkdirSync(artefacts, { recursive: true });
// A page of the same origin that runs no game, for changing the storage while none runs.
writeFileSync(join(artefacts, "blank.html"), "<!doctype html><title>no game</title>");

let failures = 0;
function check(name, ok, detail = "") {
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${detail ? "  " + detail : ""}`);
  if (!ok) failures++;
}

// Places on the 411 x 846 screen (CSS pixels), as a finger touches them.
const SEED = 7;
const toCss = (design) => [design.x * 411 / 720, (1280 - design.y) * 846 / 1280];
const BACK = [34, 812], HINT = [314, 812], UNDO = [370, 812];
// With seed 7 Klondike deals the 8 of hearts on the second column, which goes onto the 9 of
// clubs on the fifth, uncovering a card (5 points).
const EIGHT_OF_HEARTS = [88, 400], ONTO_NINE_OF_CLUBS = [264, 470];

const server = await serve(webRoot);
const url = (query = "") => `${server.url}index.html?seed=${SEED}${query}`;

async function newPhone(init) {
  const phone = await launchPhone();
  if (init) await phone.context.addInitScript(init);
  const page = phone.context.pages()[0] ?? await phone.context.newPage();
  page.on("pageerror", (e) => console.log("  page error:", e.message));
  return { phone, page };
}

async function shot(page, name) {
  const png = await page.screenshot();
  writeFileSync(join(artefacts, name + ".png"), png);
  return decodePng(png);
}

async function tap(page, at, settle = 800) {
  await page.touchscreen.tap(at[0], at[1]);
  await page.waitForTimeout(settle);
}

async function openMode(page, text) {
  const menu = await state(page);
  const button = menu.buttons && menu.buttons.find((b) => b.text === text);
  if (!button) return null;
  await tap(page, toCss(button), 1500);
  return state(page);
}

// The games in menu order, from the registry of the native build (collection/Games.cpp).
const GAMES = execFileSync(join(nativeBuild, "collection/lumorra-games"), { encoding: "utf8" })
  .trim().split("\n").map((line) => JSON.parse(line));

// The same session in the native program, for comparing deals across builds.
function nativeDumps(script) {
  const out = execFileSync(join(nativeBuild, "hosts/desktop/lumorra"),
    ["--headless", "--seed", String(SEED), "--size", "1079x2221", "--store",
     join(artefacts, "native.sqlite3"), "--script", "-"],
    { input: script, stdio: ["pipe", "pipe", "ignore"] }).toString();
  execFileSync("rm", ["-f", join(artefacts, "native.sqlite3")]);
  return out.trim().split("\n").map((l) => JSON.parse(l));
}
const px = ([x, y]) => `${(x * 2.625).toFixed(2)} ${(y * 2.625).toFixed(2)}`;

try {
  // --- the servers: make play-web's serves the page only, the tests' keeps to its folder ---
  await checkServers(check, webRoot);

  // --- the menu, a deal, a drag, Undo, Hint ------------------------------------------------
  {
    const { phone, page } = await newPhone();
    await page.goto(url());
    await ready(page);
    await page.waitForTimeout(500);
    const h = await host(page);
    check("drawing buffer at the device's pixels", h.frame.w === 1079 && h.frame.h === 2221,
          `${h.frame.w}x${h.frame.h} at ${h.pixelRatio}`);
    check("store on localStorage", h.storeKept && h.storeError === "", h.storeError);
    const menu = await state(page);
    check("the menu runs", menu.scene === "MainMenu" && menu.buttons.filter((b) => b.x === 360).length === 6 &&
          menu.buttons.some((b) => b.text === "Settings") && menu.buttons.some((b) => b.text === "Statistics"),
          menu.buttons.map((b) => b.text).join(", "));
    const pic = await shot(page, "menu");
    const basic = toCss(menu.buttons[0]);
    const button = pic.pixel(Math.round(basic[0] * 2.625), Math.round(basic[1] * 2.625 + 40));
    const felt = pic.pixel(Math.round(205 * 2.625), Math.round(100 * 2.625));
    const colours = new Set();
    for (let y = 0; y < pic.height; y += 7) for (let x = 0; x < pic.width; x += 7) colours.add(pic.pixel(x, y).join());
    check("the menu is drawn: felt, buttons, many colours",
          felt[1] > felt[0] && felt[1] > felt[2] && button[2] > button[1] && colours.size > 200,
          `felt ${felt} button ${button} colours ${colours.size}`);

    await tap(page, basic, 2000);
    const dealt = await state(page);
    const native = nativeDumps(`tap ${px(basic)}\nwait 2\ndump\n` +
      `drag ${px(EIGHT_OF_HEARTS)} ${px(ONTO_NINE_OF_CLUBS)} 0.3\nwait 1\ndump\nquit\n`);
    check("a touch on Basic Mode deals", dealt.scene === "SolitaireScene" && dealt.playing &&
          dealt.piles.ViewHiden.split(",").length === 24, dealt.piles["7Cols"].slice(0, 40));
    check("the deal for a seed is the native program's", dealt.piles["7Cols"] === native[0].piles["7Cols"] &&
          dealt.piles.ViewHiden === native[0].piles.ViewHiden);
    check("the touch played the button sound", dealt.sounds.includes(3), JSON.stringify(dealt.sounds));
    const ha = await host(page);
    check("sound runs after the first touch", ha.audioState === "running" && ha.soundsDecoded === 8,
          `${ha.audioState}, ${ha.soundsDecoded} decoded, ${ha.audioPlays} played`);
    await shot(page, "klondike-deal");
    // The loop runs a frame only to draw one: it never spins without drawing.
    const resting = await host(page);
    await page.waitForTimeout(2000);
    const later = await host(page);
    const run = later.framesRun - resting.framesRun, drawn = later.framesDrawn - resting.framesDrawn;
    check("every frame run is drawn, none spin idle", run - drawn <= 2, `${run} run, ${drawn} drawn in 2 s`);
    await drag(page, EIGHT_OF_HEARTS, ONTO_NINE_OF_CLUBS);
    await page.waitForTimeout(1000);
    const moved = await state(page);
    check("a touch drag moves the card by the rules and scores",
          moved.moves === 1 && moved.score === 5 && moved.piles["7Cols"] === native[1].piles["7Cols"],
          `moves ${moved.moves} score ${moved.score}`);
    check("Undo becomes active", moved.undoOpacity === 255);
    await shot(page, "klondike-after-drag");

    await tap(page, UNDO, 1000);
    const undone = await state(page);
    check("Undo takes the move back", undone.piles["7Cols"] === dealt.piles["7Cols"] &&
          undone.undoOpacity === 150, undone.piles["7Cols"].slice(0, 40));

    const drawnBefore = (await host(page)).framesDrawn;
    await tap(page, HINT, 300);
    const hinted = await state(page);
    const drawnAfter = (await host(page)).framesDrawn;
    check("Hint shows the hinted card moving", hinted.hint.card > 0 && drawnAfter - drawnBefore > 5 &&
          !hinted.toasts.includes("No hint!"), `card ${hinted.hint.card}, ${drawnAfter - drawnBefore} frames`);
    await shot(page, "klondike-hint");

    // Reload: the game in progress comes back with its piles, counters and undo stack.
    await drag(page, EIGHT_OF_HEARTS, ONTO_NINE_OF_CLUBS);
    await page.waitForTimeout(1000);
    const before = await state(page);
    await page.reload();
    await ready(page);
    const after = await openMode(page, "Basic Mode");
    check("a reload resumes the game", after && after.scene === "SolitaireScene" &&
          JSON.stringify(after.piles) === JSON.stringify(before.piles) &&
          after.score === before.score && after.moves === before.moves && after.piles.Undo !== "",
          after ? `moves ${after.moves} score ${after.score} undo "${after.piles.Undo}"` : "no game");
    await phone.close();
  }

  // --- turning the phone: each mode laid out again, as a fresh start at that shape ---------
  {
    const PORTRAIT = { width: 411, height: 846 }, LANDSCAPE = { width: 846, height: 411 };
    const at = (size, d) => [d.x * size.width / 720, (1280 - d.y) * size.height / 1280];
    const open = async (page, size, text) => {
      const menu = await state(page);
      const b = menu.buttons && menu.buttons.find((x) => x.text === text);
      if (!b) return null;
      await tap(page, at(size, b), 200);  // turned while the deal is still moving
      return true;
    };
    // Share of pixels that differ clearly: decorations move, a squashed table differs wholesale.
    const differing = (a, b) => {
      if (a.width !== b.width || a.height !== b.height) return 1;
      let n = 0, all = 0;
      for (let y = 0; y < a.height; y += 2) {
        for (let x = 0; x < a.width; x += 2, all++) {
          const p = a.pixel(x, y), q = b.pixel(x, y);
          if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 60) n++;
        }
      }
      return n / all;
    };
    const modes = GAMES.map((g) => [g.menuText, g.id]);
    const { phone, page } = await newPhone();
    for (const [text, name] of modes) {
      await page.setViewportSize(PORTRAIT);
      await page.goto(url("&mute=1"));
      await ready(page);
      await open(page, PORTRAIT, text);
      await page.setViewportSize(LANDSCAPE);
      await page.waitForTimeout(2500);
      const turned = await state(page), turnedHost = await host(page);
      const turnedShot = await shot(page, `${name}-turned`);
      // A fresh start at the new shape: the page loaded sideways, the stored game reopened.
      await page.reload();
      await ready(page);
      await open(page, LANDSCAPE, text);
      await page.waitForTimeout(2500);
      const fresh = await state(page);
      const freshShot = await shot(page, `${name}-sideways`);
      const diff = differing(turnedShot, freshShot);
      check(`"${text}" turned mid-deal is laid out as a fresh start sideways`,
            turnedHost.relayouts >= 1 && turnedHost.frame.w > turnedHost.frame.h &&
            turned.scene === fresh.scene && JSON.stringify(turned.piles) === JSON.stringify(fresh.piles) &&
            JSON.stringify(turned.buttons) === JSON.stringify(fresh.buttons) && diff < 0.05,
            `frame ${turnedHost.frame.w}x${turnedHost.frame.h}, ${(diff * 100).toFixed(1)} % of pixels differ`);
      // And back upright: the same again at the phone's first shape.
      await page.setViewportSize(PORTRAIT);
      await page.waitForTimeout(1500);
      const upright = await state(page), uprightHost = await host(page);
      check(`"${text}" turned back upright keeps the game`,
            uprightHost.frame.h > uprightHost.frame.w && JSON.stringify(upright.piles) === JSON.stringify(fresh.piles),
            `frame ${uprightHost.frame.w}x${uprightHost.frame.h}`);
    }
    await page.setViewportSize(PORTRAIT);

    // --- "Exit": stored, our own closing screen, and back in with "Play again" ------------
    await page.goto(url("&mute=1"));
    await ready(page);
    const menu = await state(page);
    const exit = menu.buttons.find((b) => b.text === "Exit");
    await tap(page, toCss(exit), 800);
    const ended = await host(page);
    const screen = await page.evaluate(() => {
      const box = document.getElementById("ended");
      return { shown: getComputedStyle(box).display !== "none", text: box.innerText,
               focused: document.activeElement && document.activeElement.textContent };
    });
    await shot(page, "exit");
    check('"Exit" stores and shows the closing screen', ended.ended && ended.lastFlushOk && screen.shown &&
          screen.focused === "Play again", screen.text.replace(/\s+/g, " "));
    await page.getByRole("button", { name: "Play again" }).click();
    await ready(page);
    const again = await state(page);
    check('"Play again" starts the game anew', again.scene === "MainMenu" && !(await host(page)).ended);
    await phone.close();
  }

  // --- every mode opens and Back returns ---------------------------------------------------
  {
    const { phone, page } = await newPhone();
    await page.goto(url());
    await ready(page);
    const modes = GAMES.map((g) => [g.menuText, g.sceneName, g.id]);
    for (const [text, scene, name] of modes) {
      const opened = await openMode(page, text);
      await shot(page, name);
      await tap(page, BACK, 1000);
      const back = await state(page);
      check(`"${text}" opens and "Back" returns`, opened && opened.scene === scene && opened.playing &&
            back.scene === "MainMenu", `${opened && opened.scene} -> ${back.scene}`);
    }

    // Hiding the page saves: a second page of the same browser reads the game from storage.
    const spider = await openMode(page, "Spider 1 Suit");
    await tap(page, [350, 225], 1500);  // the stock deals a row
    const played = await state(page);
    await setHidden(page, true);
    const hidden = await host(page);
    check("hidden: background, loop stopped, store flushed",
          hidden.inBackground && hidden.paused && hidden.lastFlushOk);
    const second = await phone.context.newPage();
    await second.goto(url());
    await ready(second);
    const read = await openMode(second, "Spider 1 Suit");
    check("hiding the page saved the game", read && spider && JSON.stringify(read.piles) === JSON.stringify(played.piles) &&
          JSON.stringify(read.piles) !== JSON.stringify(spider.piles), read ? `moves ${read.moves}` : "");
    await second.close();
    await setHidden(page, false);
    const shown = await host(page);
    check("visible again: the loop runs", !shown.inBackground);

    // A full quota: the flush fails cleanly and the stored game stays the old one.
    await tap(page, BACK, 1000);
    const kept = await openMode(page, "Basic Mode");
    const filled = await page.evaluate(() => {
      let chunk = "j".repeat(1 << 20), i = 0;
      while (chunk.length >= 16) {
        try { localStorage.setItem("junk" + i++, chunk); } catch { chunk = chunk.slice(0, chunk.length >> 1); }
      }
      return i;
    });
    await drag(page, EIGHT_OF_HEARTS, ONTO_NINE_OF_CLUBS);
    await page.waitForTimeout(1000);
    const unsaved = await state(page);
    await setHidden(page, true);
    const full = await host(page);
    await setHidden(page, false);
    check("a full quota makes the flush fail", !full.lastFlushOk, `${filled} junk writes`);
    const toast = await page.evaluate(() => document.getElementById("toast").textContent);
    check("the player is told once", toast.includes("could not be saved"), toast);
    await page.reload();
    await ready(page);
    const reopened = await openMode(page, "Basic Mode");
    check("the old game is kept", reopened && unsaved.moves !== kept.moves &&
          JSON.stringify(reopened.piles) === JSON.stringify(kept.piles) && reopened.moves === kept.moves,
          reopened ? `moves ${reopened.moves} (kept ${kept.moves}, unsaved ${unsaved.moves})` : "");
    const h = await host(page);
    check("the database opens after the failed commit", h.storeKept && h.storeSetAside === "", h.storeError);
    await page.evaluate(() => { for (const k of Object.keys(localStorage)) if (k.startsWith("junk")) localStorage.removeItem(k); });

    // A damaged database is set aside, not deleted, and the game starts fresh.
    await page.evaluate(() => { localStorage.setItem("kvvfs-local-1", "not a database page"); });
    await page.reload();
    await ready(page);
    const damaged = await host(page);
    const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("kvvfs-damaged-")));
    check("a damaged database is set aside", damaged.storeKept && damaged.storeSetAside !== "" && keys.length > 0,
          `${damaged.storeSetAside} (${keys.length} keys)`);
    const fresh = await openMode(page, "Basic Mode");
    check("and the game starts anew", fresh && fresh.moves === 0 && fresh.playing);
    await phone.close();
  }

  // --- the Settings screen: touches change settings, a reload keeps them -------------------
  {
    const { phone, page } = await newPhone();
    await page.goto(url());
    await ready(page);
    const opened = await openMode(page, "Settings");
    check("\"Settings\" opens the Settings screen", opened && opened.scene === "SettingsScene" &&
          JSON.stringify(opened.settings) === JSON.stringify({ cardFaces: "classic", finishButton: true, largeCorners: false, noWinningLineNotice: true, sound: true }),
          opened ? JSON.stringify(opened.settings) : "no Settings button");
    await shot(page, "settings");
    const press = async (text) => {
      const screen = await state(page);
      const button = screen.buttons.find((b) => b.text === text);
      if (button) await tap(page, toCss(button), 800);
      return state(page);
    };
    await press("Card faces: Classic");
    const changed = await press("Large corners: Off");
    check("a touch changes a setting and its button shows it",
          changed.settings.cardFaces === "four-colour" && changed.settings.largeCorners === true &&
          changed.buttons.some((b) => b.text === "Card faces: Four colours") &&
          changed.buttons.some((b) => b.text === "Large corners: On"), JSON.stringify(changed.settings));
    await shot(page, "settings-changed");
    await page.reload();
    await ready(page);
    const kept = await openMode(page, "Settings");
    check("a reload keeps the settings", kept && kept.settings.cardFaces === "four-colour" &&
          kept.settings.largeCorners === true, kept ? JSON.stringify(kept.settings) : "");
    await tap(page, BACK, 1000);
    const table = await openMode(page, "Basic Mode");
    check("the table is drawn in the chosen look", table && table.scene === "SolitaireScene" &&
          table.cardFaces === "four-colour" && table.largeCorners === true,
          table ? `${table.cardFaces}, large corners ${table.largeCorners}` : "");
    await shot(page, "klondike-four-colour-large-corners");
    await phone.close();
  }

  // --- every damaged key of the store: the game loads, or is kept aside and told -----------
  await checkDamagedStore(check, { newPhone, url, blankUrl: `${server.url}test-artefacts/blank.html`, ready, openMode,
                                   drag, state, host, shot, EIGHT_OF_HEARTS, ONTO_NINE_OF_CLUBS });

  // --- a won game is counted, and the Statistics screen opens with a touch -----------------
  {
    const { phone, page } = await newPhone();
    await page.goto(url());
    await ready(page);
    // Basic Mode one tap from a win, stored as a previous session left it: every card home
    // but the king of hearts, alone on the third column.
    const run = (suit, top) => Array.from({ length: top }, (_, i) => (suit - 1) * 13 + i + 1).join(",");
    const stored = [["kKeyPlaying", "1", 1], ["kKeyGoals", [run(1, 13), run(2, 13), run(3, 13), run(4, 12)].join("#"), 0],
                    ["kKeyViewHiden", "", 0], ["kKeyViewShow", "", 0], ["kKey7Cols", "##52:1####", 0],
                    ["kKeyUndo", "", 0], ["kKeyScore", "40", 1], ["kKeyMove", "30", 1], ["kKeyTime", "90", 1]];
    for (const entry of stored) await page.evaluate(([k, v, i]) => window.lumorraStoreSet(k, v, i), entry);
    const table = await openMode(page, "Basic Mode");
    // The third column's first card: x 257 on the table, y 770 on the table as this tall
    // screen squashes it around the table's middle (at 580).
    const squash = (1079 / 2221) / (720 / 1280);
    await tap(page, toCss({ x: 720 / 7 * 2.5, y: 580 + (770 - 640) * squash }), 1500);
    const won = await state(page);
    check("the last card home wins", table && won.scene === "SolitaireScene" && !won.playing &&
          won.piles.Goals.split(/[,#]/).length === 52, `playing ${won.playing}, goals ${won.piles.Goals.length}`);
    await tap(page, BACK, 1000);
    const statistics = await openMode(page, "Statistics");
    const basic = statistics && statistics.stats && statistics.stats[0];
    check("a touch on \"Statistics\" opens its screen", statistics && statistics.scene === "StatisticsScene" &&
          statistics.stats.length === 5, statistics ? statistics.scene : "no button");
    check("the won game is counted", basic && basic.mode === "Basic Mode" && basic.played === 1 && basic.won === 1 &&
          basic.streak === 1 && basic.bestSeconds !== null && basic.fewestMoves === won.moves &&
          basic.bestScore === won.score, JSON.stringify(basic));
    await shot(page, "statistics");
    // The browser's store keeps them: a reload shows the same figures.
    await page.reload();
    await ready(page);
    const again = await openMode(page, "Statistics");
    check("the figures are kept in the browser's store", again && statistics &&
          JSON.stringify(again.stats) === JSON.stringify(statistics.stats));
    const back = again && again.buttons.find((b) => b.text === "Back");
    if (back) await tap(page, toCss(back), 1000);
    check("\"Back\" returns to the menu", (await state(page)).scene === "MainMenu");
    await phone.close();
  }

  // --- a browser restart: closed normally, started again on the same profile --------------
  {
    const profile = mkdtempSync(join(tmpdir(), "lumorra-profile-"));
    let phone = await launchPhone([], profile);
    let page = phone.context.pages()[0];
    await page.goto(url());
    await ready(page);
    await openMode(page, "Free Cell");
    await tap(page, [25, 540], 1200);  // the first column's top card goes where the game sends it
    const before = await state(page);
    await page.close({ runBeforeUnload: true });  // the tab closed as a player closes it
    await phone.close();
    phone = await launchPhone([], profile);
    page = phone.context.pages()[0];
    await page.goto(url());
    await ready(page);
    const after = await openMode(page, "Free Cell");
    check("a browser restart resumes the game", after && before.moves > 0 &&
          JSON.stringify(after.piles) === JSON.stringify(before.piles) && after.moves === before.moves,
          after ? `moves ${after.moves} (before ${before.moves})` : "");
    await phone.close();
    rmSync(profile, { recursive: true, force: true });
  }

  // --- storage refused, no WebGL, assets missing -------------------------------------------
  {
    const { phone, page } = await newPhone(() => {
      Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
    });
    await page.goto(url());
    await ready(page);
    const h = await host(page);
    const toast = await page.evaluate(() => document.getElementById("toast").textContent);
    check("storage refused: the player is told", !h.storeKept && toast.includes("progress will not be kept"), toast);
    const dealt = await openMode(page, "Basic Mode");
    check("storage refused: the game plays", dealt && dealt.scene === "SolitaireScene" && dealt.playing);
    await phone.close();
  }
  {
    const { phone, page } = await newPhone(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/.test(type) ? null : original.call(this, type, ...rest);
      };
    });
    await page.goto(url());
    await page.waitForFunction(() => document.getElementById("message").style.display === "flex", null, { timeout: 20000 }).catch(() => {});
    const text = await page.evaluate(() => document.getElementById("message").textContent);
    check("no WebGL: a message, not a blank canvas", text.includes("WebGL"), text);
    await shot(page, "no-webgl");
    await phone.close();
  }
  {
    const { phone, page } = await newPhone();
    await page.route("**/lumorra.data", (route) => route.abort());
    await page.goto(url());
    await page.waitForFunction(() => document.getElementById("message").style.display === "flex", null, { timeout: 40000 }).catch(() => {});
    const text = await page.evaluate(() => document.getElementById("message").textContent);
    check("assets that fail to load: a message", text.includes("could not be loaded"), text);
    await phone.close();
  }

  // --- offline, through the service worker ------------------------------------------------
  {
    const { phone, page } = await newPhone();
    await page.goto(url());
    await ready(page);
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 })
      .catch(() => page.reload());
    await server.stop();
    await page.goto(url());
    await ready(page);
    const menu = await state(page);
    const dealt = await openMode(page, "Basic Mode");
    check("offline: the game starts and plays from the service worker's cache",
          menu.scene === "MainMenu" && dealt && dealt.scene === "SolitaireScene" && dealt.playing);
    await phone.close();
  }
} catch (e) {
  check("the run completed", false, e.stack);
} finally {
  await server.stop().catch(() => {});
}
console.log(failures === 0 ? "ALL PASS" : `${failures} FAILED`);
process.exit(failures === 0 ? 0 : 1);
