#!/usr/bin/python3
"""The login screen as a screen reader reaches it over the accessibility bus.

login_reader.py X Y: X, Y is the login window's top-left corner on the screen. Finds the
skinned buttons by role and name, checks their states and extents, presses the close button
by its action and sees the exit question, answers No; then moves the focus to the minimise
button, Tab moves it to the close button; Tab past the last button goes into the page and
Tab through the page comes back to the first; Return presses the focused close button, and
the question is answered Yes, so the client ends. Prints "ok:" / "FAIL:" lines; exit status 1 on any failure.
"""
import subprocess
import sys
import time

import pyatspi

failed = False
login_x, login_y = int(sys.argv[1]), int(sys.argv[2])


def check(what, ok):
    global failed
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    failed = failed or not ok
    return ok


# The page's own tree lives in the web process: a reader's walk of the skin stops there.
SKIPPED = {pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME, pyatspi.ROLE_EMBEDDED,
           pyatspi.ROLE_INTERNAL_FRAME}


def walk(acc, depth=0):
    if acc is None or depth > 10:
        return
    yield acc
    try:
        if acc.getRole() in SKIPPED:
            return
        children = list(acc)
    except Exception:  # an object that went away while it was read
        return
    for child in children:
        yield from walk(child, depth + 1)


def client_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quentessal":
            return app
    return None


def find(role, name, within=None):
    root = within if within is not None else client_app()
    for acc in walk(root):
        try:
            if acc.getRole() == role and acc.name == name:
                return acc
        except Exception:
            continue
    return None


def poll(probe, seconds=30.0):
    end = time.monotonic() + seconds
    while True:
        found = probe()
        if found or time.monotonic() > end:
            return found
        time.sleep(0.2)


def has_state(acc, state):
    try:
        return acc.getState().contains(state)
    except Exception:
        return False


def exit_question():
    """The message box that asks whether to leave: its text as a label inside it."""
    app = client_app()
    for acc in walk(app):
        try:
            if acc.getRole() == pyatspi.ROLE_LABEL and acc.name == "此操作将退出游戏，是否继续？":
                dialog = acc
                while dialog is not None and dialog.getRole() not in (
                        pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    dialog = dialog.parent
                return dialog
        except Exception:
            continue
    return None


def answer(dialog, names):
    for acc in walk(dialog):
        try:
            if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name in names:
                action = acc.queryAction()
                for i in range(action.nActions):
                    if action.getName(i) == "click":
                        return action.doAction(i)
        except Exception:
            continue
    return False


close = poll(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "关闭"))
if not check("the close button is on the bus as a push button named 关闭", close is not None):
    sys.exit(1)
for name in ("最小化", "官网首页", "充值中心", "客服中心", "游戏论坛"):
    check("a push button named " + name, find(pyatspi.ROLE_PUSH_BUTTON, name) is not None)
check("the close button is enabled and focusable",
      has_state(close, pyatspi.STATE_ENABLED) and has_state(close, pyatspi.STATE_FOCUSABLE))
extents = close.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
where = (extents.x - login_x, extents.y - login_y, extents.width, extents.height)
check("the close button's extents are its place in the window %s" % (where,),
      where == (1024, 135, 45, 41))

action = close.queryAction()
check("its one action is click",
      action.nActions == 1 and action.getName(0) == "click" and action.doAction(0))
dialog = poll(exit_question)
check("the click action asks the exit question", dialog is not None)
if dialog is not None:
    check("No is pressed", answer(dialog, ("No", "否", "否(N)")))
    check("the question goes away", poll(lambda: exit_question() is None, 15))

# The keyboard: focus on the minimise button, Tab to the close button, Return presses it.
minimise = find(pyatspi.ROLE_PUSH_BUTTON, "最小化")
check("the minimise button takes the focus",
      minimise.queryComponent().grabFocus() and
      poll(lambda: has_state(minimise, pyatspi.STATE_FOCUSED), 10))
# Without a window manager, keys go to the window under the pointer: the close button's.
subprocess.run(["xdotool", "mousemove", str(login_x + 1046), str(login_y + 155)], check=True)
subprocess.run(["xdotool", "key", "Tab"], check=True)
check("Tab moves the focus to the close button",
      poll(lambda: has_state(close, pyatspi.STATE_FOCUSED), 10) and
      not has_state(minimise, pyatspi.STATE_FOCUSED))

# Past the last button the page takes the keyboard; Tab through the page comes back to the
# first button.
forum = find(pyatspi.ROLE_PUSH_BUTTON, "游戏论坛")
check("the forum button takes the focus",
      forum.queryComponent().grabFocus() and
      poll(lambda: has_state(forum, pyatspi.STATE_FOCUSED), 10))
subprocess.run(["xdotool", "key", "Tab"], check=True)
check("Tab past the last button leaves the skinned buttons",
      poll(lambda: not has_state(forum, pyatspi.STATE_FOCUSED), 10))
back = False
for _ in range(20):
    subprocess.run(["xdotool", "key", "--delay", "100", "Tab"], check=True)
    if poll(lambda: has_state(minimise, pyatspi.STATE_FOCUSED), 0.5):
        back = True
        break
check("Tab through the page comes back to the first button, minimise", back)
subprocess.run(["xdotool", "key", "Tab"], check=True)
check("and Tab goes on to the close button", poll(lambda: has_state(close, pyatspi.STATE_FOCUSED), 10))

subprocess.run(["xdotool", "key", "Return"], check=True)
dialog = poll(exit_question)
check("Return on the focused close button asks the exit question", dialog is not None)
if dialog is not None:
    check("Yes is pressed", answer(dialog, ("Yes", "是", "是(Y)")))
sys.exit(1 if failed else 0)
