#!/usr/bin/python3
"""One element of a web page as WebKitGTK's accessibility tree shows it to a
screen reader through AT-SPI: the node whose "id" attribute is ID in the
newest MiniBrowser on the accessibility bus of DBUS_SESSION_BUS_ADDRESS.
Prints it as JSON in the driver's terms (role, name, description, live,
atomic, focused, text), or null when there is none.

    atspi_node.py ID
"""
import json
import re
import sys

import pyatspi

OBJECT = "\ufffc"  # where a child's text stands in its parent's


def attributes(node):
    pairs = (a.split(":", 1) for a in node.getAttributes() if ":" in a)
    return {key: value for key, value in pairs}


def text_of(node):
    """The node's text with each child's text where the child stands."""
    try:
        text = node.queryText()
        whole = text.getText(0, -1)
    except NotImplementedError:  # a container without text of its own
        parts = [text_of(child) for child in node if child is not None]
        return " ".join(parts) if parts else (node.name or "")
    children = iter(list(node))
    parts = []
    for c in whole:
        if c == OBJECT:
            child = next(children, None)
            parts.append(" %s " % text_of(child) if child is not None else " ")
        else:
            parts.append(c)
    return "".join(parts)


def find(node, wanted, depth=0):
    if depth > 60:
        return None
    if attributes(node).get("id") == wanted:
        return node
    for child in node:
        if child is None:
            continue
        found = find(child, wanted, depth + 1)
        if found is not None:
            return found
    return None


def main():
    wanted = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    browsers = [app for app in desktop if app is not None and app.name == "MiniBrowser"]
    node = None
    for app in reversed(browsers):
        node = find(app, wanted)
        if node is not None:
            break
    if node is None:
        print("null")
        return
    a = attributes(node)
    print(json.dumps({
        "role": a.get("computed-role") or node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "live": a.get("live"),
        "atomic": a.get("atomic") == "true",
        "focused": node.getState().contains(pyatspi.STATE_FOCUSED),
        "text": re.sub(r"\s+", " ", text_of(node)).strip(),
    }))


if __name__ == "__main__":
    main()
