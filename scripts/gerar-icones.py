#!/usr/bin/python3
"""Builds the program's icon font src/ui/shell/ERPICONES.ttf from the free icon
font of the Debian package fonts-font-awesome (SIL OFL 1.1): the glyphs the
screens use are copied to the code points the program draws and the family is
renamed "RED Uviriv". It carries two sets: the menu and shortcut pictures and
the kit's glyphs (arrows, check boxes, dialog kinds, bell…), each at the code
point the screens draw, with a picture of the same meaning. Run again only to
change the glyph choice:
    apt-get install fonts-font-awesome python3-fonttools
    python3 scripts/gerar-icones.py
"""
import os, sys
from fontTools.ttLib import TTFont
from fontTools import subset

ORIGEM = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
DESTINO = os.path.join(os.path.dirname(__file__), "..", "src", "ui", "shell", "ERPICONES.ttf")
FAMILIA = "RED Uviriv"

# program code point -> code point of the source font with the closest picture
MAPA = {
    0xE097: 0xF0F6, 0xE098: 0xF15C, 0xF013: 0xF013, 0xF015: 0xF015, 0xF059: 0xF059,
    0xF084: 0xF084, 0xF0C0: 0xF0C0, 0xF0C9: 0xF0C9, 0xF105: 0xF105, 0xF107: 0xF107,
    0xF1AD: 0xF1AD, 0xF200: 0xF200, 0xF201: 0xF201, 0xF290: 0xF290, 0xF2F5: 0xF08B,
    0xF3CD: 0xF10B, 0xF468: 0xF1B3, 0xF4C0: 0xF155, 0xF4DE: 0xF0D1, 0xF53A: 0xF0D6,
    0xF543: 0xF0F6, 0xF555: 0xF09D, 0xF56C: 0xF15C, 0xF570: 0xF1C3, 0xF788: 0xF0E7,
    0xF7D9: 0xF0AD,
    # the kit's glyphs
    0xE70D: 0xF078,  # chevron down (drop-downs)
    0xE711: 0xF00D,  # cancel / close
    0xE712: 0xF141,  # more (…)
    0xE713: 0xF013,  # settings
    0xE721: 0xF002,  # search
    0xE72C: 0xF021,  # refresh
    0xE739: 0xF096,  # check box, empty
    0xE73A: 0xF046,  # check box, checked
    0xE76B: 0xF053,  # chevron left
    0xE76C: 0xF054,  # chevron right
    0xE787: 0xF073,  # calendar (date fields)
    0xE7BA: 0xF071,  # warning
    0xE7E7: 0xF0F3,  # bell
    0xE814: 0xF071,  # incident triangle
    0xE8EF: 0xF1EC,  # calculator (value dialogs)
    0xE930: 0xF058,  # completed
    0xE946: 0xF05A,  # information
    0xE9CE: 0xF059,  # question
    0xEA39: 0xF057,  # error badge
    0xEC61: 0xF058,  # completed, solid
    # the till's glyphs
    0xE710: 0xF067,  # add (one unit more)
    0xE719: 0xF07A,  # shop (the till's header)
    0xE738: 0xF068,  # remove (one unit less)
    0xE74D: 0xF1F8,  # delete (the line)
    0xE77B: 0xF007,  # contact (the sale's customer)
    0xE8EC: 0xF02B,  # tag (discount on the line)
    0xE921: 0xF2D1,  # minimise
    # the payment-method cards, by payment type
    0xE1D7: 0xF0D6,  # money (cash)
    0xED14: 0xF029,  # QR code (PIX)
    0xE8C7: 0xF09D,  # payment card
    0xE825: 0xF19C,  # bank (boleto, cheque, deposit)
    0xE13C: 0xF155,  # any other payment
}

fonte = TTFont(ORIGEM)
cmap = fonte.getBestCmap()
glifos = {cp: cmap[src] for cp, src in MAPA.items()}
opcoes = subset.Options()
opcoes.name_IDs = ["*"]
opcoes.notdef_outline = True
sub = subset.Subsetter(opcoes)
sub.populate(glyphs=sorted(set(glifos.values())))
sub.subset(fonte)
for tabela in fonte["cmap"].tables:
    if tabela.isUnicode():
        tabela.cmap = dict(glifos)
for reg in fonte["name"].names:
    if reg.nameID in (1, 4, 16):
        reg.string = FAMILIA
    elif reg.nameID == 6:
        reg.string = FAMILIA.replace(" ", "")
fonte.save(DESTINO)
print(DESTINO, os.path.getsize(DESTINO), "bytes")
