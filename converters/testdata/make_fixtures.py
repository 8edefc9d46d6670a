#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the PDF and Word 97-2003 fixtures from the texts in sources/.

Run once with LibreOffice installed (soffice); the results are committed, so neither the
build nor the tests need LibreOffice. Source format, blocks separated by blank lines:
  # text           heading paragraph
  | a | b | c      table row (consecutive rows form one table, each cell a paragraph)
  =header text     page header on every page (expected once, after the body text)
  =footer-page W   footer "W <page number>" on every page (expected nowhere)
  =align justify|left   alignment of the following body paragraphs
  =columns / =end  two-column section
  =pagebreak       the next paragraph starts a new page
  =page a5         A5 pages instead of A4
  anything else    a body paragraph; "~" marks a soft hyphen (a possible line break)
"""
import html
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="DejaVu Serif" svg:font-family="'DejaVu Serif'"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:text-properties style:font-name="DejaVu Serif" fo:font-size="11pt"
   fo:language="de" fo:country="DE" fo:hyphenate="false"/>
 </style:default-style>
 <style:style style:name="Standard" style:family="paragraph"/>
 <style:style style:name="BodyLeft" style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.25cm" fo:text-align="start"/>
 </style:style>
 <style:style style:name="BodyJustify" style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.25cm" fo:text-align="justify"/>
 </style:style>
 <style:style style:name="Heading" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0.3cm" fo:margin-bottom="0.3cm"/>
  <style:text-properties fo:font-size="16pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="Cell" style:family="paragraph"/>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="PAGEWIDTH" fo:page-height="PAGEHEIGHT"
   fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" fo:margin-left="2cm" fo:margin-right="2cm"/>
  <style:header-style><style:header-footer-properties fo:min-height="0cm" fo:margin-bottom="0.6cm"/></style:header-style>
  <style:footer-style><style:header-footer-properties fo:min-height="0cm" fo:margin-top="0.6cm"/></style:footer-style>
 </style:page-layout>
 <style:style style:name="Columns" style:family="section">
  <style:section-properties><style:columns fo:column-count="2" fo:column-gap="0.8cm"/></style:section-properties>
 </style:style>
 <style:style style:name="Table" style:family="table">
  <style:table-properties style:width="16cm" fo:margin-bottom="0.3cm" table:align="left"
   xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"/>
 </style:style>
 <style:style style:name="TableCell" style:family="table-cell">
  <style:table-cell-properties fo:padding="0.1cm" fo:border="0.5pt solid #000000"/>
 </style:style>
 <style:style style:name="BreakLeft" style:family="paragraph" style:parent-style-name="BodyLeft">
  <style:paragraph-properties fo:break-before="page"/>
 </style:style>
 <style:style style:name="BreakJustify" style:family="paragraph" style:parent-style-name="BodyJustify">
  <style:paragraph-properties fo:break-before="page"/>
 </style:style>
 <style:style style:name="BreakHeading" style:family="paragraph" style:parent-style-name="Heading">
  <style:paragraph-properties fo:break-before="page"/>
 </style:style>
</office:automatic-styles>
"""


def text_of(s):
    return html.escape(s.replace("~", "\u00ad"), quote=False)


def blocks(path):
    with open(path, encoding="utf-8") as f:
        chunk = []
        for line in f:
            line = line.rstrip("\n")
            if line.strip() == "":
                if chunk:
                    yield chunk
                chunk = []
            else:
                chunk.append(line)
        if chunk:
            yield chunk


def make_fodt(source):
    header = footer = None
    page = ("21cm", "29.7cm")
    align = "Left"
    body = []
    page_break = False
    rows = []

    def flush_table():
        if not rows:
            return
        body.append('<table:table table:name="Tabelle%d" table:style-name="Table">' % len(body))
        body.append('<table:table-column table:number-columns-repeated="%d"/>' % len(rows[0]))
        for row in rows:
            body.append("<table:table-row>")
            for cell in row:
                body.append('<table:table-cell table:style-name="TableCell" office:value-type="string"><text:p text:style-name="Cell">%s</text:p></table:table-cell>' % text_of(cell))
            body.append("</table:table-row>")
        body.append("</table:table>")
        rows.clear()

    for chunk in blocks(source):
        for line in chunk:
            if line.startswith("| "):
                rows.append([c.strip() for c in line[2:].split("|")])
                continue
            flush_table()
            if line.startswith("=header "):
                header = line[len("=header "):]
            elif line.startswith("=footer-page "):
                footer = line[len("=footer-page "):]
            elif line.startswith("=align "):
                align = "Justify" if line.endswith("justify") else "Left"
            elif line == "=columns":
                body.append('<text:section text:style-name="Columns" text:name="Spalten">')
            elif line == "=end":
                body.append("</text:section>")
            elif line == "=page a5":
                page = ("14.8cm", "21cm")
            elif line == "=pagebreak":
                page_break = True
            elif line.startswith("# "):
                style = "BreakHeading" if page_break else "Heading"
                body.append('<text:h text:style-name="%s" text:outline-level="1">%s</text:h>' % (style, text_of(line[2:])))
                page_break = False
            else:
                break
        else:
            continue
        text = " ".join(l for l in chunk)
        style = ("Break" if page_break else "Body") + align
        body.append('<text:p text:style-name="%s">%s</text:p>' % (style, text_of(text)))
        page_break = False
    flush_table()

    master = ['<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">']
    if header:
        master.append("<style:header><text:p>%s</text:p></style:header>" % text_of(header))
    if footer:
        master.append('<style:footer><text:p>%s <text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>' % text_of(footer))
    master.append("</style:master-page></office:master-styles>")
    head = HEAD.replace("PAGEWIDTH", page[0]).replace("PAGEHEIGHT", page[1])
    return (head + "".join(master) + "<office:body><office:text>\n" + "\n".join(body) +
            "\n</office:text></office:body></office:document>\n")


def main():
    names = sys.argv[1:] or [n[:-4] for n in sorted(os.listdir(os.path.join(HERE, "sources"))) if n.endswith(".txt")]
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            fodt = os.path.join(work, name + ".fodt")
            with open(fodt, "w", encoding="utf-8") as f:
                f.write(make_fodt(os.path.join(HERE, "sources", name + ".txt")))
            for target in ("pdf", 'doc:MS Word 97'):
                subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + work + "/profile",
                                "--convert-to", target, "--outdir", HERE, fodt], check=True,
                               stdout=subprocess.DEVNULL)
        # A PDF that needs the password "geheim" to open.
        if "english" in names:
            options = ('pdf:writer_pdf_Export:{"EncryptFile":{"type":"boolean","value":"true"},'
                       '"DocumentOpenPassword":{"type":"string","value":"geheim"}}')
            subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + work + "/profile",
                            "--convert-to", options, "--outdir", work, os.path.join(HERE, "english.doc")],
                           check=True, stdout=subprocess.DEVNULL)
            os.replace(os.path.join(work, "english.pdf"), os.path.join(HERE, "encrypted.pdf"))


if __name__ == "__main__":
    main()
