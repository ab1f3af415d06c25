#!/usr/bin/env python3
"""Builds the two icon sets of the image store in resources/icons/.

    apt-get install tango-icon-theme breeze-icon-theme adwaita-icon-theme
    scripts/pick-icons.py

The full set takes colour icons of the Tango theme (public domain), the
simplified set symbolic icons of the Adwaita theme (CC-BY-SA-3.0 or LGPL-3);
both fall back on the Breeze theme (LGPL-3) and on a few drawings of our own
(print attributes, flags, protocol chips, receipt, drawer). Variants such as
"...checked" or "...cancelled" are the base picture with a small badge. The
output is committed; the script only needs to run again to change a picture.
"""
import os
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "icons"
THEMES = {
    "T": "/usr/share/icons/Tango/scalable/%s.svg",
    "A": "/usr/share/icons/Adwaita/scalable/%s-symbolic.svg",
    "B": "/usr/share/icons/breeze/%s.svg",
}
LICENSES = {
    "Tango": "/usr/share/doc/tango-icon-theme/copyright",
    "Adwaita": "/usr/share/doc/adwaita-icon-theme/copyright",
    "Breeze": "/usr/share/doc/breeze-icon-theme/copyright",
}

# name: (full set source, simplified set source[, badge]).
# "T:x" Tango, "A:x" Adwaita symbolic, "B:x" Breeze, "O:x" our own drawing,
# "=name" the picture of another name of the same set (with the badge).
ICONS = {
    "dropimagehere": ("T:mimetypes/image-x-generic", "A:mimetypes/image-x-generic"),
    "fiscalprinterabout": ("T:status/dialog-information", "A:actions/help-about"),
    "fiscalprinterbarcode": ("B:actions/22/view-barcode", "B:actions/22/view-barcode"),
    "fiscalprinterbold": ("T:actions/format-text-bold", "A:actions/format-text-bold"),
    "fiscalprintercancel": ("T:actions/process-stop", "A:actions/process-stop"),
    "fiscalprintercanceltransaction": ("=fiscalprinterreceipt", "=fiscalprinterreceipt", "cancel"),
    "fiscalprintercenteralign": ("T:actions/format-justify-center", "A:actions/format-justify-center"),
    "fiscalprinterchecknow": ("T:apps/system-software-update", "A:status/software-update-available"),
    "fiscalprintercleardatabase": ("=fiscalprinterdatabase", "=fiscalprinterdatabase", "cancel"),
    "fiscalprinterclone": ("T:actions/window-new", "A:ui/window-new"),
    "fiscalprintercompactdisc": ("T:devices/media-optical", "A:devices/media-optical"),
    "fiscalprinterconnected": ("T:status/connect_established", "B:actions/22/network-connect"),
    "fiscalprintercopy": ("T:actions/edit-copy", "A:actions/edit-copy"),
    "fiscalprinterdatabase": ("B:places/22/server-database", "B:places/22/server-database"),
    "fiscalprinterdatabasetest": ("=fiscalprinterdatabase", "=fiscalprinterdatabase", "check"),
    "fiscalprinterdelete": ("T:actions/edit-delete", "A:actions/edit-delete"),
    "fiscalprinterdeposits": ("B:actions/22/view-financial-account-cash", "B:actions/22/view-financial-account-cash"),
    "fiscalprinterdetect": ("T:actions/system-search", "A:actions/system-search"),
    "fiscalprinterdiagnostics": ("T:apps/utilities-terminal", "A:legacy/utilities-terminal"),
    "fiscalprinterdisconnected": ("T:status/connect_no", "B:actions/22/network-disconnect"),
    "fiscalprinterdoubleheight": ("O:doubleheight", "O:doubleheight"),
    "fiscalprinterdoublewidth": ("O:doublewidth", "O:doublewidth"),
    "fiscalprintereject": ("T:actions/media-eject", "A:actions/media-eject"),
    "fiscalprinteremptyline": ("O:emptyline", "O:emptyline"),
    "fiscalprinterenglish": ("O:flag-en", "O:flag-en"),
    "fiscalprinterenlarged": ("O:enlarged", "O:enlarged"),
    "fiscalprinterexample": ("T:mimetypes/text-x-generic", "A:mimetypes/text-x-generic"),
    "fiscalprinterexit": ("T:actions/system-log-out", "A:actions/application-exit"),
    "fiscalprinterexport": ("B:actions/32/document-export", "B:actions/22/document-export"),
    "fiscalprinterfavourite": ("T:emblems/emblem-favorite", "A:status/starred"),
    "fiscalprinterfavouritecancelled": ("=fiscalprinterfavourite", "=fiscalprinterfavourite", "cancel"),
    "fiscalprinterfavouritechecked": ("=fiscalprinterfavourite", "=fiscalprinterfavourite", "check"),
    "fiscalprinterfont2": ("O:font2", "O:font2"),
    "fiscalprintergraphics": ("T:categories/applications-graphics", "A:categories/applications-graphics"),
    "fiscalprinterheight2x": ("O:height2x", "O:height2x"),
    "fiscalprinterheight4x": ("O:height4x", "O:height4x"),
    "fiscalprinterimport": ("B:actions/32/document-import", "B:actions/22/document-import"),
    "fiscalprinterinsertafter": ("B:actions/22/edit-table-insert-row-below", "B:actions/22/edit-table-insert-row-below"),
    "fiscalprinterinsertbefore": ("B:actions/22/edit-table-insert-row-above", "B:actions/22/edit-table-insert-row-above"),
    "fiscalprinterinsertrecord": ("T:actions/list-add", "A:actions/list-add"),
    "fiscalprinterinverse": ("B:actions/22/color-mode-invert-text", "B:actions/22/color-mode-invert-text"),
    "fiscalprinterinvoice": ("T:mimetypes/x-office-spreadsheet", "A:mimetypes/x-office-spreadsheet"),
    "fiscalprinterlanguage": ("T:apps/preferences-desktop-locale", "A:legacy/preferences-desktop-locale"),
    "fiscalprinterleftalign": ("T:actions/format-justify-left", "A:actions/format-justify-left"),
    "fiscalprinterload": ("T:status/folder-open", "A:status/folder-open"),
    "fiscalprinterlogclear": ("T:actions/edit-clear", "A:actions/edit-clear"),
    "fiscalprinterlogpurge": ("T:status/user-trash-full", "A:status/user-trash-full"),
    "fiscalprinterlogsend": ("T:actions/mail-forward", "A:actions/mail-send"),
    "fiscalprinterlogshow": ("T:apps/accessories-text-editor", "A:legacy/accessories-text-editor"),
    "fiscalprintermanual": ("T:apps/help-browser", "A:apps/help-contents"),
    "fiscalprintermodify": ("T:actions/document-properties", "A:actions/document-edit"),
    "fiscalprintermovedown": ("T:actions/go-down", "A:actions/go-down"),
    "fiscalprintermoveup": ("T:actions/go-up", "A:actions/go-up"),
    "fiscalprinternew": ("T:actions/document-new", "A:actions/document-new"),
    "fiscalprinternext": ("T:actions/go-next", "A:actions/go-next"),
    "fiscalprinterok": ("B:actions/32/dialog-ok-apply", "A:actions/object-select"),
    "fiscalprinteropen": ("T:actions/document-open", "A:actions/document-open"),
    "fiscalprinteropendrawer": ("O:drawer", "O:drawer"),
    "fiscalprinteroptions": ("T:categories/preferences-system", "A:categories/preferences-system"),
    "fiscalprinterpaste": ("T:actions/edit-paste", "A:actions/edit-paste"),
    "fiscalprinterpause": ("T:actions/media-playback-pause", "A:actions/media-playback-pause"),
    "fiscalprinterplay": ("T:actions/media-playback-start", "A:actions/media-playback-start"),
    "fiscalprinterplaylist": ("B:actions/22/view-media-playlist", "B:actions/22/view-media-playlist"),
    "fiscalprinterplaylistcancelled": ("=fiscalprinterplaylist", "=fiscalprinterplaylist", "cancel"),
    "fiscalprinterplaylistchecked": ("=fiscalprinterplaylist", "=fiscalprinterplaylist", "check"),
    "fiscalprinterplayloop": ("B:actions/32/media-repeat-all", "A:status/media-playlist-repeat"),
    "fiscalprinterplayloopcancelled": ("=fiscalprinterplayloop", "=fiscalprinterplayloop", "cancel"),
    "fiscalprinterplayloopchecked": ("=fiscalprinterplayloop", "=fiscalprinterplayloop", "check"),
    "fiscalprinterpolish": ("O:flag-pl", "O:flag-pl"),
    "fiscalprinterprev": ("T:actions/go-previous", "A:actions/go-previous"),
    "fiscalprinterpreview": ("T:actions/document-print-preview", "A:actions/document-print-preview"),
    "fiscalprinterprotocolo": ("O:protocol-o", "O:protocol-o"),
    "fiscalprinterprotocoloz": ("O:protocol-oz", "O:protocol-oz"),
    "fiscalprinterprotocolxml": ("O:protocol-xml", "O:protocol-xml"),
    "fiscalprinterqrcode": ("B:actions/22/view-barcode-qr", "B:actions/22/view-barcode-qr"),
    "fiscalprinterread": ("T:devices/printer", "A:devices/printer", "up"),
    "fiscalprinterreceipt": ("O:receipt", "O:receipt"),
    "fiscalprinterreceiptaddline": ("=fiscalprinterreceipt", "=fiscalprinterreceipt", "add"),
    "fiscalprinterreceiptgenerator": ("=fiscalprinterreceipt", "=fiscalprinterreceipt", "repeat"),
    "fiscalprinterreceiptpharmacy": ("=fiscalprinterreceipt", "=fiscalprinterreceipt", "pharmacy"),
    "fiscalprinterreceiptrecalc": ("T:apps/accessories-calculator", "A:legacy/accessories-calculator"),
    "fiscalprinterreceiptremoveline": ("=fiscalprinterreceipt", "=fiscalprinterreceipt", "remove"),
    "fiscalprinterreconnect": ("T:actions/view-refresh", "A:actions/view-refresh"),
    "fiscalprinterrecord": ("T:actions/media-record", "A:actions/media-record"),
    "fiscalprinterremove": ("T:actions/list-remove", "A:actions/list-remove"),
    "fiscalprinterremoverecord": ("B:actions/22/edit-table-delete-row", "B:actions/22/edit-table-delete-row"),
    "fiscalprinterrepeat": ("T:actions/edit-redo", "A:actions/edit-redo"),
    "fiscalprinterrepeatline": ("B:actions/32/media-repeat-single", "B:actions/22/media-repeat-single"),
    "fiscalprinterrepeatlinecancelled": ("=fiscalprinterrepeatline", "=fiscalprinterrepeatline", "cancel"),
    "fiscalprinterrepeatlinechecked": ("=fiscalprinterrepeatline", "=fiscalprinterrepeatline", "check"),
    "fiscalprinterrepeatplaylist": ("B:actions/22/media-repeat-playlist-amarok", "B:actions/22/media-repeat-playlist-amarok"),
    "fiscalprinterrepeatplaylistcancelled": ("=fiscalprinterrepeatplaylist", "=fiscalprinterrepeatplaylist", "cancel"),
    "fiscalprinterrepeatplaylistchecked": ("=fiscalprinterrepeatplaylist", "=fiscalprinterrepeatplaylist", "check"),
    "fiscalprinterreportdaily": ("T:mimetypes/x-office-calendar", "A:mimetypes/x-office-calendar"),
    "fiscalprinterreportdailydate": ("T:actions/appointment-new", "A:actions/appointment-new"),
    "fiscalprinterrightalign": ("T:actions/format-justify-right", "A:actions/format-justify-right"),
    "fiscalprintersave": ("T:actions/document-save", "A:actions/document-save"),
    "fiscalprinterselectall": ("T:actions/edit-select-all", "A:actions/edit-select-all"),
    "fiscalprinterselectcolumns": ("B:actions/22/view-file-columns", "B:actions/22/view-file-columns"),
    "fiscalprinterselectnone": ("B:actions/22/edit-select-none", "B:actions/22/edit-select-none"),
    "fiscalprinterselectport": ("T:devices/network-wired", "A:devices/network-wired"),
    "fiscalprinterselectprotocol": ("T:apps/preferences-desktop-remote-desktop", "A:legacy/preferences-system-network"),
    "fiscalprintersend": ("T:actions/document-print", "A:actions/document-print"),
    "fiscalprintersetdefaults": ("T:actions/edit-undo", "A:actions/document-revert"),
    "fiscalprintersetdelays": ("B:actions/22/chronometer", "B:actions/22/chronometer"),
    "fiscalprintersettings": ("T:categories/preferences-desktop", "A:emblems/emblem-system"),
    "fiscalprintersetup": ("T:apps/system-installer", "A:legacy/system-software-install"),
    "fiscalprintershuffle": ("B:actions/32/media-playlist-shuffle", "A:status/media-playlist-shuffle"),
    "fiscalprintershufflecancelled": ("=fiscalprintershuffle", "=fiscalprintershuffle", "cancel"),
    "fiscalprintershufflechecked": ("=fiscalprintershuffle", "=fiscalprintershuffle", "check"),
    "fiscalprintersmallfont": ("B:actions/22/format-font-size-less", "B:actions/22/format-font-size-less"),
    "fiscalprinterstop": ("T:actions/media-playback-stop", "A:actions/media-playback-stop"),
    "fiscalprintertcpipportadd": ("T:places/network-server", "A:places/network-server", "add"),
    "fiscalprintertcpipportremove": ("T:places/network-server", "A:places/network-server", "remove"),
    "fiscalprintertools": ("T:categories/applications-accessories", "A:categories/applications-utilities"),
    "fiscalprinterunderline": ("T:actions/format-text-underline", "A:actions/format-text-underline"),
    "fiscalprinterwidth2x": ("O:width2x", "O:width2x"),
    "fiscalprinterwidth4x": ("O:width4x", "O:width4x"),
    "fiscalprinterwindowcascade": ("T:apps/preferences-system-windows", "B:actions/22/window-duplicate"),
    "fiscalprinterwindowcloseall": ("B:actions/32/window-close", "A:ui/window-close"),
    "fiscalprinterwindowtilehorizontal": ("B:actions/22/view-split-top-bottom", "B:actions/22/view-split-top-bottom"),
    "fiscalprinterwindowtilevertical": ("B:actions/22/view-split-left-right", "B:actions/22/view-split-left-right"),
    "fiscalprinterwizard": ("B:actions/22/tools-wizard", "B:actions/22/tools-wizard"),
    "fiscalprinterwrite": ("T:devices/printer", "A:devices/printer", "down"),
    "fiscalprinterzerocash": ("=fiscalprinterdeposits", "=fiscalprinterdeposits", "cancel"),
    # A dialog's "Nie", told apart from its "Anuluj"; after the others, so
    # that their indexes stay.
    "fiscalprinterno": ("O:no", "A:actions/action-unavailable"),
}

