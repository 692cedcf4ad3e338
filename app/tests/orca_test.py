#!/usr/bin/python3
"""A whole calculation by keyboard as a blind user does it, with GNOME's
screen reader, Orca, speaking: what Orca says is read from its debug log
("SPEECH OUTPUT:" lines), cut into the steps that made it say it.

Run inside its own D-Bus session:  dbus-run-session -- python3 orca_test.py PROGRAM
Only one Orca runs at a time for a user: this one replaces any other.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from orca_session import OrcaSession, Steps, check, count, failures, said  # noqa: E402



# The fields in the window's Tab order after the button, with their values
# in this calculation.
RATE = "Emitter Application Rate (l/h)"
DURATION = "Specify duration of irrigation (h)"
LATERALS = "Distance between Laterals (m)"
EMITTERS = "Emitter Spacing along Laterals (m)"
GROUP = "Initial soil water conditions"
LINE = "You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha"
MOIST_FRONTS = ("Wide pattern: 767 mm to each side, 944 mm deep. "
                "Narrow pattern: 338 mm to each side, 2,099 mm deep.")
DRY_FRONTS = "Wide pattern: 668 mm to each side, 843 mm deep."


def main():
    program = sys.argv[1]
    session = OrcaSession()
    try:
        session.start()
        steps = Steps(session, "text", caption_first=True)

        mark = session.mark()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        session.spawn([program], env=env)
        try:
            session.wait_for(lambda: said(session.speech(mark), "selected"), 30, "the window and its first field")
        except TimeoutError:
            pass
        start = session.wait_quiet(mark, quiet=0.5, timeout=3)
        print("start: " + " | ".join(start), flush=True)
        check(said(start, "Soakmark frame"), "at start-up: the window")
        check(said(start, "You have applied: 13 mm or 10 litres/emitter or 0.13 Ml/ha"),
              "at start-up: the panel's result line with its numbers")
        check(said(start, RATE + " text") and said(start, "2 selected"),
              "at start-up: the first field's caption, role and value")

        # 20 l/h for 5 h, on laterals 1.5 m apart with emitters every 0.5 m.
        steps.type("20")
        steps.field("Tab to the duration", ["Tab"], DURATION, "5")
        speech = steps.press("Tab to the button", ["Tab"], lambda s: said(s, "push button"))
        check(said(speech, "Recalculate push button"), "the button")

        speech = steps.press("Space: Recalculate", ["space"], lambda s: said(s, "Narrow pattern"))
        check(count(speech, LINE) == 1, "the result line once, as one sentence: %r" % LINE)
        check(count(speech, MOIST_FRONTS) == 1, "the fronts once, briefly")
        check(said(speech, "Plan. Wide pattern: 1 hour 22 minutes to reach 600 mm"),
              "the planner's answers after the fronts")

        steps.field("Tab to the laterals", ["Tab"], LATERALS, "1.5")
        steps.field("Tab to the emitters", ["Tab"], EMITTERS, "0.5")

        speech = steps.press("Tab into the soil water group", ["Tab"], lambda s: said(s, "of 3"))
        check(count(speech, GROUP) == 1, "the group's name once")
        check(said(speech, "moist") and said(speech, "radio button") and said(speech, "1 of 3"),
              "the selected item, its role and its place")

        speech = steps.press("Down: dry", ["Down"], lambda s: said(s, "Narrow pattern"))
        check(said(speech, "dry") and said(speech, "2 of 3"), "the new item and its place")
        check(count(speech, DRY_FRONTS) == 1, "the new fronts once")
        check(not said(speech, "You have applied"), "the results are not repeated")
        item_at = next((i for i, s in enumerate(speech) if "2 of 3" in s), len(speech))
        fronts_at = next((i for i, s in enumerate(speech) if DRY_FRONTS in s), -1)
        check(item_at < fronts_at, "the item before the fronts")
        check(said(speech, "Plan. Wide pattern: 1 hour 54 minutes"), "the planner's new answers")

        # The Plan panel comes after the window's own controls: Print first.
        speech = steps.press("Tab to Print", ["Tab"], lambda s: said(s, "push button"))
        check(said(speech, "Print"), "the Print button")
        steps.field("Tab to the depth to wet", ["Tab"], "Depth to wet (mm)", "600")
        steps.field("Tab to the crop water use", ["Tab"], "Crop water use (mm/day)", "6")
        speech = steps.press("Tab to the neighbours' check box", ["Tab"], lambda s: said(s, "check box"))
        check(said(speech, "Show neighbouring emitters") and said(speech, "check box"), "the check box")

        # Fields visited again, forwards and backwards.
        steps.field("Tab to the rate, again", ["Tab"], RATE, "20")
        steps.field("Tab to the duration, again", ["Tab"], DURATION, "5")
        steps.field("Shift+Tab back to the rate", ["shift+Tab"], RATE, "20")

        # A value that is no number: the message, then the line as it stands.
        steps.type("abc")
        steps.field("Tab to the duration, a third time", ["Tab"], DURATION, "5")
        steps.press("Tab to the button, again", ["Tab"], lambda s: said(s, "push button"))
        speech = steps.press("Space: a failed Recalculate", ["space"], lambda s: said(s, "OK push button"))
        check(said(speech, "alert Soakmark"), "the message box")
        check(said(speech, "'abc' is not a valid floating point value."), "the message's text")
        speech = steps.press("Return: the message closes", ["Return"], lambda s: said(s, "notification"))
        check(said(speech, "Recalculate push button"), "the focus back on the button")
        check(count(speech, "notification " + LINE) == 1, "then the result line, once")
        button_at = next((i for i, s in enumerate(speech) if "Recalculate push button" in s), len(speech))
        line_at = next((i for i, s in enumerate(speech) if ("notification " + LINE) in s), -1)
        check(button_at < line_at, "the line after the focus")
    finally:
        session.stop()
        if failures:
            print("Orca's debug log: " + session.keep_log(), flush=True)
        session.remove()


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("Orca spoke the whole calculation")
