// Drives Debian's Firefox ESR for the page suite through puppeteer-core
// (WebDriver BiDi; no browser of its own is downloaded). One JSON request a
// line on stdin, one JSON answer a line on stdout, in order:
//   {"op": "get", "url": "file:///..."}  ->  {"ok": true, "value": ...}
//                                         or {"ok": false, "error": {"type", "message"}}
// Elements travel as numbers, valid until the next "get": the page keeps
// them in a list of the bridge's own (one round trip a request; puppeteer's
// element handles take several). page_harness.py offers the same calls as
// Selenium's driver over this.
'use strict';

const readline = require('readline');
const puppeteer = require('puppeteer-core');

let browser = null;
let page = null;
const log = [];

// Selenium's key codes (the Unicode private-use characters of WebDriver)
// as puppeteer's key names.
const MODIFIERS = { '\ue008': 'Shift', '\ue009': 'Control', '\ue00a': 'Alt', '\ue03d': 'Meta' };
const KEYS = {
  '\ue003': 'Backspace', '\ue004': 'Tab', '\ue006': 'Enter', '\ue007': 'Enter',
  '\ue00c': 'Escape', '\ue00d': ' ', '\ue010': 'End', '\ue011': 'Home', '\ue012': 'ArrowLeft',
  '\ue013': 'ArrowUp', '\ue014': 'ArrowRight', '\ue015': 'ArrowDown', '\ue017': 'Delete',
};

class Failure extends Error {
  constructor(type, message) {
    super(message);
    this.type = type;
  }
}

// What the bridge does inside the page: find elements and keep them in a
// list of its own, and answer for one of them. (The page's policy allows
// no eval, so every operation is here rather than sent as text.)
function inPage(id, what, arg) {
  const key = Symbol.for('hqx-bridge');
  const kept = window[key] || (window[key] = []);
  if (what === 'find') {
    const root = id ? kept[id - 1] : document;
    if (!root || !root.isConnected) return { stale: true };
    return {
      value: [...root.querySelectorAll(arg)].map((e) => {
        kept.push(e);
        return kept.length;
      }),
    };
  }
  const n = kept[id - 1];
  if (!n || !n.isConnected) return { stale: true };
  const shown = () => {
    for (let e = n; e; e = e.parentElement) {
      if (e.hidden) return false;
      const style = getComputedStyle(e);
      if (style.display === 'none' || style.visibility === 'hidden') return false;
    }
    return n.getClientRects().length > 0;
  };
  switch (what) {
    case 'displayed':
      return { value: shown() };
    case 'selected':
      return { value: !!(n.checked || n.selected) };
    case 'text':
      return { value: shown() ? n.innerText.replace(/[ \t]+\n/g, '\n').trim() : '' };
    case 'attribute': {
      const property = n[arg];
      if (property !== undefined && property !== null && typeof property !== 'object' &&
          typeof property !== 'function') return { value: String(property) };
      return { value: n.getAttribute(arg) };
    }
    case 'centre': {
      // Where a click lands, in the viewport, once the element is in view.
      n.scrollIntoView({ block: 'center', inline: 'center' });
      const r = n.getBoundingClientRect();
      return { value: shown() ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null };
    }
    case 'focus': {
      // Selenium's send_keys: focus, and the caret at the end unless the
      // element had the focus already.
      const file = n.tagName === 'INPUT' && n.type === 'file';
      if (document.activeElement !== n && !file) {
        n.focus();
        try {
          n.setSelectionRange(n.value.length, n.value.length);
        } catch (x) { /* not a text field */ }
      }
      return { value: { file: file } };
    }
    case 'clear':
      n.focus();
      n.value = '';
      n.dispatchEvent(new Event('input', { bubbles: true }));
      n.dispatchEvent(new Event('change', { bubbles: true }));
      return { value: null };
    default:
      return { value: null };
  }
}

async function onElement(id, what, arg) {
  const answer = await page.evaluate(inPage, id, what, arg === undefined ? null : arg);
  if (answer.stale) throw new Failure('stale', 'the element is no longer on the page');
  return answer.value;
}