# Our own drawings, on a 48 x 48 canvas. "{ink}" is the main colour, "{fill}"
# the surface colour, "{accent}" the emphasis colour of the set.
PALETTES = {
    "full": {"ink": "#204a87", "fill": "#ffffff", "accent": "#cc0000", "paper": "#eeeeec", "line": "#888a85"},
    "simple": {"ink": "#2e3436", "fill": "#ffffff", "accent": "#2e3436", "paper": "#ffffff", "line": "#2e3436"},
}

GLYPH_A = "M -9 15 L 0 -15 L 9 15 M -5.5 4 L 5.5 4"
DIGITS = {"2": "M -4 -6 Q 0 -10 4 -6 Q 6 -2 -4 7 L 5 7", "4": "M 3 7 L 3 -7 L -5 3 L 5 3"}
ARROW_V = "M 0 -18 L 0 18 M -4 -13 L 0 -18 L 4 -13 M -4 13 L 0 18 L 4 13"
ARROW_H = "M -18 0 L 18 0 M -13 -4 L -18 0 L -13 4 M 13 -4 L 18 0 L 13 4"


def stroke(d, color, width, transform=""):
    t = ' transform="%s"' % transform if transform else ""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (d, color, width, t))


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n%s\n</svg>\n'
            % body)


def letter_a(p, sx, sy, x=24, y=24):
    return stroke(GLYPH_A, p["ink"], 3.5 / max(sx, sy) * 1.2, "translate(%s %s) scale(%s %s)" % (x, y, sx, sy))


