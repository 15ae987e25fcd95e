#!/usr/bin/python3
# The AT-SPI client of tools/atspi_read_check.sh: reads the running window as a screen reader
# does (pyatspi) and checks the frame, the names, the view's text against EXPECTED_TEXT (the
# command line's text of the open snapshot), the caret events that keys raise, lines on screen,
# words, the find bar's names and counts as they are heard, review's sentences and counter, and the
# list of changes read as those sentences. Keys and clicks go to the window through xdotool.
# Prints one line per check; the exit code is the number of failures.
#
# usage: atspi_read_check.py WINDOW_ID EXPECTED_TEXT_FILE
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

window_id = sys.argv[1]
expected_text = open(sys.argv[2], encoding="utf-8", newline="").read()
failures = 0


def check(ok, what):
    global failures
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures += 1
    return ok


def pump(seconds):
    """Lets the main loop deliver the events that arrive within SECONDS."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def find_application(name, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.5)
    return None


def descendants(root, depth=12):
    if depth == 0:
        return
    for child in root:
        if child is None:
            continue
        yield child
        yield from descendants(child, depth - 1)


def named(objects, role, name):
    return [o for o in objects if o.getRole() == role and o.name == name]


app = find_application("Wenlocke")
if not check(app is not None, "the program is on the AT-SPI bus"):
    sys.exit(1)
frames = [child for child in app if child is not None]
check(len(frames) == 1 and frames[0].getRole() == pyatspi.ROLE_FRAME and frames[0].name == "Wenlocke",
      "the window is a frame named Wenlocke (%s)" % [(f.getRoleName(), f.name) for f in frames])
everything = list(descendants(app))

for name in ("分组", "记事本", "历史记录"):
    lists = named(everything, pyatspi.ROLE_LIST, name)
    check(len(lists) == 1 and lists[0].childCount > 0, "one list named %s, with rows" % name)
groups = named(everything, pyatspi.ROLE_LIST, "分组")
if groups:
    check(groups[0][0].name == "家庭(分组)", "its first row reads 家庭(分组) (%s)" % groups[0][0].name)
for name in ("历史保存系统设置：每隔", "分钟保存一次，每个记事本最多保存"):
    check(len(named(everything, pyatspi.ROLE_TEXT, name)) == 1, "a settings field named %s" % name)

view_name = "现在打开的文档是：2024年03月11日 08点15分02秒 保存的"
views = named(everything, pyatspi.ROLE_TEXT, view_name)
if not check(len(views) == 1, "the view is named after the open snapshot (%s)" %
             [o.name for o in everything if o.getRole() == pyatspi.ROLE_TEXT]):
    sys.exit(failures)
text = views[0].queryText()
whole = text.getText(0, -1)
check(whole == expected_text, "the view's text is the command line's (%d against %d characters)"
      % (len(whole), len(expected_text)))

# Lines: each line of the long paragraph is one row of characters on screen.
paragraph = whole.find("周末家里")
paragraph_end = whole.find("\r\n", paragraph)
offset, rows, same_row, next_lower = paragraph, 0, True, True
while 0 <= offset < paragraph_end and rows < 50:
    line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
    if start != offset or end <= start:
        check(False, "line at %d starts there (%d-%d)" % (offset, start, end))
        break
    top = text.getCharacterExtents(start, pyatspi.DESKTOP_COORDS)[1]
    last = min(end, paragraph_end) - 1
    same_row &= text.getCharacterExtents(last, pyatspi.DESKTOP_COORDS)[1] == top
    if end < paragraph_end:
        next_lower &= text.getCharacterExtents(end, pyatspi.DESKTOP_COORDS)[1] > top
    rows += 1
    offset = end
check(rows >= 2 and same_row and next_lower,
      "the long paragraph reads as %d lines, each one row on screen, the next below it" % rows)
word = text.getTextAtOffset(11, pyatspi.TEXT_BOUNDARY_WORD_START)
check(word[0] == "2024" and word[1:] == (10, 14), "the word at 11 is 2024 (%r)" % (word,))

# The caret: each key that moves it is heard, with the caret's offset.
caret_events = []


def on_caret(event):
    if event.source is not None and event.source.name == view_name:
        caret_events.append(event.detail1)


pyatspi.Registry.registerEventListener(on_caret, "object:text-caret-moved")
subprocess.run(["xdotool", "mousemove", "--window", window_id, "700", "300", "click", "1"], check=True)
pump(1.0)
first_line_end = text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_LINE_START)[2] - 2
second = text.getTextAtOffset(first_line_end + 2, pyatspi.TEXT_BOUNDARY_LINE_START)
caret_events.clear()
for key in ("ctrl+Home", "Right", "End", "Down", "Home"):
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
    pump(0.5)
print("caret events: %s" % caret_events)
ok = (len(caret_events) == 5 and caret_events[:3] == [0, 1, first_line_end]
      and second[1] <= caret_events[3] <= second[2] - 2 and caret_events[4] == second[1])
if len(caret_events) == 4 and caret_events[3] == second[1]:
    ok = caret_events[:3] == [0, 1, first_line_end]  # Down landed on the line's start already
check(ok, "Ctrl+Home, Right, End, Down and Home are heard at 0, 1, %d, within %d-%d and %d"
      % (first_line_end, second[1], second[2] - 2, second[1]))
check(text.caretOffset == second[1], "the caret reads back at %d (%d)" % (second[1], text.caretOffset))

# A selection that the client sets reads back.
text.setSelection(0, 2, 9)
pump(0.3)
check(text.getSelection(0) == (2, 9), "a selection set by the client reads back (%r)" % (text.getSelection(0),))

pyatspi.Registry.deregisterEventListener(on_caret, "object:text-caret-moved")

# The find bar: its field and count are named, and each new count is heard as a change of the
# focused field's description (what a screen reader speaks of the control with the focus).
descriptions = []


def on_description(event):
    if event.source is not None and event.source.name == "查找":
        descriptions.append(event.source.description)


def find_keys(*keys):
    descriptions.clear()
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        pump(0.3)
    return descriptions[-1] if descriptions else None


pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+f"], check=True)
pump(0.5)
everything = list(descendants(app))
check(len(named(everything, pyatspi.ROLE_TEXT, "查找")) == 1, "the find field is named 查找")
check(len(named(everything, pyatspi.ROLE_LABEL, "匹配数")) == 1, "the find count is named 匹配数")
matches = whole.count("0")
heard = find_keys("0")
check(matches > 1 and heard == "第 1 个，共 %d 个匹配" % matches,
      "typing 0 is heard as its %d matches (%s)" % (matches, heard))
heard = find_keys("Return")
check(heard == "第 2 个，共 %d 个匹配" % matches, "Enter is heard as the second match (%s)" % heard)
heard = find_keys("q")
check(heard == "无结果", "0q is heard as 无结果 (%s)" % heard)
heard = find_keys("BackSpace")
for _ in range(3):
    if heard and "已从头开始" in heard:
        break
    heard = find_keys("Return")
check(heard == "第 1 个，共 %d 个匹配，已从头开始" % matches, "coming round to the first match is heard (%s)" % heard)
subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
pyatspi.Registry.deregisterEventListener(on_description, "object:property-change:accessible-description")

# Review: comparing the second snapshot with the first, each step is heard as a sentence (the
# focused view's description), and the counter beside the label is renamed as it counts.
spoken = []
counted = []


def on_spoken(event):
    if event.source is not None and event.source.getRole() == pyatspi.ROLE_TEXT and event.source.description:
        spoken.append(event.source.description)


def on_counted(event):
    if event.source is not None and event.source.getRole() == pyatspi.ROLE_LABEL and "处修改" in event.source.name:
        counted.append(event.source.name)


def review_keys(*keys):
    spoken.clear()
    counted.clear()
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        pump(1.0)
    return (spoken[-1] if spoken else None), (counted[-1] if counted else None)


rows = named(list(descendants(app)), pyatspi.ROLE_LIST, "历史记录")[0]
x, y, w, h = rows[1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
pump(1.0)
subprocess.run(["xdotool", "mousemove", "--window", window_id, "700", "300", "click", "1"], check=True)
pump(0.5)
pyatspi.Registry.registerEventListener(on_spoken, "object:property-change:accessible-description")
pyatspi.Registry.registerEventListener(on_counted, "object:property-change:accessible-name")
sentence, counter = review_keys("ctrl+d")
total = counter.split("/")[1].split(" ")[0] if counter and "/" in counter else "?"
check(sentence is not None and sentence.startswith("旧：") and ("。第 1/%s 处：" % total) in sentence,
      "Ctrl+D is heard as the label and the first change (%s)" % sentence)
check(counter == "第 1/%s 处修改" % total, "the counter is renamed 第 1/%s 处修改 (%s)" % (total, counter))
sentence, counter = review_keys("F7")
check(sentence is not None and sentence.startswith("第 2/%s 处：" % total), "F7 is heard as the second change (%s)" % sentence)
check(counter == "第 2/%s 处修改" % total, "the counter is renamed 第 2/%s 处修改 (%s)" % (total, counter))
sentence, counter = review_keys("shift+F7", "shift+F7")
check(sentence is not None and sentence.startswith("已回到最后一处。第 %s/%s 处：" % (total, total)),
      "Shift+F7 coming round is heard with its notice (%s)" % sentence)

# The list of changes (Ctrl+Shift+L): each row's first cell reads as review's sentence with its
# paragraph, and Enter on a row selects that change as F7 does (the counter is renamed).
sentence, counter = review_keys("ctrl+shift+l")
everything = list(descendants(app))
lists = [o for o in everything if o.name == "修改列表" and o.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE)]
if check(len(lists) == 1, "the list of changes is a tree named 修改列表 (%s)" %
         [(o.getRoleName(), o.name) for o in everything if o.name == "修改列表"]):
    table = lists[0].queryTable()
    first = table.getAccessibleAt(0, 0)
    check(table.nRows == int(total) and first is not None and first.name.startswith("第 1/%s 处：" % total) and "段）" in first.name,
          "its %s rows read as sentences (%s)" % (table.nRows, first.name if first else None))
    # Review stands on the last change: Home and Enter go back to the first.
    sentence, counter = review_keys("Home", "Return")
    check(counter == "第 1/%s 处修改" % total, "Home and Enter select the first change (%s)" % counter)
pyatspi.Registry.deregisterEventListener(on_spoken, "object:property-change:accessible-description")
pyatspi.Registry.deregisterEventListener(on_counted, "object:property-change:accessible-name")
sys.exit(failures)
