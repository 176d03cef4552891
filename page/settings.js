// The settings page's presentation. Every rule (reading a file, the
// warnings, codes, words, previews, the file to save) is the project's C++
// behind hqx_call; this script only sends requests and shows the answers.
'use strict';

const $ = (selector) => document.querySelector(selector);
const role = (name) => document.querySelector('[data-role="' + name + '"]');

function element(tag, props, children) {
  const e = document.createElement(tag);
  Object.assign(e, props || {});
  for (const c of children || []) e.append(c);
  return e;
}

// ---- Bytes: texts travel as one character per byte (U+0000..U+00FF)

function bytesToText(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 8192)
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return s;
}
function textToBytes(s) {
  const b = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);
  return b;
}
// A text as a player reads it, as the tool prints it: all of it as UTF-8
// when its bytes are; otherwise each well-formed sequence from U+00A0 on as
// its character and every other byte as the character of its number.
const UTF8_SEQUENCE = new RegExp('\\xC2[\\xA0-\\xBF]|[\\xC3-\\xDF][\\x80-\\xBF]|\\xE0[\\xA0-\\xBF][\\x80-\\xBF]|' +
  '[\\xE1-\\xEC\\xEE\\xEF][\\x80-\\xBF]{2}|\\xED[\\x80-\\x9F][\\x80-\\xBF]|' +
  '\\xF0[\\x90-\\xBF][\\x80-\\xBF]{2}|[\\xF1-\\xF3][\\x80-\\xBF]{3}|\\xF4[\\x80-\\x8F][\\x80-\\xBF]{2}', 'g');
// ignoreBOM: a text's own byte-order mark stays in it.
const utf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
function shownText(byteText) {
  try {
    return utf8.decode(textToBytes(byteText));
  } catch (e) {
    return byteText.replace(UTF8_SEQUENCE, (s) => utf8.decode(textToBytes(s)));
  }
}
function typedBytes(typed) { return bytesToText(new TextEncoder().encode(typed)); }

// ---- The rules