def multiplier(p, axis, digit):
    arrow = ARROW_V if axis == "v" else ARROW_H
    pos = "translate(12 24) scale(1 1.1)" if axis == "v" else "translate(24 12) scale(1.1 1)"
    return (stroke(arrow, p["accent"], 2.5, pos) +
            letter_a(p, 0.7, 0.7, 32 if axis == "v" else 15, 33 if axis == "h" else 22) +
            stroke(DIGITS[digit], p["ink"], 2.5, "translate(%s %s)" % ((38, 38) if axis == "v" else (36, 36))))


def chip(p, letters):
    body = '<rect x="3" y="9" width="42" height="30" rx="6" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
        p["ink"], p["ink"])
    return body + "".join(stroke(d, p["fill"], 3) for d in letters)


LETTERS_O = "M 24 16 C 18 16 17 21 17 24 C 17 27 18 32 24 32 C 30 32 31 27 31 24 C 31 21 30 16 24 16 Z"


def own(name, p):
    if name == "doubleheight":
        return svg(letter_a(p, 1.0, 1.35, 28) + stroke(ARROW_V, p["accent"], 2.5, "translate(9 24) scale(1 1.15)"))
    if name == "doublewidth":
        return svg(letter_a(p, 1.6, 0.85, 24, 28) + stroke(ARROW_H, p["accent"], 2.5, "translate(24 7) scale(1.15 1)"))
    if name == "enlarged":
        return svg(letter_a(p, 1.35, 1.35, 20, 24) + letter_a(p, 0.45, 0.45, 40, 32))
    if name in ("height2x", "height4x"):
        return svg(multiplier(p, "v", name[6]))
    if name in ("width2x", "width4x"):
        return svg(multiplier(p, "h", name[5]))
    if name == "font2":
        return svg(letter_a(p, 1.0, 1.1, 20, 22) + stroke(DIGITS["2"], p["accent"], 3, "translate(36 35)"))
    if name == "emptyline":
        return svg(stroke("M 8 10 L 40 10 M 8 18 L 40 18 M 8 38 L 40 38", p["ink"], 3) +
                   '<path d="M 8 28 L 40 28" stroke="%s" stroke-width="2" stroke-dasharray="3 4"/>' % p["accent"])
    if name == "flag-pl":
        red = "#dc143c" if p is PALETTES["full"] else "#555753"
        return svg('<rect x="4" y="10" width="40" height="14" fill="#ffffff"/>'
                   '<rect x="4" y="24" width="40" height="14" fill="%s"/>'
                   '<rect x="4" y="10" width="40" height="28" fill="none" stroke="%s" stroke-width="1.5"/>'
                   % (red, p["line"]))
    if name == "flag-en":
        full = p is PALETTES["full"]
        blue, red = ("#012169", "#c8102e") if full else ("#2e3436", "#888a85")
        return svg('<clipPath id="f"><rect x="4" y="10" width="40" height="28"/></clipPath>'
                   '<g clip-path="url(#f)"><rect x="4" y="10" width="40" height="28" fill="%s"/>'
                   '<path d="M 4 10 L 44 38 M 44 10 L 4 38" stroke="#ffffff" stroke-width="6"/>'
                   '<path d="M 4 10 L 44 38 M 44 10 L 4 38" stroke="%s" stroke-width="2"/>'
                   '<path d="M 24 10 L 24 38 M 4 24 L 44 24" stroke="#ffffff" stroke-width="9"/>'
                   '<path d="M 24 10 L 24 38 M 4 24 L 44 24" stroke="%s" stroke-width="5"/></g>'
                   '<rect x="4" y="10" width="40" height="28" fill="none" stroke="%s" stroke-width="1.5"/>'
                   % (blue, red, red, p["line"]))
    if name == "protocol-o":
        return svg(chip(p, [LETTERS_O]))
    if name == "protocol-oz":
        return svg(chip(p, [LETTERS_O.replace("24 16", "16 16").replace("18 16 17", "10 16 9")
                            .replace("17 24 C 17 27 18 32 24", "9 24 C 9 27 10 32 16")
                            .replace("30 32 31 27 31 24 C 31 21 30 16 24 16", "22 32 23 27 23 24 C 23 21 22 16 16 16"),
                            "M 28 16 L 38 16 L 28 32 L 38 32"]))
    if name == "protocol-xml":
        return svg(chip(p, ["M 8 17 L 16 31 M 16 17 L 8 31", "M 19 31 L 19 17 L 24 25 L 29 17 L 29 31",
                            "M 33 17 L 33 31 L 40 31"]))
    if name == "receipt":
        return svg('<path d="M 11 4 L 37 4 L 37 42 L 33.75 39 L 30.5 42 L 27.25 39 L 24 42 L 20.75 39 L 17.5 42 '
                   'L 14.25 39 L 11 42 Z" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
                   % (p["paper"], p["line"]) +
                   stroke("M 16 11 L 32 11 M 16 17 L 28 17 M 16 22 L 30 22 M 16 27 L 26 27", p["line"], 2) +
                   stroke("M 16 33 L 32 33", p["ink"], 3))
    if name == "drawer":
        return svg('<rect x="5" y="8" width="38" height="20" rx="2" fill="%s" stroke="%s" stroke-width="2"/>'
                   '<path d="M 3 26 L 45 26 L 41 42 L 7 42 Z" fill="%s" stroke="%s" stroke-width="2" '
                   'stroke-linejoin="round"/>' % (p["paper"], p["line"], p["fill"], p["ink"]) +
                   stroke("M 19 34 L 29 34", p["ink"], 3) +
                   '<circle cx="15" cy="20" r="4" fill="%s"/><circle cx="25" cy="20" r="4" fill="%s"/>'
                   % ("#edd400" if p is PALETTES["full"] else p["line"],
                      "#c4a000" if p is PALETTES["full"] else p["line"]))
    if name == "no":
        return svg('<circle cx="24" cy="24" r="17" fill="%s" stroke="%s" stroke-width="5"/>' % (p["fill"], p["accent"]) +
                   stroke("M 12 12 L 36 36", p["accent"], 5))
    raise KeyError(name)


