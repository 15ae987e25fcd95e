#!/usr/bin/env python3
"""Writes the demo data folder next to this script: the group and notebook lists, the settings
file and the snapshot documents below data3/, as the note-taking editor would leave them.

Everything is rewritten from the tables below, so running it twice gives the same bytes.
Python 3 standard library only.

Snapshot documents are RVF text records in code page 936: a version record, then one record
per run of text. Text styles 0..5 and paragraph styles 0/1 match the viewer's built-in style
sheet (0 normal, 1 heading, 2 subheading, 3 keywords, 4/5 links; paragraph 1 centred).
"""

import math
import os
import shutil

from sample_metafiles import plain_wmf, shapes_wmf, transformed_emf
from sample_pictures import bmp, jpeg

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = b"\r\n"

NORMAL, HEADING, SUBHEADING, KEYWORDS, LINK1, LINK2 = range(6)
LEFT, CENTERED = 0, 1


def gbk(text):
    return text.encode("gbk")


# --- RVF writing ---------------------------------------------------------------------------

class Para:
    """One paragraph: runs of (text style, text), a paragraph style, an optional checkpoint and
    whether a page break comes before it."""

    def __init__(self, runs, para_style=LEFT, checkpoint=None, page_break=False):
        if isinstance(runs, str):
            runs = [(NORMAL, runs)]
        self.runs = runs
        self.para_style = para_style
        self.checkpoint = checkpoint
        self.page_break = page_break


class ListPara(Para):
    """A list paragraph: a marker of list LIST_NO at LEVEL (restarting at START when RESET),
    then the runs."""

    def __init__(self, list_no, level, runs, start=1, reset=False):
        super().__init__(runs)
        self.marker = (list_no, level, start, 1 if reset else 0)


def P(text, style=NORMAL, para=LEFT, checkpoint=None):
    return Para([(style, text)], para, checkpoint)


def title(text, checkpoint=None):
    return Para([(HEADING, text)], CENTERED, checkpoint)


def head(text, checkpoint=None, page_break=False):
    return Para([(SUBHEADING, text)], LEFT, checkpoint, page_break)


def header(style, lines, para, options):
    return gbk("%d %d %d %d 0 0" % (style, lines, para, options)) + CRLF


def checkpoint_record(name):
    return gbk("-2 1 0 0 0 0 0 0") + CRLF + gbk(name) + CRLF


# The style tables a snapshot may carry, as the editor's property writer stores them (made once
# from the engine's own writer): text styles in 宋体 and 黑体 at 12 to 16 points in dark grey,
# dark blue, olive and purple, links in orange; paragraphs with a first-line indent of 24 pixels
# and 6 pixels after, and the centred one with 10 after.
OWN_TEXT_STYLES = bytes.fromhex(
    "0E01095374796C654E616D65060B4E6F726D616C207465787408466F6E744E616D6512020000008B5B534F0453697A65"
    "020C05436F6C6F7204333333000001095374796C654E616D65060748656164696E6708466F6E744E616D651202000000"
    "D19E534F0453697A650210055374796C650B066673426F6C640005436F6C6F72048B3A1F000001095374796C654E616D"
    "65060A53756268656164696E6708466F6E744E616D651202000000D19E534F0453697A65020D055374796C650B066673"
    "426F6C640005436F6C6F7204005A6B000001095374796C654E616D6506084B6579776F72647308466F6E744E616D6512"
    "020000008B5B534F0453697A65020C055374796C650B0866734974616C69630005436F6C6F720708636C507572706C65"
    "0001095374796C654E616D6506064A756D70203108466F6E744E616D6512020000008B5B534F0453697A65020C055374"
    "796C650B0B6673556E6465726C696E650005436F6C6F72040060C000044A756D70090001095374796C654E616D650606"
    "4A756D70203208466F6E744E616D6512020000008B5B534F0453697A65020C055374796C650B0B6673556E6465726C69"
    "6E650005436F6C6F72040060C000044A756D70090000")
OWN_PARA_STYLES = bytes.fromhex(
    "0E01095374796C654E616D65060F506172616772617068205374796C650B4669727374496E64656E7402180A53706163"
    "654166746572020604546162730E000001095374796C654E616D65060843656E74657265640A53706163654166746572"
    "020A09416C69676E6D656E74070972766143656E74657204546162730E000000")


def style_table_records():
    return (gbk("-9 2 0 0 0 0 1") + CRLF + b"RVStyle1" + CRLF + OWN_TEXT_STYLES.hex().upper().encode() + CRLF +
            gbk("-9 2 0 0 0 0 2") + CRLF + b"RVStyle1" + CRLF + OWN_PARA_STYLES.hex().upper().encode() + CRLF)


PAGE_BREAK = 2  # the item flag: a page break before the paragraph


