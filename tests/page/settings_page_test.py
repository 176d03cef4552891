#!/usr/bin/python3
"""The built settings page in headless Chromium and Firefox ESR, against the
companion tool: what the page shows for a file, a code or a change is what
`harlequinox` says of the same file.

usage: settings_page_test.py PAGE TOOL SCREENSHOT [--browser NAME]... [unittest options]
(the tool's tree also holds write_fixture_exe, the fixture game executable;
SCREENSHOT gets the browser's name before its extension)"""

import base64
import json
import os
import shutil
import subprocess
import sys

import page_comparison
import page_harness as harness
from player_files_test import PlayerFiles
from page_harness import By, Keys, expected_controls, needs_folder_picker, tool


class SettingsPage(harness.PageCase):
    # ---- tests

    def test_files_show_what_the_tool_reads_with_the_same_code_and_words(self):
        flipped = []
        default_file = os.path.join(os.path.dirname(harness.PAGE), "config.cfg")
        with open(default_file, "rb") as f:
            default_bytes = f.read()
        for k, v in self.config_json(default_file)["settings"].items():
            if isinstance(v, bool):
                flipped.append("%s = %s" % (k, "false" if v else "true"))
        fixtures = {
            "defaults.cfg": default_bytes,
            "flipped.cfg": "\n".join(flipped).encode(),
            "edges.cfg": b"ForcedVehicleID = -2147483648\nForcedMission = 2147483647\nSlot = 0\n",
            "ranges.cfg": b"ForcedVehicleID = 236\nForcedMission = 74\nSlot = 1\n",
            "texts.cfg": b'MissionCustomSeed = "race # 3 = night"\n'
                         b'PickupsCustomSeed = "caf\xc3\xa9 \xff\x80 end"\n',
            "unforced.cfg": b"ForcedVehicleID = 150\nForcedVehicleID = 0\nMissionRandomizer = true\n",
        }
        for name, data in fixtures.items():
            with self.subTest(fixture=name):
                path = self.fixture(name, data)
                self.open_file(path)
                self.assertEqual(self.controls(), expected_controls(self.config_json(path)["settings"]))
                code, words = self.share(path)
                self.assertEqual(self.role("code").text, code)
                self.assertEqual(self.role("words").text, words)

    def test_a_pasted_code_loads_unshares_settings_and_a_damaged_one_changes_nothing(self):
        source = self.fixture("source.cfg", b"Autosave = false\nSlot = 3\nMissionCustomSeed = \"a b\"\n"
                                            b"EnableBoats = false\nForcedVehicleID = 200\n")
        code, _ = self.share(source)
        back = self.fixture("back.cfg", tool("unshare", code).stdout)
        field = self.role("code-input")
        field.send_keys(code.lower().replace("-", " "))
        self.role("code-apply").click()
        self.wait(lambda: self.role("code").text == code, "the code to load")
        self.assertEqual(self.controls(), expected_controls(self.config_json(back)["settings"]))
        self.assertEqual(self.role("code-error").text, "")

        before = self.controls()
        damaged = code[:-1] + ("2" if code[-1] != "2" else "3")
        message = tool("unshare", damaged, ok=False).stderr.decode().strip()
        message = message.removeprefix("harlequinox unshare: ")
        field.clear()
        field.send_keys(damaged + Keys.ENTER)
        self.wait(lambda: self.role("code-error").text, "the code's error")
        self.assertIn(message, self.role("code-error").text)
        self.assertEqual(self.controls(), before)
        self.assertEqual(self.role("code").text, code)

    def test_warnings_carry_the_tools_line_numbers_and_texts(self):
        path = self.fixture("mistakes.cfg", b"Autosave = True\n# TrafficRandomizer = true\nSlot=3\n"
                                            b"MisionRandomizer = true\nRainbowHUDColours = true\n"
                                            b"RandomizeHUDColours = false\n")
        self.open_file(path)
        expected = [line.removeprefix(path + ":")
                    for line in tool("config", path).stderr.decode().splitlines()]
        self.assertGreaterEqual(len(expected), 4)
        self.assertEqual(self.warnings(), expected)

    def test_a_file_saved_as_utf16_or_with_cr_line_ends_says_so_first(self):
        default_file = os.path.join(os.path.dirname(harness.PAGE), "config.cfg")
        with open(default_file, "rb") as f:
            default_bytes = f.read()
        fixtures = {
            "unicode.cfg": default_bytes.decode().encode("utf-16"),
            "mac.cfg": default_bytes.replace(b"\r\n", b"\r"),
        }
        for name, data in fixtures.items():
            with self.subTest(fixture=name):
                path = self.fixture(name, data)
                self.open_file(path)
                expected = [line.removeprefix(path + ":")
                            for line in tool("config", path).stderr.decode().splitlines()]
                self.assertTrue(expected[0].startswith("1: config.cfg "), expected[0])
                self.assertEqual(self.warnings()[0], expected[0])

    def test_a_setting_without_effect_says_why(self):
        note = lambda key: self.driver.find_element(By.ID, "setting-%s-note" % key).text
        self.assertEqual(note("EnableCars"), "")
        self.key("TrafficRandomizer").click()
        self.wait(lambda: note("EnableCars"), "the note")
        self.assertEqual(note("EnableCars"), '"EnableCars" has no effect while "TrafficRandomizer" is off')
        self.assertEqual(note("RandomizeScriptedCopCars"),
                         '"RandomizeScriptedCopCars" has no effect while "TrafficRandomizer" is off')
        self.key("RainbowHUDColours").click()
        self.key("RandomizeHUDColours").click()
        self.wait(lambda: note("RainbowHUDColours"), "the colour note")
        self.assertEqual(note("RainbowHUDColours"),
                         '"RainbowHUDColours" has no effect while "RandomizeHUDColours" is false')
        # The same texts as the tool's warnings about the file Save writes.
        path = self.fixture("idle.cfg", tool("unshare", self.role("code").text).stdout)
        self.assertEqual(self.warnings(), [l.removeprefix(path + ":")
                                           for l in tool("config", path).stderr.decode().splitlines()])

    def test_what_is_saved_reads_back_as_the_settings_on_screen(self):
        self.key("Autosave").click()
        self.key("EnableHelis").click()
        self.type_into("Slot", "5")
        self.type_into("ForcedMission", "40")
        self.type_into("MissionCustomSeed", "night race #2")
        self.wait(lambda: self.controls()["MissionCustomSeed"] == "night race #2")
        on_screen, code = self.controls(), self.role("code").text
        self.role("save").click()
        saved = os.path.join(self.downloads, "config.cfg")
        self.wait(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the download")
        self.assertIn("Downloaded config.cfg", self.driver.find_element(By.ID, "save-result").text)
        self.assertEqual(expected_controls(self.config_json(saved)["settings"]), on_screen)
        self.assertEqual(self.share(saved)[0], code)
        with open(saved, "rb") as f:
            self.assertEqual(f.read(), tool("unshare", code).stdout)
        os.remove(saved)

    def test_the_mission_preview_is_the_tools_order_for_the_seed_text(self):
        self.type_into("MissionCustomSeed", "amber river")
        self.wait(lambda: self.role("missions").find_elements(By.TAG_NAME, "li"), "the order")
        shown = [li.get_attribute("textContent")
                 for li in self.role("missions").find_elements(By.TAG_NAME, "li")]
        printed = tool("missions", "--seed-text", "amber river").stdout.decode().splitlines()
        self.assertEqual(shown, printed[1:])
        # The pickups preview is the tool's report of the same settings.
        self.type_into("PickupsCustomSeed", "river amber")
        self.wait(lambda: "seed random" not in self.driver.find_element(By.ID, "pickups").text)
        path = self.fixture("preview.cfg", tool("unshare", self.role("code").text).stdout)
        self.assertEqual(self.driver.find_element(By.ID, "pickups").get_attribute("textContent"),
                         tool("pickups", "--config", path).stdout.decode())
        self.type_into("MissionCustomSeed", "")
        self.wait(lambda: not self.role("missions").find_elements(By.TAG_NAME, "li"), "no order")

    def test_a_new_seed_changes_the_seed_texts_the_code_and_the_words_only(self):
        before, code, words = self.controls(), self.role("code").text, self.role("words").text
        self.role("new-seed").click()
        self.wait(lambda: self.role("code").text != code, "a new code")
        after = self.controls()
        seeds = ("MissionCustomSeed", "PickupsCustomSeed")
        for key in seeds:
            self.assertRegex(after[key], r"^[a-z]+ [a-z]+ [a-z]+$")
        self.assertEqual({k: v for k, v in after.items() if k not in seeds},
                         {k: v for k, v in before.items() if k not in seeds})
        self.assertNotEqual(self.role("words").text, words)
        path = self.fixture("seeded.cfg", tool("unshare", self.role("code").text).stdout)
        self.assertEqual(self.share(path), (self.role("code").text, self.role("words").text))
        # With the pickups randomizer off, only the mission seed changes.
        self.key("PickupsRandomizer").click()
        pickups = self.controls()["PickupsCustomSeed"]
        self.role("new-seed").click()
        self.wait(lambda: self.controls()["MissionCustomSeed"] != after["MissionCustomSeed"])
        self.assertEqual(self.controls()["PickupsCustomSeed"], pickups)

    def test_every_control_is_labelled_and_a_narrow_window_needs_no_sideways_scrolling(self):
        unlabelled = self.driver.execute_script("""
            return [...document.querySelectorAll('input, button')]
              .filter((c) => !c.hidden && c.labels.length === 0 && !c.textContent.trim()
                             && !c.getAttribute('aria-label'))
              .map((c) => c.outerHTML);""")
        self.assertEqual(unlabelled, [])
        keys = json.loads(tool("config", os.devnull, "--json").stdout)["settings"]
        shown = [e.get_attribute("data-key") for e in self.driver.find_elements(By.CSS_SELECTOR, "[data-key]")]
        self.assertEqual(sorted(shown), sorted(keys))
        try:
            # The screenshot for the README: a file with a seed and a mistake.
            self.driver.set_viewport(1280, 720)
            self.open_file(self.fixture("race.cfg", b"MissionCustomSeed = \"amber river tiger\"\n"
                                                    b"TrafficRandomizer = True\nEnableBoats = true\n"
                                                    b"RandomizeScriptedCopCars = true\n"))
            self.driver.save_screenshot(self.screenshot_path())
            self.driver.set_viewport(420, 800)
            overflowing = self.driver.execute_script("""
                const width = document.documentElement.clientWidth;
                return [...document.querySelectorAll('body *')]
                  .filter((e) => e.getBoundingClientRect().right > width + 1)
                  .map((e) => e.tagName + ' ' + e.id + ' ' + e.className);""")
            self.assertEqual(overflowing, [])
            self.assertLessEqual(self.driver.execute_script("return innerWidth"), 420)
        finally:
            self.driver.reset_viewport()

    @needs_folder_picker
    def test_a_game_folder_gets_the_doctors_checks_and_save_keeps_a_backup(self):
        game = os.path.join(self.folder, "game")
        os.makedirs(os.path.join(game, "harlequinox"))
        write_fixture = os.path.join(os.path.dirname(harness.TOOL), "write_fixture_exe")
        subprocess.run([write_fixture, os.path.join(game, "Game.exe")], check=True)
        subprocess.run([write_fixture, os.path.join(game, "loader.dll"), "loader"], check=True)
        shutil.copy(os.path.join(os.path.dirname(harness.PAGE), "..", "harlequinox.asi"), game)
        files = {"Game.exe": None, "harlequinox.asi": None, "loader.dll": None,
                 "readme.txt": b"x", "harlequinox/config.cfg": b"Autosave = True\nSlot = 2\n",
                 "harlequinox/CutsceneModels.txt": b"a b\n"}
        for name, data in files.items():
            if data is not None:
                self.fixture(os.path.join("game", name), data)
        contents = {}
        for name in files:
            with open(os.path.join(game, name), "rb") as f:
                contents[name] = base64.b64encode(f.read()).decode()
        # A stand-in for the browser's folder picker, over the files above;
        # what the page writes stays in window.written.
        self.driver.execute_script("""
            const contents = arguments[0];
            const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
            window.written = {};
            function dir(prefix) {
              const names = Object.keys(contents).filter((n) => n.startsWith(prefix) &&
                !n.slice(prefix.length).includes('/')).map((n) => n.slice(prefix.length));
              const file = (name) => ({ kind: 'file', name: name,
                getFile: async () => new File([bytes(contents[prefix + name])], name),
                createWritable: async () => {
                  const parts = [];
                  return { write: async (d) => parts.push(d), close: async () => {
                    const b = new Uint8Array(await new Blob(parts).arrayBuffer());
                    written[prefix + name] = Array.from(b); } };
                } });
              return { kind: 'directory', name: prefix ? 'harlequinox' : 'game',
                entries: async function* () {
                  for (const n of names) yield [n, file(n)];
                  if (!prefix) yield ['harlequinox', dir('harlequinox/')];
                },
                getDirectoryHandle: async (n) => {
                  if (!prefix && n === 'harlequinox') return dir('harlequinox/');
                  throw new DOMException('missing', 'NotFoundError');
                },
                getFileHandle: async (n, options) => {
                  if (!(prefix + n in contents) && !(options && options.create))
                    throw new DOMException('missing', 'NotFoundError');
                  if (!(prefix + n in contents)) contents[prefix + n] = '';
                  return file(n);
                },
                queryPermission: async () => 'granted' };
            }
            window.showDirectoryPicker = async () => dir('');
            document.getElementById('open-folder').hidden = false;
            document.getElementById('open-folder').addEventListener('click', openFolder);
        """, contents)
        self.driver.find_element(By.ID, "open-folder").click()
        self.wait(lambda: self.driver.find_element(By.ID, "doctor").is_displayed(), "the checks")
        expected = json.loads(tool("doctor", game, "--json", ok=False).stdout)
        shown = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#doctor-checks li")]
        self.assertEqual(shown, ["%s %s: %s" % (c["status"], c["check"], c["message"])
                                 for c in expected["checks"] if c["check"] != "game folder"])
        verdict = tool("doctor", game, ok=False).stdout.decode().splitlines()[-1]
        self.assertEqual(self.driver.find_element(By.ID, "doctor-verdict").text, verdict)
        config = os.path.join(game, "harlequinox", "config.cfg")
        self.assertEqual(self.controls(), expected_controls(self.config_json(config)["settings"]))

        self.key("Autosave").click()
        self.role("save").click()
        self.wait(lambda: "Saved to game/harlequinox/config.cfg" in
                  self.driver.find_element(By.ID, "save-result").text, "the save")
        written = self.driver.execute_script("return written")
        self.assertEqual(bytes(written["harlequinox/config.cfg.bak"]), files["harlequinox/config.cfg"])
        saved = self.fixture("from-folder.cfg", bytes(written["harlequinox/config.cfg"]))
        self.assertEqual(expected_controls(self.config_json(saved)["settings"]), self.controls())

    def test_a_page_whose_rules_fail_to_start_fails_with_the_browsers_log(self):
        damaged = harness.damaged_page(harness.PAGE, os.path.join(self.folder, "damaged.html"))
        self.log.extend(self.driver.browser_log())
        mark = len(self.log)
        printed = set(harness.PageCase.logs_printed)
        harness.PageCase.logs_printed.clear()
        try:
            with self.assertRaises(AssertionError) as failure:
                self.load_page(damaged)
            # A second failure does not print the same entries again.
            with self.assertRaises(AssertionError) as again:
                self.load_page(damaged)
        finally:
            harness.PageCase.logs_printed.clear()
            harness.PageCase.logs_printed.update(printed)
            # The damaged page's errors are this case's, not the page's.
            self.log.extend(self.driver.browser_log())
            del self.log[mark:]
        message = str(failure.exception)
        self.assertIn("the page did not start", message)
        self.assertIn("the browser's log:", message)
        self.assertIn("CompileError", message.split("the browser's log:")[1])
        self.assertIn("as printed with an earlier failure", str(again.exception))

    def test_without_the_folder_picker_the_folder_button_stays_hidden(self):
        has_picker, hidden = self.driver.execute_script(
            "return [typeof window.showDirectoryPicker === 'function', "
            "document.getElementById('open-folder').hidden]")
        self.assertEqual(has_picker, self.driver.can_pick_folders)
        self.assertEqual(hidden, not has_picker)

    def test_zz_no_network_request_and_no_error_in_the_log(self):
        policy = self.driver.find_element(
            By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]').get_attribute("content")
        self.assertIn("default-src 'none'", policy)
        self.assertIn("connect-src 'none'", policy)
        self.assertEqual(self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((e) => e.name)"), [])
        self.log.extend(self.driver.browser_log())
        self.assertEqual([e["message"] for e in self.log if e["level"] in ("SEVERE", "WARNING")], [])


@page_comparison.add_kept_cases
class PageAgreesWithTool(page_comparison.AgreesWithTool, harness.PageCase):
    pass


if __name__ == "__main__":
    harness.main(sys.argv, globals(), [SettingsPage, PlayerFiles, PageAgreesWithTool])
