// Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi, behind the small part of
// playwright's Browser, BrowserContext, Page and Locator that the page tests use. The tests are
// written once, against that shape; under Chromium they get playwright's own objects.
//
// What BiDi cannot set per page is set per browser, with preferences: the colour scheme and a
// touch screen. So one Browser here stands for up to four Firefox processes (light or dark,
// mouse or touch), each started on first use.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

function firefoxPath() {
  for (const name of ["firefox-esr", "firefox"]) {
    try {
      const p = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (p) return p;
    } catch { /* not on PATH */ }
  }
  throw new Error("firefox-esr not found on PATH; run scripts/install-page-test-deps.sh");
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function preferences({ dark, touch, scrollbars }) {
  return {
    "layout.css.prefers-color-scheme.content-override": dark ? 0 : 1,
    // Let the page read back what it wrote to the clipboard, without a paste prompt.
    "dom.events.testing.asyncClipboard": true,
    // A mouse (a fine pointer that hovers; headless Firefox reports no hover by itself), or a touch
    // screen and nothing else, as on a phone: (pointer: coarse), (hover: none), touch events,
    // ontouchstart and navigator.maxTouchPoints.
    ...(touch
      ? { "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1, "dom.w3c_touch_events.enabled": 1,
          "dom.w3c_touch_events.legacy_apis.enabled": true, "dom.maxtouchpoints.testing.value": 1 }
      : { "ui.primaryPointerCapabilities": 6, "ui.allPointerCapabilities": 6 }),
    // Headless Firefox draws classic 12 px scrollbars that take room (Chromium hides its own);
    // with `scrollbars`, the 17 px ones of Windows 10.
    ...(scrollbars ? { "widget.gtk.overlay-scrollbars.enabled": false, "widget.non-native-theme.scrollbar.style": 4 } : {}),
  };
}

// Runs in the page: the elements a selector names, with the two playwright additions the tests
// use ("A >> text=B" and "A:has-text('B') C"), narrowed by `has`, `hasText` or a role and name.
// With `state`, whether the first of them is attached, visible or hidden instead.
function query(want, state) {
  const norm = (s) => (s || "").replace(/\s+/g, " ").trim().toLowerCase();
  const within = (root, part) => {
    if (part.startsWith("text=")) {
      const text = norm(part.slice(5).replace(/^(["'])(.*)\1$/, "$2"));
      const all = [...root.querySelectorAll("*")].filter((e) => norm(e.textContent).includes(text));
      return all.filter((e) => ![...e.children].some((c) => all.includes(c)));
    }
    const m = /^(.*?):has-text\((["'])(.*?)\2\)(.*)$/.exec(part);
    if (!m) return [...root.querySelectorAll(part)];
    const hits = [...root.querySelectorAll(m[1])].filter((e) => norm(e.textContent).includes(norm(m[3])));
    return m[4].trim() ? hits.flatMap((h) => [...h.querySelectorAll(":scope " + m[4])]) : hits;
  };
  const resolve = (s, root) => {
    let els;
    if (s.role) {
      const roles = { button: "button, [role=button], input[type=button], input[type=submit]" };
      els = [...root.querySelectorAll(roles[s.role] || `[role=${s.role}]`)]
        .filter((e) => s.name === undefined || norm(e.getAttribute("aria-label") || e.textContent || e.value).includes(norm(s.name)));
    } else {
      els = [root];
      for (const part of s.selector.split(/\s+>>\s+/)) els = [...new Set(els.flatMap((r) => within(r, part)))];
    }
    if (s.hasText !== undefined) els = els.filter((e) => norm(e.textContent).includes(norm(s.hasText)));
    if (s.has) els = els.filter((e) => resolve(s.has, e).length > 0);
    if (s.nth !== undefined) els = els.slice(s.nth, s.nth + 1);
    return els;
  };
  const els = resolve(want, document);
  if (!state) return els;
  const e = els[0];
  const visible = (el) => {
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== "hidden";
  };
  if (state === "attached") return !!e;
  if (state === "detached") return !e;
  if (state === "visible") return !!e && visible(e);
  return !e || !visible(e); // hidden
}

const wantOf = (target) => (typeof target === "string" ? { selector: target } : target.want);
// The call of query() as an expression, which the browser evaluates whatever the page allows.
const queryCall = (target, state) => `(${query})(${JSON.stringify(wantOf(target))}, ${JSON.stringify(state ?? null)})`;

class FirefoxLocator {
  constructor(page, want) {
    this.page = page;
    this.want = want;
  }
  first() { return new FirefoxLocator(this.page, { ...this.want, nth: 0 }); }
  async count() { return (await this.page.$$(this)).length; }
  waitFor(options) { return this.page.waitForSelector(this, options); }
  evaluate(fn, arg) { return this.page.$eval(this, fn, arg); }
  boundingBox() { return this.page.element(this).then((e) => e.boundingBox()); }
  click(options) { return this.page.click(this, options); }
  focus() { return this.page.focus(this); }
  fill(value) { return this.page.fill(this, value); }
  async screenshot() { return Buffer.from(await (await this.page.element(this, "visible")).screenshot()); }
}

// playwright's "Shift+Tab", "Control+a": modifiers held down round the last key.
async function pressChord(keyboard, chord) {
  const keys = chord.length > 1 ? chord.split("+") : [chord];
  const key = keys.pop() || "+";
  for (const k of keys) await keyboard.down(k);
  await keyboard.press(key);
  for (const k of keys.reverse()) await keyboard.up(k);
}

class FirefoxPage {
  constructor(raw) {
    this.raw = raw;
    this.keyboard = {
      press: (key) => pressChord(raw.keyboard, key),
      type: (text) => raw.keyboard.type(text),
      down: (key) => raw.keyboard.down(key),
      up: (key) => raw.keyboard.up(key),
    };
    this.mouse = {
      move: (x, y, options) => raw.mouse.move(x, y, options),
      down: (options) => raw.mouse.down(options),
      up: (options) => raw.mouse.up(options),
      click: (x, y, options) => raw.mouse.click(x, y, options),
      wheel: (deltaX, deltaY) => raw.mouse.wheel({ deltaX, deltaY }),
    };
    // A finger on the touch screen (the browser must have been started for touch).
    this.touchscreen = {
      start: (x, y) => raw.touchscreen.touchStart(x, y),
      move: (x, y) => raw.touchscreen.touchMove(x, y),
      end: () => raw.touchscreen.touchEnd(),
      async tap(x, y) { await raw.touchscreen.touchStart(x, y); await raw.touchscreen.touchEnd(); },
    };
  }

  // Firefox reports a WebSocket that cannot connect, or that the page closes before it opened,
  // as a script error; Chromium logs these to the console. No script of the page threw.
  on(event, listener) {
    const socketNote = /(can.t establish a connection to the server at|The connection to) wss?:\/\//;
    if (event !== "pageerror") this.raw.on(event, listener);
    else this.raw.on(event, (e) => { if (!socketNote.test(e.message)) listener(e); });
    return this;
  }
  goto(url) { return this.raw.goto(url); }
  reload() { return this.raw.reload(); }
  goBack() { return this.raw.goBack(); }
  goForward() { return this.raw.goForward(); }
  url() { return this.raw.url(); }
  title() { return this.raw.title(); }
  close() { return this.raw.close(); }
  evaluate(fn, arg) { return this.raw.evaluate(fn, arg); }
  waitForFunction(fn, arg, options = {}) { return this.raw.waitForFunction(fn, { polling: "raf", ...options }, arg); }
  waitForTimeout(ms) { return sleep(ms); }
  addScriptTag(options) { return this.raw.addScriptTag(options); }
  async screenshot(options = {}) { return Buffer.from(await this.raw.screenshot(options)); }

  locator(selector, { has, hasText } = {}) {
    return new FirefoxLocator(this, { selector, hasText, has: has?.want });
  }
  getByRole(role, { name } = {}) { return new FirefoxLocator(this, { role, name }); }

  // Waits for the element as playwright does before acting on it, and hands back its handle.
  async element(target, state = "attached", timeout = 30000) {
    const want = wantOf(target);
    await this.waitForSelector(target, { state, timeout });
    const list = await this.raw.evaluateHandle(queryCall(target));
    const first = await list.evaluateHandle((l) => l[0]);
    await list.dispose();
    const element = first.asElement();
    if (!element) throw new Error(`no element for ${JSON.stringify(want)}`);
    return element;
  }

  async waitForSelector(target, { state = "visible", timeout = 30000 } = {}) {
    const want = wantOf(target);
    try {
      await this.raw.waitForFunction(queryCall(target, state), { polling: "raf", timeout });
    } catch (e) {
      throw new Error(`waiting for ${JSON.stringify(want)} to be ${state}: ${e.message}`);
    }
  }

  async click(target, { position, clickCount = 1 } = {}) {
    const element = await this.element(target, "visible");
    if (position) {
      await element.scrollIntoView();
      const box = await element.boundingBox();
      await this.raw.mouse.click(box.x + position.x, box.y + position.y, { count: clickCount });
    } else {
      await element.click({ count: clickCount });
    }
  }
  dblclick(target, options = {}) { return this.click(target, { ...options, clickCount: 2 }); }
  async focus(target) { await (await this.element(target)).focus(); }
  async press(target, key) { await this.focus(target); await this.keyboard.press(key); }

  // As playwright's fill: text replaces what is in the box in one input event; other inputs
  // (a range) take the value and report input and change.
  async fill(target, value) {
    const element = await this.element(target, "visible");
    const typed = await element.evaluate((e) => e.matches("textarea, input:is([type=text], [type=search], :not([type]))"));
    if (!typed) {
      await element.evaluate((e, v) => {
        e.value = v;
        e.dispatchEvent(new Event("input", { bubbles: true }));
        e.dispatchEvent(new Event("change", { bubbles: true }));
      }, value);
      return;
    }
    await element.focus();
    await this.keyboard.press("Control+a");
    if (value === "") await this.keyboard.press("Delete");
    else await element.evaluate((e, v) => document.execCommand("insertText", false, v), value);
  }

  async check(target) {
    const element = await this.element(target, "visible");
    if (!(await element.evaluate((e) => e.checked))) await element.click();
    if (!(await element.evaluate((e) => e.checked))) throw new Error(`clicking ${JSON.stringify(wantOf(target))} did not check it`);
  }
  async selectOption(target, value) { await (await this.element(target)).select(value); }
  async isChecked(target) { return (await this.element(target)).evaluate((e) => e.checked); }
  async textContent(target) { return (await this.element(target)).evaluate((e) => e.textContent); }
  async inputValue(target) { return (await this.element(target)).evaluate((e) => e.value); }
  async getAttribute(target, name) { return (await this.element(target)).evaluate((e, n) => e.getAttribute(n), name); }
  isVisible(target) {
    return this.raw.evaluate(queryCall(target, "visible"));
  }
  async isHidden(target) { return !(await this.isVisible(target)); }

  async $$(selector) {
    const list = await this.raw.evaluateHandle(queryCall(selector));
    const handles = [...(await list.getProperties()).values()].map((h) => h.asElement()).filter(Boolean);
    await list.dispose();
    return handles;
  }
  async $$eval(selector, fn, arg) {
    const list = await this.raw.evaluateHandle(queryCall(selector));
    try {
      return await list.evaluate(fn, arg);
    } finally {
      await list.dispose();
    }
  }
  async $eval(target, fn, arg) { return (await this.element(target)).evaluate(fn, arg); }
}

class FirefoxContext {
  constructor(browser, raw, options) {
    this.browser = browser;
    this.raw = raw;
    this.options = options;
    this.initScripts = [];
    this.pages = [];
  }
  async newPage() {
    const raw = await this.raw.newPage();
    const { viewport = { width: 1280, height: 720 } } = this.options;
    await raw.setViewport({ ...viewport, deviceScaleFactor: 1 });
    for (const script of this.initScripts) await raw.evaluateOnNewDocument(script);
    const page = new FirefoxPage(raw);
    page.context = () => this;
    this.pages.push(page);
    return page;
  }
  async addInitScript(script) {
    this.initScripts.push(script);
    for (const page of this.pages) await page.raw.evaluateOnNewDocument(script);
  }
  // Clipboard access is granted to every page by the browser's preferences.
  async grantPermissions() {}
  close() { return this.raw.close(); }
}

export class FirefoxBrowser {
  constructor({ scrollbars = false } = {}) {
    this.scrollbars = scrollbars;
    this.instances = new Map();
  }

  // The Firefox process for a colour scheme and pointer, started on first use.
  instance({ colorScheme = "light", hasTouch = false }) {
    const dark = colorScheme === "dark";
    const key = `${dark ? "dark" : "light"}-${hasTouch ? "touch" : "mouse"}`;
    if (!this.instances.has(key)) {
      // Firefox wants a home of its own to write to, also when run as root or by a user without one.
      const home = fs.mkdtempSync(path.join(os.tmpdir(), "gallery-firefox-home-"));
      const launched = puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxPath(),
        headless: true,
        defaultViewport: null,
        extraPrefsFirefox: preferences({ dark, touch: hasTouch, scrollbars: this.scrollbars }),
        env: { ...process.env, HOME: home, MOZ_CRASHREPORTER_DISABLE: "1" },
      }).then((browser) => ({ browser, home }));
      launched.catch(() => fs.rmSync(home, { recursive: true, force: true }));
      this.instances.set(key, launched);
    }
    return this.instances.get(key).then((i) => i.browser);
  }

  async newContext(options = {}) {
    const browser = await this.instance(options);
    return new FirefoxContext(this, await browser.createBrowserContext(), options);
  }

  async close() {
    const all = [...this.instances.values()];
    this.instances.clear();
    for (const launched of all) {
      const instance = await launched.catch(() => null);
      if (!instance) continue;
      await instance.browser.close().catch(() => {});
      fs.rmSync(instance.home, { recursive: true, force: true });
    }
  }
}