def rvf(paragraphs, own_styles=False, list_styles=None):
    """A whole document, with the style tables above when OWN_STYLES and the list style table
    LIST_STYLES (bytes of a property stream collection) when given. Neighbouring one-run
    paragraphs of the same styles share one record, as the editor writes them."""
    out = [gbk("-8 1 3") + CRLF]
    if own_styles:
        out.append(style_table_records())
    if list_styles:
        out.append(gbk("-9 2 0 0 0 0 4") + CRLF + b"RVStyle1" + CRLF + list_styles.hex().upper().encode() + CRLF)
    pending = None  # (style, para, [lines], options) of the record being collected

    def flush():
        nonlocal pending
        if pending:
            style, para, lines, options = pending
            out.append(header(style, len(lines), para, options))
            out.extend(gbk(line) + CRLF for line in lines)
            pending = None

    for p in paragraphs:
        for c in "\r\n":
            assert all(c not in text for _, text in p.runs)
        if isinstance(p, ListPara):
            # A list marker begins the paragraph; its runs continue it.
            flush()
            out.append(gbk("-11 0 %d 0 0 0 %d %d %d %d" % ((p.para_style,) + p.marker)) + CRLF)
            out.extend(header(style, 1, -1, 1) + gbk(text) + CRLF for style, text in p.runs)
            continue
        first_style, first_text = p.runs[0]
        joinable = (len(p.runs) == 1 and p.checkpoint is None and not p.page_break and pending
                    and pending[0] == first_style and pending[1] == p.para_style)
        if joinable:
            pending[2].append(first_text)
            continue
        flush()
        if p.checkpoint:
            out.append(checkpoint_record(p.checkpoint))
        pending = (first_style, p.para_style, [first_text], PAGE_BREAK if p.page_break else 0)
        if len(p.runs) > 1:
            flush()
            for style, text in p.runs[1:]:
                # -1 and the flag 1: the run continues the paragraph begun above.
                out.append(header(style, 1, -1, 1) + gbk(text) + CRLF)
    flush()
    return b"".join(out)


# --- Items that are not text (the diary's photo page) --------------------------------------

TAB_PARA = 2  # the snapshot's own paragraph style with a tab stop at 240 and a dotted leader


def prop_name(name):
    return bytes((len(name),)) + name.encode("ascii")


def prop_string(name, value):
    return prop_name(name) + b"\x06" + bytes((len(value),)) + value.encode("ascii")


