// Debian's Chromium through playwright-core: headless, a phone's screen (411 x 846 CSS pixels
// at 2.625 device pixels each) with touch, each browser on a new empty profile.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const PHONE = { viewport: { width: 411, height: 846 }, deviceScaleFactor: 2.625,
                       isMobile: true, hasTouch: true };

// Flags for a machine without a GPU or network beyond this page; Playwright adds
// --no-sandbox itself where it must (running as root).
const FLAGS = ["--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync"];

export function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
}

// A persistent context on a fresh profile folder, removed by close(); or on `profile`, which
// is kept (a browser started again on it is the same browser restarted).
export async function launchPhone(extraArgs = [], profile = null) {
  const keep = profile !== null;
  profile = profile ?? mkdtempSync(join(tmpdir(), "lumorra-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: [...FLAGS, ...extraArgs], ...PHONE,
  });
  return {
    context,
    close: async () => {
      await context.close();
      if (!keep) rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits for the game's first drawn frame.
export async function ready(page, timeout = 20000) {
  await page.waitForFunction(() => window.Module && Module.firstFrameMs != null, null, { timeout });
}

export const state = (page) => page.evaluate(() => window.lumorraState());
export const host = (page) => page.evaluate(() => window.lumorraHost());

// One finger through the DevTools protocol: down, `steps` moves, up (CSS pixels).
export async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  await touch("touchStart", from[0], from[1]);
  for (let i = 1; i <= steps; i++) {
    await touch("touchMove", from[0] + (to[0] - from[0]) * i / steps,
                from[1] + (to[1] - from[1]) * i / steps);
    await page.waitForTimeout(16);
  }
  await touch("touchEnd", to[0], to[1]);
  await cdp.detach();
}

// The page as if the phone switched to another app, and back.
export async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}
