"""A private desktop session for driving Quillory from outside: Xvfb on a free
display, a session D-Bus, the accessibility bus and registry, and the app.
Every process is a child of this one and is stopped by process id."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import Xlib.display


SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>{address}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def _free_display():
    for number in range(90, 200):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(
                f"/tmp/.X11-unix/X{number}"):
            return number
    raise RuntimeError("no free X display number")


def _wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    raise RuntimeError(f"timed out waiting for {what}")


class Session:
    # Room for the window's usual 1500 × 920 and a title bar: on a smaller
    # screen the program fits itself and the canvas shows only its middle.
    def __init__(self, width=1600, height=1000):
        self.folder = tempfile.mkdtemp(prefix="quillory-e2e-")
        self.home = os.path.join(self.folder, "home")
        os.makedirs(self.home)
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.processes = []
        self.display = _free_display()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "DISPLAY": f":{self.display}",
            "LANG": "C.UTF-8",
        }
        try:
            self._start_x(width, height)
            self._start_buses()
        except Exception:
            self.stop()
            raise

    def _spawn(self, arguments, env=None, **options):
        process = subprocess.Popen(arguments, env=env or self.env, stdin=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def _start_x(self, width, height):
        # Its socket file alone did not prove it took connections: once in a
        # while the program then failed with "could not connect to display".
        # Wait until a client gets in, and say why when Xvfb stopped instead.
        # -noreset: the server would otherwise reset when that first client
        # leaves, and refuse the program if it came in during the reset.
        log_path = os.path.join(self.folder, "xvfb.log")
        with open(log_path, "w") as log:
            xvfb = self._spawn(["Xvfb", f":{self.display}", "-screen", "0",
                                f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
                               stdout=log, stderr=subprocess.STDOUT)
        _wait_for(lambda: xvfb.poll() is not None or self._x_answers(), 20, "Xvfb")
        if xvfb.poll() is not None:
            with open(log_path, encoding="utf-8", errors="replace") as log:
                raise RuntimeError(f"Xvfb on :{self.display} stopped:\n{log.read()}")

    def _x_answers(self):
        try:
            Xlib.display.Display(f":{self.display}").close()
            return True
        except Exception:  # python-xlib raises several kinds while the server starts
            return False

    def _start_buses(self):
        # A bus without service directories: nothing is started by D-Bus
        # activation, where it would escape this session's process list.
        address = f"unix:path={self.folder}/session-bus"
        config = os.path.join(self.folder, "session-bus.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(SESSION_BUS_CONFIG.format(address=address))
        self._spawn(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _wait_for(lambda: os.path.exists(f"{self.folder}/session-bus"), 10, "the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env["GSETTINGS_BACKEND"] = "memory"
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _wait_for(self._launcher_running, 10, "the accessibility bus launcher")
        self._spawn(["/usr/libexec/at-spi2-registryd"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                       env=self.env, check=True, stdout=subprocess.DEVNULL)

    def _launcher_running(self):
        reply = subprocess.run(["dbus-send", "--session", "--dest=org.freedesktop.DBus",
                                "--print-reply", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                               env=self.env, capture_output=True, text=True)
        return "boolean true" in reply.stdout

    def _accessibility_bus_address(self):
        reply = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                               capture_output=True, text=True)
        if reply.returncode != 0 or '"' not in reply.stdout:
            return None
        return reply.stdout.split('"')[1]

    def driver_environment(self):
        """What this process needs in os.environ to talk to the session."""
        return {"DISPLAY": self.env["DISPLAY"],
                "DBUS_SESSION_BUS_ADDRESS": self.env["DBUS_SESSION_BUS_ADDRESS"],
                "AT_SPI_BUS_ADDRESS": self._accessibility_bus_address()}

    def start_app(self, binary):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORMTHEME="generic")
        # Its messages go to a file (a pipe nobody reads could fill and stop it).
        self.app_log = os.path.join(self.folder, "quillory.log")
        with open(self.app_log, "w") as log:
            return self._spawn([binary], env=env, stdout=log, stderr=subprocess.STDOUT)

    def app_output(self):
        """What the program has printed so far."""
        try:
            with open(self.app_log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except (AttributeError, OSError):
            return ""

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
