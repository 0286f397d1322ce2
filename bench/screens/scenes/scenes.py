#!/usr/bin/python3
"""The toolkit scenes: screens drawn by GTK 3, Chromium, xterm and LibreOffice from the
strings below, each case with the text it shows, row by row. (The Qt scenes come from
qt_scenes, a C++ program.)
Usage: scenes.py list                 -> one line per case: id tool (tool "gtk" and "xterm"
                                         need the display, the others draw offscreen)
       scenes.py make ID FOLDER       -> FOLDER/screen.png (1920x1080), case.tsv, gt.txt, kind
Runs on Debian's own python3, which has python3-gi."""
import html
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1920, 1080

# ---------------------------------------------------------------------------------------
# The strings the scenes are drawn from, in English and German.

MENU = {
    "eng": [
        ("item", "New Window", "<Control>n"), ("item", "Open…", "<Control>o"),
        ("sub", "Open Recent", None), ("sep",), ("item", "Save", "<Control>s"),
        ("item", "Save As…", "<Shift><Control>s"), ("off", "Revert to Saved", None), ("sep",),
        ("check", "Show Line Numbers", None), ("check", "Word Wrap", "<Alt>z"),
        ("uncheck", "Highlight Current Line", None), ("sep",), ("item", "Print…", "<Control>p"),
        ("item", "Close", "<Control>w"), ("item", "Quit", "<Control>q"),
    ],
    "deu": [
        ("item", "Neues Fenster", "<Control>n"), ("item", "Öffnen…", "<Control>o"),
        ("sub", "Zuletzt verwendet", None), ("sep",), ("item", "Speichern", "<Control>s"),
        ("item", "Speichern unter…", "<Shift><Control>s"), ("off", "Wiederherstellen", None),
        ("sep",), ("check", "Zeilennummern anzeigen", None), ("check", "Zeilenumbruch", "<Alt>z"),
        ("uncheck", "Aktuelle Zeile hervorheben", None), ("sep",),
        ("item", "Drucken…", "<Control>p"), ("item", "Schließen", "<Control>w"),
        ("item", "Beenden", "<Control>q"),
    ],
}
# The row shown highlighted, as the pointer would leave it.
MENU_HIGHLIGHT = 4

SETTINGS = {
    "eng": [
        ("Automatic updates", "Every day at 03:00"), ("Language", "English (United Kingdom)"),
        ("Time zone", "Europe/London (GMT+0)"), ("Screen lock", "After 5 minutes"),
        ("Storage used", "182.4 GB of 512 GB"), ("Device name", "workstation-07"),
        ("Battery", "87 %"), ("Bluetooth", "Off"),
    ],
    "deu": [
        ("Automatische Aktualisierungen", "Täglich um 03:00"), ("Sprache", "Deutsch (Österreich)"),
        ("Zeitzone", "Europa/Berlin (MEZ)"), ("Bildschirmsperre", "Nach 5 Minuten"),
        ("Belegter Speicher", "182,4 GB von 512 GB"), ("Gerätename", "arbeitsplatz-07"),
        ("Akku", "87 %"), ("Bluetooth", "Aus"),
    ],
}

# Tables: header row, then rows; "" is an empty cell. Columns after the first two hold
# numbers, drawn right-aligned.
TABLE = {
    "eng": [
        ["Item", "Region", "Units", "Price", "Total"],
        ["Notebook", "North", "400", "2.75", "1100"],
        ["Stapler", "", "12", "14.9", "178.8"],
        ["Desk lamp", "South", "3", "29.99", "89.97"],
        ["Paper A4", "East", "250", "", "1062.5"],
        ["Ink cartridge", "West", "18", "31.4", "565.2"],
        ["Monitor arm", "North", "", "89", ""],
        ["Cable ties", "East", "1000", "0.04", "40"],
    ],
    "deu": [
        ["Artikel", "Region", "Menge", "Preis", "Summe"],
        ["Notizbuch", "Nord", "400", "2,75", "1100"],
        ["Hefter", "", "12", "14,9", "178,8"],
        ["Tischlampe", "Süd", "3", "29,99", "89,97"],
        ["Papier A4", "Ost", "250", "", "1062,5"],
        ["Tintenpatrone", "West", "18", "31,4", "565,2"],
        ["Monitorarm", "Nord", "", "89", ""],
        ["Kabelbinder", "Ost", "1000", "0,04", "40"],
    ],
}

