"""The page with the files, texts and habits of real players: texts outside
ASCII, files full of mistakes, presets over a player's own settings, drag
and drop, small windows, and what a racer compares before loading a code.
Run by settings_page_test.py in each browser."""

import os
import re

import page_harness as harness
from page_harness import By, Keys, expected_controls, tool


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def rgb(css):
    return tuple(int(x) for x in re.findall(r"\d+", css)[:3])


class PlayerFiles(harness.PageCase):
    # ---- what the cases share

    def default_file(self):
        with open(os.path.join(os.path.dirname(harness.PAGE), "config.cfg"), "rb") as f:
            return f.read()

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def save(self):
        """Saves through the page; the downloaded bytes."""
        saved = os.path.join(self.downloads, "config.cfg")
        if os.path.exists(saved):
            os.remove(saved)
        self.role("save").click()
        self.wait(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the download")
        with open(saved, "rb") as f:
            data = f.read()
        os.remove(saved)
        return data

    def tool_warnings(self, path):
        return [l.removeprefix(path + ":") for l in tool("config", path).stderr.decode().splitlines()]

    def code_file(self, name):
        """The file the code on screen gives back."""
        return self.fixture(name, tool("unshare", self.role("code").text).stdout)

    def settle(self, code):
        self.wait(lambda: self.role("code").text != code, "the code to change")

    def drop(self, selector, text=None, files=()):
        self.driver.execute_script("""
            const [selector, text, files] = arguments;
            const dt = new DataTransfer();
            if (text !== null) dt.setData('text/plain', text);
            for (const [name, body] of files) dt.items.add(new File([body], name));
            document.querySelector(selector).dispatchEvent(
              new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
        """, selector, text, [list(f) for f in files])

    # ---- texts are bytes

    def test_texts_outside_ascii_keep_their_bytes_through_every_change_and_save(self):
        for name, seed in (("cafe.cfg", "café race"), ("game.cfg", "ゲーム")):
            with self.subTest(seed=seed):
                data = ('MissionCustomSeed = "%s"\n' % seed).encode()
                path = self.fixture(name, data)
                self.open_file(path)
                self.assertEqual(self.role("code").text, self.share(path)[0])
                self.assertEqual(self.controls()["MissionCustomSeed"], seed)
                # Opened and saved with no change: the same text.
                self.assertEqual(self.config_json(self.fixture("same-" + name, self.save()))
                                 ["settings"]["MissionCustomSeed"], seed)
                # Every change is taken and leaves the text as it was.
                code = self.role("code").text
                self.key("Autosave").click()
                self.settle(code)
                self.key("Autosave").click()
                self.wait(lambda: self.role("code").text == code, "the code to come back")
                saved = self.fixture("saved-" + name, self.save())
                self.assertEqual(self.config_json(saved)["settings"]["MissionCustomSeed"], seed)
                self.assertEqual(self.share(saved)[0], code)

        # Typed into the empty field, character by character.
        self.driver.find_element(By.ID, "open-defaults").click()
        self.type_into("MissionCustomSeed", "ゲーム x")
        self.wait(lambda: self.controls()["MissionCustomSeed"] == "ゲーム x")
        self.wait(lambda: self.config_json(self.code_file("typed.cfg"))["settings"]
                  ["MissionCustomSeed"] == "ゲーム x", "the code to carry the typed text")

    def test_typographic_quotes_show_as_themselves_and_no_request_is_refused_silently(self):
        path = self.fixture("curly.cfg", 'MissionCustomSeed = “night”\n'.encode())
        self.open_file(path)
        self.assertEqual(self.warnings(), self.tool_warnings(path))
        self.assertIn("(\u201C or \u201D)", self.warnings()[0])
        # A request that the rules refuse says so in the status line.
        self.driver.execute_script("change('MissionCustomSeed', '\u30b2')")
        self.wait(lambda: self.status().startswith("The page could not do that: "), "the refusal")
        self.assertIn("Reload the page", self.status())

    def test_whatever_goes_wrong_ends_in_the_status_line_with_what_to_do(self):
        # The rules fail as a module out of memory would.
        self.driver.execute_script(
            "rules._hqx_call = () => { throw new Error('memory access out of bounds'); }")
        self.key("Autosave").click()
        self.wait(lambda: self.status().startswith("Something went wrong"), "the status")
        self.assertEqual(self.status(), "Something went wrong (memory access out of bounds). Reload "
                         "the page and try again; if a file causes it, check the file with "
                         "\"harlequinox config\" in a command prompt.")
        self.log.extend(self.driver.browser_log())
        del self.log[self.load_log_start:]

    # ---- the opened file's warnings

    MISTAKES = (b"MissionCustomSeed = saturday race\nMisionRandomizer = true\nAutosave = True\n"
                b"Slot=3\n# TrafficRandomizer = false\nEnableCars = yes\nForcedVehicleID = 999\n"
                b"RainbowHUDColours = true\nRandomizeHUDColours = false\nForcedMission = 99\n"
                b"PickupsCustomSeed = \xe2\x80\x9cx\xe2\x80\x9d\nEnableBoats = ture\n")

    def test_an_opened_files_warnings_stay_in_view_until_it_is_saved(self):
        path = self.fixture("mistakes.cfg", self.MISTAKES)
        self.open_file(path)
        expected = self.tool_warnings(path)
        self.assertGreaterEqual(len(expected), 10)
        self.assertEqual(self.warnings(), expected)
        self.assertEqual(self.driver.find_element(By.ID, "warnings-link").text,
                         "%d warnings" % len(expected))
        code = self.role("code").text
        self.key("EnableHelis").click()
        self.settle(code)
        # Still the opened file's, marked as such, and beside each setting.
        self.assertEqual(self.warnings(), expected)
        self.assertIn("About mistakes.cfg as you opened it",
                      self.driver.find_element(By.ID, "warnings-of").text)
        self.assertTrue(self.driver.find_element(By.ID, "saved-warnings-box").is_displayed())
        for key, line in (("Autosave", 3), ("MissionRandomizer", 2), ("EnableBoats", 12)):
            note = self.driver.find_element(By.ID, "setting-%s-note" % key).text
            self.assertIn("In mistakes.cfg, line %d: " % line, note)
            self.assertIn("warned", self.driver.find_element(By.ID, "setting-%s-row" % key)
                          .get_attribute("class"))
        # Saving ends them: the list is the saved file's.
        saved = self.fixture("saved.cfg", self.save())
        self.wait(lambda: not self.driver.find_element(By.ID, "saved-warnings-box").is_displayed())
        self.assertEqual(self.warnings(), self.tool_warnings(saved))
        self.assertEqual(self.driver.find_element(By.ID, "setting-Autosave-note").text, "")

    def test_many_warnings_are_grouped_with_a_count_and_a_bounded_list(self):
        path = self.fixture("many.cfg", b"Autosave = True\n" * 125000)
        self.open_file(path)
        self.assertEqual(self.warnings(), self.tool_warnings(path))
        self.assertEqual(len(self.warnings()), 1)
        self.assertIn("(and on 124999 more lines: 2, 3, 4, 5, 6, ...)", self.warnings()[0])
        self.assertEqual(self.driver.find_element(By.ID, "warnings-link").text, "125000 warnings")
        # 150 different mistakes: the first 100, and a word about the rest.
        path = self.fixture("varied.cfg", b"".join(b"Slot = %d\n" % (100 + i) for i in range(150)))
        self.open_file(path)
        shown = self.warnings()
        self.assertEqual(shown[:100], self.tool_warnings(path)[:100])
        self.assertEqual(shown[100], "\u2026 and 50 other warnings: run \"harlequinox config\" on "
                                     "the file to see every one.")
        # 5 MB: the controls and the status both show the file.
        path = self.fixture("huge.cfg", b"Autosave = True\r\nSlot = 2\r\n" * 200000)
        self.open_file(path)
        self.assertEqual(self.controls(), expected_controls(self.config_json(path)["settings"]))
        self.assertEqual(len(self.warnings()), 1)

    # ---- presets, defaults and Undo

    def test_a_preset_sets_its_features_keeps_the_players_own_and_undo_takes_it_back(self):
        self.type_into("MissionCustomSeed", "my race")
        self.type_into("Slot", "3")
        self.key("Autosave").click()
        self.key("ModifyCredits").click()
        self.wait(lambda: self.controls()["ModifyCredits"] is False)
        before, code = self.controls(), self.role("code").text
        for preset in ("Story order only", "Looks only", "Vehicles only", "Characters and voices",
                       "Everything safe"):
            with self.subTest(preset=preset):
                self.driver.execute_script("""
                    const s = document.getElementById('preset');
                    s.value = [...s.options].find((o) => o.textContent === arguments[0]).value;
                    s.dispatchEvent(new Event('change'));""", preset)
                about = self.driver.find_element(By.ID, "preset-about").text
                self.driver.find_element(By.ID, "open-preset").click()
                self.wait(lambda: self.status().startswith('Preset "%s"' % preset), "the preset")
                self.assertIn(about.rstrip("."), self.status())
                after = self.controls()
                for key in ("MissionCustomSeed", "Slot", "Autosave", "ModifyCredits"):
                    self.assertEqual(after[key], before[key], key)
                changed = [li.text for li in self.role("changes").find_elements(By.TAG_NAME, "li")]
                differing = [k for k in after if after[k] != before[k]]
                self.assertEqual(len(changed), min(len(differing), 12))
                if not differing:
                    self.assertIn("Nothing changed.", self.status())
                    continue
                self.assertIn("%d setting" % len(differing), self.status())
                self.role("undo").click()
                self.wait(lambda: self.role("code").text == code, "the undo")
                self.assertEqual(self.controls(), before)
                self.assertFalse(self.role("undo").is_displayed())
        # Defaults is undone the same way.
        self.driver.find_element(By.ID, "open-defaults").click()
        self.wait(lambda: self.role("code").text != code)
        self.role("undo").click()
        self.wait(lambda: self.role("code").text == code, "the undo of Defaults")

    # ---- drag and drop

    def test_dropped_text_loads_as_a_code_and_of_two_dropped_files_the_first_opens(self):
        source = self.fixture("drop-source.cfg", self.default_file() + b"\nSlot = 4\nEnableBoats = false\n")
        code = self.share(source)[0]
        for target in ('[data-role="code-input"]', "#settings"):
            with self.subTest(target=target):
                self.driver.find_element(By.ID, "open-defaults").click()
                self.wait(lambda: self.role("code").text != code)
                self.drop(target, text=" " + code + "\n")
                self.wait(lambda: self.role("code").text == code, "the dropped code")
                self.assertTrue(self.status().startswith("Loaded the dropped code."))
        self.drop("main", files=[("first.cfg", "Slot = 2\n"), ("second.cfg", "Slot = 6\n")])
        self.wait(lambda: "Opened first.cfg." in self.status(), "the first file")
        self.assertIn("You dropped 2 files", self.status())
        self.assertEqual(self.controls()["Slot"], "2")

    # ---- smaller faults

    def test_status_links_to_the_warnings_and_each_warning_to_its_setting(self):
        path = self.fixture("linked.cfg", b"Autosave = True\nSlot = 3\nEnableBoats = yes\n")
        self.open_file(path)
        link = self.driver.find_element(By.ID, "warnings-link")
        self.assertEqual((link.text, link.get_attribute("href").split("#")[1]),
                         ("2 warnings", "warnings-section"))
        first = self.role("warnings").find_element(By.TAG_NAME, "a")
        self.assertEqual(first.get_attribute("href").split("#")[1], "setting-Autosave")
        first.click()
        self.wait(lambda: self.driver.execute_script(
            "return document.activeElement.dataset.key") == "Autosave", "the setting's focus")

    def test_stale_messages_go_and_the_words_read_right(self):
        self.role("code-input").send_keys("HQX1-0000" + Keys.ENTER)
        self.wait(lambda: self.role("code-error").text, "the code's error")
        self.driver.find_element(By.ID, "open-defaults").click()
        self.wait(lambda: self.role("code-error").text == "", "the error to go")
        self.save()
        self.assertIn("Downloaded", self.driver.find_element(By.ID, "save-result").text)
        code = self.role("code").text
        self.key("Autosave").click()
        self.settle(code)
        self.assertEqual(self.driver.find_element(By.ID, "save-result").text, "")
        self.type_into("MissionCustomSeed", "x")
        self.key("MissionRandomizer").click()
        self.wait(lambda: "does not set" in self.driver.find_element(By.ID, "missions-note").text)
        self.assertIn('the file Save writes does not set "MissionRandomizer = true"',
                      self.driver.find_element(By.ID, "missions-note").text)
        # The preset's description is shown whole, not cut off in the list.
        about = self.driver.find_element(By.ID, "preset-about")
        self.assertEqual(about.text, "every randomizer on, the experimental and risky switches off.")
        self.assertTrue(self.driver.execute_script(
            "const e = document.getElementById('preset-about');"
            "return e.scrollWidth <= e.clientWidth + 1"))
        # Without scripts the page says what it needs.
        self.assertIn("needs JavaScript", self.driver.execute_script(
            "return document.querySelector('noscript').textContent"))

    def test_the_focus_ring_stands_out_at_three_to_one(self):
        rings = self.driver.execute_script("""
            const out = {};
            for (const sheet of document.styleSheets)
              for (const rule of sheet.cssRules)
                if (rule.selectorText && rule.style.outlineColor) out[rule.selectorText] = rule.style.outlineColor;
            const back = (sel) => getComputedStyle(document.querySelector(sel)).backgroundColor;
            return [out, back('header'), back('#share'), back('body')];""")
        found, header, panel, page = rings
        ring = self.driver.execute_script("""
            const e = document.createElement('span'); e.style.color = arguments[0];
            document.body.append(e); const c = getComputedStyle(e).color; e.remove(); return c;""",
                                          found[":focus-visible"])
        header_key = [k for k in found if k.startswith("header :focus-visible")][0]
        header_ring = self.driver.execute_script("""
            const e = document.createElement('span'); e.style.color = arguments[0];
            document.body.append(e); const c = getComputedStyle(e).color; e.remove(); return c;""",
                                                 found[header_key])
        self.assertGreaterEqual(contrast(rgb(ring), rgb(panel)), 3)
        self.assertGreaterEqual(contrast(rgb(ring), (247, 247, 250)), 3)
        self.assertGreaterEqual(contrast(rgb(header_ring), rgb(header)), 3)

    def test_small_windows_scroll_no_sideways_and_have_a_jump_bar(self):
        try:
            for width in (320, 420):
                with self.subTest(width=width):
                    self.driver.set_viewport(width, 800)
                    self.wait(lambda: self.driver.execute_script("return innerWidth") <= width)
                    overflowing = self.driver.execute_script("""
                        const width = document.documentElement.clientWidth;
                        return [...document.querySelectorAll('body *')]
                          .filter((e) => e.getBoundingClientRect().right > width + 1)
                          .map((e) => e.tagName + ' ' + e.id + ' ' + e.className);""")
                    self.assertEqual(overflowing, [])
                    self.assertEqual(self.driver.execute_script(
                        "return document.documentElement.scrollWidth <= innerWidth"), True)
                    jump = self.driver.find_element(By.CSS_SELECTOR, 'nav.jump a[href="#settings"]')
                    self.assertTrue(jump.is_displayed())
                    top = self.driver.execute_script(
                        "return document.querySelector('nav.jump').getBoundingClientRect().bottom")
                    self.assertLess(top, 800)
        finally:
            self.driver.reset_viewport()

    # ---- what a racer compares

    def test_a_pasted_code_lists_what_it_changes_before_it_loads(self):
        source = self.fixture("race.cfg", self.default_file() +
                              b'\nMissionCustomSeed = "b"\nTrafficRandomizer = false\n')
        code = self.share(source)[0]
        self.type_into("MissionCustomSeed", "a")
        self.wait(lambda: self.controls()["MissionCustomSeed"] == "a")
        before, shown = self.controls(), self.role("code").text
        self.role("code-input").send_keys(code)
        items = lambda: [li.text for li in self.role("code-changes").find_elements(By.TAG_NAME, "li")]
        self.wait(lambda: len(items()) == 3, "the code's changes")
        self.assertEqual(items(), ["Loading this code changes:",
                                   "TrafficRandomizer: on \u2192 off",
                                   'MissionCustomSeed: "a" \u2192 "b"'])
        self.assertEqual((self.controls(), self.role("code").text), (before, shown))
        self.role("code-apply").click()
        self.wait(lambda: self.role("code").text == code, "the code to load")
        self.assertEqual(items(), [])

    def test_a_changed_setting_is_marked_with_a_reset_beside_it(self):
        marked = lambda: self.driver.execute_script(
            "return [...document.querySelectorAll('.setting.changed [data-key]')].map((c) => c.dataset.key)")
        self.assertEqual(marked(), [])
        self.key("Autosave").click()
        self.type_into("Slot", "2")
        self.wait(lambda: sorted(marked()) == ["Autosave", "Slot"], "the marks")
        reset = self.driver.find_element(By.CSS_SELECTOR, '[data-reset="Autosave"]')
        self.assertTrue(reset.is_displayed())
        reset.click()
        self.wait(lambda: marked() == ["Slot"], "the reset")
        self.assertTrue(self.controls()["Autosave"])
        settings = self.config_json(self.code_file("reset.cfg"))["settings"]
        self.assertEqual((settings["Autosave"], settings["Slot"]), (True, 2))

    def test_the_forced_vehicle_says_what_kind_of_vehicle_its_number_is(self):
        words = lambda: self.role("forced-vehicle").text
        self.assertEqual(words(), "0: no vehicle is forced")
        for number, said in (("150", "model 150: a car"), ("155", "model 155: a helicopter"),
                             ("136", "model 136: a boat"), ("171", "model 171: an RC toy"),
                             ("180", "model 180: the Air Train"), ("181", "model 181: the Dead Dodo"),
                             ("191", "model 191: a bike or another vehicle the game tells apart "
                                     "itself (none of the plug-in's lists of cars, helicopters, "
                                     "boats and RC toys holds it)"),
                             ("999", "not a vehicle model (130 to 236): no vehicle is forced")):
            with self.subTest(number=number):
                self.type_into("ForcedVehicleID", number)
                self.wait(lambda: words() == said, "the words for " + number)

    def test_the_words_say_what_they_cover_and_ignore_the_looks(self):
        note = tool("share", os.path.join(os.path.dirname(harness.PAGE), "config.cfg"),
                    "--words").stderr.decode().strip().removeprefix("harlequinox share: note: ")
        shown = self.role("words-cover").get_attribute("textContent")
        self.assertEqual(shown, note[0].upper() + note[1:] + ".")
        words, code = self.role("words").text, self.role("code").text
        self.key("RandomizeVehicleColours").click()
        self.settle(code)
        self.assertEqual(self.role("words").text, words)
