// Nothing lost for any damaged key of the browser's store: a game is saved, one key of its
// database is damaged while no game page is open, and the page starts again. Either the
// saved game loads, or the database is kept aside whole ("kvvfs-damaged-*") and the player
// is told; in both cases a copy of the keys as they were is kept, and only the latest one.
const TOLD = "Your saved games could not be read; a copy was kept";

const CASES = [
  // [name, what is done to the stored keys, whether the game loads]
  ["size record -1", (s) => s.setItem("kvvfs-local-sz", "-1"), true],
  ["size record 99999999999", (s) => s.setItem("kvvfs-local-sz", "99999999999"), true],
  ["size record abc", (s) => s.setItem("kvvfs-local-sz", "abc"), true],
  ["size record removed", (s) => s.removeItem("kvvfs-local-sz"), true],
  ["size record larger than the pages", (s) => s.setItem("kvvfs-local-sz", "409600"), true],
  ["a journal of junk", (s) => s.setItem("kvvfs-local-jrnl", "z".repeat(4000)), true],
  ["page 2 damaged", (s) => s.setItem("kvvfs-local-2", "not a database page"), false],
  ["page 1 removed", (s) => s.removeItem("kvvfs-local-1"), false],
  ["page 1 and the size record removed", (s) => { s.removeItem("kvvfs-local-1"); s.removeItem("kvvfs-local-sz"); }, false],
];

const keysOf = (page, prefix) => page.evaluate((prefix) => {
  const out = {};
  for (const k of Object.keys(localStorage)) if (k.startsWith(prefix)) out[k.slice(prefix.length)] = localStorage.getItem(k);
  return out;
}, prefix);

const sameKeys = (a, b) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());

const asidePrefixes = (page) => page.evaluate(() => [...new Set(Object.keys(localStorage)
  .filter((k) => k.startsWith("kvvfs-damaged-")).map((k) => /^kvvfs-damaged-[^-]+-/.exec(k)[0]))]);

export async function checkDamagedStore(check, t) {
  const { phone, page } = await t.newPhone();
  const blank = t.blankUrl;  // a page of the same origin that runs no game
  try {
    for (const [name, damage, loads] of CASES) {
      await page.goto(blank);
      await page.evaluate(() => localStorage.clear());
      await page.goto(t.url());
      await t.ready(page);
      await t.openMode(page, "Basic Mode");
      await t.drag(page, t.EIGHT_OF_HEARTS, t.ONTO_NINE_OF_CLUBS);
      await page.waitForTimeout(800);
      const before = await t.state(page);
      await page.goto(blank);  // leaving the page stores the game
      await page.evaluate(`(${damage.toString()})(localStorage)`);
      const damaged = await keysOf(page, "kvvfs-local-");

      await page.goto(t.url());
      await t.ready(page);
      const h = await t.host(page);
      const menu = await t.state(page);
      const prefixes = await asidePrefixes(page);
      const copy = prefixes.length === 1 ? await keysOf(page, prefixes[0]) : {};
      const told = (menu.toasts || []).filter((x) => x === TOLD).length;
      const pageToast = await page.evaluate(() => document.getElementById("toast").textContent);
      if (!loads && name === "page 2 damaged") await t.shot(page, "store-set-aside");
      check(`${name}: a copy of the keys as they were is kept`,
            prefixes.length === 1 && sameKeys(copy, damaged),
            `${prefixes.length} set(s), ${Object.keys(copy).length} of ${Object.keys(damaged).length} keys`);
      const game = await t.openMode(page, "Basic Mode");
      if (loads) {
        check(`${name}: the saved game loads`, h.storeKept && h.storeSetAside === "" && game &&
              JSON.stringify(game.piles) === JSON.stringify(before.piles) && game.moves === before.moves &&
              told === 0 && !pageToast.includes("no storage"),
              game ? `moves ${game.moves} (saved ${before.moves}), told ${told}` : h.storeError);
      } else {
        check(`${name}: set aside whole, the player told once`, h.storeKept && h.storeSetAside === prefixes[0] &&
              told === 1 && game && game.moves === 0 && !pageToast.includes("no storage"),
              `${h.storeSetAside} told ${told} ${h.storeError}`);
      }
    }
    // Damaged again with the last copy still there: only the latest set is kept.
    const first = await asidePrefixes(page);
    await page.goto(blank);
    await page.evaluate(() => localStorage.setItem("kvvfs-local-1", "not a database page"));
    await page.goto(t.url());
    await t.ready(page);
    const again = await asidePrefixes(page);
    check("damaged twice: only the latest copy is kept", first.length === 1 && again.length === 1 &&
          again[0] !== first[0], `${first} then ${again}`);
  } finally {
    await phone.close();
  }
}