DIALOG = {
    "eng": ("Save changes before closing?",
            ["If you don't save, changes from the last 12 minutes will be lost.",
             "The document \"Quarterly report.odt\" was last saved at 14:05."],
            "Don't ask me again", ["Close without Saving", "Cancel", "Save"]),
    "deu": ("Änderungen vor dem Schließen speichern?",
            ["Wenn Sie nicht speichern, gehen die Änderungen der letzten 12 Minuten verloren.",
             "Das Dokument \"Quartalsbericht.odt\" wurde zuletzt um 14:05 gespeichert."],
            "Nicht mehr fragen", ["Ohne Speichern schließen", "Abbrechen", "Speichern"]),
}

# Lists: (bullet or None for numbered, items).
LISTS = {
    "eng": ("Before you start", [
        "Close every program that uses the \"Shared\" folder - it is locked while you copy.",
        "Type 'yes' to confirm; anything else cancels the step.",
        "Pages 12-18 cover the setup \u2013 the rest is optional\u2026",
        "Wait until the light turns green \u2014 this takes about 2 minutes.",
    ], "Then", [
        "Open the \"Settings\" page.",
        "Choose 'Restore' and press Enter.",
        "Check the log: it should end with \"done\"\u2026",
    ]),
    "deu": ("Bevor Sie beginnen", [
        "Schließen Sie jedes Programm, das den Ordner \"Geteilt\" nutzt - er ist beim Kopieren gesperrt.",
        "Geben Sie 'ja' ein; alles andere bricht den Schritt ab.",
        "Die Seiten 12-18 beschreiben die Einrichtung \u2013 der Rest ist freiwillig\u2026",
        "Warten Sie, bis das Licht grün leuchtet \u2014 das dauert etwa 2 Minuten.",
    ], "Danach", [
        "Öffnen Sie die Seite \"Einstellungen\".",
        "Wählen Sie 'Wiederherstellen' und drücken Sie die Eingabetaste.",
        "Prüfen Sie das Protokoll: es sollte mit \"fertig\" enden\u2026",
    ]),
}

WEB_TEXT = {
    "eng": ("Release notes for version 4.2",
            ["This release fixes 37 bugs and makes the start about 20 % faster on older "
             "machines. The settings file moved from ~/.config/app.ini to "
             "~/.config/app/settings.ini; the old file is read once and then renamed.",
             "Printing now honours the margins set in the page dialog, and a document with "
             "more than 1,000 pages opens without freezing the window. Thanks to everyone "
             "who sent reports, logs and screenshots over the last three months.",
             "Known issue: on some laptops the first scan after waking up takes a few "
             "seconds longer. A fix is planned for version 4.2.1 (see issue #2318)."]),
    "deu": ("Hinweise zur Version 4.2",
            ["Diese Version behebt 37 Fehler und startet auf älteren Rechnern etwa 20 % "
             "schneller. Die Einstellungsdatei liegt jetzt unter ~/.config/app/settings.ini; "
             "die alte Datei wird einmal gelesen und dann umbenannt.",
             "Beim Drucken gelten nun die Ränder aus dem Seitendialog, und ein Dokument mit "
             "mehr als 1.000 Seiten öffnet sich, ohne dass das Fenster hängt. Danke an alle, "
             "die in den letzten drei Monaten Berichte, Protokolle und Bildschirmfotos "
             "geschickt haben.",
             "Bekanntes Problem: Auf manchen Laptops dauert der erste Scan nach dem Aufwachen "
             "einige Sekunden länger. Eine Korrektur ist für Version 4.2.1 geplant."]),
}

# Large headings: (px, text) from the largest down, all in one selection.
HEADINGS = {
    "eng": [(150, "Welcome"), (96, "Getting started"), (64, "Your first project"),
            (40, "Create a folder for your files"), (24, "Choose a name that is easy to find later."),
            (16, "You can rename it at any time from the Files page."),
            (12, "Names may contain letters, digits, dashes and underscores."),
            (10, "The limit is 255 characters."), (8, "Last updated 3 March 2025.")],
    "deu": [(150, "Willkommen"), (96, "Erste Schritte"), (64, "Ihr erstes Projekt"),
            (40, "Legen Sie einen Ordner an"), (24, "Wählen Sie einen Namen, den Sie leicht finden."),
            (16, "Sie können ihn jederzeit auf der Seite Dateien umbenennen."),
            (12, "Namen dürfen Buchstaben, Ziffern, Striche und Unterstriche enthalten."),
            (10, "Die Grenze liegt bei 255 Zeichen."), (8, "Zuletzt geändert am 3. März 2025.")],
}
# Tall, sparse: a handful of names in large type, far apart.
SPARSE = ["Cantarell", "Noto Sans", "Noto Serif", "Fira Code", "Open Sans", "DejaVu Sans"]

