// The settings page's presentation. Every rule (reading a file, the
// warnings, codes, words, previews, the file to save) is the project's C++
// behind hqx_call; this script only sends requests and shows the answers.
'use strict';

// The settings grouped by feature, in the order of the README's sections.
const GROUPS = [
  ['The mission randomizer', ['MissionRandomizer', 'MissionCustomSeed', 'ForcedMission']],
  ['Vehicles from mission scripts',
    ['ScriptVehiclesRandomizer', 'OffroadMissions', 'RCMissions', 'ChopperCheckpoints', 'PizzaBoy']],
  ['Vehicles', ['RandomizeRCVehicles', 'AllowPlayerToDriveRCVehicles', 'ParkedVehiclesRandomizer',
    'TrafficRandomizer', 'RandomizeScriptedCopCars', 'RandomizeRoadblocks', 'EnableCars',
    'EnableBikes', 'EnableRC', 'EnableBoats', 'EnableHelis', 'EnableDeadDodo', 'EnableAirTrain',
    'ForcedVehicleID']],
  ['The character randomizers', ['PlayerRandomizer', 'RandomizePlayerOutfits',
    'IncludeSpecialModels', 'RandomizeOnFades', 'PedRandomizer', 'IncludePlayerModels',
    'RandomizeGenericPeds', 'RandomizeCopPeds', 'CutsceneRandomizer']],
  ['Weapons', ['WeaponRandomizer', 'ReduceMeleeWeapons', 'AllowRocketMissile', 'AllowTearGas']],
  ['Pickups', ['PickupsRandomizer', 'RandomizePedWeaponDrops', 'EnableWeapons', 'EnableHealth',
    'EnableArmour', 'EnableAdrenaline', 'EnableBribes', 'EnableCellphone', 'EnableBriefcase',
    'EnableKeycard', 'MoneyInBriefcase', 'PickupsCustomSeed']],
  ['Colours', ['RandomizeVehicleColours', 'RandomizeHUDColours', 'VibrantStaticHUDColours',
    'RainbowHUDColours', 'RandomizeMarkerColours', 'StaticMarkerColours', 'RandomizePickupColours',
    'StaticPickupColours', 'RandomizeLazerScopeColour', 'StaticLazerScopeColours',
    'RandomizeExplosionColours', 'StaticExplosionColours']],
  ['Voice lines and subtitles', ['VoiceLineRandomizer', 'MatchSubtitles', 'LoopPhoneRingtone']],
  ['The autosave', ['Autosave', 'Slot']],
  ['Replays and credits', ['DisableReplays', 'ModifyCredits']],
];

// The number fields' ranges, as the README gives them (0: none).
const RANGES = { ForcedVehicleID: [0, 236], ForcedMission: [0, 74], Slot: [1, 8] };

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
// A text setting as a player reads it: UTF-8 when its bytes are, else one
// character per byte.
function shownText(byteText) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(textToBytes(byteText));
  } catch (e) {
    return byteText;
  }
}
function typedBytes(typed) { return bytesToText(new TextEncoder().encode(typed)); }

// ---- The rules