# Badges on a 16 x 16 canvas: background colour per set, white symbol.
BADGES = {
    "check": ("#4e9a06", "M 4.5 8.5 L 7 11 L 11.5 5.5"),
    "cancel": ("#cc0000", "M 5 5 L 11 11 M 11 5 L 5 11"),
    "add": ("#3465a4", "M 8 4 L 8 12 M 4 8 L 12 8"),
    "remove": ("#ce5c00", "M 4 8 L 12 8"),
    "up": ("#3465a4", "M 8 12 L 8 4 M 4.5 7.5 L 8 4 L 11.5 7.5"),
    "down": ("#3465a4", "M 8 4 L 8 12 M 4.5 8.5 L 8 12 L 11.5 8.5"),
    "repeat": ("#75507b", "M 11.5 6 A 4 4 0 1 0 12 9 M 11.5 3.5 L 11.5 6 L 9 6"),
    "pharmacy": ("#4e9a06", "M 8 4 L 8 12 M 4 8 L 12 8"),
}


def canvas(text):
    root = re.search(r"<svg\b[^>]*>", text, re.S).group(0)
    box = re.search(r'viewBox="([^"]+)"', root)
    if box:
        x, y, w, h = [float(v) for v in box.group(1).replace(",", " ").split()]
        return x, y, w, h
    w = float(re.search(r'\swidth="([\d.]+)', root).group(1))
    h = float(re.search(r'\sheight="([\d.]+)', root).group(1))
    return 0.0, 0.0, w, h


