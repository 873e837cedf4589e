// Measures the browser build as a phone player pays for it (not a test: prints figures).
// Usage: node measure.mjs <build-web folder> [extra query, e.g. "&damage=0"]
//  - transfer size: every file the page and its service worker fetch, gzip -9
//  - navigation -> first frame: a new browser (cold), then warm navigations (HTTP cache)
//  - CPU of all Chromium processes at rest: menu, Klondike, a blank page as the baseline
//  - frames per second during a Klondike win celebration at 411 x 846 x 2.625
import { readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { createServer } from "node:http";
import { extname } from "node:path";
import { host, launchPhone, ready, state } from "./lib/browser.mjs";

const root = process.argv[2];
const extra = process.argv[3] ?? "";
const FILES = ["index.html", "lumorra.js", "lumorra.wasm", "lumorra.data", "manifest.webmanifest",
               "sw.js", "icon-192.png", "icon-512.png"];
let total = 0, totalGz = 0;
for (const f of FILES) {
  const bytes = readFileSync(join(root, f));
  const gz = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length; totalGz += gz;
  console.log(`size ${f}: ${bytes.length} B, gzip -9 ${gz} B`);
}
console.log(`size total: ${total} B, gzip -9 ${totalGz} B (${(totalGz / 1048576).toFixed(2)} MiB)`);

// Cacheable responses, so later navigations use the HTTP cache as a real site's would.
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
const server = createServer((req, res) => {
  const path = new URL(req.url, "http://x").pathname.replace(/^\/$/, "/index.html");
  try {
    const body = readFileSync(join(root, path));
    res.writeHead(200, { "Content-Type": TYPES[extname(path)] ?? "application/octet-stream",
                         "Cache-Control": "max-age=3600" });
    res.end(body);
  } catch { res.writeHead(404).end(); }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/`;

// The process's role from its --type= flag: browser, renderer, gpu-process, utility, ...
function role(pid) {
  try {
    const m = readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/);
    return m ? m[1] : "browser";
  } catch { return "gone"; }
}

// CPU seconds of every Chromium process below this one (utime + stime, clock ticks), in all
// and by role.
function chromiumTicks() {
  const parent = new Map(), comm = new Map(), ticks = new Map();
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(pid, f[1]); comm.set(pid, name); ticks.set(pid, +f[11] + +f[12]);
    } catch {}
  }
  let sum = 0;
  const roles = {};
  for (const [pid, t] of ticks) {
    if (!comm.get(pid).startsWith("chrom")) continue;
    for (let p = pid; p && p !== "0" && p !== "1"; p = parent.get(p)) {
      if (p === String(process.pid)) {
        sum += t;
        const r = role(pid);
        roles[r] = (roles[r] ?? 0) + t;
        break;
      }
    }
  }
  return { sum, roles };
}
async function cpu(page, label, seconds = 10) {
  await page.waitForTimeout(1000);
  const a = chromiumTicks(), h0 = await host(page).catch(() => ({}));
  await page.waitForTimeout(seconds * 1000);
  const b = chromiumTicks(), h1 = await host(page).catch(() => ({}));
  const parts = Object.keys(b.roles).map((r) =>
    `${r} ${(((b.roles[r] ?? 0) - (a.roles[r] ?? 0)) / seconds).toFixed(1)}`).join(", ");
  console.log(`cpu ${label}: ${((b.sum - a.sum) / seconds).toFixed(1)} % of one core (all Chromium processes), ` +
              `${(((h1.framesDrawn ?? 0) - (h0.framesDrawn ?? 0)) / seconds).toFixed(1)} frames drawn/s, ` +
              `${(((h1.framesPresented ?? 0) - (h0.framesPresented ?? 0)) / seconds).toFixed(1)} presented/s (${parts})`);
}

const phone = await launchPhone();
const page = phone.context.pages()[0];
const firstFrames = [];
for (let i = 0; i < 6; i++) {
  await page.goto(base + "index.html?mute=1" + extra);
  await ready(page);
  firstFrames.push((await page.evaluate(() => Module.firstFrameMs)).toFixed(0));
}
console.log(`first frame after navigation start (ms): cold ${firstFrames[0]}, warm ${firstFrames.slice(1).join(", ")}`);

await page.goto("about:blank");
await cpu(page, "blank page (baseline)");
await page.goto(base + "index.html?mute=1&seed=7" + extra);
await ready(page);
await cpu(page, "main menu");
const menu = await state(page);
const basic = menu.buttons.find((b) => b.text === "Basic Mode");
const toCss = (d) => [d.x * 411 / 720, (1280 - d.y) * 846 / 1280];
await page.touchscreen.tap(...toCss(basic));
await page.waitForTimeout(2500);
await cpu(page, "Klondike deal at rest");

// A game one card from the end: the king of hearts alone on the first column. Tapping it
// sends it home, and the win starts the celebration.
await page.touchscreen.tap(34, 812);  // Back
await page.waitForTimeout(800);
const put = (k, v, n) => page.evaluate(([k, v, n]) => window.lumorraStoreSet(k, v, n), [k, v, n]);
const run = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i).join(",");
await put("kKeyPlaying", 1, true);
await put("kKeyGoals", [run(1, 13), run(14, 26), run(27, 39), run(40, 51)].join("#"), false);
await put("kKey7Cols", "52:1######", false);
await put("kKeyViewHiden", "", false);
await put("kKeyViewShow", "", false);
await put("kKeyUndo", "", false);
await page.touchscreen.tap(...toCss(basic));
await page.waitForTimeout(1500);
await page.touchscreen.tap(28, 400);
await page.waitForTimeout(1000);
const won = await state(page);
console.log(`celebration: playing ${won.playing}, goals ${won.piles.Goals.split("#").map((g) => g.split(",").length).join("/")}`);
await cpu(page, "win celebration", 5);
await page.screenshot({ path: join(root, "test-artefacts", "celebration.png") });

await phone.close();
server.close();
