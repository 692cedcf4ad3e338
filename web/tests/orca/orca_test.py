#!/usr/bin/python3
"""The web page by keyboard as a blind user meets it, with GNOME's screen
reader, Orca, speaking and Firefox ESR showing the built site: what Orca says
is read from its debug log ("SPEECH OUTPUT:" lines), cut into the steps that
made it say it. Firefox's accessibility tree reaches Orca through AT-SPI, as
it reaches other screen readers on other systems.

Run inside its own D-Bus session, after the site is built:
    dbus-run-session -- python3 web/tests/orca/orca_test.py [SITE]
SITE defaults to build/web/site. Only one Orca runs at a time for a user:
this one replaces any other.
"""
import os
import select
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from orca_session import OrcaSession, Steps, check, count, failures, said  # noqa: E402



def first(speech, text, default):
    return next((i for i, s in enumerate(speech) if text in s), default)


RATE = "Emitter Application Rate (l/h)"
DURATION = "Specify duration of irrigation (h)"
LATERALS = "Distance between Laterals (m)"
EMITTERS = "Emitter Spacing along Laterals (m)"
GROUP = "Initial soil water conditions"
LINE = "You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha."
MOIST_FRONTS = ("Wide pattern: 767 mm to each side, 944 mm deep. "
                "Narrow pattern: 338 mm to each side, 2,099 mm deep.")
DRY_FRONTS = ("Wide pattern: 668 mm to each side, 843 mm deep. "
              "Narrow pattern: 368 mm to each side, 1,942 mm deep.")
TITLE = "Soakmark"
MESSAGE = "'abc' is not a valid floating point value."
# What the result line's values say alone, as a live line would speak them.
VALUE_ALONE = ("Applied depth (mm)", "Applied volume (litres/emitter)", "Applied volume (Ml/ha)")

# Firefox as a fresh install would be, minus its first-run pages and
# anything that reaches out to the network.
FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.aboutwelcome.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "app.normandy.enabled": False,
    "browser.safebrowsing.update.enabled": False,
}


def pref_value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    return '"%s"' % value