let rules = null;
// Requests are ASCII: every text in them is bytes (one character each), and
// escaping whatever is not ASCII keeps the page's own strings intact too.
function call(request) {
  const json = JSON.stringify(request).replace(/[\u007f-\uffff]/g,
    (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
  const size = json.length + 1;
  const at = rules._malloc(size);
  rules.stringToUTF8(json, at, size);
  const answer = rules.UTF8ToString(rules._hqx_call(at));
  rules._free(at);
  return JSON.parse(answer);
}

// ---- State

const colourSeed = crypto.getRandomValues(new Uint32Array(1))[0];
let view = null;        // the last answer: state, code, words, file, warnings, previews
let folder = null;      // the game folder opened, when the browser can open one
let opened = null;      // {name, warnings}: the file opened, until saved or another is opened
let undo = null;        // {state, what}: before the last preset, code or defaults
let keyTypes = {};

function setStatus(text) { $('#status').textContent = text; }

const WHAT_TO_DO = ' Reload the page and try again; if a file causes it, check the file with ' +
  '"harlequinox config" in a command prompt.';

// Shows an answer; an answer the rules refused is said in the status line.
function show(answer, what) {
  if (answer.error) {
    setStatus('The page could not do that: ' + shownText(answer.error) + '.' + WHAT_TO_DO);
    return false;
  }
  view = answer;
  render();
  if (what) setStatus(what);
  role('code-error').textContent = '';
  return true;
}

// Runs a handler; whatever goes wrong ends in the status line.
function guarded(handler) {
  return async (...args) => {
    try {
      await handler(...args);
    } catch (e) {
      setStatus('Something went wrong (' + e.message + ').' + WHAT_TO_DO);
    }
  };
}

function request(op, extra) {
  return call(Object.assign({ op: op, colour_seed: colourSeed }, extra || {}));
}

// What an earlier Save or a replacement of the settings said goes with the
// next change; why Save cannot write the file stays while it cannot.
function forgetResults() {
  const result = $('#save-result');
  if (!result.dataset.refused) result.textContent = '';
  role('changes').replaceChildren();
}

function change(key, value) {
  if (show(request('set', { state: view.state, key: key, value: value }))) forgetResults();
}

// A setting's value as a player reads it.
function valueText(key, value) {
  if (typeof value === 'boolean') return value ? 'on' : 'off';
  if (typeof value === 'number') return String(value);
  return '"' + shownText(value) + '"';
}
function changeItems(changes) {
  return changes.map((c) => element('li', {}, [element('span', { className: 'key', textContent: c.key }),
    ': ' + valueText(c.key, c.from) + ' \u2192 ' + valueText(c.key, c.to)]));
}

// Shows a view that replaced the settings as a whole, saying what changed
// and keeping what was there for Undo.
function replaceSettings(answer, what) {
  const before = view.state;
  if (!show(answer)) return false;
  const n = answer.changes.length;
  setStatus(what + (n === 0 ? ' Nothing changed.' : ' ' + n + (n === 1 ? ' setting' : ' settings') +
    ' changed' + (n <= 12 ? ':' : ' (the first 12 below).')));
  role('changes').replaceChildren(...changeItems(answer.changes.slice(0, 12)));
  if (n > 0) {
    undo = { state: before, what: what };
    role('undo').hidden = false;
  }
  return true;
}

// ---- Building the controls

// The README's effect, its `code` shown as code.
function effectText(key) {
  const parts = (HQX_EFFECTS[key] || '').split('`');
  return parts.map((p, i) => (i % 2 ? element('code', { textContent: p }) : p));
}

// The rules' sections (each a title and its keys in order) and the number
// fields' ranges.
function buildSettings(settings, sections, ranges) {
  const groups = $('#groups');
  for (const { title, keys } of sections) {
    const fieldset = element('fieldset', {}, [element('legend', { textContent: title })]);
    for (const key of keys) {
      const value = settings[key];
      const id = 'setting-' + key;
      const row = element('div', { className: 'setting', id: id + '-row' });
      const note = element('p', { className: 'note', id: id + '-note' });
      const effect = element('span', { className: 'effect', id: id + '-effect' }, effectText(key));
      const mark = element('span', { className: 'changed-mark', textContent: 'changed' });
      const reset = element('button', { type: 'button', className: 'reset', textContent: 'Reset',
        title: 'Back to the default file\'s value' });
      reset.dataset.reset = key;
      reset.setAttribute('aria-label', 'Reset ' + key + ' to the default file\'s value');
      reset.addEventListener('click', guarded(() => {
        if (show(request('reset', { state: view.state, key: key }), 'Reset ' + key + '.')) forgetResults();
      }));
      const extra = element('span', { className: 'changed-box' }, [mark, reset]);
      let control;
      if (typeof value === 'boolean') {
        keyTypes[key] = 'boolean';
        control = element('input', { type: 'checkbox', id: id });
        control.addEventListener('change', guarded(() => change(key, control.checked)));
        row.classList.add('switch');
        row.append(control, element('label', { htmlFor: id },
          [element('span', { className: 'key', textContent: key }), ' ', effect, ' ', extra]));
      } else {
        const isNumber = typeof value === 'number';
        keyTypes[key] = isNumber ? 'number' : 'text';
        control = element('input', { type: isNumber ? 'number' : 'text', id: id });
        const label = [element('span', { className: 'key', textContent: key }), ' ', effect];
        if (isNumber) {
          [control.min, control.max] = ranges[key];
          control.step = 1;
          control.addEventListener('input', guarded(() => {
            const n = Number(control.value);
            if (control.value !== '' && Number.isInteger(n) && n >= -2147483648 && n <= 2147483647)
              change(key, n);
          }));
        } else {
          control.spellcheck = false;
          control.addEventListener('input', guarded(() => change(key, typedBytes(control.value))));
        }
        const line = element('div', { className: 'value-line' }, [control, extra]);
        if (key === 'ForcedVehicleID') {
          const words = element('span', { className: 'words-for', id: id + '-words' });
          words.dataset.role = 'forced-vehicle';
          line.append(words);
          control.setAttribute('aria-describedby', id + '-words');
        }
        row.append(element('label', { htmlFor: id }, label), line);
      }
      control.dataset.key = key;
      control.setAttribute('aria-describedby',
        ((control.getAttribute('aria-describedby') || '') + ' ' + id + '-effect ' + id + '-note').trim());
      row.append(note);
      fieldset.append(row);
    }
    groups.append(fieldset);
  }
}

// ---- Showing a view

// A list item per group of identical warnings: its line (a link to the
// setting it concerns), its message and the other lines that gave it.
function warningItems(warnings) {
  const items = warnings.groups.map((g) => {
    const line = g.keys.length
      ? element('a', { href: '#setting-' + g.keys[0], textContent: String(g.line) })
      : String(g.line);
    if (g.keys.length) line.dataset.jump = g.keys[0];
    return element('li', {}, [line, ': ' + shownText(g.message) + g.also]);
  });
  const left = warnings.group_count - warnings.groups.length;
  if (left > 0) {
    items.push(element('li', { className: 'more', textContent: '\u2026 and ' + left +
      ' other warnings: run "harlequinox config" on the file to see every one.' }));
  }
  return items;
}

function countText(n) { return n + (n === 1 ? ' warning' : ' warnings'); }

function render() {
  const settings = view.state.settings;
  const changed = new Set(view.changed);
  // The opened file's warnings beside the settings they concern.
  const openedNotes = {};
  if (opened) {
    for (const g of opened.warnings.groups) {
      for (const k of g.keys) {
        (openedNotes[k] = openedNotes[k] || []).push('In ' + opened.name + ', line ' + g.line + ': ' +
          shownText(g.message) + g.also);
      }
    }
  }
  for (const key in settings) {
    const control = document.querySelector('[data-key="' + key + '"]');
    if (!control) continue;
    const value = settings[key];
    if (keyTypes[key] === 'boolean') {
      control.checked = value;
    } else if (document.activeElement !== control) {
      control.value = keyTypes[key] === 'number' ? String(value) : shownText(value);
    }
    const note = document.getElementById('setting-' + key + '-note');
    const notes = (view.notes[key] || []).map(shownText);
    const fromFile = openedNotes[key] || [];
    note.textContent = [...fromFile, ...notes].join(' ');
    const row = control.closest('.setting');
    row.classList.toggle('idle', notes.length > 0);
    row.classList.toggle('warned', fromFile.length > 0);
    row.classList.toggle('changed', changed.has(key));
  }
  role('code').textContent = view.code;
  role('words').textContent = view.words;
  role('words-cover').textContent = view.words_cover.charAt(0).toUpperCase() + view.words_cover.slice(1) + '.';
  role('forced-vehicle').textContent = shownText(view.forced_vehicle);

  // The file as opened while there is one, else the file Save writes.
  const primary = opened ? opened.warnings : view.warnings;
  const list = role('warnings');
  list.replaceChildren(...warningItems(primary));
  if (primary.count === 0)
    list.replaceChildren(element('li', { className: 'none', textContent: 'No warnings.' }));
  $('#warnings-of').textContent = opened
    ? 'About ' + opened.name + ' as you opened it (its line numbers), until you save or open another file: ' +
      countText(primary.count) + '.'
    : 'About the file Save writes (its line numbers): ' + countText(primary.count) + '.';
  const saved = role('saved-warnings');
  saved.replaceChildren(...warningItems(view.warnings));
  $('#saved-warnings-box').hidden = !opened;
  $('#saved-warnings-of').textContent = 'Save writes a clean file; about that file (its line numbers): ' +
    (view.warnings.count === 0 ? 'no warnings.' : countText(view.warnings.count) + '.');
  const link = $('#warnings-link');
  link.textContent = primary.count === 0 ? '' : countText(primary.count);
  link.hidden = primary.count === 0;

  const missions = role('missions');
  if (view.missions.order) {
    $('#missions-note').textContent = ['Seed ' + view.missions.seed + '.', ...view.missions.notes]
      .map(shownText).join(' ');
    missions.replaceChildren(...view.missions.order.map((l) => element('li', { textContent: l })));
  } else {
    $('#missions-note').textContent = shownText(view.missions.message);
    missions.replaceChildren();
  }
  $('#pickups').textContent = view.pickups;

  const colours = $('#colours');
  colours.replaceChildren(...view.colours.map((c) => {
    const strip = element('div', { className: 'swatches' });
    for (const [r, g, b] of c.swatches) {
      const s = element('span', { className: 'swatch', title: 'rgb(' + r + ', ' + g + ', ' + b + ')' });
      s.style.backgroundColor = 'rgb(' + r + ',' + g + ',' + b + ')';
      strip.append(s);
    }
    return element('div', { className: 'colour-row' }, [
      element('p', {}, [element('span', { className: 'key', textContent: c.setting }), ': ' + c.mode]),
      strip]);
  }));
  role('save').disabled = view.file === undefined;
  const result = $('#save-result');
  if (view.file === undefined) {
    result.textContent = 'Cannot save: ' + shownText(view.file_error) + '.';
    result.dataset.refused = 'true';
  } else if (result.dataset.refused) {
    result.textContent = '';
    delete result.dataset.refused;
  }
}

// ---- Open

function openBytes(bytes, name, more) {
  const answer = request('open', { text: bytesToText(bytes) });
  if (answer.error) return show(answer);
  opened = { name: name, warnings: answer.opened };
  undo = null;
  role('undo').hidden = true;
  const n = answer.opened.count;
  show(answer, 'Opened ' + name + '.' + (more || '') + (n === 0 ? ' No warnings.'
    : ' Its warnings stay in view until you save or open another file:'));
  forgetResults();
  return true;
}

async function openFile(file, more) {
  openBytes(new Uint8Array(await file.arrayBuffer()), file.name, more);
}

// The changes a code would make, listed under the field before it is loaded.
function previewCode() {
  const typed = role('code-input').value.trim();
  const list = role('code-changes');
  if (!typed) return list.replaceChildren();
  const answer = request('code', { code: typedBytes(typed), state: view.state });
  if (answer.error) return list.replaceChildren();
  list.replaceChildren(answer.changes.length
    ? element('li', { className: 'lead', textContent: 'Loading this code changes:' })
    : element('li', { className: 'lead', textContent: 'This code gives the settings on screen.' }),
  ...changeItems(answer.changes));
}

function openCode(code, what) {
  const answer = request('code', { code: code, state: view.state });
  if (answer.error) {
    role('code-error').textContent = 'This code cannot be loaded: ' + shownText(answer.error) + '.';
    return;
  }
  if (replaceSettings(answer, what)) role('code-changes').replaceChildren();
}

async function readEntry(dir, name) {
  try {
    const handle = await dir.getFileHandle(name);
    return new Uint8Array(await (await handle.getFile()).arrayBuffer());
  } catch (e) {
    return null;
  }
}

async function openFolder() {
  let handle;
  try {
    handle = await window.showDirectoryPicker({ mode: 'readwrite' });
  } catch (e) {
    return;
  }
  folder = handle;
  let data = null;
  try { data = await handle.getDirectoryHandle('harlequinox'); } catch (e) { data = null; }
  const config = data ? await readEntry(data, 'config.cfg') : null;
  if (config) {
    openBytes(config, handle.name + '/harlequinox/config.cfg');
  } else {
    opened = null;
    show(request('defaults', { state: view.state }),
      'The folder has no harlequinox/config.cfg: showing the defaults the plug-in would write.');
  }
  await runDoctor(handle, data);
}

// The doctor's checks on the files of a folder the browser opened: the
// programs and plug-ins of the game folder, and the two files of
// harlequinox/ (the check of the folder's path needs a path the browser
// does not give).
async function runDoctor(handle, data) {
  const files = [];
  for await (const [name, entry] of handle.entries()) {
    if (entry.kind !== 'file') continue;
    const read = /\.(exe|dll|asi)$/i.test(name);
    files.push({ name: name, bytes: read ? new Uint8Array(await (await entry.getFile()).arrayBuffer()) : null });
  }
  const inData = {};
  if (data) {
    for (const name of ['config.cfg', 'CutsceneModels.txt']) {
      const b = await readEntry(data, name);
      if (b) inData[name] = b;
    }
  }
  let writable = null;
  try { writable = (await handle.queryPermission({ mode: 'readwrite' })) === 'granted'; } catch (e) { writable = null; }
  const answer = doctor(files, data !== null, inData, writable);
  if (answer.error) return show(answer);
  const list = $('#doctor-checks');
  list.replaceChildren(...answer.checks.map((c) => element('li', { className: c.status },
    [element('strong', { textContent: c.status }), ' ' + c.check + ': ' + shownText(c.message)])));
  $('#doctor-verdict').textContent = shownText(answer.verdict);
  $('#doctor').hidden = false;
}

// Hands the files' bytes to the rules in buffers of theirs, named by number.
function doctor(files, dataFolder, inData, writable) {
  let count = 0;
  const place = (bytes) => {
    const at = rules._hqx_buffer(bytes.length);
    rules.HEAPU8.set(bytes, at);  // HEAPU8 anew: the memory may have grown
    return count++;
  };
  const entries = files.map((f) => (f.bytes
    ? { name: typedBytes(f.name), buffer: place(f.bytes) }
    : { name: typedBytes(f.name) }));
  const data = {};
  for (const name in inData) data[name] = place(inData[name]);
  return request('doctor', { files: entries, data_folder: dataFolder, data: data, writable: writable });
}

// ---- Save

// The file Save wrote is what the page now shows: the opened file's
// warnings have done their work.
function saved(text) {
  opened = null;
  render();
  $('#save-result').textContent = text;
}

async function save() {
  const bytes = textToBytes(view.file);
  let said = '';
  if (folder) {
    try {
      const data = await folder.getDirectoryHandle('harlequinox', { create: true });
      const previous = await readEntry(data, 'config.cfg');
      if (previous) {
        const backup = await (await data.getFileHandle('config.cfg.bak', { create: true })).createWritable();
        await backup.write(previous);
        await backup.close();
      }
      const out = await (await data.getFileHandle('config.cfg', { create: true })).createWritable();
      await out.write(bytes);
      await out.close();
      saved('Saved to ' + folder.name + '/harlequinox/config.cfg' +
        (previous ? '; the previous file is now config.cfg.bak beside it.' : '.'));
      return;
    } catch (e) {
      said = 'Could not write into the game folder (' + e.message + '); downloading instead. ';
    }
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = element('a', { href: url, download: 'config.cfg' });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  saved(said + 'Downloaded config.cfg into your browser\'s downloads folder: put it into <game folder>/harlequinox/.');
}

// ---- Start

async function start() {
  setStatus('Loading the rules\u2026');
  const module = Uint8Array.from(atob(HQX_MODULE), (c) => c.charCodeAt(0));
  rules = await HarlequinoxRules({ wasmBinary: module });
  const lists = request('presets');
  const first = request('defaults');
  buildSettings(first.state.settings, lists.groups, lists.ranges);
  show(first, 'Showing the defaults. Open your config.cfg, paste a code or pick a preset.');

  const presets = lists.presets;
  const picker = $('#preset');
  for (const [i, p] of presets.entries()) picker.append(element('option', { value: i, textContent: p.name }));
  const describe = () => { $('#preset-about').textContent = presets[picker.value].about + '.'; };
  picker.addEventListener('change', describe);
  describe();
  $('#open-preset').addEventListener('click', guarded(() => {
    const p = presets[picker.value];
    replaceSettings(request('preset', { state: view.state, preset: Number(picker.value) }),
      'Preset "' + p.name + '": ' + p.about + '; your seed texts, slot, autosave, credits and replays stay.');
  }));
  role('undo').addEventListener('click', guarded(() => {
    if (!undo) return;
    const what = undo.what;
    if (show(request('view', { state: undo.state }), 'Undone: ' + what)) {
      undo = null;
      role('undo').hidden = true;
      forgetResults();
    }
  }));

  const input = role('open-file');
  input.addEventListener('change', guarded(async () => {
    if (input.files[0]) await openFile(input.files[0]);
    input.value = '';
  }));
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  // A dropped file is opened (the first of several, saying so); dropped
  // text, anywhere, is taken as a settings code.
  document.addEventListener('drop', guarded(async (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    const files = e.dataTransfer.files;
    if (files.length > 0) {
      await openFile(files[0], files.length > 1
        ? ' You dropped ' + files.length + ' files; the page opens one file at a time, the first.' : '');
      return;
    }
    const text = e.dataTransfer.getData('text/plain').trim();
    if (!text) {
      setStatus('What you dropped is neither a file nor text: drop your config.cfg or a settings code.');
      return;
    }
    role('code-input').value = text;
    openCode(typedBytes(text), 'Loaded the dropped code.');
  }));
  $('#open-defaults').addEventListener('click', guarded(() => {
    opened = null;
    if (replaceSettings(request('defaults', { state: view.state }), 'Showing the defaults.')) {
      const result = $('#save-result');
      if (!result.dataset.refused) result.textContent = '';
    }
  }));
  if (window.showDirectoryPicker) {
    $('#open-folder').hidden = false;
    $('#open-folder').addEventListener('click', guarded(openFolder));
  }
  role('code-input').addEventListener('input', guarded(previewCode));
  $('#code-form').addEventListener('submit', guarded((e) => {
    e.preventDefault();
    openCode(typedBytes(role('code-input').value), 'Loaded the code.');
  }));
  $('#copy-code').addEventListener('click', guarded(async () => {
    try {
      await navigator.clipboard.writeText(view.code);
      setStatus('Copied the code.');
    } catch (e) {
      getSelection().selectAllChildren(role('code'));
      setStatus('The browser did not let the page copy: the code is selected, press Ctrl+C.');
    }
  }));
  role('new-seed').addEventListener('click', guarded(() => {
    const random = Array.from(crypto.getRandomValues(new Uint32Array(6)));
    const answer = request('new-seed', { state: view.state, random: random });
    if (show(answer, answer.error ? '' : 'New seed: ' + shownText(answer.state.settings.MissionCustomSeed) + '.'))
      forgetResults();
  }));
  // A warning's line number leads to the setting it concerns.
  document.addEventListener('click', (e) => {
    const link = e.target.closest && e.target.closest('a[data-jump]');
    if (!link) return;
    const control = document.querySelector('[data-key="' + link.dataset.jump + '"]');
    if (!control) return;
    e.preventDefault();
    control.closest('.setting').scrollIntoView({ block: 'center' });
    control.focus({ preventScroll: true });
  });
  role('save').addEventListener('click', guarded(save));
  document.body.dataset.ready = 'true';
}

start().catch((e) => {
  setStatus('The page could not start (' + e.message + '): open it in a current Chrome, Edge or Firefox.');
});
