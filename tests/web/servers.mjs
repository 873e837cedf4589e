// The two servers of the page: `make play-web`'s (tools/web/serve.py, which may be on the
// network) serves the page's own files and nothing of the build machine; the tests' own
// (lib/server.mjs) keeps to its folder and survives malformed requests.
import { spawn } from "node:child_process";
import { request } from "node:http";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "./lib/server.mjs";

const SERVE_PY = join(dirname(fileURLToPath(import.meta.url)), "../../tools/web/serve.py");

// One GET with the path sent exactly as written (no URL normalising on the way).
function get(base, path) {
  return new Promise((ok) => {
    const url = new URL(base);
    const req = request({ host: url.hostname, port: url.port, path, method: "GET" }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => ok({ status: res.statusCode, body: Buffer.concat(chunks).toString() }));
    });
    req.on("error", (e) => ok({ status: 0, body: e.message }));
    req.end();
  });
}

// A page folder beside a sibling with a secret, and the kinds of thing a build folder holds.
function fixture() {
  const top = mkdtempSync(join(tmpdir(), "lumorra-serve-"));
  const site = join(top, "site");
  for (const dir of [site, join(site, "cmake"), join(site, "_sources"), join(top, "site-secret")]) {
    mkdirSync(dir, { recursive: true });
  }
  writeFileSync(join(site, "index.html"), "<title>page</title>");
  writeFileSync(join(site, "lumorra.js"), "// program");
  writeFileSync(join(site, "cmake", "CMakeCache.txt"), "CMAKE_HOME_DIRECTORY=/home/builder");
  writeFileSync(join(site, "secret.txt"), "a build note");
  writeFileSync(join(top, "site-secret", "key.txt"), "the sibling's key");
  symlinkSync("/etc/hostname", join(site, "linked.js"));
  return { top, site };
}

async function startServePy(folder) {
  const child = spawn("python3", [SERVE_PY, folder, "--port", "0"], { stdio: ["ignore", "pipe", "ignore"] });
  const url = await new Promise((ok, fail) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /http:\/\/[^ ]+\//.exec(out);
      if (m) ok(m[0]);
    });
    child.on("exit", (code) => fail(new Error(`serve.py exited ${code}`)));
  });
  return { url, stop: () => child.kill() };
}

export async function checkServers(check, webRoot) {
  const { top, site } = fixture();
  try {
    // --- make play-web's server --------------------------------------------------------
    const cases = [
      ["/", 200, "<title>page</title>"], ["/index.html?seed=7", 200, "<title>page</title>"],
      ["/lumorra.js", 200, "// program"], ["/cmake/", 404], ["/cmake/CMakeCache.txt", 404],
      ["/_sources/", 404], ["/linked.js", 404], ["/secret.txt", 404],
      ["/../site-secret/key.txt", 404], ["/..%2fsite-secret%2fkey.txt", 404],
      ["/%2e%2e/site-secret/key.txt", 404], ["/%E0%A4%A", 400], ["/%ff.js", 400],
    ];
    const py = await startServePy(site);
    try {
      for (const [path, status, body] of cases) {
        const r = await get(py.url, path);
        check(`play-web server: ${path} answers ${status}`,
              r.status === status && (body === undefined || r.body === body), `${r.status}`);
      }
      const alive = await get(py.url, "/");
      check("play-web server: still serving after them", alive.status === 200);
    } finally {
      py.stop();
    }
    // The real build folder: the page, and nothing of the build's objects or sources.
    const built = await startServePy(webRoot);
    try {
      const results = {};
      for (const path of ["/", "/lumorra.wasm", "/lumorra.data", "/sw.js", "/manifest.webmanifest",
                          "/icon-192.png", "/cmake/", "/cmake/CMakeCache.txt", "/_sources/",
                          "/cmake/compile_commands.json", "/test-artefacts/"]) {
        results[path] = (await get(built.url, path)).status;
      }
      const page = ["/", "/lumorra.wasm", "/lumorra.data", "/sw.js", "/manifest.webmanifest", "/icon-192.png"];
      check("play-web server: the build's page, none of its objects",
            Object.entries(results).every(([p, s]) => s === (page.includes(p) ? 200 : 404)),
            JSON.stringify(results));
    } finally {
      built.stop();
    }

    // --- the tests' server ----------------------------------------------------------------
    const test = await serve(site);
    try {
      const sibling = await get(test.url, "/..%2fsite-secret%2fkey.txt");
      check("test server: a sibling folder's file is refused", sibling.status === 403 && sibling.body === "",
            `${sibling.status} ${sibling.body}`);
      const bad = await get(test.url, "/%E0%A4%A");
      check("test server: a malformed escape answers 400", bad.status === 400, `${bad.status}`);
      const after = await get(test.url, "/index.html");
      check("test server: still serving after them", after.status === 200);
    } finally {
      await test.stop();
    }
  } finally {
    rmSync(top, { recursive: true, force: true });
  }
}
