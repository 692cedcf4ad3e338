"""A desktop session with GNOME's screen reader, Orca, listening: Xvfb, the
accessibility bus, a small window manager (Orca follows the focus back from a
message box through it), speech-dispatcher with espeak-ng speaking into a null
sound device, and Orca itself, whose debug log is read line by line as it
speaks. Everything lives in a home folder of its own, removed at the end.

Run inside its own D-Bus session (dbus-run-session).
"""
import os
import pty
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty

# "SPEECH OUTPUT: 'text'" and the voice after it: "{...}" or " voice=...".
_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*(?:\{.*\})?\s*$")


class OrcaSession:
    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="soakmark-orca-")
        self.processes = []
        self._terminal = None
        self.orca = None
        self.log_lines = []  # Orca's debug log so far
        self.lock = threading.Lock()
        self.log_path = os.path.join(self.home, "orca-debug.log")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
        })
        os.environ.pop("WAYLAND_DISPLAY", None)
        # Sound goes nowhere: the null device of ALSA, for this home only.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        # speech-dispatcher as the system sets it up, but speaking through
        # ALSA: the desktop's sound server is not there.
        speechd = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(speechd)
        with open("/etc/speech-dispatcher/speechd.conf") as system, \
                open(os.path.join(speechd, "speechd.conf"), "w") as own:
            own.write(system.read() + '\nAudioOutputMethod "alsa"\n')

    def start(self):
        self._start_xvfb()
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.spawn(["metacity", "--sm-disable", "--replace"])
        # Started here rather than by Orca, so that it ends with the session.
        self.spawn(["speech-dispatcher", "--run-single", "--timeout", "0"])
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        self.wait_for(lambda: os.path.exists(socket), 10, "speech-dispatcher's socket")
        self._start_orca()

    def spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start_xvfb(self):
        # -noreset: the server must not reset when its last client leaves.
        read_fd, write_fd = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                     "-noreset"], pass_fds=[write_fd])
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        os.environ["DISPLAY"] = ":" + number.decode().strip()

    def _start_orca(self):
        # Orca writes its debug log through Python's file buffering: given a
        # terminal, it writes each line as it comes.
        master, slave = pty.openpty()
        tty.setraw(slave)
        slave_path = os.ttyname(slave)
        prefs = os.path.join(self.home, "orca-prefs")
        os.makedirs(prefs)
        self.orca = self.spawn(["orca", "--replace", "--user-prefs", prefs, "--debug-file", slave_path])
        # Held open here too: a terminal with no writer at all reads as an error.
        self._terminal = slave
        self._reader = threading.Thread(target=self._read_log, args=(master,), daemon=True)
        self._reader.start()
        self.wait_for(lambda: any("Screen reader on" in s for s in self.speech()), 30, "Orca started")

    def _read_log(self, master):
        pending = b""
        with open(self.log_path, "wb") as copy:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # the terminal is closed
                    break
                if not chunk:
                    break
                copy.write(chunk)
                copy.flush()
                pending += chunk
                *complete, pending = pending.split(b"\n")
                with self.lock:
                    self.log_lines.extend(line.decode("utf-8", "replace").rstrip("\r") for line in complete)

    def mark(self):
        """A place in the log: what Orca says after it."""
        with self.lock:
            return len(self.log_lines)

    def speech(self, since=0):
        """What Orca said since a mark, one utterance an item."""
        with self.lock:
            lines = self.log_lines[since:]
        said = []
        for line in lines:
            m = _SPEECH.search(line)
            if m:
                said.append(m.group(1))
        return said

    def wait_for(self, condition, timeout, what):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if condition():
                return True
            time.sleep(0.05)
        raise TimeoutError("waited %.0f s for: %s" % (timeout, what))

    def wait_quiet(self, since, quiet=0.6, timeout=8):
        """Waits until Orca has said something since the mark and then nothing
        more for `quiet` seconds; gives what it said."""
        end = time.monotonic() + timeout
        count, changed = -1, time.monotonic()
        while time.monotonic() < end:
            n = len(self.speech(since))
            if n != count:
                count, changed = n, time.monotonic()
            elif n > 0 and time.monotonic() - changed >= quiet:
                break
            time.sleep(0.05)
        return self.speech(since)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "80"] + list(keys), check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)

    def stop(self):
        # Orca handles a signal only when an event comes: it is not asked.
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL if process is self.orca else signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)

        if self._terminal is not None:
            os.close(self._terminal)
            self._terminal = None

    def keep_log(self, folder=None):
        """Copies Orca's debug log into a folder (the working folder unless
        given); gives its path."""
        kept = os.path.join(folder or os.getcwd(), "orca-debug.log")
        shutil.copyfile(self.log_path, kept)
        return kept

    def remove(self):
        shutil.rmtree(self.home, ignore_errors=True)