def serve(session, site):
    """Serves the site on the loopback address (a service worker needs a
    secure context, which loopback is); gives its address."""
    server = session.spawn(["node", os.path.join(ROOT, "web", "tools", "serve.mjs"), site, "--port", "0"],
                           stdout=subprocess.PIPE)
    ready, _, _ = select.select([server.stdout], [], [], 15)
    line = server.stdout.readline().decode() if ready else ""
    if " at http://" not in line:
        raise RuntimeError("the server did not start: %r" % line)
    port = line.split(" at http://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1]
    return "http://127.0.0.1:%s/" % port


def start_firefox(session, url):
    profile = os.path.join(session.home, "firefox-profile")
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in FIREFOX_PREFS.items():
            f.write('user_pref("%s", %s);\n' % (name, pref_value(value)))
    env = dict(os.environ, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
    session.spawn(["firefox-esr", "--no-remote", "--profile", profile, "--kiosk", url], env=env)


def main():
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web", "site"))
    if not os.path.isfile(os.path.join(site, "index.html")):
        print("No site at %s: build it first (bash scripts/build.sh web)" % site)
        sys.exit(2)
    session = OrcaSession()
    try:
        session.start()
        steps = Steps(session, "entry", timeout=15, quiet=1.0, type_quiet=0.6, once=True)
        url = serve(session, site)

        # The page opens with the focus in its first field.
        mark = session.mark()
        start_firefox(session, url)
        try:
            session.wait_for(lambda: said(session.speech(mark), "2 selected"), 90, "the page and its first field")
        except TimeoutError:
            pass
        start = session.wait_quiet(mark, quiet=1.5, timeout=10)
        print("page opens: " + " | ".join(start), flush=True)
        check(said(start, RATE + " entry") and said(start, "2 selected"),
              "the page opens: the first field's caption, role and value")

        # 20 l/h for 5 h, on laterals 1.5 m apart with emitters every 0.5 m.
        steps.type("20")
        steps.field("Tab to the duration", ["Tab"], DURATION, "5")
        speech = steps.press("Tab to the button", ["Tab"], lambda s: said(s, "push button"))
        check(said(speech, "Recalculate push button"), "the button")

        speech = steps.press("Space: Recalculate", ["space"], lambda s: said(s, "Narrow pattern"))
        check(count(speech, LINE) == 1, "the result line once, as one sentence in order with its units: %r" % LINE)
        check(count(speech, MOIST_FRONTS) == 1, "the fronts once, in a few words")
        check(first(speech, LINE, len(speech)) <= first(speech, MOIST_FRONTS, -1), "the line before the fronts")
        check(not any(said(speech, v) for v in VALUE_ALONE), "no value said alone")

        steps.field("Tab to the laterals", ["Tab"], LATERALS, "1.5")
        steps.field("Tab to the emitters", ["Tab"], EMITTERS, "0.5")
        speech = steps.press("Tab into the soil water group", ["Tab"], lambda s: said(s, "radio button"))
        check(count(speech, GROUP) == 1, "the group's name once")
        check(said(speech, "moist") and said(speech, "selected radio button"), "the selected item and its role")

        # In browse mode Down moves Orca's own cursor; Space chooses.
        speech = steps.press("Down: Orca's cursor on dry", ["Down"], lambda s: said(s, "radio button"))
        check(said(speech, "dry") and said(speech, "not selected radio button"), "the next item, not yet chosen")
        speech = steps.press("Space: dry chosen", ["space"], lambda s: said(s, "Narrow pattern"))
        check(said(speech, "selected"), "the item chosen")
        check(count(speech, DRY_FRONTS) == 1, "the new fronts once")
        check(not said(speech, "You have applied"), "the results are not repeated")
        check(first(speech, "selected", len(speech)) < first(speech, DRY_FRONTS, -1), "the choice before the fronts")

        # Back to the rate, a value that is no number, Recalculate: the message.
        steps.field("Shift+Tab to the emitters", ["shift+Tab"], EMITTERS, "0.5")
        steps.field("Shift+Tab to the laterals", ["shift+Tab"], LATERALS, "1.5")
        steps.press("Shift+Tab to the button", ["shift+Tab"], lambda s: said(s, "push button"))
        steps.field("Shift+Tab to the duration", ["shift+Tab"], DURATION, "5")
        steps.field("Shift+Tab to the rate", ["shift+Tab"], RATE, "20")
        steps.type("abc")
        steps.field("Tab to the duration, again", ["Tab"], DURATION, "5")
        steps.press("Tab to the button, again", ["Tab"], lambda s: said(s, "push button"))
        speech = steps.press("Space: a failed Recalculate", ["space"], lambda s: said(s, MESSAGE))
        check(said(speech, TITLE) and count(speech, MESSAGE) == 1, "the message's title and its text, once")
        check(first(speech, TITLE, len(speech)) <= first(speech, MESSAGE, -1), "the title before the text")
        check(not said(speech, "You have applied"), "no result line while the message is open")

        # Enter closes it: the focus back on the button, then the line.
        speech = steps.press("Return: the message closes", ["Return"], lambda s: said(s, "You have applied"))
        check(said(speech, "Recalculate push button"), "the focus back on the button, said as such")
        check(count(speech, LINE) == 1, "then the result line once, as it stands")
        check(first(speech, "Recalculate push button", len(speech)) < first(speech, LINE, -1),
              "the button before the line")
        check(not said(speech, MESSAGE), "the message is not said again")
    finally:
        session.stop()
        if failures:
            kept = os.path.join(ROOT, "build", "web", "test-artifacts")
            os.makedirs(kept, exist_ok=True)
            print("Orca's debug log: " + session.keep_log(kept), flush=True)
        session.remove()


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("Orca spoke the whole calculation on the web page")