TERMINAL = {
    "eng": [
        "$ ls -l ~/projects/site",
        "total 24",
        "drwxr-xr-x 2 anna staff 4096 Mar  3 09:14 assets",
        "-rw-r--r-- 1 anna staff  812 Mar  3 09:12 index.html",
        "-rw-r--r-- 1 anna staff 2210 Mar  2 17:40 style.css",
        "-rwxr-xr-x 1 anna staff  356 Feb 27 11:03 deploy.sh",
        "$ git status --short",
        " M index.html",
        "?? notes/todo.md",
        "$ grep -n \"TODO\" deploy.sh | head -3",
        "12:# TODO: check that $HOST is set",
        "27:rsync -avz ./public/ \"$HOST:/var/www/site/\" || exit 1",
        "$ df -h /home",
        "Filesystem      Size  Used Avail Use% Mounted on",
        "/dev/nvme0n1p3  468G  201G  244G  46% /home",
    ],
    "deu": [
        "$ ls -l ~/Projekte/Webseite",
        "insgesamt 24",
        "drwxr-xr-x 2 jonas users 4096  3. Mär 09:14 bilder",
        "-rw-r--r-- 1 jonas users  812  3. Mär 09:12 index.html",
        "-rw-r--r-- 1 jonas users 2210  2. Mär 17:40 gestaltung.css",
        "$ cat notizen.txt",
        "Größe der Datei prüfen, bevor sie hochgeladen wird.",
        "Übersetzung für \"Einstellungen\" fehlt noch.",
        "$ df -h /home",
        "Dateisystem    Größe Benutzt Verf. Verw% Eingehängt auf",
        "/dev/sda2       468G    201G  244G   46% /home",
    ],
}

CALC = {
    "eng": [
        ["Month", "Visitors", "Orders", "Revenue", "Returns"],
        ["January", "12408", "311", "9120.5", "4"],
        ["February", "11020", "", "8731.25", "7"],
        ["March", "15993", "402", "12044.8", ""],
        ["April", "400", "9", "290.4", "0"],
        ["May", "14212", "377", "11002.35", "3"],
        ["June", "", "", "", ""],
        ["Total", "54033", "1099", "41189.3", "14"],
    ],
    "deu": [
        ["Monat", "Besucher", "Bestellungen", "Umsatz", "Retouren"],
        ["Januar", "12408", "311", "9120,5", "4"],
        ["Februar", "11020", "", "8731,25", "7"],
        ["März", "15993", "402", "12044,8", ""],
        ["April", "400", "9", "290,4", "0"],
        ["Mai", "14212", "377", "11002,35", "3"],
        ["Juni", "", "", "", ""],
        ["Summe", "54033", "1099", "41189,3", "14"],
    ],
}

# id: (tool, kind, lang, theme, scale %, font)
CASES = {}


def case(tool, kind, lang, theme, scale, font):
    short = font.lower().replace(" ", "")
    cid = f"{tool}-{kind}-{lang[:2]}-{theme}-{scale}-{short}"
    CASES[cid] = (tool, kind, lang, theme, scale, font)


for args in [
    ("gtk", "menu", "eng", "light", 100, "Cantarell"),
    ("gtk", "menu", "deu", "dark", 150, "Noto Sans"),
    ("gtk", "menu", "eng", "dark", 200, "Open Sans"),
    ("gtk", "menu", "deu", "light", 100, "Noto Serif"),
    ("gtk", "settings", "eng", "light", 100, "Cantarell"),
    ("gtk", "settings", "deu", "dark", 150, "Noto Sans"),
    ("gtk", "settings", "eng", "dark", 200, "Open Sans"),
    ("gtk", "table", "eng", "light", 100, "Cantarell"),
    ("gtk", "table", "deu", "dark", 100, "Noto Sans"),
    ("gtk", "table", "eng", "light", 150, "Open Sans"),
    ("gtk", "table", "deu", "light", 200, "Cantarell"),
    ("gtk", "dialog", "eng", "light", 100, "Cantarell"),
    ("gtk", "dialog", "deu", "dark", 150, "Noto Sans"),
    ("gtk", "dialog", "eng", "dark", 200, "Noto Serif"),
    ("gtk", "list", "eng", "light", 150, "Noto Serif"),
    ("gtk", "list", "deu", "dark", 100, "Cantarell"),
    ("web", "text", "eng", "light", 100, "Noto Serif"),
    ("web", "text", "deu", "dark", 150, "Noto Sans"),
    ("web", "text", "eng", "light", 200, "Open Sans"),
    ("web", "headings", "eng", "light", 100, "Cantarell"),
    ("web", "headings", "deu", "dark", 100, "Noto Sans"),
    ("web", "headings", "eng", "dark", 100, "Open Sans"),
    ("web", "screen", "eng", "light", 100, "Noto Serif"),
    ("web", "sparse", "eng", "light", 100, "various"),
    ("web", "sparse", "eng", "dark", 100, "various"),
    ("web", "list", "eng", "light", 100, "Noto Sans"),
    ("web", "list", "deu", "dark", 150, "Open Sans"),
    ("web", "list", "eng", "dark", 200, "Noto Serif"),
    ("web", "table", "eng", "light", 100, "Noto Sans"),
    ("web", "table", "deu", "dark", 150, "Cantarell"),
    ("web", "table", "eng", "light", 200, "Fira Code"),
    ("web", "settings", "eng", "dark", 100, "Noto Sans"),
    ("web", "settings", "deu", "light", 150, "Cantarell"),
    ("xterm", "terminal", "eng", "dark", 100, "Fira Code"),
    ("xterm", "terminal", "deu", "light", 100, "Fira Code"),
    ("xterm", "terminal", "eng", "light", 150, "Noto Sans Mono"),
    ("xterm", "terminal", "deu", "dark", 200, "Fira Code"),
    ("calc", "table", "eng", "light", 100, "Noto Sans"),
    ("calc", "table", "deu", "light", 150, "Open Sans"),
    ("calc", "table", "eng", "light", 200, "Cantarell"),
    ("writer", "text", "eng", "light", 100, "Noto Serif"),
    ("writer", "list", "deu", "light", 150, "Noto Sans"),
    ("writer", "list", "eng", "light", 200, "Open Sans"),
]:
    case(*args)