def with_badge(text, badge, simple):
    color, symbol = BADGES[badge]
    if simple:
        color = "#2e3436"
    x, y, w, h = canvas(text)
    size = min(w, h) * 0.55
    scale = size / 16
    shape = ('<rect x="1" y="1" width="14" height="14" rx="2"' if badge == "pharmacy"
             else '<circle cx="8" cy="8" r="7"')
    group = ('<g transform="translate(%.3f %.3f) scale(%.4f)">%s fill="%s" stroke="#ffffff" stroke-width="1.2"/>'
             '<path d="%s" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round" '
             'stroke-linejoin="round"/></g>' % (x + w - size, y + h - size, scale, shape, color, symbol))
    return text[: text.rindex("</svg>")] + group + "\n</svg>\n"


def breeze_colors(text):
    """Breeze draws with currentColor and a style sheet; spell the colours out
    so any SVG renderer shows them."""
    colors = dict(re.findall(r"\.ColorScheme-(\w+)\s*\{\s*color:\s*(#[0-9a-fA-F]{3,6})", text))
    default = colors.get("Text", "#232629")

    def element(match):
        tag = match.group(0)
        cls = re.search(r'class="ColorScheme-(\w+)"', tag)
        return tag.replace("currentColor", colors.get(cls.group(1), default) if cls else default)

    return re.sub(r"<[^>]*currentColor[^>]*>", element, text)


