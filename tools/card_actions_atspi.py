"""Over AT-SPI, as a screen reader sees the running application: the cards of
the bin, the clients, the machines and the categories are list items whose
actions are their buttons, named, and an action run from the bus acts.
Prints each list's first card with its actions; exit 0 when every expected
action is there and "Edit" of a client card opens its form."""
import sys
import time

import pyatspi

EXPECTED = {
    "Bin": {"Restore", "Delete permanently"},
    "Clients": {"Edit", "Delete"},
    "Machines": {"Edit", "Delete"},
    "Categories": {"Delete"},
}


def application(name="tavo-plin", timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.5)
    sys.exit("the application never appeared on the accessibility bus")


def walk(root):
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            if node is not root and not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            yield node
            for i in range(node.childCount - 1, -1, -1):
                child = node.getChildAtIndex(i)
                if child is not None:
                    stack.append(child)
        except Exception:
            continue


def wait_for(find, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.3)
    return None


def button(root, name, timeout=20):
    def find():
        for node in walk(root):
            try:
                if node.getRoleName() in ("push button", "toggle button") and (node.name or "").strip() == name:
                    return node
            except Exception:
                pass
        return None
    return wait_for(find, timeout)


def actions_of(node):
    try:
        action = node.queryAction()
    except Exception:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def first_card(root, expected):
    def find():
        for node in walk(root):
            try:
                # Exactly the pane's actions: the pane left behind has others.
                if node.getRoleName() == "list item" and set(actions_of(node)) == expected:
                    return node
            except Exception:
                pass
        return None
    return wait_for(find)


def main():
    app = application()
    if wait_for(lambda: button(app, "Logout"), 60) is None:
        sys.exit("the dashboard never showed (pairing with the reference server failed?)")
    failures = []
    for pane, expected in EXPECTED.items():
        entry = button(app, pane, 3)
        if entry is None and (section := button(app, "Configuration", 3)) is not None:
            section.queryAction().doAction(0)  # the catalogue's entries sit in its folded section
            entry = button(app, pane)
        if entry is None:
            failures.append(f"{pane}: no sidebar entry")
            continue
        entry.queryAction().doAction(0)
        time.sleep(2)  # the pane before goes off screen first
        card = first_card(app, expected)
        if card is None:
            failures.append(f"{pane}: no card with the actions {sorted(expected)}")
            continue
        print(f"{pane}: \"{card.name}\" — actions {actions_of(card)}")
        if pane == "Clients":
            names = actions_of(card)
            card.queryAction().doAction(names.index("Edit"))
            if button(app, "Update") is None and button(app, "Mettre à jour") is None:
                failures.append("Clients: Edit from the bus did not open the client's form")
            else:
                print("Clients: \"Edit\" run over AT-SPI opened the client's form")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


sys.exit(main())