def gt_rows(rows):
    """A row of cells as one line: the filled cells, left to right."""
    return [" ".join(c for c in row if c) for row in rows]


def list_lines(lang, numbered_second=True):
    title, bullets, title2, steps = LISTS[lang]
    lines = [title] + ["\u2022 " + b for b in bullets] + [title2]
    lines += [f"{i}. {s}" for i, s in enumerate(steps, 1)]
    return lines


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)


def trim_box(png, margin):
    """The box of what differs from the picture's corner colour, grown by a margin and
    kept on the screen: "x y w h"."""
    out = subprocess.run(["convert", png, "-fuzz", "3%", "-format", "%@", "info:"],
                         check=True, capture_output=True, text=True).stdout
    size, x, y = out.strip().split("+")
    w, h = (int(v) for v in size.split("x"))
    x, y = int(x), int(y)
    x0, y0 = max(0, x - margin), max(0, y - margin)
    x1, y1 = min(SCREEN_W - 1, x + w + margin), min(SCREEN_H - 1, y + h + margin)
    return x0, y0, x1 - x0, y1 - y0


def to_screen(picture, screen, background):
    """The picture at 0,0 of a 1920x1080 screen of the given colour (cut where it is larger)."""
    run(["convert", "-size", f"{SCREEN_W}x{SCREEN_H}", f"xc:{background}", picture,
         "-geometry", "+0+0", "-composite", "-alpha", "off", "-depth", "8", "PNG24:" + screen])


# ---------------------------------------------------------------------------------------
# Chromium

def web_colours(theme):
    return ("#ffffff", "#1f2328", "#d0d7de", "#f6f8fa") if theme == "light" else \
        ("#0d1117", "#e6edf3", "#30363d", "#161b22")


