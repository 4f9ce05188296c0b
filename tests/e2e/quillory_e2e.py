#!/usr/bin/python3
"""End-to-end: starts the real quillory binary in a private X and D-Bus
session and drives it from outside, as a person would, through the
accessibility bus (and the keyboard and mouse where Qt offers no action).

usage: quillory_e2e.py QUILLORY_BINARY PHOTO [--laptop]
(--laptop: only the scenario on a 1366 × 768 screen, which the plain run
starts in a process of its own after its own scenario.)
Prints one line per step and ends with "N passed, N failed"."""

import glob
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session  # noqa: E402


class Failure(Exception):
    pass


def wait_until(find, timeout=10.0, what="it"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


class Driver:
    """What a person sees and does, read and done through the accessibility bus."""

    def __init__(self, session, app_process):
        import pyatspi
        self.pyatspi = pyatspi
        self.session = session
        self.process = app_process
        # Generous: on a loaded machine the bus and the program start slowly.
        self.app = wait_until(self._find_app, 40, "Quillory on the accessibility bus")

    def _find_app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.name == "quillory":
                return child
        return None

    def nodes(self, root=None):
        stack = [root or self.app]
        while stack:
            node = stack.pop()
            try:
                yield node
                stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
            except Exception:  # a node that went away while we looked
                continue

    def find(self, role, name=None, root=None):
        for node in self.nodes(root):
            try:
                if node.getRoleName() == role and (name is None or node.name == name):
                    return node
            except Exception:
                continue
        return None

    def wait_for(self, role, name=None, timeout=10.0, root=None):
        return wait_until(lambda: self.find(role, name, root), timeout, f"{role} {name!r}")

    def labels(self, root=None):
        return [node.name for node in self.nodes(root) if node.getRoleName() == "label"]

    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def error_box(self):
        for window in self.windows():
            if window is not None and window.name == "Virhe":
                return window
        return None

    def press(self, button_name):
        if self.error_box() is not None:
            raise Failure(f"a Virhe box is open; nobody could press {button_name!r}")
        button = self.wait_for("push button", button_name)
        button.queryAction().doAction(0)

    def dismiss_error(self):
        box = wait_until(self.error_box, 10, "the Virhe box")
        text = [label for label in self.labels(box) if label]
        self.wait_for("push button", "OK", root=box).queryAction().doAction(0)
        wait_until(lambda: self.error_box() is None, 5, "the Virhe box to close")
        return text

    def status(self):
        """The status line: the label described as "Tila"."""
        for node in self.nodes():
            try:
                if node.getRoleName() == "label" and node.description == "Tila":
                    return node.name
            except Exception:
                continue
        raise Failure("no status line (a label described as 'Tila')")

    def wait_for_status(self, pattern, timeout=30.0):
        return wait_until(lambda: re.fullmatch(pattern, self.status()), timeout,
                          f"the status line to read {pattern!r} (it reads {self.status()!r})")

    def centre(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def extents(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x, extents.y, extents.width, extents.height

    def canvas(self):
        """The drawing surface, by its accessible name."""
        return self.wait_for("filler", "Piirtopinta")

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.session.env, check=True)

    def choose_in_combo(self, current_name, item_index):
        """Qt offers no action to pick an item: open the list and use the keyboard."""
        combo = self.wait_for("combo box", current_name)
        items = [node.name for node in self.nodes(combo) if node.getRoleName() == "list item"]
        popup = self.find("list", None, root=combo)
        x, y = self.centre(combo)
        self.xdotool("mousemove", str(x), str(y), "click", "1")
        wait_until(lambda: popup.getState().contains(self.pyatspi.STATE_SHOWING), 10,
                   "the list to open")
        self.xdotool("key", "Home", *(["Down"] * item_index), "Return")
        wait_until(lambda: not popup.getState().contains(self.pyatspi.STATE_SHOWING)
                   and combo.name == items[item_index], 10, f"{items[item_index]!r} to be chosen")

    def file_dialog(self):
        for window in self.windows():
            if window is not None and window.name not in ("Quillory", "Virhe"):
                return window
        return None

    def question_box(self):
        """The question asked before closing a picture never saved."""
        for window in self.windows():
            try:
                if window is not None and "Kuvaa ei ole tallennettu." in self.labels(window):
                    return window
            except Exception:  # a window that went away while we looked
                continue
        return None

    def focused_text_field(self, root):
        for node in self.nodes(root):
            try:
                if (node.getRoleName() == "text"
                        and node.getState().contains(self.pyatspi.STATE_FOCUSED)):
                    return node
            except Exception:
                continue
        return None

    def press_keys(self, keys):
        """Presses keys in the Quillory window, which takes the keyboard first."""
        self.xdotool("search", "--name", "^Quillory$", "windowfocus", "--sync")
        self.xdotool("key", keys)

    def choose_file(self, path, by_keyboard=False):
        """Types the path into the file dialog, as a person would. By keyboard,
        Ctrl+O opens the dialog and its Finnish "Avaa" button accepts it;
        else the "Valitse kuva" button opens it and Return accepts it."""
        if by_keyboard:
            self.press_keys("ctrl+o")
        else:
            self.press("Valitse kuva")
        dialog = wait_until(self.file_dialog, 10, "the file dialog")
        field = wait_until(lambda: self.focused_text_field(dialog), 10,
                           "the file name field to take the keyboard")
        self.xdotool("type", "--delay", "2", path)
        wait_until(lambda: field.queryText().getText(0, -1) == path, 10, "the typed path")
        if by_keyboard:
            self.wait_for("push button", "Avaa", root=dialog).queryAction().doAction(0)
        else:
            self.xdotool("key", "Return")
        wait_until(lambda: self.file_dialog() is None, 10, "the file dialog to close")


def exported(home):
    return sorted(os.path.basename(p) for p in glob.glob(os.path.join(home, "QuilloryExports", "*")))


PICTURE_SIZE = (980, 700)


def check_files(home, base):
    from PIL import Image
    folder = os.path.join(home, "QuilloryExports")
    for ending in ("png", "jpg"):
        with Image.open(os.path.join(folder, f"{base}.{ending}")) as image:
            image.load()
            if image.size != PICTURE_SIZE:
                raise Failure(f"{base}.{ending} is {image.size}, not the whole {PICTURE_SIZE}")
    rendered = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage",
                               os.path.join(folder, f"{base}.ps")], capture_output=True)
    if rendered.returncode != 0:
        raise Failure(f"Ghostscript cannot render {base}.ps")