# What a test of the speech checks, and its failures, told as they come.
failures = []


def check(condition, what):
    print(("ok:   " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)


def said(speech, text):
    """Whether any utterance holds the text."""
    return any(text in s for s in speech)


def count(speech, text):
    """How often the text was said, in all utterances."""
    return sum(s.count(text) for s in speech)


class Steps:
    """A user's steps at the keyboard, each with what Orca said for it.

    `role` is Orca's word for a text field: "text" for Qt's, "entry" for the
    page's in Firefox. `timeout` is how long a step waits for what it waits
    to hear, `quiet` the pause after which Orca has finished, `type_quiet`
    the same after typing (Orca reading Firefox now and then speaks a second
    late and wants longer waits; only the reading is waited for, never a
    check). With `once`, each step also checks that nothing was said twice
    (the echo of a typed key aside); with `caption_first`, that a field's
    caption comes before its value."""

    def __init__(self, session, role, timeout=10, quiet=0.5, type_quiet=0.4, once=False, caption_first=False):
        self.session = session
        self.role = role
        self.timeout = timeout
        self.quiet = quiet
        self.type_quiet = type_quiet
        self.once = once
        self.caption_first = caption_first

    def press(self, what, keys, until, timeout=None):
        """Presses the keys, waits until what Orca said satisfies `until` and
        then for a moment of quiet; gives what it said."""
        mark = self.session.mark()
        self.session.key(*keys)
        try:
            self.session.wait_for(lambda: until(self.session.speech(mark)), timeout or self.timeout, what)
        except TimeoutError:
            pass  # the checks say what is missing
        speech = self.session.wait_quiet(mark, quiet=self.quiet, timeout=max(3, 5 * self.quiet))
        print("%s: %s" % (what, " | ".join(speech)), flush=True)
        if self.once:
            spoken = [s for s in speech if not s.endswith(" ")]
            repeated = sorted({s for s in spoken if spoken.count(s) > 1})
            check(not repeated, "%s: nothing said twice (%r)" % (what, repeated))
        return speech

    def type(self, text):
        """Types the text and lets Orca echo it before the next step."""
        mark = self.session.mark()
        self.session.type(text)
        self.session.wait_quiet(mark, quiet=self.type_quiet, timeout=10 * self.type_quiet)

    def field(self, what, keys, caption, value):
        """Moves to a field: Orca says its caption, its role and its whole
        value, selected."""
        speech = self.press(what, keys, lambda s: said(s, value + " selected"))
        check(said(speech, "%s %s" % (caption, self.role)), "%s: the caption and the role (%r)" % (what, caption))
        check(said(speech, value + " selected"), "%s: the whole value %r, selected" % (what, value))
        if self.caption_first:
            caption_at = next((i for i, s in enumerate(speech) if caption in s), None)
            value_at = next((i for i, s in enumerate(speech) if (value + " selected") in s), None)
            check(caption_at is not None and value_at is not None and caption_at <= value_at,
                  "%s: the caption before the value" % what)
        return speech