def web_page(kind, lang, theme, font):
    bg, fg, line, head = web_colours(theme)
    css = (f"html,body{{margin:0;background:{bg};color:{fg};font-family:'{font}';}}"
           "body{padding:32px 40px;}")
    body, gt = "", []
    e = html.escape
    if kind == "text":
        title, paras = WEB_TEXT[lang]
        css += "h1{font-size:28px;margin:0 0 16px} p{font-size:16px;line-height:1.5;max-width:760px}"
        body = f"<h1>{e(title)}</h1>" + "".join(f"<p>{e(p)}</p>" for p in paras)
        gt = [title] + paras
    elif kind in ("headings", "screen"):
        css += "div{white-space:nowrap;line-height:1.25;margin:0 0 6px}"
        rows = HEADINGS[lang]
        if kind == "screen":
            css += "p{font-size:15px;line-height:1.5;max-width:1500px;margin:4px 0}"
            rows = rows[:1] + rows[3:]
        body = "".join(f"<div style='font-size:{px}px'>{e(t)}</div>" for px, t in rows)
        gt = [t for _, t in rows]
        if kind == "screen":
            title, paras = WEB_TEXT[lang]
            body += "".join(f"<p>{e(p)}</p>" for p in paras)
            gt += paras
    elif kind == "sparse":
        css += "div{white-space:nowrap;margin:0 0 90px}"
        for i, name in enumerate(SPARSE):
            px = 40 + 6 * i
            body += f"<div style=\"font-family:'{name}';font-size:{px}px\">{e(name)}</div>"
        gt = list(SPARSE)
    elif kind == "list":
        title, bullets, title2, steps = LISTS[lang]
        css += "h2{font-size:20px;margin:12px 0 6px} li{font-size:15px;line-height:1.6}"
        body = (f"<h2>{e(title)}</h2><ul>" + "".join(f"<li>{e(b)}</li>" for b in bullets) +
                f"</ul><h2>{e(title2)}</h2><ol>" + "".join(f"<li>{e(s)}</li>" for s in steps) + "</ol>")
        gt = list_lines(lang)
    elif kind == "table":
        rows = TABLE[lang]
        css += (f"table{{border-collapse:collapse;font-size:14px}} td,th{{border:1px solid {line};"
                f"padding:5px 12px}} th{{background:{head};text-align:left}} .n{{text-align:right}}")
        cells = lambda r, tag: "".join(
            f"<{tag}{' class=n' if i >= 2 else ''}>{e(c)}</{tag}>" for i, c in enumerate(r))
        body = ("<table><tr>" + cells(rows[0], "th") + "</tr>" +
                "".join("<tr>" + cells(r, "td") + "</tr>" for r in rows[1:]) + "</table>")
        gt = gt_rows(rows)
    elif kind == "settings":
        css += (f".row{{display:flex;justify-content:space-between;width:1200px;font-size:15px;"
                f"padding:12px 16px;border-bottom:1px solid {line}}} .v{{opacity:.7}}")
        body = "".join(f"<div class=row><span>{e(k)}</span><span class=v>{e(v)}</span></div>"
                       for k, v in SETTINGS[lang])
        gt = [f"{k} {v}" for k, v in SETTINGS[lang]]
    page = (f"<!DOCTYPE html><html lang='{lang[:2]}'><head><meta charset='utf-8'>"
            f"<style>{css}</style></head><body>{body}</body></html>")
    return page, gt, bg


def make_web(kind, lang, theme, scale, font, folder):
    page, gt, bg = web_page(kind, lang, theme, font)
    tmp = tempfile.mkdtemp(prefix="scene-web.")
    try:
        with open(os.path.join(tmp, "page.html"), "w", encoding="utf-8") as f:
            f.write(page)
        factor = scale / 100
        shot = os.path.join(tmp, "shot.png")
        cmd = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--hide-scrollbars", f"--user-data-dir={tmp}/profile",
               f"--force-device-scale-factor={factor}",
               f"--window-size={round(SCREEN_W / factor)},{round(SCREEN_H / factor)}",
               f"--screenshot={shot}", "file://" + os.path.join(tmp, "page.html")]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            cmd.insert(1, "--no-sandbox")
        run(cmd, timeout=120)
        screen = os.path.join(folder, "screen.png")
        to_screen(shot, screen, bg)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if kind == "screen":
        return gt, (0, 0, SCREEN_W - 1, SCREEN_H - 1)
    if kind == "sparse":
        return gt, (0, 0, 1000, SCREEN_H - 1)
    return gt, trim_box(screen, 14)


# ---------------------------------------------------------------------------------------
# LibreOffice, headless: a Calc table or a Writer text to PDF, the PDF's first page drawn
# by pdftoppm at the scale's resolution.

CALC_NS = " ".join(f'xmlns:{k}="urn:oasis:names:tc:opendocument:xmlns:{v}:1.0"' for k, v in [
    ("office", "office"), ("style", "style"), ("text", "text"), ("table", "table"),
    ("fo", "xsl-fo-compatible"), ("svg", "svg-compatible"), ("number", "datastyle")])


def calc_document(rows, lang, font):
    """A flat OpenDocument spreadsheet: a bold header row on grey, thin borders, numbers as
    numbers (right-aligned, written in the language's locale), no page header or footer."""
    language, country = ("de", "DE") if lang == "deu" else ("en", "US")
    e = html.escape

    def cell(text, style):
        if not text:
            return f'<table:table-cell table:style-name="{style}"/>'
        if style == "body" and text.replace(",", "").replace(".", "").isdigit():
            value = text.replace(",", ".")
            return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
                    f'office:value="{value}"><text:p>{e(text)}</text:p></table:table-cell>')
        return (f'<table:table-cell table:style-name="{style}" office:value-type="string">'
                f'<text:p>{e(text)}</text:p></table:table-cell>')

    body = "".join("<table:table-row>" + "".join(cell(c, "head" if i == 0 else "body") for c in r) +
                   "</table:table-row>" for i, r in enumerate(rows))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document {CALC_NS} office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:font-face-decls><style:font-face style:name="F" svg:font-family="'{font}'"/></office:font-face-decls>