def slim(text):
    """Drops editor metadata that the picture does not need."""
    text = re.sub(r"<metadata\b.*?</metadata>", "", text, flags=re.S)
    text = re.sub(r"<sodipodi:namedview\b[^>]*/>", "", text, flags=re.S)
    text = re.sub(r"<sodipodi:namedview\b[^>]*>.*?</sodipodi:namedview>", "", text, flags=re.S)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    return text


def source(spec, set_name, cache, sources):
    kind, _, path = spec.partition(":")
    if spec.startswith("="):
        return cache[spec[1:]], sources[spec[1:]]
    if kind == "O":
        return own(path, PALETTES[set_name]), "own drawing"
    file = os.path.realpath(THEMES[kind] % path)
    text = pathlib.Path(file).read_text(encoding="utf-8")
    if kind == "B":
        text = breeze_colors(text)
    theme = {"T": "Tango", "A": "Adwaita", "B": "Breeze"}[kind]
    return slim(text), "%s %s" % (theme, file.split("/icons/", 1)[1])


def main():
    sources_list = []
    for index, set_name in enumerate(("full", "simple")):
        folder = OUT / set_name
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        cache, sources = {}, {}
        pending = dict(ICONS)
        while pending:
            for name, spec in list(pending.items()):
                ref = spec[index]
                if ref.startswith("=") and ref[1:] not in cache:
                    continue
                text, origin = source(ref, set_name, cache, sources)
                cache[name], sources[name] = text, origin
                if len(spec) > 2:
                    text = with_badge(text, spec[2], set_name == "simple")
                    origin += " with a %s badge" % spec[2]
                (folder / (name + ".svg")).write_text(text, encoding="utf-8")
                sources_list.append("%s/%s.svg: %s" % (set_name, name, origin))
                del pending[name]
    (OUT / "SOURCES.txt").write_text("\n".join(sources_list) + "\n", encoding="utf-8")
    licenses = OUT / "licenses"
    licenses.mkdir(exist_ok=True)
    for theme, file in LICENSES.items():
        shutil.copy(file, licenses / ("%s.copyright" % theme))
    for text in ("LGPL-3", "GPL-3"):
        shutil.copy("/usr/share/common-licenses/" + text, licenses / text)
    print("%d icons per set" % len(ICONS))


if __name__ == "__main__":
    sys.exit(main())