def prop_wide(name, value):
    data = value.encode("utf-16-le")
    return prop_name(name) + b"\x12" + (len(data) // 2).to_bytes(4, "little") + data


def prop_ident(name, value):
    return prop_name(name) + b"\x07" + bytes((len(value),)) + value.encode("ascii")


def para_style_table():
    """The window's two paragraph styles and one with a tab, as a property stream collection."""
    tab = b"\x0e\x01" + prop_name("Position") + b"\x04" + (240).to_bytes(4, "little") + prop_wide("Leader", ".") + b"\0\0"
    styles = [prop_string("StyleName", "Paragraph Style"),
              prop_string("StyleName", "Centered") + prop_ident("Alignment", "rvaCenter"),
              prop_string("StyleName", "Contents") + prop_name("Tabs") + tab]
    body = b"\x0e" + b"".join(b"\x01" + style + b"\0" for style in styles) + b"\0"
    return gbk("-9 2 0 0 0 0 2") + CRLF + b"RVStyle1" + CRLF + body.hex().upper().encode() + CRLF


# --- List styles (the meeting's lists) -----------------------------------------------------

def prop_int(name, value):
    if -128 <= value <= 127:
        return prop_name(name) + b"\x02" + value.to_bytes(1, "little", signed=True)
    if -32768 <= value <= 32767:
        return prop_name(name) + b"\x03" + value.to_bytes(2, "little", signed=True)
    return prop_name(name) + b"\x04" + value.to_bytes(4, "little", signed=True)


def collection(items):
    return b"\x0e" + b"".join(b"\x01" + item + b"\0" for item in items) + b"\0"


SONG, ARIAL, SYMBOL, WINGDINGS = "宋体", "Arial", "Symbol", "Wingdings"


def list_level(list_type, text=None, wide=None, marker=0, left=24, first=0, face=ARIAL, charset=None,
               height=-16, color="clNavy"):
    """One level: its type, its 8-bit format string TEXT (code page 936, or bytes as they are)
    or its UTF-16 bullet WIDE, its indents, and its marker font (12 points unless HEIGHT says otherwise)."""
    entries = prop_ident("ListType", list_type) if list_type != "rvlstBullet" else b""
    entries += prop_int("LeftIndent", left) + prop_int("FirstIndent", first) + prop_int("MarkerIndent", marker)
    if charset:
        entries += prop_ident("Font.Charset", charset)
    entries += prop_ident("Font.Color", color) + prop_int("Font.Height", height)
    entries += prop_wide("Font.Name", face) if any(ord(c) > 127 for c in face) else prop_string("Font.Name", face)
    if wide is not None:
        entries += prop_string("FormatStringWCode", "".join("%04X" % ord(c) for c in wide))
    if text is not None:
        data = text if isinstance(text, bytes) else gbk(text)
        entries += prop_string("FormatStringCode", data.hex().upper())
    return entries


def list_style(name, levels):
    return prop_string("StyleName", name) + prop_name("Levels") + collection(levels)


# 0: an outline numbered 1., 1.1, a), i.; 1: articles 第1条 in a GB2312 font; 2: bullets from
# the Symbol and Wingdings fonts and a Unicode square.
MEETING_LISTS = collection([
    list_style("Outline", [
        list_level("rvlstDecimal", "%0:s.", marker=0, left=24, face=SONG, charset="GB2312_CHARSET"),
        list_level("rvlstDecimal", "%0:s.%1:s", marker=24, left=56, face=SONG, charset="GB2312_CHARSET"),
        list_level("rvlstLowerAlpha", "%2:s)", marker=56, left=80),
        list_level("rvlstLowerRoman", "%3:s.", marker=80, left=108),
    ]),
    list_style("Articles", [
        list_level("rvlstDecimal", "第%0:s条", marker=0, left=56, face=SONG, charset="GB2312_CHARSET",
                   color="clMaroon"),
    ]),
    list_style("Bullets", [
        list_level("rvlstBullet", b"\xb7", marker=8, left=24, face=SYMBOL),      # •
        list_level("rvlstBullet", b"\xfc", marker=32, left=48, face=WINGDINGS),  # ✔
        list_level("rvlstBullet", b"\xd8", marker=56, left=72, face=WINGDINGS),  # ➢
        list_level("rvlstUnicodeBullet", wide="\u25a0", marker=80, left=96),
    ]),
])


def photo_pixel(x, y):
    # A lake below a sky, a hill between, and a sun.
    if (x - 120) ** 2 + (y - 28) ** 2 < 150:
        return (250, 220, 90)
    hill = 70 + int(12 * math.sin(x / 17.0))
    if y < hill:
        return (120 + y, 170 + y // 2, 235)
    if y < hill + 18:
        return (60, 120 + (x * 7) % 30, 60)
    return (40, 90 + int(20 * math.sin((x + y) / 6.0)), 140 + y // 4)


def sticker_pixel(x, y):
    # A red heart on white; white is the bottom-left colour and drawn transparent.
    u, v = (x - 7.5) / 6.0, (7.5 - y) / 6.0
    return (220, 40, 60) if (u * u + v * v - 1) ** 3 - u * u * v * v * v < 0 else (255, 255, 255)


def picture_record(klass, body, extras):
    lines = [b"photo", klass] + [gbk(e) for e in extras] + [body.hex().upper().encode()]
    return header(-3, len(lines), -1, 1) + CRLF.join(lines) + CRLF


def text_record(text, style=NORMAL, para=LEFT):
    return header(style, 1, para, 0) + gbk(text) + CRLF


def run_record(text, style=NORMAL):
    return header(style, 1, -1, 1) + gbk(text) + CRLF


def line_record(color, kind, thickness):
    return gbk("-1 0 0 0 0 0 %d %d %d" % (color, kind, thickness)) + CRLF


def photo_page():
    """The records of the photo page, appended to the diary's text."""
    out = [text_record("三月十七日 春游相册", SUBHEADING)]
    out.append(text_record("湖边的照片："))
    out.append(picture_record(b"TJPEGImage", jpeg(160, 120, photo_pixel), []))
    out.append(text_record("贴纸（白色透明，拉宽）："))
    out.append(picture_record(b"TBitmap", bmp(16, 16, sticker_pixel),
                              ["width=48", "height=32", "transparent=1", "tmode=0"]))
    out.append(text_record("五种分隔线："))
    for kind, thickness in ((0, 1), (1, 4), (2, 3), (3, 4), (4, 2)):
        out.append(line_record(0x13458B, kind, thickness))  # saddle brown as 0x00BBGGRR
    out.append(text_record("照片", NORMAL, TAB_PARA))
    out.append(header(-12, 0, -1, 1))
    out.append(run_record("第 1 页"))
    sequence = ["图", "0", "0", "1", "0", "0", "0", "no-protect", "seq", "%s"]
    out.append(text_record("图 "))
    out.append(header(-202, 10, -1, 1) + CRLF.join(gbk(l) for l in sequence) + CRLF)
    out.append(run_record("：西湖边的早晨"))
    note = gbk("-8 1 3") + CRLF + text_record("那天的天气很好。")
    footnote = [gbk(l) for l in ("0", "0", "0", "no-protect", "0", "1", "fn")] + [note.hex().upper().encode()]
    out.append(text_record("我们坐船游湖"))
    out.append(header(-203, 8, -1, 1) + CRLF.join(footnote) + CRLF)
    out.append(run_record("，然后去吃了午饭。"))
    return b"".join(out)


def with_photo_page(document):
    """DOCUMENT with the paragraph style table after its version record and the page at its end."""
    version, rest = document.split(CRLF, 1)
    return version + CRLF + para_style_table() + rest + photo_page()


# --- The notebooks -------------------------------------------------------------------------

SHOPPING = [
    ("20240311081502", ["牛奶 2盒", "鸡蛋 一打", "面包"]),
    ("20240311084007", ["牛奶 2盒", "鸡蛋 一打", "全麦面包", "苹果 1kg"]),
    ("20240312190533", ["牛奶 2盒", "鸡蛋 一打", "全麦面包", "苹果 1kg", "洗衣液", "Coffee beans (Arabica)"]),
    ("20240313072011", ["鸡蛋 一打", "洗衣液", "Coffee beans (Arabica)", "大米 5kg", "酱油"]),
    ("20240313203348", ["洗衣液", "大米 5kg", "酱油", "西红柿 6个", "土豆", "香菜"]),
    ("20240315111520", ["西红柿 6个", "土豆", "香菜", "牙膏", "纸巾 3包", "猫粮 (for 小花)"]),
    ("20240315112903", ["牙膏", "纸巾 3包", "猫粮 (for 小花)", "生日蛋糕 —— 周六取货"]),
    ("20240316095844", ["生日蛋糕 —— 周六取货", "蜡烛", "气球 ×10", "果汁"]),
]


def shopping_doc(items, stamp):
    paras = [title("购物清单"), P("更新于 %s-%s-%s" % (stamp[:4], stamp[4:6], stamp[6:8]), KEYWORDS)]
    paras.append(head("要买的东西"))
    paras += [Para([(NORMAL, "● "), (NORMAL, item)]) if i % 3 == 2 else P("● " + item)
              for i, item in enumerate(items)]
    paras.append(P(""))
    paras.append(head("备注"))
    paras += [P(note) for note in SHOPPING_NOTES]
    paras.append(P(""))
    paras.append(Para([(NORMAL, "附近超市："), (LINK1, "华联超市"), (NORMAL, " 或 "), (LINK2, "家乐福")]))
    return paras


# Long paragraphs without spaces, which the view breaks between ideographs.
SHOPPING_NOTES = [
    "周末家里要来客人，妈妈说想吃红烧肉和清蒸鱼，所以周六上午要早一点去菜市场买新鲜的五花肉和鲈鱼，"
    "顺便看看有没有便宜的时令蔬菜，比如春笋、荠菜和豌豆苗；回来的路上再去药店给爸爸买降压药，"
    "记得带上医保卡和上次的处方单。",
    "超市会员卡的积分快要过期了，结账的时候记得先用积分抵扣，再用优惠券；如果买满两百元可以免费停车两小时，"
    "所以尽量一次买齐，不要分两次跑。Don't forget the reusable bags in the car trunk.",
]


DIARY_DAYS = [
    ("2024年3月10日 星期日 晴", ["早上去公园跑步，空气很好。公园里的玉兰花已经开了，白色和紫色的花挂满枝头，"
                              "很多老人在树下打太极拳，还有人拿着相机在拍照；我沿着湖边跑了三圈，"
                              "大概五公里，出了一身汗，感觉整个人都轻松了许多。", "下午整理书架，找到一本大学时的笔记本。",
                              "晚上和妈妈通电话，她说下周要来看我们。"]),
    ("2024年3月11日 星期一 多云", ["周一总是很忙。上午开了两个会，下午写周报。",
                               "Learned a new keyboard shortcut today: Ctrl+Shift+T reopens a closed tab."]),
    ("2024年3月12日 星期二 小雨", ["下雨天，地铁特别挤。", "午饭吃了楼下的牛肉面，味道一般。",
                               "晚上看了一部老电影《城南旧事》，很感动。"]),
    ("2024年3月13日 星期三 阴", ["今天把拖了很久的报销单交了。财务说发票的抬头写错了一张，"
                              "需要重新开；跑了两趟才弄好，下次一定要先核对清楚再提交，免得浪费时间。",
                              "给小花（猫）买了新的猫抓板，她很喜欢。"]),
    ("2024年3月14日 星期四 晴", ["项目评审通过了！大家都很高兴，晚上一起去吃了火锅。",
                               "Note to self: sleep earlier, the review week was exhausting."]),
    ("2024年3月15日 星期五 晴", ["请了半天假去医院复查，一切正常。", "下午在咖啡馆读完了《活着》。"]),
]

DIARY_STAMPS = ["20240310220512", "20240311223040", "20240312221501", "20240312230010",
                "20240313214433", "20240314231257", "20240315093018", "20240315212700",
                "20240316100221", "20240316184409"]
PHOTO_STAMP = "20240317201530"  # a last diary snapshot: every day, then the photo page


def diary_doc(day_count, partial):
    paras = [title("我的日记")]
    for n, (date, lines) in enumerate(DIARY_DAYS[:day_count]):
        paras.append(head(date, checkpoint="day%d" % (n + 1)))
        body = lines if n + 1 < day_count or not partial else lines[:1]
        paras += [P(line) for line in body]
        paras.append(P(""))
    return paras


MEETING_STAMPS = ["20240311100512", "20240311103017", "20240311110544",
                  "20240314150233", "20240314153809", "20240314162001"]


def meeting_doc(step):
    paras = [title("会议记录")]
    paras.append(head("3月11日 周例会", checkpoint="meeting-0311"))
    paras.append(Para([(KEYWORDS, "参会人："), (NORMAL, "王强、李娜、张伟、Tom Chen")]))
    agenda = ["上周进度回顾", "新版本发布计划 (v2.3)", "客户反馈汇总", "其他事项"]
    paras += [P("%d. %s" % (i + 1, a)) for i, a in enumerate(agenda[:2 + min(step, 2)])]
    if step >= 1:
        paras.append(Para([(KEYWORDS, "结论："), (NORMAL, "v2.3 推迟一周发布，先修复登录页面的兼容问题。")]))
    if step >= 2:
        paras.append(head("待办事项"))
        paras += [P("- 李娜：整理客户反馈，周三前发邮件"),
                  P("- 张伟：fix the login page on Safari 16"),
                  P("- Tom：更新发布说明 (release notes)")]
    if step >= 3:
        paras.append(P(""))
        paras.append(head("3月14日 项目评审", checkpoint="meeting-0314"))
        paras.append(Para([(KEYWORDS, "参会人："), (NORMAL, "全体成员，以及产品部的刘经理")]))
    if step >= 4:
        paras += [P("评审意见：整体方案可行，性能指标需要补充测试数据。"),
                  P("Performance target: page load under 1.5 s on a mid-range phone.")]
    if step >= 5:
        paras.append(Para([(KEYWORDS, "结论："), (NORMAL, "评审通过。"), (LINK1, "详见评审纪要")]))
    return paras


# The release meeting: nested numbered lists, articles, bullets, a restart, long items that wrap.
LIST_MEETING_STAMP = "20240315093000"
OUTLINE, ARTICLES, BULLETS = 0, 1, 2


def meeting_lists_doc():
    L = ListPara
    return [
        title("会议记录"),
        head("3月15日 发布准备会", checkpoint="meeting-0315"),
        Para([(KEYWORDS, "参会人："), (NORMAL, "王强、李娜、张伟、Tom Chen")]),
        L(OUTLINE, 0, "发布前检查：所有模块的测试用例必须全部通过，性能测试的数据要补充到评审纪要里，"
                      "并且由测试负责人确认签字。"),
        L(OUTLINE, 1, "保存模块：定时保存和备份清理。"),
        L(OUTLINE, 1, "查看工具：列表、富文本显示和复制。"),
        L(OUTLINE, 2, "列表编号要与编辑器显示的一致，包括多级编号和项目符号。"),
        L(OUTLINE, 2, "长的列表项换行以后，第二行要和正文对齐，而不是和编号对齐。"),
        L(OUTLINE, 3, "Roman numbers for the fourth level."),
        L(OUTLINE, 3, "And a second one."),
        L(OUTLINE, 0, "发布时间：3月18日上午。"),
        L(OUTLINE, 1, "Tom 负责发布说明 (release notes)。"),
        head("发布规定"),
        L(ARTICLES, 0, "每次发布前必须冻结代码一天。"),
        L(ARTICLES, 0, "发布当天不允许修改配置文件，如有紧急问题，由项目经理决定是否推迟发布。"),
        L(ARTICLES, 0, "发布以后一周内，每天检查一次用户反馈。"),
        head("补充规定（重新编号）"),
        L(ARTICLES, 0, "补充规定从第1条重新开始编号。", start=1, reset=True),
        L(ARTICLES, 0, "补充规定的第二条。"),
        head("注意事项"),
        L(BULLETS, 0, "Symbol 字体的圆点。"),
        L(BULLETS, 1, "Wingdings 字体的对勾：已经完成的事项。"),
        L(BULLETS, 2, "Wingdings 字体的箭头：下一步要做的事项，这一项比较长，需要换行显示。"),
        L(BULLETS, 3, "Unicode 方块。"),
        L(BULLETS, 0, "回到第一级。"),
    ]


PLAN_SECTIONS = [
    ("一、项目背景", ["公司现有的记事本产品已运行五年，用户数超过两百万。",
                  "用户反馈最多的问题是：误删内容后无法找回。",
                  "本项目为记事本增加历史保存系统，定时保存每个记事本的快照。"]),
    ("二、目标", ["每隔几分钟自动保存一次，保存间隔可以设置。",
               "每个记事本最多保存若干份历史备份，超过时删除最早的一份。",
               "提供独立的查看工具，按时间列出历史备份并可复制内容。",
               "Goal: zero data loss for edits older than one saving interval."]),
    ("三、范围", ["包括：定时保存、备份清理、查看工具、设置界面。",
               "不包括：云同步（由云保存系统负责）、实时保存（由本地保存系统负责）。"]),
    ("四、技术方案", ["快照以富文本格式保存，文件名为保存时间，例如 20240311081502.txt。",
                  "每个记事本一个文件夹，文件夹名为记事本编号。",
                  "分组和记事本的目录保存在 groups.txt 和 items.txt 中，逗号分隔。",
                  "设置保存在 lishi.ini 的 [load] 节：meige_time 和 zuiduo_file。"]),
    ("五、进度安排", None),
    ("六、风险与对策", ["风险：硬盘空间不足。对策：默认最多保存 50 份，并在设置界面提示。",
                     "风险：保存时程序崩溃导致快照不完整。对策：先写临时文件再改名。",
                     "Risk: clock changes produce out-of-order names. Mitigation: list by name, not by file time."]),
    ("七、人员分工", ["王强：项目经理，负责整体进度。", "李娜：保存模块。", "张伟：查看工具。",
                   "Tom Chen：测试与发布。"]),
    ("八、附录：测试用例", None),
]

TASKS = ["需求调研", "界面设计", "接口设计", "保存模块开发", "清理模块开发", "查看工具开发",
         "设置界面开发", "联调测试", "性能测试", "用户试用", "问题修复", "文档编写", "发布准备"]
OWNERS = ["王强", "李娜", "张伟", "Tom Chen"]
CASES = ["保存间隔为 1 分钟", "保存间隔为 60 分钟", "最多保存 1 份", "最多保存 500 份",
         "记事本名称含有中文", "记事本名称很长", "快照文件夹被删除", "硬盘已满",
         "同时编辑多个记事本", "系统时间被调回"]

PLAN_STAMPS = ["20240308090011", "20240308113042", "20240309150506", "20240311161730",
               "20240312173355", "20240313180840", "20240314094512", "20240316110003"]
# The last plan, with every round of tests the team ran: about 1 MB, a long document to scroll.
BIG_PLAN_STAMP = "20240318083000"
BIG_PLAN_ROUNDS = 800


def schedule_lines(weeks):
    lines = []
    for week in range(1, weeks + 1):
        task = TASKS[(week - 1) % len(TASKS)]
        owner = OWNERS[week % len(OWNERS)]
        lines.append("第%d周：%s，负责人：%s" % (week, task, owner))
        lines.append("    检查点：第%d周周五下午提交进度报告 (status report #%d)" % (week, week))
    return lines


def case_lines(rounds):
    lines = []
    for n in range(rounds):
        for i, case in enumerate(CASES):
            number = n * len(CASES) + i + 1
            lines.append("用例 %03d：%s —— 第%d轮" % (number, case, n + 1))
            lines.append("    预期：历史备份正确生成，查看工具按时间顺序列出。Expected: listed oldest first.")
    return lines


def plan_doc(step, case_rounds=None):
    """The plan at STEP; the appendix, which starts on a new page, holds CASE_ROUNDS rounds of
    test cases (step + 3 unless given)."""
    paras = [title("历史保存系统项目计划书"), P("版本 0.%d" % (step + 1), KEYWORDS, CENTERED)]
    sections = PLAN_SECTIONS[:3 + step]
    for n, (name, lines) in enumerate(sections):
        appendix = name.startswith("八")
        paras.append(head(name, checkpoint="section%d" % (n + 1), page_break=appendix))
        if lines is None and name.startswith("五"):
            lines = schedule_lines(4 + 6 * step)
        if lines is None:
            lines = case_lines(case_rounds or step + 3)
        paras += [P(line) for line in lines]
        paras.append(P(""))
    paras.append(Para([(NORMAL, "联系人："), (LINK1, "wangqiang@example.com")]))
    return paras


READING_STAMPS = ["20240309210015", "20240310213306", "20240314220148", "20240316203519"]
# The editor saved the third reading snapshot with its own style tables (OWN_TEXT_STYLES); the
# fourth carries none and is shown with the styles the third brought.
READING_OWN_STYLES = "20240314220148"
READING_NOTES = [
    ("《活着》 余华", ["“人是为活着本身而活着，而不是为了活着之外的任何事物所活着。”",
                    "福贵的一生很苦，但作者写得很平静。"]),
    ("The Pragmatic Programmer", ["Don't live with broken windows.",
                                 "DRY: every piece of knowledge must have a single representation.",
                                 "笔记：小问题要及时修，不然会越积越多。"]),
    ("《城南旧事》 林海音", ["从孩子的眼睛看大人的世界。", "读完想起了小时候的胡同。"]),
    ("Thinking, Fast and Slow", ["System 1 is fast and intuitive; System 2 is slow and deliberate.",
                                "关键词：锚定效应、损失厌恶。"]),
]


def reading_doc(count):
    paras = [title("读书笔记")]
    for n, (book, lines) in enumerate(READING_NOTES[:count]):
        paras.append(head(book, checkpoint="book%d" % (n + 1)))
        paras += [P(line, KEYWORDS if line.startswith(("“", "Don't")) else NORMAL) for line in lines]
    return paras


# --- What copying is tried on: a picture alone, and scripts outside code page 936 ----------

CLIPBOARD_PICTURE_STAMP = "20240320090000"
CLIPBOARD_SCRIPTS_STAMP = "20240320091500"


def clipboard_picture_doc():
    """One picture and nothing else, so that Select All selects exactly the picture."""
    lines = [b"photo", b"TBitmap", bmp(64, 48, photo_pixel).hex().upper().encode()]
    return gbk("-8 1 3") + CRLF + header(-3, len(lines), 0, 0) + CRLF.join(lines) + CRLF


def text_style_table(styles):
    body = b"\x0e" + b"".join(b"\x01" + style + b"\0" for style in styles) + b"\0"
    return gbk("-9 2 0 0 0 0 1") + CRLF + b"RVStyle1" + CRLF + body.hex().upper().encode() + CRLF


def clipboard_scripts_doc():
    """Chinese 8-bit text, Russian 8-bit text in a Cyrillic style (code page 1251), and UTF-16
    text with Hangul and an emoji, which no 8-bit code page of the document holds."""
    styles = [prop_string("StyleName", "Normal text") + prop_wide("FontName", "Arial"),
              prop_string("StyleName", "Cyrillic") + prop_wide("FontName", "Arial") +
              prop_ident("Charset", "RUSSIAN_CHARSET"),
              prop_string("StyleName", "Unicode") + prop_wide("FontName", "Arial") + prop_name("Unicode") + b"\x09"]
    utf16 = "안녕하세요 😀 你好，世界".encode("utf-16-le").hex().upper().encode()
    return (gbk("-8 1 3") + CRLF + text_style_table(styles) +
            text_record("多种文字的复制：") +
            header(1, 1, 0, 0) + "Привет, мир! Съешь ещё этих мягких булок.".encode("cp1251") + CRLF +
            gbk("2 1 0 8 3 0") + CRLF + utf16 + CRLF +
            text_record("（以上一行是 UTF-16 文字）"))


# --- Pictures pasted from office and drawing programs: Windows and enhanced metafiles ------

METAFILE_STAMP = "20240320093000"


def metafile_doc():
    """A placeable WMF at its own size, a plain WMF stretched, and a transformed EMF."""
    return (gbk("-8 1 3") + CRLF +
            text_record("从绘图程序粘贴的图元文件：", SUBHEADING) +
            text_record("Windows 图元文件（各种图形、文字和位图）：") +
            picture_record(b"TMetafile", shapes_wmf(), []) +
            text_record("没有可放置头的图元文件，拉宽到 288 × 96：") +
            picture_record(b"TMetafile", plain_wmf(), ["width=288", "height=96"]) +
            text_record("增强型图元文件（旋转、路径、文字和位图）：") +
            picture_record(b"TMetafile", transformed_emf(), []))


# --- Tables --------------------------------------------------------------------------------

TABLE_STAMP = "20240320100000"


def prop_value_int(value):
    return prop_int("", value)[1:]


def u32(value):
    return value.to_bytes(4, "little")


def table_cell(spans, document=None, props=b""):
    """A TD entry: its spans, its properties and its document in the sized form."""
    out = prop_value_int(spans[0]) + prop_value_int(spans[1]) + prop_name("TD") + prop_name("") + props
    if document is not None:
        out += prop_name("C.Data") + b"\x0a" + u32(len(document) + 4) + u32(len(document)) + document
    return out + b"\0\0"


def table_record(rows, cols, cells, props=b"", row_valign=None, para=0):
    """A table item in paragraph style PARA: the TRVTableSW body with the table's properties,
    its cells slot by slot (slots under a span have no entry) and the rows' vertical alignment,
    as hex."""
    body = b"TPF0" + prop_name("TRVTableSW") + prop_name("") + props
    body += prop_name("T.C") + prop_value_int(rows) + prop_value_int(cols) + b"\x01" + b"".join(cells) + b"\0"
    if row_valign:
        body += prop_name("T.RowVAlign") + b"\x01" + b"".join(prop_value_int(v) for v in row_valign) + b"\0"
    body += b"\0\0"
    return gbk("-60 3 %d 0 0 0 " % para) + CRLF + CRLF + b"1" + CRLF + body.hex().upper().encode() + CRLF


def background_image(name, picture):
    """A "BackgroundImg" entry: the picture's class name and its bytes, each after its length."""
    value = u32(len(b"TBitmap")) + b"TBitmap" + u32(len(picture)) + picture
    return prop_name(name) + b"\x0a" + u32(len(value)) + value


def paper_pixel(x, y):
    """A pale squared paper, 16 pixels a square."""
    return (200, 220, 255) if x % 16 == 0 or y % 16 == 0 else (245, 248, 255)


RIGHT_PARA = 2  # the table snapshot's own right-aligned paragraph style


def table_para_styles():
    """The window's two paragraph styles and a right-aligned one."""
    styles = [prop_string("StyleName", "Paragraph Style"),
              prop_string("StyleName", "Centered") + prop_ident("Alignment", "rvaCenter"),
              prop_string("StyleName", "Right") + prop_ident("Alignment", "rvaRight")]
    body = b"\x0e" + b"".join(b"\x01" + style + b"\0" for style in styles) + b"\0"
    return gbk("-9 2 0 0 0 0 2") + CRLF + b"RVStyle1" + CRLF + body.hex().upper().encode() + CRLF


def colour_tables():
    """A small right-aligned table, and one with coloured cells over a background picture."""
    cell = lambda *paras: rvf(list(paras))
    right = table_record(1, 2, [table_cell((1, 1), cell(P("数量"))), table_cell((1, 1), cell(P("3 箱")))],
                         prop_int("T.BestWidth", 200) + prop_int("T.BorderWidth", 1) +
                         prop_int("T.CellBorderWidth", 1), para=RIGHT_PARA)
    colours = [
        table_cell((1, 1), cell(P("红")), prop_ident("C.Color", "clRed")),
        table_cell((1, 1), cell(P("绿")), prop_ident("C.Color", "clLime")),
        table_cell((1, 1), cell(P("蓝 Blue")), prop_ident("C.Color", "clAqua")),
        table_cell((1, 1), cell(P("透明的格子")), b""),
        table_cell((2, 1), cell(P("格子的背景图片", KEYWORDS)),
                   prop_ident("C.BackgroundStyle", "rvbsTiled") +
                   background_image("C.BackgroundImg", bmp(8, 8, lambda x, y: (255, 240, 200) if (x + y) % 8 < 4 else (255, 255, 255)))),
    ]
    props = (prop_int("T.BorderWidth", 3) + prop_ident("T.BorderStyle", "rvtbRaised") +
             prop_int("T.CellBorderWidth", 1) + prop_int("T.CellPadding", 4) + prop_int("T.HRuleWidth", 1) +
             prop_ident("T.BackgroundStyle", "rvbsTiled") +
             background_image("T.BackgroundImg", bmp(32, 32, paper_pixel)))
    return (text_record("右对齐的表格：") + right +
            text_record("彩色的格子和背景图片：") + table_record(2, 3, colours, props))


def table_doc():
    """A price list with spans both ways and borders, a nested table, a numbered list that goes
    on inside a cell, and Chinese text."""
    cell = lambda *paras: rvf(list(paras))
    L = ListPara
    inner = table_record(2, 2, [table_cell((1, 1), cell(P("早"))), table_cell((1, 1), cell(P("晚"))),
                                table_cell((1, 1), cell(P("7:00"))), table_cell((1, 1), cell(P("19:30")))],
                         prop_int("T.BorderWidth", 1) + prop_ident("T.BorderStyle", "rvtbColor"))
    nested = gbk("-8 1 3") + CRLF + text_record("时间：") + inner
    prices = [
        table_cell((2, 1), cell(P("本周采购", KEYWORDS, CENTERED)), prop_ident("C.Color", "clYellow")),
        table_cell((1, 2), cell(P("备注"))),
        table_cell((1, 1), cell(P("苹果"))),
        table_cell((1, 1), cell(P("12.50 元"))),
        table_cell((1, 1), cell(P("牛奶 Milk"))),
        table_cell((1, 1), cell(P("8 元"))),
        table_cell((1, 1), cell(L(0, 0, "买两箱"), L(0, 0, "要低脂的"))),
        table_cell((1, 1)),
        table_cell((1, 1), nested),
        table_cell((1, 1), cell(P("共计 20.50 元", KEYWORDS))),
    ]
    props = (prop_int("T.BorderWidth", 2) + prop_ident("T.BorderStyle", "rvtbColor") +
             prop_ident("T.BorderColor", "clNavy") + prop_int("T.CellBorderWidth", 1) +
             prop_ident("T.CellBorderStyle", "rvtbColor") + prop_ident("T.CellBorderColor", "clGray") +
             prop_int("T.BestWidth", -80) + prop_int("T.HeadingRowCount", 1))
    return (gbk("-8 1 3") + CRLF + table_para_styles() + gbk("-9 2 0 0 0 0 4") + CRLF + b"RVStyle1" + CRLF +
            MEETING_LISTS.hex().upper().encode() + CRLF +
            text_record("表格样例", HEADING, CENTERED) +
            gbk("-11 0 0 0 0 0 0 0 1 0") + CRLF + header(NORMAL, 1, -1, 1) + gbk("先买水果") + CRLF +
            gbk("-11 0 0 0 0 0 0 0 1 0") + CRLF + header(NORMAL, 1, -1, 1) + gbk("再买牛奶，编号在表格里继续") + CRLF +
            table_record(4, 3, prices, props, row_valign=[0, 1, 0, 2]) +
            text_record("（表格以后的一段）") + colour_tables())


# --- Revisions to compare --------------------------------------------------------------------

REVISION_STAMPS = ["20240321090000", "20240321093000", "20240321100000",
                   "20240321140000", "20240321150000", "20240321160000", "20240321170000"]


def revision_doc(step):
    """Seven revisions of one note, each a few edits from the one before: a character changed in
    Chinese, a word in English, a paragraph moved, a list item added, a picture swapped and a
    table cell changed; then a paragraph deleted, a sentence rewritten and a word that only
    changed its style, which a comparison does not report; then a price changed in the table
    and a row added to it; two paragraphs swapped and the picture swapped back; a paragraph
    moved to the end with a word changed inside it; and a column added to the table."""
    L = ListPara
    first = ["第一段：先说结论。", "第二段：再讲原因。"]
    fox = "The quick %s fox jumps over the %s dog." % ("red" if step else "brown", "sleepy" if step >= 5 else "lazy")
    taiwan = Para([(NORMAL, "臺灣好，"), (KEYWORDS, "風景"), (NORMAL, "也很好。")])
    paras = [title("修订样例"),
             P("臺灣好，風景也好。" if step else "台灣好，風景也好。"),
             P(fox),
             *[P(t) for t in (first[::-1] if step else first)],
             L(0, 0, [(NORMAL, "买菜")]), L(0, 0, [(NORMAL, "做饭")])]
    if step:
        paras.append(L(0, 0, [(NORMAL, "洗碗")]))
    if step >= 2:
        del paras[3]
        paras[1] = taiwan
    if step >= 4:
        paras[1], paras[2] = paras[2], paras[1]
    if step >= 5:
        paras.append(paras.pop(1))
    heart = bmp(16, 16, sticker_pixel)
    photo = bmp(24, 16, photo_pixel)
    cell = lambda *ps: rvf(list(ps))
    price = "6 元" if step else "5 元"
    rows = [["苹果", price]]
    if step >= 3:
        rows = [["苹果", "7 元"], ["橙子", "4 元"]]
    if step >= 6:
        rows = [row + [origin] for row, origin in zip(rows, ["山东", "江西"])]
    table = table_record(len(rows), len(rows[0]),
                         [table_cell((1, 1), cell(P(text))) for row in rows for text in row],
                         prop_int("T.BorderWidth", 1) + prop_int("T.CellBorderWidth", 1))
    tail = [text_record("图片："), picture_record(b"TBitmap", photo if step in (1, 2, 3) else heart, []), table]
    if step:
        tail.append(text_record("新加的一段：[方括号] {花括号} \\ 反斜杠。"))
    return rvf(paras, list_styles=MEETING_LISTS) + b"".join(tail)


# --- The catalog ---------------------------------------------------------------------------

GROUPS = [("g1", "家庭", "2019-05-01"), ("g2", "工作", "2019-05-01"), ("g3", "学习", "2020-09-01")]

# Group id, notebook id, notebook name, and a creation date the viewer ignores. The notebook
# 2003 has no snapshot folder: the editor never saved it, or its folder was removed.
NOTEBOOKS = [
    ("g1", "1001", "购物清单", "2019-05-02"),
    ("g1", "1002", "我的日记", "2019-05-03"),
    ("g2", "2001", "会议记录", "2021-02-15"),
    ("g2", "2002", "项目计划书", "2024-03-08"),
    ("g2", "2003", "旧笔记", "2019-06-30"),
    ("g3", "读书", "读书笔记", "2020-09-01"),
    ("g3", "3001", "复制样例", "2024-03-20"),
    ("g3", "3002", "修订对比", "2024-03-21"),
]


def snapshots():
    """(notebook, stamp, paragraphs, carries its own style tables) of every snapshot."""
    for stamp, items in SHOPPING:
        yield "1001", stamp, shopping_doc(items, stamp), False
    for n, stamp in enumerate(DIARY_STAMPS):
        yield "1002", stamp, diary_doc(1 + n * len(DIARY_DAYS) // len(DIARY_STAMPS), n % 3 == 1), False
    yield "1002", PHOTO_STAMP, diary_doc(len(DIARY_DAYS), False), False
    for n, stamp in enumerate(MEETING_STAMPS):
        yield "2001", stamp, meeting_doc(n), False
    yield "2001", LIST_MEETING_STAMP, meeting_lists_doc(), False
    for n, stamp in enumerate(PLAN_STAMPS):
        yield "2002", stamp, plan_doc(min(n, 5) if n < 7 else 6), False
    yield "2002", BIG_PLAN_STAMP, plan_doc(6, BIG_PLAN_ROUNDS), False
    for n, stamp in enumerate(READING_STAMPS):
        yield "读书", stamp, reading_doc(n + 1), stamp == READING_OWN_STYLES


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write(os.path.join(HERE, "groups.txt"),
          b"".join(gbk(",".join(g)) + CRLF for g in GROUPS))
    write(os.path.join(HERE, "items.txt"),
          b"".join(gbk(",".join(n)) + CRLF for n in NOTEBOOKS))
    write(os.path.join(HERE, "lishi.ini"),
          CRLF.join([b"[load]", b"meige_time=5", b"zuiduo_file=40", b""]))
    data3 = os.path.join(HERE, "data3")
    shutil.rmtree(data3, ignore_errors=True)
    count = 0
    for notebook, stamp, paras, own_styles in snapshots():
        document = rvf(paras, own_styles, MEETING_LISTS if stamp == LIST_MEETING_STAMP else None)
        if stamp == PHOTO_STAMP:
            document = with_photo_page(document)
        write(os.path.join(data3, notebook, stamp + ".txt"), document)
        count += 1
    for stamp, document in ((CLIPBOARD_PICTURE_STAMP, clipboard_picture_doc()),
                            (CLIPBOARD_SCRIPTS_STAMP, clipboard_scripts_doc()),
                            (METAFILE_STAMP, metafile_doc()),
                            (TABLE_STAMP, table_doc())):
        write(os.path.join(data3, "3001", stamp + ".txt"), document)
        count += 1
    for n, stamp in enumerate(REVISION_STAMPS):
        write(os.path.join(data3, "3002", stamp + ".txt"), revision_doc(n))
        count += 1
    print("wrote %d snapshots" % count)


if __name__ == "__main__":
    main()