<office:styles><style:default-style style:family="table-cell"><style:text-properties
 style:font-name="F" fo:font-size="10pt" fo:language="{language}" fo:country="{country}"/>
</style:default-style></office:styles>
<office:automatic-styles>
<number:number-style style:name="general" number:language="{language}" number:country="{country}">
 <number:number number:min-integer-digits="1"/></number:number-style>
<style:page-layout style:name="pm"><style:page-layout-properties fo:margin="0.6in"/></style:page-layout>
<style:style style:name="col" style:family="table-column"><style:table-column-properties
 style:column-width="1.15in"/></style:style>
<style:style style:name="head" style:family="table-cell"><style:table-cell-properties
 fo:border="0.5pt solid #7f7f7f" fo:background-color="#e6e6e6" fo:padding="0.03in"/>
 <style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="body" style:family="table-cell" style:data-style-name="general">
 <style:table-cell-properties
 fo:border="0.5pt solid #7f7f7f" fo:padding="0.03in"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Default" style:page-layout-name="pm"/>
</office:master-styles>
<office:body><office:spreadsheet><table:table table:name="Sheet1">
<table:table-column table:style-name="col" table:number-columns-repeated="{len(rows[0])}"/>
{body}</table:table></office:spreadsheet></office:body></office:document>
"""


def make_office(tool, kind, lang, scale, font, folder):
    tmp = tempfile.mkdtemp(prefix="scene-office.")
    try:
        if tool == "calc":
            src = os.path.join(tmp, "table.fods")
            with open(src, "w", encoding="utf-8") as f:
                f.write(calc_document(CALC[lang], lang, font))
            gt = gt_rows(CALC[lang])
            cmd_in = []
        else:
            src = os.path.join(tmp, "text.html")
            e = html.escape
            if kind == "text":
                title, paras = WEB_TEXT[lang]
                body = f"<h1>{e(title)}</h1>" + "".join(f"<p>{e(p)}</p>" for p in paras)
                gt = [title] + paras
            else:
                title, bullets, title2, steps = LISTS[lang]
                body = (f"<h2>{e(title)}</h2><ul>" + "".join(f"<li>{e(b)}</li>" for b in bullets) +
                        f"</ul><h2>{e(title2)}</h2><ol>" + "".join(f"<li>{e(s)}</li>" for s in steps) +
                        "</ol>")
                gt = list_lines(lang)
            with open(src, "w", encoding="utf-8") as f:
                f.write(f"<!DOCTYPE html><html lang='{lang[:2]}'><head><meta charset='utf-8'>"
                        f"<style>body,h1,h2,p,li{{font-family:'{font}'}}</style></head>"
                        f"<body>{body}</body></html>")
            cmd_in = ["--infilter=HTML (StarWriter)"]
        run(["soffice", f"-env:UserInstallation=file://{tmp}/profile", "--headless",
             *cmd_in, "--convert-to", "pdf", "--outdir", tmp, src], timeout=180)
        pdf = os.path.splitext(src)[0] + ".pdf"
        run(["pdftoppm", "-r", str(96 * scale // 100), "-f", "1", "-l", "1", "-singlefile",
             "-png", pdf, os.path.join(tmp, "page")])
        screen = os.path.join(folder, "screen.png")
        to_screen(os.path.join(tmp, "page.png"), screen, "#ffffff")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return gt, trim_box(screen, 16)


# ---------------------------------------------------------------------------------------
# xterm: the lines printed by cat in a terminal of the theme's colours, the cursor hidden.

def make_xterm(lang, theme, scale, font, folder):
    lines = TERMINAL[lang]
    fg, bg = ("#d4d4d4", "#1e1e1e") if theme == "dark" else ("#202020", "#fdfdf6")
    tmp = tempfile.mkdtemp(prefix="scene-xterm.")
    try:
        text = os.path.join(tmp, "lines.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        title = "scene-xterm-" + str(os.getpid())
        term = subprocess.Popen(
            ["xterm", "-T", title, "-fa", font, "-fs", f"{11 * scale / 100:g}", "-bg", bg, "-fg", fg,
             "-geometry", f"84x{len(lines) + 1}+0+0", "-b", "6", "-en", "UTF-8", "-u8",
             "-e", "sh", "-c", f"printf '\\033[?25l'; cat '{text}'; exec sleep 120"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, LC_ALL="C.UTF-8"))
        wid = None
        for _ in range(100):
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               capture_output=True, text=True)
            if r.stdout.strip():
                wid = r.stdout.split()[0]
                break
            time.sleep(0.1)
        if not wid:
            term.kill()
            raise RuntimeError("xterm did not show")
        time.sleep(1.0)
        geo = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        val = lambda key: int(next(l for l in geo.splitlines() if key in l).split(":")[1])
        x, y = val("Absolute upper-left X"), val("Absolute upper-left Y")
        w, h = val("Width"), val("Height")
        screen = os.path.join(folder, "screen.png")
        run(["import", "-window", "root", "PNG24:" + screen])
        term.kill()
        term.wait()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return lines, (x, y, w, h)


# ---------------------------------------------------------------------------------------
# GTK 3 (drawn in a process of its own: the scale and theme are fixed at its start).

def make_gtk(kind, lang, theme, scale, font, folder):
    env = dict(os.environ, GDK_BACKEND="x11", GTK_THEME="Adwaita:dark" if theme == "dark" else "Adwaita",
               NO_AT_BRIDGE="1", LC_ALL="C.UTF-8")
    if scale == 200:
        env["GDK_SCALE"] = "2"
    elif scale == 150:
        env["GDK_DPI_SCALE"] = "1.5"
    result = os.path.join(folder, "gtk.out")
    subprocess.run([sys.executable, os.path.abspath(__file__), "gtk-child", kind, lang, font,
                    folder], env=env, check=True, timeout=60)
    with open(result, encoding="utf-8") as f:
        box = tuple(int(v) for v in f.readline().split())
        gt = f.read().splitlines()
    os.remove(result)
    return gt, box


def gtk_child(kind, lang, font, folder):
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    Gtk.Settings.get_default().set_property("gtk-font-name", f"{font} 11")
    win = Gtk.Window(title="scene")
    win.set_decorated(False)
    win.move(0, 0)
    win.set_default_size(SCREEN_W, SCREEN_H)
    outer = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    outer.set_margin_top(40)
    outer.set_margin_start(60)
    win.add(outer)
    gt, target, menu = [], None, None

    def label(text, css=None, xalign=0.0):
        lab = Gtk.Label(label=text, xalign=xalign)
        if css:
            lab.get_style_context().add_class(css)
        return lab

    if kind == "menu":
        menu = Gtk.Menu()
        rows = MENU[lang]
        items = []
        for row in rows:
            if row[0] == "sep":
                menu.append(Gtk.SeparatorMenuItem())
                continue
            what, text, accel = row
            if what in ("check", "uncheck"):
                item = Gtk.CheckMenuItem(label=text)
                item.set_active(what == "check")
            else:
                item = Gtk.MenuItem(label=text)
            line = text
            if accel:
                key, mods = Gtk.accelerator_parse(accel)
                item.get_child().set_accel(key, mods)
                line += " " + Gtk.accelerator_get_label(key, mods)
            if what == "sub":
                sub = Gtk.Menu()
                sub.append(Gtk.MenuItem(label="notes.txt"))
                item.set_submenu(sub)
            if what == "off":
                item.set_sensitive(False)
            menu.append(item)
            items.append(item)
            gt.append(line)
        menu.show_all()
        highlight = items[MENU_HIGHLIGHT]
    elif kind == "settings":
        lb = Gtk.ListBox()
        lb.set_selection_mode(Gtk.SelectionMode.NONE)
        # The rows as wide as the screen allows at the scale, the values at their far end.
        lb.set_size_request(1100 if os.environ.get("GDK_SCALE") != "2" else 860, -1)
        for k, v in SETTINGS[lang]:
            row = Gtk.Box(spacing=12)
            for side in ("top", "bottom", "start", "end"):
                getattr(row, f"set_margin_{side}")(12)
            row.pack_start(label(k), True, True, 0)
            row.pack_end(label(v, "dim-label", 1.0), False, False, 0)
            lb.add(row)
            gt.append(f"{k} {v}")
        frame = Gtk.Frame()
        frame.add(lb)
        frame.set_halign(Gtk.Align.START)
        outer.pack_start(frame, False, False, 0)
        target = frame
    elif kind == "table":
        rows = TABLE[lang]
        store = Gtk.ListStore(*([str] * len(rows[0])))
        for r in rows[1:]:
            store.append(r)
        tv = Gtk.TreeView(model=store)
        tv.set_grid_lines(Gtk.TreeViewGridLines.BOTH)
        for i, name in enumerate(rows[0]):
            cell = Gtk.CellRendererText(xalign=1.0 if i >= 2 else 0.0)
            cell.set_padding(8, 3)
            col = Gtk.TreeViewColumn(name, cell, text=i)
            col.set_alignment(1.0 if i >= 2 else 0.0)
            tv.append_column(col)
        tv.get_selection().unselect_all()
        tv.set_halign(Gtk.Align.START)
        outer.pack_start(tv, False, False, 0)
        target = tv
        gt = gt_rows(rows)
    elif kind == "dialog":
        heading, texts, check, buttons = DIALOG[lang]
        box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=10)
        for side in ("top", "bottom", "start", "end"):
            getattr(box, f"set_margin_{side}")(24)
        head = label(heading)
        head.set_markup(f"<b><big>{GLib.markup_escape_text(heading)}</big></b>")
        box.pack_start(head, False, False, 0)
        for t in texts:
            box.pack_start(label(t), False, False, 0)
        cb = Gtk.CheckButton(label=check)
        box.pack_start(cb, False, False, 6)
        bar = Gtk.Box(spacing=8)
        for b in buttons:
            btn = Gtk.Button(label=b)
            if b == buttons[-1]:
                btn.get_style_context().add_class("suggested-action")
            bar.pack_start(btn, False, False, 0)
        bar.set_halign(Gtk.Align.END)
        box.pack_start(bar, False, False, 8)
        frame = Gtk.Frame()
        frame.add(box)
        frame.set_halign(Gtk.Align.START)
        outer.pack_start(frame, False, False, 0)
        target = frame
        gt = [heading] + texts + [check, " ".join(buttons)]
    elif kind == "list":
        lines = list_lines(lang)
        title, _, title2, _ = LISTS[lang]
        for line in lines:
            lab = label(line)
            if line in (title, title2):
                lab.set_markup(f"<b>{GLib.markup_escape_text(line)}</b>")
            outer.pack_start(lab, False, False, 3)
        outer.set_halign(Gtk.Align.START)
        outer.set_valign(Gtk.Align.START)
        target = outer
        gt = lines

    failed = []

    def finish():
        try:
            grab()
        except Exception as error:  # a callback's exception would leave the loop running
            failed.append(error)
        Gtk.main_quit()
        return False

    def grab():
        scale = win.get_scale_factor()
        if menu is not None:
            mwin = menu.get_toplevel().get_window()
            _, x, y = mwin.get_origin()
            w, h = mwin.get_width(), mwin.get_height()
        else:
            alloc = target.get_allocation()
            x, y = target.translate_coordinates(win, 0, 0)
            _, ox, oy = win.get_window().get_origin()
            x, y, w, h = ox + x, oy + y, alloc.width, alloc.height
        x, y, w, h = x * scale, y * scale, w * scale, h * scale
        m = 10
        x0, y0 = max(0, x - m), max(0, y - m)
        x1, y1 = min(SCREEN_W - 1, x + w + m), min(SCREEN_H - 1, y + h + m)
        subprocess.run(["import", "-window", "root", "PNG24:" + os.path.join(folder, "screen.png")],
                       check=True)
        with open(os.path.join(folder, "gtk.out"), "w", encoding="utf-8") as f:
            f.write(f"{x0} {y0} {x1 - x0} {y1 - y0}\n" + "\n".join(gt) + "\n")

    def popup():
        if menu is not None:
            rect = Gdk.Rectangle()
            rect.x, rect.y, rect.width, rect.height = 60, 40, 1, 1
            menu.popup_at_rect(win.get_window(), rect, Gdk.Gravity.NORTH_WEST,
                               Gdk.Gravity.NORTH_WEST, None)
            menu.select_item(highlight)
        GLib.timeout_add(900, finish)
        return False

    win.connect("destroy", Gtk.main_quit)
    win.show_all()
    GLib.timeout_add(500, popup)
    Gtk.main()
    if failed:
        raise failed[0]


# ---------------------------------------------------------------------------------------

def make(cid, folder):
    tool, kind, lang, theme, scale, font = CASES[cid]
    os.makedirs(folder, exist_ok=True)
    if tool == "web":
        gt, box = make_web(kind, lang, theme, scale, font, folder)
    elif tool in ("calc", "writer"):
        gt, box = make_office(tool, kind, lang, scale, font, folder)
    elif tool == "xterm":
        gt, box = make_xterm(lang, theme, scale, font, folder)
    else:
        gt, box = make_gtk(kind, lang, theme, scale, font, folder)
    with open(os.path.join(folder, "case.tsv"), "w", encoding="utf-8") as f:
        f.write(f"{cid} toolkit {lang} {' '.join(str(v) for v in box)}\n")
    with open(os.path.join(folder, "gt.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(gt) + "\n")
    with open(os.path.join(folder, "kind"), "w", encoding="utf-8") as f:
        f.write(("settings" if kind == "settings" else kind) + "\n")


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "list":
        for cid, (tool, *_rest) in CASES.items():
            print(cid, "display" if tool in ("gtk", "xterm") else "offscreen")
    elif len(sys.argv) == 4 and sys.argv[1] == "make":
        if sys.argv[2] not in CASES:
            sys.exit(f"no scene {sys.argv[2]}")
        make(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 6 and sys.argv[1] == "gtk-child":
        gtk_child(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