async function launch(args) {
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: args.executable,
    headless: true,
    defaultViewport: { width: args.width, height: args.height },
    extraPrefsFirefox: {
      'browser.download.dir': args.downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
      'browser.download.start_downloads_in_tmp_dir': false,
    },
  });
  page = (await browser.pages())[0] || (await browser.newPage());
  page.on('console', (m) => {
    const level = { error: 'SEVERE', warn: 'WARNING', warning: 'WARNING' }[m.type()] || 'INFO';
    log.push({ level: level, message: m.text(), source: 'console' });
  });
  page.on('pageerror', (e) => log.push({ level: 'SEVERE', message: String(e.message || e), source: 'page' }));
  return browser.version ? await browser.version() : '';
}

// Selenium's send_keys: a modifier stays down until pressed again or the
// end of the call; any other character is typed as itself.
async function sendKeys(id, keys) {
  const focused = await onElement(id, 'focus');
  if (focused.file) {
    const e = await page.evaluateHandle((id) => window[Symbol.for('hqx-bridge')][id - 1], id);
    await e.uploadFile(...keys.split('\n'));
    await e.dispose();
    return null;
  }
  const down = new Set();
  let text = '';
  const flush = async () => {
    if (text) await page.keyboard.type(text);
    text = '';
  };
  for (const c of keys) {
    if (MODIFIERS[c]) {
      await flush();
      if (down.has(c)) {
        await page.keyboard.up(MODIFIERS[c]);
        down.delete(c);
      } else {
        await page.keyboard.down(MODIFIERS[c]);
        down.add(c);
      }
    } else if (c === '\ue000') {
      await flush();
      for (const m of down) await page.keyboard.up(MODIFIERS[m]);
      down.clear();
    } else if (KEYS[c] || down.size) {
      await flush();
      await page.keyboard.press(KEYS[c] || c);
    } else {
      text += c;
    }
  }
  await flush();
  for (const m of down) await page.keyboard.up(MODIFIERS[m]);
  return null;
}

const ops = {
  launch: launch,
  get: async (a) => {
    await page.goto(a.url, { waitUntil: 'load' });
    return null;
  },
  find: async (a) => onElement(a.from || 0, 'find', a.css),
  click: async (a) => {
    const at = await onElement(a.element, 'centre');
    if (!at) throw new Failure('error', 'the element is not shown, so it cannot be clicked');
    await page.mouse.click(at.x, at.y);
    return null;
  },
  send_keys: async (a) => sendKeys(a.element, a.keys),
  clear: async (a) => onElement(a.element, 'clear'),
  // What Selenium's WebElement answers: text, get_attribute, is_selected,
  // is_displayed.
  element: async (a) => onElement(a.element, a.what, a.name),
  // Selenium's execute_script: the body of a function over `arguments`,
  // whose answer (a promise's too) comes back as JSON.
  script: async (a) => page.evaluate(
    '(async function() {' + a.body + '\n}).apply(null, ' + JSON.stringify(a.args) + ')'),
  screenshot: async (a) => {
    await page.screenshot({ path: a.path });
    return null;
  },
  viewport: async (a) => {
    await page.setViewport({ width: a.width, height: a.height });
    return null;
  },
  log: async () => log.splice(0, log.length),
  quit: async () => {
    if (browser) await browser.close();
    browser = null;
    return null;
  },
};

async function main() {
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    let answer;
    try {
      const request = JSON.parse(line);
      const op = ops[request.op];
      if (!op) throw new Failure('usage', 'no such request: ' + request.op);
      answer = { ok: true, value: await op(request) };
    } catch (e) {
      const type = e.type || (/No element|not found|No node/.test(e.message) ? 'missing' : 'error');
      answer = { ok: false, error: { type: type, message: String(e.message || e) } };
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
  if (browser) await browser.close();
}

main().catch((e) => {
  process.stderr.write('firefox_bridge: ' + (e.stack || e) + '\n');
  process.exit(1);
});