let rules = null;
function call(request) {
  const json = JSON.stringify(request).replace(/[\u007f-\uffff]/g,
    (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
  const size = rules.lengthBytesUTF8(json) + 1;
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
let keyTypes = {};

function setStatus(text) { $('#status').textContent = text; }

function show(answer, what) {
  if (answer.error) return false;
  view = answer;
  render();
  if (what) setStatus(what);
  return true;
}

function request(op, extra) {
  return call(Object.assign({ op: op, colour_seed: colourSeed }, extra || {}));
}

function change(key, value) {
  show(request('set', { state: view.state, key: key, value: value }));
}

// ---- Building the controls

// The README's effect, its `code` shown as code.
function effectText(key) {
  const parts = (HQX_EFFECTS[key] || '').split('`');
  return parts.map((p, i) => (i % 2 ? element('code', { textContent: p }) : p));
}

function buildSettings(settings) {
  const groups = $('#groups');
  for (const [title, keys] of GROUPS) {
    const fieldset = element('fieldset', {}, [element('legend', { textContent: title })]);
    for (const key of keys) {
      const value = settings[key];
      const id = 'setting-' + key;
      const row = element('div', { className: 'setting' });
      const note = element('p', { className: 'note', id: id + '-note' });
      const effect = element('span', { className: 'effect', id: id + '-effect' }, effectText(key));
      let control;
      if (typeof value === 'boolean') {
        keyTypes[key] = 'boolean';
        control = element('input', { type: 'checkbox', id: id });
        control.addEventListener('change', () => change(key, control.checked));
        row.classList.add('switch');
        row.append(control, element('label', { htmlFor: id },
          [element('span', { className: 'key', textContent: key }), ' ', effect]));
      } else {
        const isNumber = typeof value === 'number';
        keyTypes[key] = isNumber ? 'number' : 'text';
        control = element('input', { type: isNumber ? 'number' : 'text', id: id });
        const label = [element('span', { className: 'key', textContent: key }), ' ', effect];
        if (isNumber) {
          [control.min, control.max] = RANGES[key];
          control.step = 1;
          control.addEventListener('input', () => {
            const n = Number(control.value);
            if (control.value !== '' && Number.isInteger(n) && n >= -2147483648 && n <= 2147483647)
              change(key, n);
          });
        } else {
          control.spellcheck = false;
          control.addEventListener('input', () => change(key, typedBytes(control.value)));
        }
        row.append(element('label', { htmlFor: id }, label), control);
      }
      control.dataset.key = key;
      control.setAttribute('aria-describedby', id + '-effect ' + id + '-note');
      row.append(note);
      fieldset.append(row);
    }
    groups.append(fieldset);
  }
}

// ---- Showing a view

function render() {
  const settings = view.state.settings;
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
    const notes = view.notes[key] || [];
    note.textContent = notes.join(' ');
    control.closest('.setting').classList.toggle('idle', notes.length > 0);
  }
  role('code').textContent = view.code;
  role('words').textContent = view.words;

  const list = role('warnings');
  list.replaceChildren(...view.warnings.map((w) =>
    element('li', { textContent: w.line + ': ' + shownText(w.message) })));
  $('#warnings-of').textContent = view.warnings_of === 'opened'
    ? 'About the file as it was opened (its line numbers). Save writes a clean file; the notes beside the settings say what still has no effect.'
    : 'About the file Save writes (its line numbers).';
  if (view.warnings.length === 0)
    list.replaceChildren(element('li', { className: 'none', textContent: 'No warnings.' }));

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

async function openBytes(bytes, name) {
  if (show(request('open', { text: bytesToText(bytes) }), 'Opened ' + name + '.')) {
    role('code-error').textContent = '';
    $('#save-result').textContent = '';
  }
}

async function openFile(file) {
  await openBytes(new Uint8Array(await file.arrayBuffer()), file.name);
}

function openCode(code, what) {
  const answer = request('code', { code: code });
  if (answer.error) {
    role('code-error').textContent = 'This code cannot be loaded: ' + shownText(answer.error) + '.';
    return;
  }
  role('code-error').textContent = '';
  show(answer, what);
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
  if (config) await openBytes(config, handle.name + '/harlequinox/config.cfg');
  else show(request('defaults'), 'The folder has no harlequinox/config.cfg: showing the defaults the plug-in would write.');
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
  if (answer.error) return;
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

async function save() {
  const bytes = textToBytes(view.file);
  const result = $('#save-result');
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
      result.textContent = 'Saved to ' + folder.name + '/harlequinox/config.cfg' +
        (previous ? '; the previous file is now config.cfg.bak beside it.' : '.');
      return;
    } catch (e) {
      result.textContent = 'Could not write into the game folder (' + e.message + '); downloading instead.';
    }
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = element('a', { href: url, download: 'config.cfg' });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  result.textContent = (result.textContent ? result.textContent + ' ' : '') +
    'Downloaded config.cfg into your browser\'s downloads folder: put it into <game folder>/harlequinox/.';
}

// ---- Start

async function start() {
  const module = Uint8Array.from(atob(HQX_MODULE), (c) => c.charCodeAt(0));
  rules = await HarlequinoxRules({ wasmBinary: module });
  const first = request('defaults');
  buildSettings(first.state.settings);
  show(first, 'Showing the defaults. Open your config.cfg, paste a code or pick a preset.');

  const presets = request('presets').presets;
  for (const [i, p] of presets.entries())
    $('#preset').append(element('option', { value: i, textContent: p.name + ' (' + p.about + ')' }));
  $('#open-preset').addEventListener('click', () => {
    const p = presets[$('#preset').value];
    openCode(p.code, 'Preset "' + p.name + '": ' + p.about + '.');
  });

  const input = role('open-file');
  input.addEventListener('change', () => { if (input.files[0]) openFile(input.files[0]); input.value = ''; });
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (e.dataTransfer.files[0]) openFile(e.dataTransfer.files[0]);
  });
  $('#open-defaults').addEventListener('click', () => show(request('defaults'), 'Showing the defaults.'));
  if (window.showDirectoryPicker) {
    $('#open-folder').hidden = false;
    $('#open-folder').addEventListener('click', openFolder);
  }
  $('#code-form').addEventListener('submit', (e) => {
    e.preventDefault();
    openCode(typedBytes(role('code-input').value), 'Loaded the code.');
  });
  $('#copy-code').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(view.code);
      setStatus('Copied the code.');
    } catch (e) {
      getSelection().selectAllChildren(role('code'));
      setStatus('The browser did not let the page copy: the code is selected, press Ctrl+C.');
    }
  });
  role('new-seed').addEventListener('click', () => {
    const random = Array.from(crypto.getRandomValues(new Uint32Array(6)));
    const answer = request('new-seed', { state: view.state, random: random });
    show(answer, 'New seed: ' + shownText(answer.state.settings.MissionCustomSeed) + '.');
  });
  role('save').addEventListener('click', save);
  document.body.dataset.ready = 'true';
}

start().catch((e) => {
  setStatus('The page could not start (' + e.message + '): open it in a current Chrome, Edge or Firefox.');
});
