// Measures the browser build as a phone player pays for it (not a test: prints figures).
// Usage: node measure.mjs <build-web folder>[#query] [<another folder>[#query] ...]
//        [--rounds N] [--seconds S]
// A folder may carry page parameters after "#" (build-web#&layers=0: one canvas).
// Several folders are measured side by side: every round measures each in turn (a new
// browser each), and the table gives the median of the rounds.
//  - transfer: every file the page and its service worker fetch, gzip -9
//  - first contentful paint and first frame: a new browser (cold), then warm navigations
//  - CPU of the whole Chromium process tree at rest: the menu and each game
//  - a card dragged back and forth in Klondike: CPU and frames drawn per second
import { readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { basename, dirname, extname, join } from "node:path";
import { createServer } from "node:http";
import { host, launchPhone, ready, state } from "./lib/browser.mjs";

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
};
const ROUNDS = +opt("--rounds", 1), SECONDS = +opt("--seconds", 10);
const roots = args;
if (roots.length === 0) {
  console.error("usage: node measure.mjs <build-web folder> [...] [--rounds N] [--seconds S]");
  process.exit(2);
}
const label = (spec) => {
  const [root, query = ""] = spec.split("#");
  return basename(dirname(root)) + "/" + basename(root) + query;
};

const FILES = ["index.html", "lumorra.js", "lumorra.wasm", "lumorra.data", "manifest.webmanifest",
               "sw.js", "icon-192.png", "icon-512.png", "icon-maskable-512.png"];
function transfer(root) {
  let total = 0;
  for (const f of FILES) {
    try { total += gzipSync(readFileSync(join(root, f)), { level: 9 }).length; } catch {}
  }
  return total;
}

// Cacheable responses, so later navigations use the HTTP cache as a real site's would.
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
function serve(root) {
  const server = createServer((req, res) => {
    const path = new URL(req.url, "http://x").pathname.replace(/^\/$/, "/index.html");
    try {
      const body = readFileSync(join(root, path));
      res.writeHead(200, { "Content-Type": TYPES[extname(path)] ?? "application/octet-stream",
                           "Cache-Control": "max-age=3600" });
      res.end(body);
    } catch { res.writeHead(404).end(); }
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () =>
    ok({ server, base: `http://127.0.0.1:${server.address().port}/` })));
}

// CPU clock ticks (utime + stime) of every Chromium process below this one.
function chromiumTicks() {
  const parent = new Map(), comm = new Map(), ticks = new Map();
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(pid, f[1]);
      comm.set(pid, stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")));
      ticks.set(pid, +f[11] + +f[12]);
    } catch {}
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    if (!comm.get(pid).startsWith("chrom")) continue;
    for (let p = pid; p && p !== "0" && p !== "1"; p = parent.get(p)) {
      if (p === String(process.pid)) { sum += t; break; }
    }
  }
  return sum;
}

// % of one core over `seconds` while `during` runs (or the page rests), and frames drawn/s.
async function cpu(page, seconds, during = null) {
  await page.waitForTimeout(1000);
  const a = chromiumTicks(), h0 = await host(page);
  const t0 = Date.now();
  if (during) await during(seconds * 1000); else await page.waitForTimeout(seconds * 1000);
  const elapsed = (Date.now() - t0) / 1000;
  const b = chromiumTicks(), h1 = await host(page);
  return { cpu: (b - a) / elapsed, fps: (h1.framesDrawn - h0.framesDrawn) / elapsed };
}

const MODES = ["Basic Mode", "Spider 1 Suit", "Spider 2 Suit", "Spider 4 Suit", "Free Cell"];
const BACK = [34, 812];
const toCss = (d) => [d.x * 411 / 720, (1280 - d.y) * 846 / 1280];

async function measure(spec) {
  const [root, QUERY = ""] = spec.split("#");
  const { server, base } = await serve(root);
  const phone = await launchPhone();
  const page = phone.context.pages()[0];
  const out = { transfer: transfer(root) };
  const loads = [];
  for (let i = 0; i < 4; i++) {
    await page.goto(base + "index.html?mute=1" + QUERY);
    await ready(page);
    loads.push(await page.evaluate(() => ({
      fcp: (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime ?? null,
      frame: Module.firstFrameMs })));
  }
  out.fcpCold = loads[0].fcp;
  out.fcpWarm = median(loads.slice(1).map((l) => l.fcp));
  out.frameCold = loads[0].frame;
  out.frameWarm = median(loads.slice(1).map((l) => l.frame));

  await page.goto(base + "index.html?mute=1&seed=7" + QUERY);
  await ready(page);
  out["rest: menu"] = (await cpu(page, SECONDS)).cpu;
  for (const mode of MODES) {
    const menu = await state(page);
    await page.touchscreen.tap(...toCss(menu.buttons.find((b) => b.text === mode)));
    await page.waitForTimeout(3000);  // the deal's animation ends
    out[`rest: ${mode}`] = (await cpu(page, SECONDS)).cpu;
    await page.touchscreen.tap(...BACK);
    await page.waitForTimeout(1000);
  }

  // A card of the Klondike deal (seed 7: the 8 of hearts) held and moved back and forth.
  const menu = await state(page);
  await page.touchscreen.tap(...toCss(menu.buttons.find((b) => b.text === "Basic Mode")));
  await page.waitForTimeout(3000);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  const from = [88, 400];
  await touch("touchStart", ...from);
  const drag = await cpu(page, Math.min(SECONDS, 6), async (ms) => {
    const t0 = Date.now();
    while (Date.now() - t0 < ms) {
      const phase = ((Date.now() - t0) % 2000) / 2000;
      const k = phase < 0.5 ? phase * 2 : 2 - phase * 2;
      await touch("touchMove", from[0] + 160 * k, from[1] - 220 * k);
      await new Promise((r) => setTimeout(r, 16));
    }
  });
  await touch("touchEnd", ...from);
  await cdp.detach();
  out["drag: cpu"] = drag.cpu;
  out["drag: frames/s"] = drag.fps;
  await phone.close();
  server.close();
  return out;
}

function median(xs) {
  const v = xs.filter((x) => x != null).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
}

const results = roots.map(() => []);
for (let r = 0; r < ROUNDS; r++) {
  for (let i = 0; i < roots.length; i++) {
    results[i].push(await measure(roots[i]));
    console.error(`round ${r + 1}: ${label(roots[i])} measured`);
  }
}
const rows = Object.keys(results[0][0]);
const unit = (k) => k === "transfer" ? " B" : k.startsWith("fcp") || k.startsWith("frame") ? " ms" :
                    k === "drag: frames/s" ? "" : " %";
console.log(`| medians of ${ROUNDS} round(s), ${SECONDS} s each | ${roots.map(label).join(" | ")} |`);
console.log(`|---|${roots.map(() => "---").join("|")}|`);
for (const k of rows) {
  const cells = results.map((runs) => {
    const m = median(runs.map((x) => x[k]));
    return m == null ? "-" : (k === "transfer" ? m.toLocaleString("en") : m.toFixed(1)) + unit(k);
  });
  console.log(`| ${k} | ${cells.join(" | ")} |`);
}