def shown_frame(canvas_rectangle):
    """Where the canvas shows the picture: whole, centred, scaled down to fit."""
    x, y, width, height = canvas_rectangle
    if width >= PICTURE_SIZE[0] and height >= PICTURE_SIZE[1]:
        shown = PICTURE_SIZE
    elif width * PICTURE_SIZE[1] <= height * PICTURE_SIZE[0]:  # as wide as the canvas
        shown = (width, width * PICTURE_SIZE[1] // PICTURE_SIZE[0])
    else:
        shown = (height * PICTURE_SIZE[0] // PICTURE_SIZE[1], height)
    return x + (width - shown[0]) // 2, y + (height - shown[1]) // 2, shown[0], shown[1]


def screenshot_matches(session, png_path, canvas_rectangle):
    """The saved PNG against an independent screenshot of the picture on the canvas."""
    from PIL import Image, ImageChops, ImageStat
    shot = os.path.join(session.folder, "screen.png")
    subprocess.run(["import", "-window", "root", shot], env=session.env, check=True)
    x, y, width, height = shown_frame(canvas_rectangle)
    with Image.open(shot) as screen, Image.open(png_path) as saved:
        area = screen.convert("RGB").crop((x, y, x + width, y + height))
        expected = saved.convert("RGB").resize((width, height), Image.BILINEAR)
        difference = ImageStat.Stat(ImageChops.difference(area, expected)).mean
    if max(difference) > 3.0:
        raise Failure(f"the saved PNG differs from the screen by {difference}")


STYLES = [  # name, index in the style list, parameter now, index of another value
    ("Dot Art", 0, "100", 1),
    ("Random Walk Art", 1, "A3", 0),
    ("Circle Art", 2, "7", 0),
]


def scenario(driver, session, photo, steps):
    """Runs the steps in order, appending the name of each that passed to steps."""

    def step(name, action):
        action()
        steps.append(name)
        print(f"ok - {name}", flush=True)

    home = session.home

    def window_title():
        if driver.app.getChildAtIndex(0).name != "Quillory":
            raise Failure("the window is not titled Quillory")

    def create_without_image():
        driver.press("Luo Art")
        text = driver.dismiss_error()
        if text != ["Valitse ensin kuva, jotta värit saadaan poimittua."]:
            raise Failure(f"the box said {text}")

    def choose_photo():
        driver.choose_file(photo)
        driver.wait_for_status(r"Kuva ladattu\. Paletissa \d+ uniikkia väriä\.")
        if os.path.basename(photo) not in driver.labels():
            raise Failure("the image name is not shown")
        if "Kuvan esikatselu" in driver.labels():
            raise Failure("the preview placeholder is still shown")

    def draw_each_style():
        for name, index, current, other in STYLES:
            driver.choose_in_combo(driver.find("combo box", None).name, index)
            parameter = driver.wait_for("combo box", current)
            driver.choose_in_combo(parameter.name, other)
            before = set(exported(home))
            driver.press("Luo Art")
            match = driver.wait_for_status(
                re.escape(name) + r" valmis\. Tallennettu automaattisesti: (\S+)\.jpg", 60)
            base = match.group(1)
            if set(exported(home)) - before != {f"{base}.{e}" for e in ("png", "jpg", "ps")}:
                raise Failure(f"{name} did not save exactly its three files")
            check_files(home, base)

    def clicks_during_a_walk_are_dropped():
        driver.choose_in_combo(driver.find("combo box", None).name, 1)
        driver.choose_in_combo(driver.wait_for("combo box", "A4").name, 2)  # A2, the longest
        button_x, button_y = driver.centre(driver.find("push button", "Luo Art"))
        before = set(exported(home))
        # Three quick clicks, queued by the X server in order: the first starts
        # the walk, the other two arrive while it draws. (A press over the
        # accessibility bus would wait for an answer, and a pause after it
        # could end before the walk starts on a loaded machine.)
        driver.xdotool("mousemove", str(button_x), str(button_y),
                       "click", "--repeat", "3", "--delay", "30", "1")
        match = driver.wait_for_status(
            r"Random Walk Art valmis\. Tallennettu automaattisesti: (\S+)\.jpg", 60)
        time.sleep(1.0)  # long enough for any replayed click to show
        added = set(exported(home)) - before
        if added != {f"{match.group(1)}.{e}" for e in ("png", "jpg", "ps")}:
            raise Failure(f"clicks during the walk were replayed: {sorted(added)}")
        driver.choose_in_combo(driver.find("combo box", "Random Walk Art").name, 2)

    def untick_auto_save():
        driver.find("check box", "Tallenna valmis art automaattisesti").queryAction().doAction(0)
        before = exported(home)
        driver.press("Luo Art")
        driver.wait_for_status(r"Circle Art valmis\.", 30)
        if exported(home) != before:
            raise Failure("a drawing was saved with auto-save off")

    def read_export(base, ending):
        with open(os.path.join(home, "QuilloryExports", f"{base}.{ending}"), "rb") as file:
            return file.read()

    def saved_base():
        driver.press("Tallenna Uudelleen")
        return driver.wait_for_status(r"Tallennettu: (\S+)\.png, \1\.jpg ja \1\.ps").group(1)

    def save_again():
        base = saved_base()
        check_files(home, base)
        screenshot_matches(session, os.path.join(home, "QuilloryExports", f"{base}.png"),
                           driver.extents(driver.canvas()))

    def ctrl_z_shows_the_previous_picture():
        driver.press("Luo Art")
        driver.wait_for_status(r"Circle Art valmis\.", 30)
        first = read_export(saved_base(), "ps")
        driver.press("Luo Art")
        driver.wait_for_status(r"Circle Art valmis\.", 30)
        driver.press_keys("ctrl+z")
        shown = driver.wait_for_status(r"Historian kuva (\d+)/(\d+): Circle Art\.")
        if int(shown.group(1)) != int(shown.group(2)) - 1:
            raise Failure(f"Ctrl+Z showed {shown.group(0)!r}, not the picture before the last")
        if read_export(saved_base(), "ps") != first:
            raise Failure("Tallenna Uudelleen after Ctrl+Z did not save the first drawing")
        driver.press_keys("ctrl+shift+z")
        driver.wait_for_status(rf"Historian kuva {shown.group(2)}/{shown.group(2)}: Circle Art\.")
        if read_export(saved_base(), "ps") == first:  # and the close asks nothing
            raise Failure("Ctrl+Shift+Z did not show the second drawing again")

    def not_an_image():
        fake = os.path.join(session.folder, "muistiinpanot.jpg")
        with open(fake, "w", encoding="utf-8") as file:
            file.write("no pixels here\n")
        driver.choose_file(fake, by_keyboard=True)
        text = driver.dismiss_error()
        if not text or not text[0].startswith("Kuvan analysointi ei onnistunut:"):
            raise Failure(f"the box said {text}")
        if os.path.basename(photo) not in driver.labels():
            raise Failure("the earlier image name went away")

    def close():
        driver.press("Sulje")
        code = driver.process.wait(timeout=10)
        if code != 0:
            raise Failure(f"the program ended with status {code}")

    step("the window appears titled Quillory", window_title)
    step("Luo Art without an image shows the Virhe box", create_without_image)
    step("a photo gives its name, palette size and preview", choose_photo)
    step("each style draws with another parameter and saves three files", draw_each_style)
    step("clicks made during a walk are dropped, not replayed", clicks_during_a_walk_are_dropped)
    step("without auto-save the status ends at valmis", untick_auto_save)
    step("Tallenna Uudelleen saves what the screen shows", save_again)
    step("Ctrl+Z shows the previous picture, and Tallenna Uudelleen saves it as it was drawn",
         ctrl_z_shows_the_previous_picture)
    step("a non-image .jpg chosen by Ctrl+O and Avaa is refused, the palette stays",
         not_an_image)
    step("Sulje ends the program with status 0", close)


def laptop_scenario(driver, session, photo, steps):
    """On a 1366 × 768 screen: the controls in view, no key that closes the
    window by accident, and a picture never saved is not closed away unasked."""

    def step(name, action):
        action()
        steps.append(name)
        print(f"ok - {name}", flush=True)

    screen = (1366, 768)

    def status_node():
        return wait_until(lambda: next((n for n in driver.nodes() if n.getRoleName() == "label"
                                        and n.description == "Tila"), None), 10, "the status line")

    def controls_in_view():
        driver.choose_file(photo)
        driver.wait_for_status(r"Kuva ladattu\. Paletissa \d+ uniikkia väriä\.")
        nodes = [driver.wait_for("push button", name)
                 for name in ("Valitse kuva", "Luo Art", "Tallenna Uudelleen", "Sulje")]
        for node in nodes + [status_node()]:
            x, y, width, height = driver.extents(node)
            if x < 0 or y < 0 or x + width > screen[0] or y + height > screen[1]:
                raise Failure(f"{node.name!r} lies at {(x, y, width, height)}, off the screen")

    def enter_after_f5_keeps_the_window():
        driver.find("check box", "Tallenna valmis art automaattisesti").queryAction().doAction(0)
        driver.press_keys("F5")
        driver.wait_for_status(r"Dot Art valmis\.", 30)
        driver.xdotool("key", "Return", "space")
        time.sleep(1.0)
        if driver.process.poll() is not None:
            raise Failure("Enter after F5 closed the program")

    def drawings_while_the_status_is_read():
        for _ in range(10):
            driver.press_keys("F5")
            deadline = time.monotonic() + 0.5
            while time.monotonic() < deadline:  # as a screen reader follows the status
                driver.status()
        driver.wait_for_status(r"Dot Art valmis\.", 30)
        if driver.process.poll() is not None:
            raise Failure(f"the program ended with status {driver.process.returncode}")

    def unsaved_picture_asks_before_closing():
        driver.press_keys("ctrl+q")
        box = wait_until(driver.question_box, 10, "the question about the unsaved picture")
        driver.wait_for("push button", "Peruuta", root=box).queryAction().doAction(0)
        wait_until(lambda: driver.question_box() is None, 5, "the question to close")
        time.sleep(0.5)
        if driver.process.poll() is not None:
            raise Failure("Peruuta closed the program")
        driver.press_keys("ctrl+q")
        box = wait_until(driver.question_box, 10, "the question, asked again")
        driver.wait_for("push button", "Sulje tallentamatta", root=box).queryAction().doAction(0)
        code = driver.process.wait(timeout=10)
        if code != 0:
            raise Failure(f"the program ended with status {code}")
        if exported(session.home):
            raise Failure("closing without saving saved files")

    step("on 1366 x 768 the buttons and the status line are on screen", controls_in_view)
    step("F5 and then Enter and Space leave the program open", enter_after_f5_keeps_the_window)
    step("ten F5 drawings while the status line is read over the bus",
         drawings_while_the_status_is_read)
    step("Ctrl+Q after a drawing never saved asks first", unsaved_picture_asks_before_closing)


def run(binary, photo, scenario_of, screen):
    """Runs one scenario in a desktop session of its own; returns the steps
    that passed and whether one failed."""
    session = Session(*screen)
    steps, failed = [], False
    try:
        os.environ.update(session.driver_environment())
        app = session.start_app(binary)
        try:
            scenario_of(Driver(session, app), session, photo, steps)
        except Exception as failure:  # a Failure, or the bus or a tool giving up
            failed = True
            print(f"not ok - {failure!r}" if not isinstance(failure, Failure)
                  else f"not ok - {failure}", flush=True)
            print("the program printed:\n" + session.app_output(), flush=True)
    finally:
        session.stop()
    return steps, failed


def main():
    binary, photo = sys.argv[1], os.path.abspath(sys.argv[2])
    if sys.argv[3:] == ["--laptop"]:
        steps, failed = run(binary, photo, laptop_scenario, (1366, 768))
        print(f"{len(steps)} passed, {int(failed)} failed")
        return int(failed)
    steps, failed = run(binary, photo, scenario, (1600, 1000))
    # The accessibility library keeps its first bus for the whole process, so
    # the laptop's session is driven by a process of its own.
    laptop = subprocess.run([sys.executable, __file__, binary, photo, "--laptop"],
                            capture_output=True, text=True)
    print(laptop.stdout, end="", flush=True)
    counts = re.search(r"(\d+) passed, (\d+) failed\s*$", laptop.stdout)
    laptop_passed, laptop_failed = (int(counts[1]), int(counts[2])) if counts else (0, 1)
    if not counts:
        print(f"not ok - the laptop scenario stopped:\n{laptop.stderr}", flush=True)
    print(f"{len(steps) + laptop_passed} passed, {int(failed) + laptop_failed} failed")
    return 0 if not failed and not laptop_failed else 1


if __name__ == "__main__":
    sys.exit(main())
